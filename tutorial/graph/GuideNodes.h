#pragma once
// The node kinds a tutorial graph acts through: the waits and the dialogue, the conditions, the
// interface actions, and the battle, camera and scene actions. Each is thin: it tells one system to
// do one thing, or hands it an action that fires the node's output when the system reports, and
// passes the flow on. Three doors reach the client: the runner (the guide agent) for objects by
// path, dialogue and the opening scene; the battle guide of the battle the session holds for
// everything inside a battle; and the managers for panels, campaign, heroes and teams.
//
// A missing door (no battle, no manager, no object a node needs) is an error of the chain: it
// unwinds that chain and is logged where the chain started. Actions handed to other systems are
// guarded the same way and do nothing once their node is gone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/LifeToken.h"
#include "engine/LifeToken.h"
#include "engine/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "tutorial/graph/Graph.h"

class BattleGuide;
class Battle;

namespace XFlow {

class GuideAgent;

// The runner's dialogue and opening-scene routines as the Say, Step and AssistMove nodes call them:
// each guide agent carries its own (`GuideAgent::routines`), the agent's own routines unless
// replaced on it; a runner without them fails the chain that needs one.
struct AgentRoutines {
    // (who, dir, word, answer): shows the dialogue box of that side, false when there is none; the
    // answer takes its index.
    std::function<bool(GuideAgent&, const std::string&, int32_t, const std::string&, std::function<void(int32_t)>)> Say;
    // Routine 0 to 3 of the opening scene, with the action its end runs.
    std::function<void(GuideAgent&, int32_t, std::function<void()>)> Step;
    // The assistant walks the ground points (x, y); the action (may be empty) runs at the end.
    std::function<void(GuideAgent&, std::vector<engine::Vector2>, std::function<void()>)> AssistMove;

    // The agent's dialogue and scene routines, each started on the agent.
    static AgentRoutines OfTheAgent();
};

// Adds this file's classes to a class list by full class name.
void RegisterGuideNodeClasses(NodeClassRegistry& classes);

// The shared part of the node kinds below: a flow input "In" whose handler is Act, one output
// "Out" (most kinds), and the guarded resume handed to other systems.
class ActionNode : public Node {
public:
    void RegisterPort() override;

protected:
    // The value inputs this kind reads, made before "In".
    virtual std::vector<const char*> Inputs() const { return {}; }
    // The outputs beside "Out"; a kind without "Out" answers false from HasOut.
    virtual bool HasOut() const { return true; }
    virtual std::vector<const char*> Outs() const { return {}; }
    virtual void Act() = 0;

    ValueIn& In(const char* name) const;
    void Fire(const char* name) const;
    // An action that fires the output once called, as a chain of its own (its error logged), and
    // does nothing once the node is gone.
    std::function<void()> Resume(const char* output = "Out") const;
    base::LifeToken Life() const { return m_life.Token(); }

    FlowOut* o = nullptr;

private:
    base::LifeFlag m_life;
};

// The battle guide of the battle the session holds; none is an error of the chain.
BattleGuide& CurrentBattleGuide(const Node& node);
Battle& CurrentBattle(const Node& node);

// ---- guide flow -------------------------------------------------------------------------------

// Waits for the event of kind Type (the guide wait kinds), then fires "Out". Every "In" registers
// one more wait; the node keeps no record of them.
class Wait : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.Wait"; }

protected:
    std::vector<const char*> Inputs() const override { return {"Type", "Arg", "Arg1"}; }
    void Act() override;

private:
    // Kinds 12 and 14: every report's level against Arg, read at the report; the match removes
    // the subscription before it fires.
    template <class Ev>
    void FireOnLevel(Ev& event, int32_t kind);
};

// Dialogue through the runner; answer k fires "Out" followed by k + 1.
class Say : public ActionNode {
public:
    static constexpr int32_t maxBranch = 3;
    std::string ClassName() const override { return "XFlow.Say"; }

protected:
    std::vector<const char*> Inputs() const override { return {"Who", "Dir", "Word"}; }
    bool HasOut() const override { return false; }
    std::vector<const char*> Outs() const override { return {"Out1", "Out2", "Out3"}; }
    void Act() override;
};

// ---- conditions -------------------------------------------------------------------------------

class CheckHeroLevel : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.CheckHeroLevel"; }

protected:
    std::vector<const char*> Inputs() const override { return {"HeroId", "Lv"}; }
    bool HasOut() const override { return false; }
    std::vector<const char*> Outs() const override { return {"<", ">="}; }
    void Act() override;
};

class IsPassPve : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.IsPassPve"; }

protected:
    std::vector<const char*> Inputs() const override { return {"Level", "Difficult"}; }
    bool HasOut() const override { return false; }
    std::vector<const char*> Outs() const override { return {"Yes", "No"}; }
    void Act() override;
};

class CheckBoolVariable : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.CheckBoolVariable"; }

protected:
    std::vector<const char*> Inputs() const override { return {"Variable"}; }
    bool HasOut() const override { return false; }
    std::vector<const char*> Outs() const override { return {"True", "False"}; }
    void Act() override;
};

// "True" when Obj reads as nothing.
class IsNullOrEmpty : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.IsNullOrEmpty"; }

protected:
    std::vector<const char*> Inputs() const override { return {"Obj"}; }
    bool HasOut() const override { return false; }
    std::vector<const char*> Outs() const override { return {"True", "False"}; }
    void Act() override;
};

// ---- interface --------------------------------------------------------------------------------

#define XFLOW_ACTION_NODE(Class, ...)                                              \
    class Class : public ActionNode {                                              \
    public:                                                                        \
        std::string ClassName() const override { return "XFlow." #Class; }         \
                                                                                   \
    protected:                                                                     \
        std::vector<const char*> Inputs() const override { return {__VA_ARGS__}; } \
        void Act() override;                                                       \
    }

XFLOW_ACTION_NODE(SwitchBackKey, "Enable");
XFLOW_ACTION_NODE(SetUIVisible, "UI", "Visible");
// UIList names blackboard variables that hold the paths.
XFLOW_ACTION_NODE(SetUIListVisible, "UIList", "Visible");
XFLOW_ACTION_NODE(HideUI, "UI");
XFLOW_ACTION_NODE(ShowUI, "UI");
// Clicks in the player's place: a button's click action, else a toggle turned on in its group.
XFLOW_ACTION_NODE(ClickInvoke, "ui");
XFLOW_ACTION_NODE(CanClick, "ui");
XFLOW_ACTION_NODE(CantClick, "Button");

// Waits for the player's click on the button (else the toggle's change) at the path; the listener
// removes itself and fires "Out".
class OnlyClick : public ActionNode {
public:
    std::string ClassName() const override { return "XFlow.OnlyClick"; }
    engine::Ref<engine::Button> wait_button;
    engine::Ref<engine::Toggle> wait_toggle;

protected:
    std::vector<const char*> Inputs() const override { return {"ui"}; }
    void Act() override;
};

// ---- battle -----------------------------------------------------------------------------------

// The opening movie of the guide layer; "Out" fires when it ends.
XFLOW_ACTION_NODE(PlayStartMovie);
// Starts the campaign battle of the level's check point at Difficult - 1; fires at once.
XFLOW_ACTION_NODE(BattlePve, "Level", "Difficult");
XFLOW_ACTION_NODE(AddBuff, "BuffID");
XFLOW_ACTION_NODE(AddTowerBuff, "BuffId");
XFLOW_ACTION_NODE(RemoveBuff, "BuffID");
XFLOW_ACTION_NODE(OnlyBuild, "Position");
// Routine 0 to 3 of the opening scene; "Out" fires at its end. Any other number does nothing.
XFLOW_ACTION_NODE(Step, "Step");
// The assistant walks the pairs of Path; "Out" fires at once.
XFLOW_ACTION_NODE(AssistMove, "Path");
XFLOW_ACTION_NODE(SetHeroMovable, "Movable");
XFLOW_ACTION_NODE(MonsterPause, "Pause");
XFLOW_ACTION_NODE(BattlePause, "Pause");
XFLOW_ACTION_NODE(ResetBattleState);
XFLOW_ACTION_NODE(SpawnBoss, "MonsterId", "Dist");
// "Out" fires after every cast of the hero's skill.
XFLOW_ACTION_NODE(HeroSkill);
// Takes the tower type out of the default team.
XFLOW_ACTION_NODE(UnderBattle, "TowerType");

// ---- camera and scene objects -----------------------------------------------------------------

XFLOW_ACTION_NODE(LockPve, "Lock");
XFLOW_ACTION_NODE(LockMapCamera, "Lock");
XFLOW_ACTION_NODE(LockBattleCamera, "Lock");
XFLOW_ACTION_NODE(MoveBattleCamera, "Pos");
// Pins Source to Target (offset and angle in pos); fires also when an object is missing.
XFLOW_ACTION_NODE(FollowTarget, "Source", "Target", "pos");
// Tweens the object's local position to Position over Speed seconds; fires at once.
XFLOW_ACTION_NODE(MoveTween, "ui", "Position", "Speed");

#undef XFLOW_ACTION_NODE

}  // namespace XFlow
