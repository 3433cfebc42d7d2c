#pragma once
// The actions of a buff, each one effect of it on its unit. A plain BuffAction runs the hooks its
// buff fills in (a number or counter up and down); PoisonBuff deals damage every 0.5 s, HealBuff
// repairs a tower every second and SpeedBuff changes a monster's move speed with its layers. Every
// kind first runs the base operation, then its own steps. KnockbackBuff is in KnockbackBuff.h.
//
//   auto poison = std::make_unique<PoisonBuff>();
//   poison->InitArgs(damage, table::DamageType::Magic);   // before Init
//   buff.AddAndInitBuffAction(std::move(poison));          // Init, Create, listed
//
// The ticking kinds run on the battle's timer wheel in whole frames; each tick checks that the
// buff and its unit still live. A tick holds its buff weakly: a buff that left its manager's list
// is dead, so a tick that finds it gone stops as it would on a dead buff.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Fix64.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "config/gen/TableEnums.h"

class Battle;
class Buff;
class Monster;
class Unit;

class BuffAction {
public:
    virtual ~BuffAction() = default;

    // ---- virtual operations, in slot order ----------------------------------------------------
    virtual void Init(Battle& battle, Unit* unit, Buff* buff);
    virtual void Create();
    virtual void Update();
    virtual void Destroy();
    virtual void AddOverlay();
    virtual void ReduceOverlay();
    // The kind's synced fields (the plain action has none: its hooks are code).
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    virtual uint64_t HashSyncState(uint64_t chain) const;
    virtual uint64_t DigestSyncState(uint64_t chain) const;
    template <class W>
    void WriteState(W& w) const;
    // Whether Update does anything: a plain action only with an update hook (a kind with a step of
    // its own answers true). Asked when the action joins its buff, its hooks filled in.
    virtual bool StepsEachFrame() const { return static_cast<bool>(OnUpdate); }

    Battle* battle = nullptr;
    Unit* unit = nullptr;
    Buff* buff = nullptr;
    std::function<void()> OnCreate;
    std::function<void()> OnUpdate;
    std::function<void()> OnDestroy;
    std::function<void()> OnAddOverlay;
    std::function<void()> OnReduceOverlay;

protected:
    // Runs tick on the battle's timer after `seconds` (at least one frame), or in the next frame,
    // unless the buff is gone by then.
    void After(Fix64 seconds, std::function<void()> tick);
    void NextFrame(std::function<void()> tick);
};

class PoisonBuff final : public BuffAction {
public:
    void InitArgs(Fix64 damage, table::DamageType type) {
        damageValue = damage;
        damageType = type;
    }
    void Create() override;
    STATE_WRITERS(override);

    // One tick: damage of one layer times the buff's layers, the next tick scheduled first.
    void Poison();

    Fix64 damageValue;
    table::DamageType damageType = table::DamageType::None;
};

class HealBuff final : public BuffAction {
public:
    void InitArgs(Fix64 heal) { healValue = heal; }
    void Create() override;
    STATE_WRITERS(override);

    // One tick; a tower found at full health is never healed by this buff again.
    void Heal();

    Fix64 healValue;
};

class SpeedBuff final : public BuffAction {
public:
    // speedRate in percent: the entry is speedRate / 100 of the panel speed.
    void InitArgs(Fix64 speedRate);
    void Create() override;
    void Destroy() override;
    void AddOverlay() override;
    STATE_WRITERS(override);

    Fix64 rate;
    Fix64 initSpeedRate;
    Monster* monster = nullptr;
};
