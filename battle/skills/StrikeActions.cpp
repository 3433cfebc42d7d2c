/*
 * Repeated strikes and a storm's looks are driven from skill events. OdinGungnir and SmallMonkey
 * set a counter on action start, then run one step that searches targets anew, schedules its
 * damage for a little later and schedules the next step while the counter lasts. Both land their
 * damage through StrikeDamage, which needs the standard action hub. The counters are members, so
 * one action follows one series at a time. OdinStormAnger only starts and stops effects and sound
 * here.
 */
#include "battle/skills/StrikeActions.h"

#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/TargetSearch.h"
#include "config/Config.h"

namespace {

// The flat vector's y is the world's z: (3, 8) becomes (3, 0, 8).
FixVector3 OnGround(FixVector2 p) { return FixVector3(p.x, Fix64::Zero, p.y); }

FixVector3 OnGround(const Unit& u) {
    const FixVector3 p = u.Prop->Pos();
    return FixVector3(p.x, Fix64::Zero, p.z);
}

// The row stores the enum's number as a fixed-point argument. It is not range-checked, so the row
// must hold a valid one.
table::DamageType TypeOf(Fix64 arg) { return static_cast<table::DamageType>(static_cast<int32_t>(arg)); }

}  // namespace

// The damage figure matters for monsters only; a target of another kind is killed outright
// whatever the amount. Null entries are skipped.
void StrikeDamage(Battle& battle, Unit* source, const std::vector<Unit*>& targets, Fix64 damage,
                  table::DamageType damageType) {
    Actions* hub = Actions::Of(battle);
    if (!hub) {
        BattleLog::LogError("strike without the standard action hub: no damage");
        return;
    }
    for (Unit* target : targets) {
        if (!target) continue;
        // A monster that died meanwhile is ignored by the damage itself.
        if (target->Kind() == UnitKind::Monster)
            hub->Damage(source, static_cast<Monster*>(target), damage, damageType);
        else
            hub->Kill(target);
    }
}

// ---- OdinGungnir ---------------------------------------------------------------------------------

void OdinGungnir::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                       int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    // Added whatever the row's trigger time is, next to the subscription the base Init made from
    // it.
    skill->OnActionStart.Add([this] { DoSkillAction(); });
    // Copied once: a later level change does not reach them.
    damage = ActionArgs[0];
    damageType = TypeOf(ActionArgs[1]);
    count = static_cast<int32_t>(ActionArgs[2]);
}

void OdinGungnir::DoSkillAction() {
    nowCount = count;
    DoOneSkillAction();
}

// The damage waits for the strike effect, whose delay depends on the hero's skin. A hero without a
// table row counts as wearing the initial skin.
Fix64 OdinGungnir::DamageDelay() const {
    const BattleInfo& info = *battle->BattleInfo;
    const table::HeroDefine* hero = battle->Config().GetHeroByid(info.hero.ID);
    const bool initial = !hero || info.hero.Skin == hero->InitialSkin;
    return Fix64::FromRaw(initial ? InitialSkinDelayRaw : OtherSkinDelayRaw);
}

// One strike of the series. The search runs again each time, so later strikes follow whoever is in
// reach then.
void OdinGungnir::DoOneSkillAction() {
    activeSkill->FindTarget(activeSkill->FirePos);
    const std::vector<Unit*>& found = activeSkill->Targets;
    if (!found.empty()) {
        // Random target rules draw from the battle's generator.
        std::vector<Unit*> strike = ActionDefine->TargetArgs.Target == table::TargetType::Target
                                        ? std::vector<Unit*>{found[0]}
                                        : TargetSearch::FindTarget(*battle, unit, ActionDefine->TargetArgs, Level,
                                                                   &found, false, FixVector2::Zero);
        const Fix64 d = damage;
        const table::DamageType type = damageType;
        // The list is captured by value because the skill's Targets may be refilled before the
        // damage lands.
        battle->BattleTimer->TimeOut(DamageDelay(),
                                     [this, strike, d, type] { StrikeDamage(*battle, unit, strike, d, type); });
    }
    // The counter drops after the strike: a count of 3 goes 2, 1, 0 and gives three strikes, while
    // a count of 0 or less still gives one.
    if (--nowCount > 0) battle->BattleTimer->TimeOut(Fix64::FromRaw(StrikeIntervalRaw), [this] { DoOneSkillAction(); });
    const std::string effect = battle->HeroFeature->ReplaceEffect("odinmagic1");
    // The effect is shown even when nothing was found, then at the fire position with a random
    // shift.
    if (!found.empty())
        battle->Fx->SpawnEffect("Effect", effect, OnGround(*found[0]));
    else
        battle->Fx->SpawnEffectRandomShift("Effect", effect, OnGround(activeSkill->FirePos), 0.5f);
    battle->Fx->PlaySound("h2_s1_hit", false);
}

template <class W>
void OdinGungnir::WriteState(W& w) const {
    WriteBaseState<ActiveSkillAction>(w, *this);
    w.Fix("damage", damage);
    w.Int("damageType", static_cast<int32_t>(damageType));
    w.Int("count", count);
    w.Int("nowCount", nowCount);
}
STATE_WRITERS_OF(OdinGungnir);

// ---- SmallMonkey ---------------------------------------------------------------------------------

void SmallMonkey::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                       int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnActionStart.Add([this] { DoSkillAction(); });
    // Only the type is copied; the damage is read from ActionArgs on landing, so a level change
    // does reach it, unlike in OdinGungnir.
    damageType = TypeOf(ActionArgs[1]);
    count = 5;
}

void SmallMonkey::DoSkillAction() {
    nowCount = count;
    // The patience in seconds for finding a target; each hit fills it up again.
    stayTime = Fix64(2);
    DoOneSkillAction();
}

// Raw 4096 is one second, so steps are 0.5 s apart and a hit lands 0.25 s after its step. With
// targets throughout, five steps run at 0, 0.5, 1, 1.5 and 2 s.
void SmallMonkey::DoOneSkillAction() {
    activeSkill->FindTarget(activeSkill->FirePos);
    stayTime = stayTime - Fix64::FromRaw(2048);
    Unit* target = activeSkill->Targets.empty() ? nullptr : activeSkill->Targets[0];
    if (target) {
        // The damage is the action's argument when the strike lands.
        battle->BattleTimer->TimeOut(
            Fix64::FromRaw(1024), [this, target] { StrikeDamage(*battle, unit, {target}, ActionArgs[0], damageType); });
        stayTime = Fix64(2);
    }
    --nowCount;
    // Without any target stayTime falls 1.5, 1, 0.5, 0, so the series ends after the fourth step
    // although nowCount is still 1.
    if (nowCount > 0 && stayTime > Fix64::Zero)
        battle->BattleTimer->TimeOut(Fix64::FromRaw(2048), [this] { DoOneSkillAction(); });
    if (target) {
        // The counter is already lowered, so the first step gives 5 - 4 and plays separate1, the
        // fifth separate5.
        const std::string effect = battle->HeroFeature->ReplaceEffect("separate" + std::to_string(count - nowCount));
        battle->Fx->SpawnEffectRandomTurn("Effect", effect, target->Prop->Pos());
        battle->Fx->PlaySound("h2_s1_hit", false);
    } else if (nowCount == 4) {
        // Reached on the first step only, when nowCount has just become 4: a series that starts
        // without a target shows one effect, and later misses show nothing.
        battle->Fx->SpawnEffectRandomTurn("Effect", "separate5", OnGround(activeSkill->FirePos));
    }
}

// The running counter and the remaining patience are written too, since they decide whether
// another step follows.
template <class W>
void SmallMonkey::WriteState(W& w) const {
    WriteBaseState<ActiveSkillAction>(w, *this);
    w.Int("damageType", static_cast<int32_t>(damageType));
    w.Int("count", count);
    w.Int("nowCount", nowCount);
    w.Fix("stayTime", stayTime);
}
STATE_WRITERS_OF(SmallMonkey);

// ---- OdinStormAnger ------------------------------------------------------------------------------

void OdinStormAnger::Init(Battle& owner, Unit* caster, ActiveSkill* skill, const table::ActiveSkillActionDefine* row,
                          int32_t level) {
    ActiveSkillAction::Init(owner, caster, skill, row, level);
    skill->OnSkillStart.Add([this] { OnSkillStart(); });
    skill->OnSkillEnd.Add([this] { OnSkillEnd(); });
}

void OdinStormAnger::OnSkillStart() {
    stormEffect = battle->Fx->SpawnEffectObject("Effect", "odinmagic3", OnGround(activeSkill->FirePos));
    // Only a hero carries this effect; for other casters the handle is not set here.
    if (unit->Kind() == UnitKind::Hero) fxEffect = battle->Fx->SpawnEffectOnUnit("Effect", "odinfx3", *unit, 0.0f);
    audioSouce = battle->Fx->PlayLoopSound("h2_s3_loop");
}

// Clearing the handles keeps a repeated end from despawning the same effect twice. The sound
// handle stays set, and the IsPlaying check covers a loop that has already stopped.
void OdinStormAnger::OnSkillEnd() {
    if (stormEffect) battle->Fx->DespawnEffectObject("Effect", stormEffect);
    stormEffect = nullptr;
    if (fxEffect) battle->Fx->DespawnEffectObject("Effect", fxEffect);
    fxEffect = nullptr;
    if (audioSouce && audioSouce->IsPlaying()) audioSouce->Stop();
}
