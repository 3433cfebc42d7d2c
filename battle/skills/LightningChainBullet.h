#pragma once
// The bullet that does not fly: it strikes its first target at once, as part of its own creation,
// then on its own clock jumps from the unit it struck last to a new unit near it, at most
// BulletParam.JumpCount times, one jump every BulletParam.Delay seconds, never to a unit twice.
// Each strike draws a lightning segment from the previous unit to the new one; the segments stay,
// stretched between the moving units, until the bullet is despawned at the end of its lifetime.
//
// The jump clock and the lifetime are independent: jumps that fall after the end still strike and
// report (see LightningJump).
#include <cstdint>
#include <vector>

#include "battle/sim/core/BlockPool.h"
#include "battle/skills/Bullet.h"
#include "config/gen/TableRecords.h"

class LightningChainBullet final : public Bullet {
public:
    // One drawn segment.
    struct Chain {
        EffectObject* bulletTr = nullptr;
        Unit* source = nullptr;
        Unit* target = nullptr;
        // Only the first segment starts at the host.
        bool first = false;
    };

    using Bullet::Bullet;
    // The first strike and its report, then the jump and despawn clocks.
    void Build() override;
    // Redraws the segments; no logic.
    void Update() override;
    // As the base, but the hit effect is kept on the skill (attached to the struck unit's view
    // when the row says so).
    void OnHit(FixVector3 firePos) override;
    StateKind KindName() const override { return "LightningChainBullet"_kind; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    void LightningJump();
    // Ends the bullet and gives every segment model back.
    void DespawnBullet();
    void CreateOneLightning(Unit* source, Unit* target, bool first);

    // The units struck, in order; like the segments, in a pooled block kept for the next chain.
    std::vector<Unit*, BlockAllocator<Unit*>> targets;
    int32_t jumpCount = 0;
    std::shared_ptr<const table::TargetArgs> targetArgs;
    // One list per chain, of a few segments: its buffer is a pooled block, kept for the next chain.
    std::vector<Chain, BlockAllocator<Chain>> ChainList;

private:
    void ScheduleJump();
};
