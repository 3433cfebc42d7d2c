// The shared part of the node kinds, the waits, the dialogue, the conditions and the class list.
#include "tutorial/graph/GuideNodes.h"

#include <fmt/format.h>

#include <memory>

#include "battle/session/BattleSystem.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/graph/GuideAgent.h"
#include "tutorial/graph/Nodes.h"
#include "tutorial/model/GuideEnums.h"

namespace XFlow {

// Builds the default routine table. The lambdas capture nothing and receive the agent as an
// argument, so a copy of the table is not tied to one agent. Nodes call through the table instead
// of calling the agent directly, which lets a runner replace or empty an entry; they test an entry
// before using it.
AgentRoutines AgentRoutines::OfTheAgent() {
    AgentRoutines r;
    // The returned bool tells the Say node whether a dialogue box was found; the node turns false
    // into a FlowError.
    r.Say = [](GuideAgent& agent, const std::string& who, int32_t dir, const std::string& word,
               std::function<void(int32_t)> answer) { return agent.Say(who, dir, word, std::move(answer)); };
    // `default` takes every part other than 0, 1 and 2 as Step3, so the caller has to check the
    // range first, as Step::Act does. `done` is moved into the routine that is started.
    r.Step = [](GuideAgent& agent, int32_t part, std::function<void()> done) {
        switch (part) {
            case 0: agent.StartCoroutine(agent.Step(std::move(done))); break;
            case 1: agent.StartCoroutine(agent.Step1(std::move(done))); break;
            case 2: agent.StartCoroutine(agent.Step2(std::move(done))); break;
            default: agent.StartCoroutine(agent.Step3(std::move(done))); break;
        }
    };
    // `done` may be empty: AssistMove::Act passes nullptr because it does not wait for the walk.
    r.AssistMove = [](GuideAgent& agent, std::vector<engine::Vector2> points, std::function<void()> done) {
        agent.StartCoroutine(agent.AssistMove(std::move(points), std::move(done)));
    };
    return r;
}

// ---- the shared part ----------------------------------------------------------------------------

void ActionNode::RegisterPort() {
    // The ports come from what the node kind declares. Inputs() must list every name the kind
    // reads with In(), and Outs() every name it passes to Fire(), since both throw on an unknown
    // name. `o` is assigned just when HasOut() is true, so a kind whose Act() uses `o` must
    // declare that output. The flow input runs Act() each time it is entered.
    for (const char* name : Inputs()) AddValueInPort(name);
    if (HasOut()) o = AddFlowOut("Out");
    for (const char* name : Outs()) AddFlowOut(name);
    AddFlowIn("In", [this] { Act(); });
}

ValueIn& ActionNode::In(const char* name) const {
    ValueIn* port = GetValueInPort(name);
    // Made in RegisterPort before anything can run: a miss is a fault of the class.
    if (!port) throw FlowError(fmt::format("node {} ({}) has no value input \"{}\"", ID, Name(), name));
    return *port;
}

// Runs the chain behind a named output before returning. The condition nodes choose their branch
// this way, and Resume() uses it for the deferred call.
void ActionNode::Fire(const char* name) const {
    FlowOut* out = GetFlowOut(name);
    if (!out) throw FlowError(fmt::format("node {} ({}) has no output \"{}\"", ID, Name(), name));
    out->Call();
}

// Makes the callback that continues the chain later, once a battle hook, panel or movie reports.
// `output` is captured as a bare pointer and its text is not copied, so it must outlive the
// callback; a string literal does.
std::function<void()> ActionNode::Resume(const char* output) const {
    // The token is copied into the closure so that it can be asked before `this` is touched. If
    // the node is gone by the time the callback runs, the call does nothing.
    const base::LifeToken life = Life();
    return [this, life, output] {
        if (!life.Alive()) return;
        // The callback is run by whoever reports the event, outside the chain that called Act(),
        // so it opens its own guarded run with a label naming the node.
        RunGuarded(fmt::format("{} node {} resumed", Name(), ID), [&] { Fire(output); });
    };
}

// CurrentBattle is asked first and throws by itself, so a missing battle and a battle without
// guide hooks give different messages.
BattleGuide& CurrentBattleGuide(const Node& node) {
    BattleGuide* guide = BattleGuide::Of(&CurrentBattle(node));
    if (!guide) throw FlowError(fmt::format("node {} ({}): the battle has no guide hooks", node.ID, node.Name()));
    return *guide;
}

Battle& CurrentBattle(const Node& node) {
    // A missing session and a session without a battle are treated alike. The session may come to
    // hold another battle later, so nodes ask again in each Act() and do not store the reference.
    Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    if (!battle) throw FlowError(fmt::format("node {} ({}): no battle is held", node.ID, node.Name()));
    return *battle;
}

namespace {

// Turns a null manager instance into a FlowError naming the node and what it lacked, for example
// "node 12 (Wait): no campaign". Callers can then chain a call on the result without a null test.
template <class T>
T& Manager(T* instance, const Node& node, const char* what) {
    if (!instance) throw FlowError(fmt::format("node {} ({}): no {}", node.ID, node.Name(), what));
    return *instance;
}

}  // namespace

// ---- Wait -------------------------------------------------------------------------------------

template <class Ev>
void Wait::FireOnLevel(Ev& event, int32_t kind) {
    // The handler has to remove itself, but its token is known only after Add returns. The shared
    // pointer is captured first and filled by the assignment below; capturing the token by value
    // would freeze the initial 0.
    auto token = std::make_shared<base::EventToken>(0);
    *token = event.Add(
        [this, token, &event, kind](int32_t level) {
            // The label carries the wait kind's text because several kinds share this handler
            // code.
            RunGuarded(fmt::format("Wait node {} ({})", ID, tutorial::GuideEnumText<GuideWaitType>(kind)), [&] {
                // Arg is read at each report, not once at subscription. With Arg 3, a report of
                // level 2 is ignored and the subscription stays; a report of 3 goes on.
                if (level != In("Arg").IntValue()) return;
                // Unsubscribing comes before the chain runs, so a chain that raises the same event
                // again does not fire this wait a second time.
                event.Remove(*token);
                o->Call();
            });
        },
        Life());
}

void Wait::Act() {
    const int32_t type = In("Type").IntValue();
    // Arg is read through a lambda so that it is evaluated just for the kinds that use it.
    // MoveHero, for one, never asks for it.
    auto arg = [this] { return In("Arg").IntValue(); };
    switch (static_cast<GuideWaitType>(type)) {
        case GuideWaitType::BattleEnd:
        case GuideWaitType::MuseumPickup:
        case GuideWaitType::ClickStatue:
        case GuideWaitType::CreateTourist: return;
        case GuideWaitType::OpenUI:
        case GuideWaitType::CloseUI: {
            // Arg is the panel's number here. IsRegistered is asked before GetUI, and both an
            // unregistered number and a null controller end in the "no panel" error.
            const int32_t panel = arg();
            UIManager& ui = Manager(UIManager::Instance, *this, "panel manager");
            UIController* controller =
                ui.IsRegistered(static_cast<UIPanel>(panel)) ? ui.GetUI(static_cast<UIPanel>(panel)) : nullptr;
            if (!controller) throw FlowError(fmt::format("Wait node {}: no panel {}", ID, panel));
            if (static_cast<GuideWaitType>(type) == GuideWaitType::CloseUI) {
                // A close wait subscribes whether or not the panel is open at this moment.
                // Resume() carries its own life check, so no owner token is passed along.
                controller->OnClosed += Resume();
            } else if (controller->gameObject()->activeInHierarchy()) {
                // A panel already on screen may have raised OnOpened before this node ran, so
                // waiting for that event could hang the chain; Out is called at once instead.
                o->Call();
            } else {
                controller->OnOpened += Resume();
            }
            return;
        }
        case GuideWaitType::BuildTower: CurrentBattleGuide(*this).TechBuildTower(arg(), Resume()); return;
        case GuideWaitType::MoveHero:
            // Without the battle input to watch nothing could release the wait.
            if (!CurrentBattleGuide(*this).TechMoveHero(Resume()))
                throw FlowError(fmt::format("Wait node {}: the battle has no input to watch", ID));
            return;
        case GuideWaitType::WaveEnd: CurrentBattleGuide(*this).WaitWaveEnd(arg(), Resume()); return;
        case GuideWaitType::ClickPve:
        case GuideWaitType::ClickPveOnly: {
            // What these kinds should wait for is open: every report is only logged, and the
            // subscription stays.
            const std::string name = tutorial::GuideEnumText<GuideWaitType>(type);
            Manager(PveSystem::Instance, *this, "campaign")
                .OnClickPve.Add(
                    [name](int32_t, bool&) { engine::Debug::LogError("expect click pve, waitType error" + name); },
                    Life());
            return;
        }
        case GuideWaitType::DragSkill: CurrentBattleGuide(*this).TechSkill2(Resume()); return;
        case GuideWaitType::CardSet:
            Manager(CardSetSystem::Instance, *this, "teams").WaitSetTower(arg(), Resume());
            return;
        case GuideWaitType::BornMonster: CurrentBattleGuide(*this).WaitMonsterSpawn(arg(), Resume()); return;
        case GuideWaitType::PassPve: {
            // This is the one kind that reads a second port: Arg is the level and Arg1 the
            // difficulty.
            const int32_t level = arg();
            const int32_t difficulty = In("Arg1").IntValue();
            Manager(PveSystem::Instance, *this, "campaign").WaitPassPve(level, difficulty, Resume());
            return;
        }
        case GuideWaitType::StartPve:
            // This event reports the level of whichever battle starts, so the handler filters by
            // Arg and unsubscribes itself, where a plain Resume() would go on at the first report.
            FireOnLevel(Manager(BattleSystem::Instance, *this, "battle session").on_pve_start, type);
            return;
        case GuideWaitType::UseProp:
            if (!CurrentBattleGuide(*this).WaitPropUsed(Resume()))
                throw FlowError(fmt::format("Wait node {}: the battle has no item bar", ID));
            return;
        case GuideWaitType::BattleStart:
            // Nothing in the client reports a pressed battle start yet, so this wait stays.
            FireOnLevel(Manager(PveSystem::Instance, *this, "campaign").OnClickBattleStart, type);
            return;
        case GuideWaitType::BossNear:
            // The boss-near routine releases the guide manager, never this node.
            CurrentBattleGuide(*this).BossNear(arg());
            return;
    }
    // Every case above returns, so this is reached only by a number with no case, which the cast
    // to the enum lets through unchecked. A new case must return as well, or it falls into the
    // next one.
    throw FlowError(fmt::format("Wait node {}: no wait kind {}", ID, type));
}

// ---- Say --------------------------------------------------------------------------------------

void Say::Act() {
    GuideAgent& agent = AgentOf(*this);
    const std::string who = In("Who").StringValue();
    const int32_t dir = In("Dir").IntOrDefalultValue();
    const std::string word = In("Word").StringValue();
    const AgentRoutines& routines = agent.routines;
    if (!routines.Say) throw FlowError(fmt::format("Say node {}: the runner has no dialogue", ID));
    // The answer may arrive after the node is destroyed, so the life token is captured as in
    // Resume(). Resume() itself does not fit, because the output is known only once the answer is.
    const base::LifeToken life = Life();
    // The dialogue box reports no answer yet, so a Say node does not go on by itself.
    const bool shown = routines.Say(agent, who, dir, word, [this, life](int32_t answer) {
        if (!life.Alive()) return;
        RunGuarded(fmt::format("Say node {} answered {}", ID, answer), [&] {
            // The answer is an index into Outs(): 0 takes the first output and 1 the second.
            // Negative numbers and those from maxBranch up are refused before indexing, which
            // relies on Outs() holding at least maxBranch names.
            if (answer < 0 || answer >= maxBranch)
                throw FlowError(fmt::format("Say node {}: no answer {}", ID, answer));
            Fire(Outs()[static_cast<size_t>(answer)]);
        });
    });
    if (!shown) throw FlowError(fmt::format("Say node {}: no dialogue box for dir {}", ID, dir));
}

// ---- conditions -------------------------------------------------------------------------------

void CheckHeroLevel::Act() {
    const int32_t heroId = In("HeroId").IntValue();
    const std::shared_ptr<HeroModel> hero = Manager(HeroSystem::Instance, *this, "heroes").GetHero(heroId);
    // For a hero the player does not have, neither output fires: the chain ends here with a log
    // entry and without a FlowError.
    if (!hero) {
        engine::Debug::LogError("no hero： " + std::to_string(heroId));
        return;
    }
    // An equal level counts as reached: with Lv 5, a hero at 5 takes ">=" and one at 4 takes "<".
    Fire(hero->m_level < In("Lv").IntValue() ? "<" : ">=");
}

void IsPassPve::Act() {
    const int32_t level = In("Level").IntValue();
    const int32_t difficult = In("Difficult").IntValue();
    // Answers at once from the present state and always takes one of the two outputs. The PassPve
    // kind of Wait is the counterpart that holds the chain until the level is passed.
    Fire(Manager(PveSystem::Instance, *this, "campaign").IsPassPve(level, difficult) ? "Yes" : "No");
}

void CheckBoolVariable::Act() { Fire(In("Variable").BoolValue() ? "True" : "False"); }

// The names are the reverse of the test: a value that is present fires "False", meaning not empty.
void IsNullOrEmpty::Act() { Fire(In("Obj").Value() ? "False" : "True"); }

// ---- the class list ----------------------------------------------------------------------------

void RegisterGuideNodeClasses(NodeClassRegistry& r) {
    // Each entry pairs a class name in text with a factory function. Only pointers are stored
    // here; no node is made until a factory is called. A kind left out of this list cannot be made
    // by name through this registry.
    r.Register("XFlow.Wait", &MakeNode<Wait>);
    r.Register("XFlow.Say", &MakeNode<Say>);
    r.Register("XFlow.CheckHeroLevel", &MakeNode<CheckHeroLevel>);
    r.Register("XFlow.IsPassPve", &MakeNode<IsPassPve>);
    r.Register("XFlow.CheckBoolVariable", &MakeNode<CheckBoolVariable>);
    r.Register("XFlow.IsNullOrEmpty", &MakeNode<IsNullOrEmpty>);
    r.Register("XFlow.SwitchBackKey", &MakeNode<SwitchBackKey>);
    r.Register("XFlow.SetUIVisible", &MakeNode<SetUIVisible>);
    r.Register("XFlow.SetUIListVisible", &MakeNode<SetUIListVisible>);
    r.Register("XFlow.HideUI", &MakeNode<HideUI>);
    r.Register("XFlow.ShowUI", &MakeNode<ShowUI>);
    r.Register("XFlow.ClickInvoke", &MakeNode<ClickInvoke>);
    r.Register("XFlow.OnlyClick", &MakeNode<OnlyClick>);
    r.Register("XFlow.CanClick", &MakeNode<CanClick>);
    r.Register("XFlow.CantClick", &MakeNode<CantClick>);
    // The Act() of each kind from here down to MoveTween is in GuideBattleNodes.cpp; a kind added
    // there needs its entry here too.
    r.Register("XFlow.PlayStartMovie", &MakeNode<PlayStartMovie>);
    r.Register("XFlow.BattlePve", &MakeNode<BattlePve>);
    r.Register("XFlow.AddBuff", &MakeNode<AddBuff>);
    r.Register("XFlow.AddTowerBuff", &MakeNode<AddTowerBuff>);
    r.Register("XFlow.RemoveBuff", &MakeNode<RemoveBuff>);
    r.Register("XFlow.OnlyBuild", &MakeNode<OnlyBuild>);
    r.Register("XFlow.Step", &MakeNode<Step>);
    r.Register("XFlow.AssistMove", &MakeNode<AssistMove>);
    r.Register("XFlow.SetHeroMovable", &MakeNode<SetHeroMovable>);
    r.Register("XFlow.MonsterPause", &MakeNode<MonsterPause>);
    r.Register("XFlow.BattlePause", &MakeNode<BattlePause>);
    r.Register("XFlow.ResetBattleState", &MakeNode<ResetBattleState>);
    r.Register("XFlow.SpawnBoss", &MakeNode<SpawnBoss>);
    r.Register("XFlow.HeroSkill", &MakeNode<HeroSkill>);
    r.Register("XFlow.UnderBattle", &MakeNode<UnderBattle>);
    r.Register("XFlow.LockPve", &MakeNode<LockPve>);
    r.Register("XFlow.LockMapCamera", &MakeNode<LockMapCamera>);
    r.Register("XFlow.LockBattleCamera", &MakeNode<LockBattleCamera>);
    r.Register("XFlow.MoveBattleCamera", &MakeNode<MoveBattleCamera>);
    r.Register("XFlow.FollowTarget", &MakeNode<FollowTarget>);
    r.Register("XFlow.MoveTween", &MakeNode<MoveTween>);
}

}  // namespace XFlow
