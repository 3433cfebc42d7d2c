/*
 * Runs the effects of a buff by two routes: hooks called at once as the buff is created, gains
 * layers or ends, and ticks that wait on the battle's timer. Init has to come before Create, since
 * creation already reaches through the battle, unit and buff pointers. A ticking kind keeps itself
 * going by scheduling its next tick from the current one, so a tick that returns before doing so
 * ends the chain. The speed kind needs no ticks and keeps one entry in the monster's properties.
 */
#include "battle/skills/BuffAction.h"

#include <utility>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Actions.h"
#include "battle/skills/Buff.h"
#include "config/gen/TableRecords.h"

namespace {

// 0.5 s: 7 frames on the wheel.
constexpr Fix64 kPoisonInterval = Fix64::FromRaw(2048);
constexpr int32_t kSoulFireTag = static_cast<int32_t>(table::Tag::SoulFire);

// Null for a null unit as well as for another kind, so callers test the result once and skip the
// effect.
Monster* AsMonster(Unit* u) { return u && u->Kind() == UnitKind::Monster ? static_cast<Monster*>(u) : nullptr; }
Tower* AsTower(Unit* u) { return u && u->Kind() == UnitKind::Tower ? static_cast<Tower*>(u) : nullptr; }

bool Holds(const std::vector<int32_t>& tags, int32_t tag) {
    for (int32_t t : tags)
        if (t == tag) return true;
    return false;
}

}  // namespace

// ---- BuffAction --------------------------------------------------------------------------------------

void BuffAction::Init(Battle& owner, Unit* carrier, Buff* of) {
    battle = &owner;
    unit = carrier;
    buff = of;
}

void BuffAction::Create() {
    // An empty std::function throws when called, so each hook is tested first; a hook left unset
    // is a valid no-op.
    if (OnCreate) OnCreate();
}

void BuffAction::Update() {
    if (OnUpdate) OnUpdate();
}

void BuffAction::Destroy() {
    if (OnDestroy) OnDestroy();
}

void BuffAction::AddOverlay() {
    if (OnAddOverlay) OnAddOverlay();
}

void BuffAction::ReduceOverlay() {
    if (OnReduceOverlay) OnReduceOverlay();
}

template <class W>
void BuffAction::WriteState(W& w) const {
    w.Text("kind", "BuffAction"_text);
}
STATE_WRITERS_OF(BuffAction);

void BuffAction::After(Fix64 seconds, std::function<void()> tick) {
    // The buff must already be held by a shared_ptr, or this pointer is empty and the tick never
    // runs.
    std::weak_ptr<Buff> alive = buff->weak_from_this();
    battle->BattleTimer->TimeOut(seconds, [alive, tick = std::move(tick)] {
        // held keeps the buff, and through it the action that owns the tick, alive until tick
        // returns, even if the tick makes the manager drop the buff.
        if (std::shared_ptr<Buff> held = alive.lock()) tick();
    });
}

void BuffAction::NextFrame(std::function<void()> tick) {
    std::weak_ptr<Buff> alive = buff->weak_from_this();
    battle->BattleTimer->NextFrame([alive, tick = std::move(tick)] {
        if (std::shared_ptr<Buff> held = alive.lock()) tick();
    });
}

// ---- PoisonBuff --------------------------------------------------------------------------------------

void PoisonBuff::Create() {
    BuffAction::Create();
    After(kPoisonInterval, [this] { Poison(); });
}

void PoisonBuff::Poison() {
    // Holding the buff is not enough: an ended buff stays listed until its manager's next pass, so
    // the flags are tested too.
    if (unit->IsDead || buff->IsDead) return;
    // The next tick is on the wheel before any damage: a tick that kills still has a successor,
    // which stops at once.
    After(kPoisonInterval, [this] { Poison(); });
    // Layers are read at each tick: 10 per layer at 3 layers deals 30, and a layer change counts
    // from the next tick.
    const Fix64 damage = Buff::Times(damageValue, buff->OverlayCount());
    Monster* monster = AsMonster(unit);
    Actions* hub = Actions::Of(*battle);
    if (!monster || !hub) return;
    if (hub->Damage(buff->Source, monster, damage, damageType) && Holds(buff->buffDefine->BuffTag, kSoulFireTag))
        monster->DispatchDieWithSoulFire();
}

template <class W>
void PoisonBuff::WriteState(W& w) const {
    w.Text("kind", "PoisonBuff"_text);
    w.Fix("damageValue", damageValue);
    w.Int("damageType", static_cast<int32_t>(damageType));
}
STATE_WRITERS_OF(PoisonBuff);

// ---- HealBuff ----------------------------------------------------------------------------------------

void HealBuff::Create() {
    BuffAction::Create();
    After(Fix64(1), [this] { Heal(); });
}

void HealBuff::Heal() {
    if (unit->IsDead || buff->IsDead) return;
    Tower* tower = AsTower(unit);
    Actions* hub = Actions::Of(*battle);
    if (!tower || !hub) return;
    // A tower at full health ends the ticks for good, even if it is damaged later.
    if (tower->Prop->Hp == tower->Prop->MaxHP) return;
    // Scheduled only past the checks above, so a unit that is no tower ends the chain at its first
    // tick.
    After(Fix64(1), [this] { Heal(); });
    if (hub->HealByTower(tower, healValue)) tower->DispathHeal();
}

template <class W>
void HealBuff::WriteState(W& w) const {
    w.Text("kind", "HealBuff"_text);
    w.Fix("healValue", healValue);
}
STATE_WRITERS_OF(HealBuff);

// ---- SpeedBuff ---------------------------------------------------------------------------------------

void SpeedBuff::InitArgs(Fix64 speedRate) {
    // 50 percent becomes 0.5. initSpeedRate keeps this one-layer value while rate follows the
    // entry in force.
    rate = speedRate / Fix64(100);
    initSpeedRate = rate;
}

void SpeedBuff::Create() {
    BuffAction::Create();
    monster = AsMonster(unit);
    if (monster) monster->Prop->AddSpdBuff(rate);
}

void SpeedBuff::Destroy() {
    BuffAction::Destroy();
    // rate still equals the value last added, so the removal matches that entry.
    if (monster) monster->Prop->RemoveSpdBuff(rate);
}

// Removed layers keep the entry at its highest count until the buff ends or gains a layer again
// (deliberate: the base ReduceOverlay; battle results depend on it).
void SpeedBuff::AddOverlay() {
    BuffAction::AddOverlay();
    if (!monster) return;
    // The old entry goes before rate is overwritten. The new one is built from the one-layer value
    // so layers do not compound: 0.5 at 3 layers gives 1.5.
    monster->Prop->RemoveSpdBuff(rate);
    rate = Buff::Times(initSpeedRate, buff->OverlayCount());
    monster->Prop->AddSpdBuff(rate);
}

template <class W>
void SpeedBuff::WriteState(W& w) const {
    w.Text("kind", "SpeedBuff"_text);
    // Written because the layer count alone does not give it: after dropping from 3 layers to 1,
    // rate is still 1.5, not 0.5.
    w.Fix("rate", rate);
    w.Fix("initSpeedRate", initSpeedRate);
}
STATE_WRITERS_OF(SpeedBuff);
