// Standing, stunned, casting and the dummy's repeated cast.
#include "battle/sim/units/UnitStates.h"

#include <any>
#include <array>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "battle/sim/core/StateFixedRun.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
// exact: the argument must be stored as Unit*, since a Tower* or another derived pointer would not
// be found.
Unit* UnitOf(const StateArgs& args) {
    if (args.empty()) return nullptr;
    if (const auto* unit = std::any_cast<Unit*>(&args[0])) return *unit;
    return nullptr;
}

// (1 + NormalAttackCDRateBuff / 100) in Fix64: the animation speed of a unit's attacks.
Fix64 AttackSpeedFactor(const Unit& unit) { return Fix64::One + unit.Prop->NormalAttackCDRateBuff() / 100; }

}  // namespace

// ---- StandState ----------------------------------------------------------------------------------

void StandState::OnInit(const StateArgs& args) {
    unit = UnitOf(args);
    if (unit) battle = &unit->battle;
}

// The handler is subscribed once and stays across exits, so m_entered is what silences it while
// the unit casts or is stunned.
void StandState::OnEnter(const StateArgs&) {
    // The two-frame timer is not cancelled when the state is left: PlayAnim checks the state.
    battle->BattleTimer().TimeOut(BattleDefine::FrameLen * 2, [this] { PlayAnim(); });
    m_entered = true;
    if (!m_cdChanged.Active())
        m_cdChanged = unit->OnNormalAttackCDChanged.Subscribe([this] {
            if (m_entered) PlayAnim();
        });
    battle->BattleLog().LogFileUnit(unit->Prop->ID, "enter idle");
}

void StandState::OnExit() { m_entered = false; }

// Reached from the delayed timer and from the cooldown event, so it checks again that this state
// is current, the unit lives and it has a view. A unit without a machine skips the first check.
void StandState::PlayAnim() {
    if (unit->Fsm && unit->Fsm->CurrentClassState() != this) return;
    if (unit->IsDead || !unit->View) return;
    const auto speed = static_cast<float>(AttackSpeedFactor(*unit) * Fix64::One);
    bool support = false;
    if (unit->Kind() == UnitKind::Tower) {
        // The Kind check above makes this cast valid; Tower's own Prop is needed because it has
        // the tower type that holds TowerDefine.
        const TowerProperty* prop = static_cast<const Tower*>(unit)->Prop;
        support = prop->TowerDefine->TowerStyle == table::TowerStyle::support;
    }
    unit->View->PlayState(support ? table::AnimState::attack : table::AnimState::stand, speed);
}

// List order is priority: the first skill that passes the filter and IsValid is cast, and the walk
// stops there, so one update starts at most one cast.
void StandState::OnUpdate() {
    unit->WatchTarget();
    // The hero casts only his normal attack and his auto-cast skills by himself; the rest wait
    // for the player's order. The skill list is walked in place: asking a skill whether it can
    // be cast neither adds nor removes skills, nor changes which of them the hero casts.
    const bool hero = unit->Kind() == UnitKind::Hero;
    const std::vector<ActiveSkillBase*>& skills = unit->ActiveSkills;
    for (size_t i = 0; i < skills.size(); ++i) {
        ActiveSkillBase* skill = skills[i];
        if (hero && !skill->IsNormalAttack() && !(skill->ActiveSkillDefine && skill->ActiveSkillDefine->IsAutoCast))
            continue;
        if (!skill->IsValid(false)) continue;
        // Heroes use this line too: Skill is 2 in both TowerState and HeroState, and the two
        // values must stay equal.
        fsm->ChangeState(static_cast<int32_t>(TowerState::Skill), CastArgs(m_castArgs, skill));
        return;
    }
}

// ---- StunState -----------------------------------------------------------------------------------

void StunState::OnInit(const StateArgs& args) { unit = UnitOf(args); }

// The speed is a fixed 1.0, so attack speed buffs do not show while the unit is stunned.
void StunState::OnEnter(const StateArgs&) {
    if (unit && unit->View) unit->View->PlayState(table::AnimState::stand, 1.0f);
}

// ---- SkillState ----------------------------------------------------------------------------------

void SkillState::OnInit(const StateArgs& args) {
    unit = UnitOf(args);
    if (unit) battle = &unit->battle;
}

void SkillState::PlayAnim(float speed) {
    if (unit->View && activeSkillDefine) unit->View->PlayState(activeSkillDefine->Anim, speed);
}

// One state object serves all casts of its unit, so everything a cast reads is set again here. The
// argument must hold exactly an ActiveSkillBase*; an empty list or another type throws. StartSkill
// runs before Targets and FirePos are read below.
void SkillState::OnEnter(const StateArgs& args) {
    activeSkill = std::any_cast<ActiveSkillBase*>(args.at(0));
    activeSkillDefine = activeSkill->ActiveSkillDefine;
    const bool normalAttack = activeSkill->IsNormalAttack();
    // Exactly one draw, whatever the rate (a rate of 0 draws too).
    isCombo = battle->Random().IsHit(normalAttack ? unit->Prop->ComboNormalAttackRate : unit->Prop->ComboSkillRate);
    activeSkill->StartSkill(args, {});
    animAttackTime = activeSkillDefine->AnimAttackTime;
    skillTime = activeSkillDefine->SkillTime;
    Fix64 factor = Fix64::One;
    if (normalAttack && unit->Prop->NormalAttackCDRateBuff() != Fix64::Zero) {
        // Only normal attacks are sped up; other skills keep their row's times. With a buff of 25
        // the factor is 1.25, so a skillTime of 1.0 becomes 0.8 and the animation plays at 1.25,
        // or 2.5 in a double cast.
        factor = AttackSpeedFactor(*unit);
        animAttackTime = animAttackTime / factor;
        skillTime = skillTime / factor;
    }
    replayAnim = false;
    float speed = static_cast<float>(factor);
    if (isCombo) speed *= 2.0f;
    PlayAnim(speed);
    if (unit->View) {
        const std::vector<Unit*>& targets = activeSkill->Targets;
        // A unit that targets itself does not turn. For a hero's skill that is not auto-cast, the
        // turn to FirePos comes afterwards and so has the last word.
        if (!targets.empty() && targets[0] != unit && activeSkillDefine->FaceToTarget)
            unit->View->FaceToUnit(targets[0]);
        if (!activeSkillDefine->IsAutoCast && unit->Kind() == UnitKind::Hero)
            unit->View->FaceToPos(activeSkill->FirePos, false, false);
    }
    time = Fix64::Zero;
    step = 0;
    battle->BattleLog().LogFileUnit(unit->Prop->ID, "enter skill");
    if (normalAttack)
        unit->ResetSkillRandomRate();
    else
        activeSkill->SkillRandomRate = 100;
}

// Time advances by the fixed frame length, not by a clock, so the same inputs hit the same steps
// on each run. The step number makes sure each action and the completion happen once per cast.
void SkillState::OnUpdate() {
    if (activeSkillDefine->FaceToTarget) unit->WatchTarget();
    time = time + BattleDefine::FrameLen;
    if (!isCombo) {
        if (step == 0 && time >= animAttackTime) {
            step = 1;
            activeSkill->StartAction();
        }
        // Not an else branch: when both times are reached in the same frame, the action still runs
        // first and the cast ends in that frame.
        if (step == 1 && time >= skillTime) {
            fsm->Fire(SkillCompleteTrigger);
            step = 2;
        }
    } else {
        // A double cast fits two actions into one skillTime. With animAttackTime 0.4 and skillTime
        // 1.0 the actions come at 0.2 and 0.7, the animation restarts at 0.5 and the cast ends at
        // 1.0. The else chain takes at most one step a frame.
        const Fix64 halfAttack = animAttackTime / 2;
        const Fix64 halfSkill = skillTime / 2;
        if (step == 0 && time >= halfAttack) {
            activeSkill->StartAction();
            step = 1;
        } else if (step == 1 && time >= halfSkill) {
            PlayAnim(2.0f);
            step = 2;
        } else if (step == 2 && time >= halfAttack + halfSkill) {
            activeSkill->StartAction();
            step = 3;
        } else if (step == 3 && time >= skillTime) {
            fsm->Fire(SkillCompleteTrigger);
            step = 4;
        }
        // Restarts the animation at most once per cast, when the view has stopped playing before
        // the cast is over. It touches the view only and has no effect on the timing.
        if (!replayAnim && unit->View && !unit->View->IsPlaying()) {
            PlayAnim(2.0f);
            replayAnim = true;
        }
    }
    SkipSkill();
}

// Gives up a cast only before its first action, while step is 0, and only when the first target is
// dead. A cast without targets runs on, and other dead targets in the list do not matter.
void SkillState::SkipSkill() {
    if (!unit || !activeSkill || step != 0) return;
    const std::vector<Unit*>& targets = activeSkill->Targets;
    if (targets.empty() || !targets[0]->IsDead) return;
    // Heroes and god towers abandon only their normal attack.
    const bool heroLike = unit->Kind() == UnitKind::Hero || unit->Kind() == UnitKind::GodTower;
    if (heroLike && !activeSkill->IsNormalAttack()) return;
    fsm->Fire(SkillCompleteTrigger);
    // The abandoned skill gets no cooldown. This is written after the fire, and step 4 matches no
    // branch of OnUpdate, so the completion is not fired a second time.
    activeSkill->CD = Fix64::Zero;
    step = 4;
}

// Pairs with StartSkill in OnEnter for completed, abandoned and interrupted casts alike.
void SkillState::OnExit() {
    if (activeSkill) activeSkill->EndSkill();
}

// The skill, the combo flag and the two times are set when a cast starts and stay through it: the
// run of them is the same for every cast with those, so the hash takes it in one step.
struct SkillStateHashRuns {
    std::array<int64_t, 4> key;  // the skill's id, the flag, the two times' raw values
    StateFixedRun cast;
};

// Builds the run for the current cast's key. The key has to hold every value the run writes, or a
// later cast could reuse a run that does not fit it.
const SkillStateHashRuns* SkillState::MakeHashRuns() const {
    return PartStateRuns(
        m_hashed, m_hashRuns,
        [&] {
            return std::array<int64_t, 4>{activeSkillDefine ? activeSkillDefine->id : 0, isCombo ? 1 : 0,
                                          animAttackTime.RawValue(), skillTime.RawValue()};
        },
        [&](const std::array<int64_t, 4>& key) {
            auto runs = std::make_shared<SkillStateHashRuns>();
            runs->key = key;
            // Names, kinds and order must equal the middle four fields of the walk in WriteState,
            // or the hash would depend on which path produced it.
            runs->cast = StateFixedRun::Of([&](auto& f) {
                f.Int("skill", key[0]);
                f.Bool("isCombo", key[1] != 0);
                f.Fix("animAttackTime", Fix64::FromRaw(key[2]));
                f.Fix("skillTime", Fix64::FromRaw(key[3]));
            });
            return runs;
        });
}

template <class W>
void SkillState::WriteState(W& w) const {
    // The reference order of the state's fields. Time and step change during a cast, so they stand
    // outside the fixed run between them. A new field must be added here and in withRuns, or in
    // the run and its key if it stays constant through a cast.
    const auto walk = [&](auto& f) __attribute__((always_inline)) {
        f.Fix("time", time);
        f.Int("skill", activeSkillDefine ? activeSkillDefine->id : 0);
        f.Bool("isCombo", isCombo);
        f.Fix("animAttackTime", animAttackTime);
        f.Fix("skillTime", skillTime);
        f.Int("step", step);
    };
    if constexpr (std::is_same_v<W, StateChain<StateHashForm>>) {
        const auto withRuns = [&](uint64_t h, const SkillStateHashRuns& runs) __attribute__((always_inline)) {
            StateChain<StateHashForm> f(h);
            f.Fix("time", time);
            f.value = runs.cast(f.value);
            f.Int("step", step);
            return f.value;
        };
        // The runs that fit are used in line; making them (or walking) is out of line.
        const SkillStateHashRuns* runs = m_hashRuns.get();
        // All four key parts are compared because the kept run may come from an earlier cast with
        // another skill, combo result or attack speed.
        if (runs && runs->key[0] == (activeSkillDefine ? activeSkillDefine->id : 0) &&
            runs->key[1] == (isCombo ? 1 : 0) && runs->key[2] == animAttackTime.RawValue() &&
            runs->key[3] == skillTime.RawValue()) [[likely]] {
            w.value = withRuns(w.value, *runs);
            return;
        }
        w.value = HashMakingRuns(
            w.value, [&] { return MakeHashRuns(); }, withRuns, walk);
        return;
    }
    w.Fields(walk);
}
STATE_WRITERS_OF(SkillState);

// ---- DummySkillState -----------------------------------------------------------------------------

void DummySkillState::OnInit(const StateArgs& args) {
    unit = UnitOf(args);
    interval = std::any_cast<Fix64>(args.at(1));
}

// The skill is picked once, at entry, and the first cast comes one interval later: with an
// interval of 2 the casts fall at 2, 4 and 6.
void DummySkillState::OnEnter(const StateArgs&) {
    // A dummy without a skill has nothing to cast.
    if (!unit || unit->ActiveSkills.empty()) return;
    activeSkill = unit->ActiveSkills[0];
    unit->battle.BattleTimer().TimeOut(interval, [this] { DoSkill(); });
}

// Each run arms the next timer, so the chain ends by itself at the first run after the unit's
// death. It calls StartAction directly, without StartSkill, EndSkill or a validity check.
void DummySkillState::DoSkill() {
    if (unit->IsDead) return;
    activeSkill->StartAction();
    unit->battle.BattleTimer().TimeOut(interval, [this] { DoSkill(); });
}

template <class W>
void DummySkillState::WriteState(W& w) const {
    w.Int("skill", activeSkill && activeSkill->ActiveSkillDefine ? activeSkill->ActiveSkillDefine->id : 0);
    w.Fix("interval", interval);
}
STATE_WRITERS_OF(DummySkillState);

// ---- registry ------------------------------------------------------------------------------------

void RegisterUnitStates(StateRegistry& r) {
    // The strings must be the enumeration value's name plus "State". Towers, heroes and monsters
    // share a class where their values have the same name, as with Skill.
    r.Register<StandState>("StandState");
    r.Register<StunState>("StunState");
    r.Register<SkillState>("SkillState");
    r.Register<DummySkillState>("DummySkillState");
    r.Register<MonsterRunState>("MonsterRunState");
    r.Register<SandBugRunState>("SandBugRunState");
    r.Register<SandBugStandState>("SandBugStandState");
    r.Register<HeroRunState>("HeroRunState");
}

std::shared_ptr<const StateRegistry> UnitStates() {
    // Built on the first call and shared as const by later callers; the language makes the
    // initialisation of a local static happen once even across threads.
    static const std::shared_ptr<const StateRegistry> states = [] {
        auto r = std::make_shared<StateRegistry>();
        RegisterUnitStates(*r);
        return r;
    }();
    return states;
}
