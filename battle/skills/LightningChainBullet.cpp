#include "battle/skills/LightningChainBullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/Buff.h"

namespace {

// The row whose segments follow the host's laser buff, and that buff.
constexpr int32_t kLaserBulletID = 40400;
constexpr int32_t kLaserBuffID = 12404201;

}  // namespace

void LightningChainBullet::Build() {
    targets.clear();
    ChainList.clear();
    // The first strike and the jumps, in one buffer each (a hint only: a large count grows them).
    const auto strikes =
        static_cast<size_t>(std::clamp(static_cast<int32_t>(bulletDefine->BulletParam.JumpCount), 0, 15)) + 1;
    targets.reserve(strikes);
    ChainList.reserve(strikes);
    targetArgs = BounceArgs(table::TargetType::Target);
    CreateOneLightning(host, target, true);
    targets.push_back(target);
    // Inside the bullet's creation: the bullet is not listed yet.
    ReportOne(target, 0);
    ScheduleJump();
    std::shared_ptr<Bullet> self = shared_from_this();
    battle->BattleTimer->TimeOut(bulletDefine->LifeTime,
                                 [self] { static_cast<LightningChainBullet&>(*self).DespawnBullet(); });
}

void LightningChainBullet::ScheduleJump() {
    std::shared_ptr<Bullet> self = shared_from_this();
    battle->BattleTimer->TimeOut(bulletDefine->BulletParam.Delay,
                                 [self] { static_cast<LightningChainBullet&>(*self).LightningJump(); });
}

void LightningChainBullet::CreateOneLightning(Unit* source, Unit* next, bool first) {
    // The row's names are read in place; only the laser's are made.
    std::string_view m0 = ModelName(0) ? std::string_view(*ModelName(0)) : std::string_view();
    std::string_view m1 = ModelName(1) ? std::string_view(*ModelName(1)) : std::string_view();
    std::string laserName;
    if (bulletDefine->id == kLaserBulletID && host->BuffManager) {
        const auto* laser = dynamic_cast<const Buff*>(host->BuffManager->GetBuff(kLaserBuffID));
        if (laser && !laser->IsDead) {
            laserName = "laser" + std::to_string(BattleFunc::Clamp(laser->OverlayCount(), 1, 4));
            m0 = m1 = laserName;
        }
    }
    const FixVector3 start = first ? source->Prop->AttackPos() : HitPos(*source);
    // A chain that has ended spawns no segment: nothing would give it back.
    EffectObject* model = isDead ? nullptr : Fx().SpawnEffectObject("Effect", first ? m0 : m1, start);
    ChainList.push_back(Chain{model, source, next, first});
    Update();
    target = next;
    OnHit(HitPos(*next));
}

void LightningChainBullet::OnHit(FixVector3 firePos) {
    activeSkill->FirePos = FixVector2(firePos.x, firePos.z);
    if (!bulletDefine->BulletBoomEffect.empty()) {
        if (bulletDefine->BulletBoomFollow) {
            const UnitProperty& p = *target->Prop;
            const auto height = static_cast<float>(p.GetHitY(bulletDefine->HitPoint) / p.Scale);
            activeSkill->BulletHitEffect =
                Fx().SpawnEffectOnUnit("Effect", bulletDefine->BulletBoomEffect, *target, height);
        } else {
            activeSkill->BulletHitEffect = Fx().SpawnEffectObject("Effect", bulletDefine->BulletBoomEffect, firePos);
        }
    }
    if (!bulletDefine->BulletBoomSFX.empty()) Fx().PlaySound(bulletDefine->BulletBoomSFX, false);
}

// Not stopped by the bullet's end: jumps due after the despawn still strike and report
// (deliberate: battle results depend on it).
void LightningChainBullet::LightningJump() {
    if (jumpCount >= static_cast<int32_t>(bulletDefine->BulletParam.JumpCount)) return;
    // Centred on the unit struck last, where it stands now.
    Unit* next = FirstUnknown(*targetArgs, target, BattleFunc::ToFixVector2(target->Prop->Pos()), targets);
    if (!next) return;
    targets.push_back(next);
    CreateOneLightning(target, next, false);
    ++jumpCount;
    ReportOne(next, jumpCount);
    ScheduleJump();
}

void LightningChainBullet::Update() {
    if (isDead) return;
    const float flyDist = static_cast<float>(bulletDefine->BulletParam.FlyDist);
    for (const Chain& chain : ChainList) {
        if (!chain.bulletTr) continue;
        const FixVector3 start = chain.first ? chain.source->Prop->AttackPos() : HitPos(*chain.source);
        const FixVector3 end = HitPos(*chain.target);
        chain.bulletTr->SetPosition(start);
        chain.bulletTr->FaceTo(end, 0.0f);
        // In floats: a view request never computes in the battle's numbers.
        const FxVector3 a = BattleFxMath::ToVector3(start);
        const FxVector3 b = BattleFxMath::ToVector3(end);
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        chain.bulletTr->StretchLength(std::sqrt(dx * dx + dy * dy + dz * dz) / flyDist);
    }
}

void LightningChainBullet::DespawnBullet() {
    Destroy();
    for (Chain& chain : ChainList) {
        if (!chain.bulletTr) continue;
        Fx().DespawnEffectObject("Effect", chain.bulletTr);
        chain.bulletTr = nullptr;
    }
}

void LightningChainBullet::WriteSyncState(BattleStateWriter& w) const {
    Bullet::WriteSyncState(w);
    w.Int("jumpCount", jumpCount);
    WriteUnits(w, "targets"_kind, targets);
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.BeginList("ChainList"_kind, ChainList.size());
        for (size_t i = 0; i < ChainList.size(); ++i) {
            const Chain& chain = ChainList[i];
            f.BeginElement("Chain"_kind, i);
            f.Int("source", chain.source && chain.source->Prop ? chain.source->Prop->ID : 0);
            f.Int("target", chain.target && chain.target->Prop ? chain.target->Prop->ID : 0);
            f.Bool("first", chain.first);
            f.End();
        }
        f.End();
    });
}
