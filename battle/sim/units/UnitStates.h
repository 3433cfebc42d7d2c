#pragma once
// The states of the units' state machines (each class named after its enumeration value plus
// "State", UnitStateTypes.h): standing, stunned, casting, a dummy's repeated cast, the monsters'
// walk (and the sand bug's), and the hero's walk along his route. Every state takes its unit
// from argument 0 of OnInit. A battle gets them from UnitStates() (its standard rules), a test
// may bring its own registry.
//
// Argument 0 of the skill state's OnEnter is the skill to cast, an ActiveSkillBase*; argument 0
// of the hero's walk is a bool, going back; argument 1 of the dummy's state is its interval, a
// Fix64.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "battle/sim/core/IState.h"
#include "battle/sim/core/StateRegistry.h"

class ActiveSkillBase;
class HeroProperty;
class IBattleMap;
class MonsterProperty;
class UnitBattle;
class UnitView;
namespace table {
struct ActiveSkillDefine;
}

// A cast's arguments in a state's reused slot, which is made at the state's first cast: a unit
// that never casts allocates none.
inline const StateArgs& CastArgs(StateArgs& slot, ActiveSkillBase* skill) {
    if (slot.empty()) slot.emplace_back();
    slot[0] = skill;
    return slot;
}

// Idle state of heroes and towers: plays the idle (or support) animation and casts the first
// skill that can be cast.
class StandState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    void OnUpdate() override;
    void PlayAnim();

    UnitBattle* battle = nullptr;

private:
    // Subscribed at the first entry and kept: the handler acts only while the state is entered,
    // so entering and leaving (every cast of a tower) changes no subscription.
    base::Subscription m_cdChanged;
    bool m_entered = false;
    // The cast's arguments, one slot reused for every cast (the machine reads them only while it
    // enters the cast state); made at the first cast (CastArgs).
    StateArgs m_castArgs;
};

// Stunned: plays the idle animation until "StunComplete" moves the machine on.
class StunState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
};

// Casting: times the skill's action(s) and its end, decides by one draw whether the cast is a
// double one, abandons a cast whose target died, and fires "SkillComplete".
class SkillState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    void OnUpdate() override;
    void SkipSkill();
    ActiveSkillBase* ActiveSkill() const { return activeSkill; }
    // Left out: replayAnim (it follows the view's animation, which the battle never reads).
    STATE_WRITERS(override);

    bool replayAnim = false;
    Fix64 time;
    ActiveSkillBase* activeSkill = nullptr;
    const table::ActiveSkillDefine* activeSkillDefine = nullptr;
    UnitBattle* battle = nullptr;
    bool isCombo = false;
    Fix64 animAttackTime;
    Fix64 skillTime;
    int32_t step = 0;

private:
    void PlayAnim(float speed);
    // The state hash's step over the fields that stay through a cast (see SharedStateRuns): none
    // until the second hash.
    mutable std::shared_ptr<const struct SkillStateHashRuns> m_hashRuns;
    [[gnu::noinline]] const SkillStateHashRuns* MakeHashRuns() const;
    mutable bool m_hashed = false;
};

// An invisible dummy that casts its first active skill every `interval` while it lives.
class DummySkillState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void DoSkill();
    STATE_WRITERS(override);

    ActiveSkillBase* activeSkill = nullptr;
    Fix64 interval;
};

// A monster walking its lane toward the hero, flying straight at him without a road, hitting him
// on arrival, and casting as soon as a skill can be cast.
class MonsterRunState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    void OnUpdate() override;
    // Every skill is asked, in order, also after a valid one.
    virtual void UpdateSkill();
    STATE_WRITERS(override);

    // Way kind 4, no road before the hero, or a lane the map does not have.
    bool IsFlyToHero() const;
    void SetNewTarget();
    void PlayRun();
    // The monster's speed changed: the walk's animation follows it while the state is entered.
    // Called by the monster's property set rather than subscribed to the monster's event, so
    // that a monster does not own an event list and a handler for it.
    void SpeedChanged();
    void UpdateMove();
    bool CheckHitHero();
    void HitHero();
    void FlyToHero();
    FixVector2 GetRandomPos(int32_t index);
    // Moves the monster along the road at once (push-back skills, with a negative offset).
    void TranMonster(int32_t offset);

    UnitBattle* battle = nullptr;
    MonsterProperty* Prop = nullptr;
    bool IsGoingBack = false;
    FixVector2 targetPos;
    FixVector3 spawnPos;
    const std::vector<FixVector2>* wayPoint = nullptr;
    const std::vector<FixVector2>* allWayPoint = nullptr;
    IBattleMap* way = nullptr;

protected:
    int32_t WayKind() const;
    FixVector2 PlanePos() const;

private:
    // The cast's arguments, one slot reused for every cast, as the stand state's.
    StateArgs m_castArgs;
    bool m_entered = false;
};

// The sand bug's walk: it surfaces to cast its move skill every few road cells.
class SandBugRunState : public MonsterRunState {
public:
    static constexpr int32_t MoveSkillID = 303510;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    void OnUpdate() override;
    void UpdateSkill() override;
    int32_t PrevPathIdx() const { return prevPathIdx; }
    STATE_WRITERS(override);

    int32_t prevPathIdx = 0;
};

// The sand bug's routine between casts: three skills in turn, the middle one repeated while it
// can swallow the hero; a swallowed hero takes the sand bug off the field.
class SandBugStandState : public IState {
public:
    static constexpr int32_t FirstSkillID = 303520;
    static constexpr int32_t EatSkillID = 303530;
    static constexpr int32_t LastSkillID = 303540;
    void OnInit(const StateArgs& args) override;
    void OnUpdate() override;
    STATE_WRITERS(override);

    UnitBattle* battle = nullptr;
    int32_t step = 0;
    bool eatHero = false;
};

// The hero walking the road one cell at a time; each reached cell becomes the monsters' end.
class HeroRunState : public IState {
public:
    void OnInit(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnUpdate() override;
    STATE_WRITERS(override);

    UnitBattle* battle = nullptr;
    UnitView* View = nullptr;
    HeroProperty* Prop = nullptr;
    int32_t targetIdx = 0;
    bool IsGoingBack = false;
    IBattleMap* map = nullptr;
};

// The registry of every state class above, made once.
std::shared_ptr<const StateRegistry> UnitStates();
void RegisterUnitStates(StateRegistry& registry);
