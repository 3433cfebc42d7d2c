#include "battle/skills/BulletManager.h"

#include <string>

#include "base/Format.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BlockPool.h"
#include "battle/sim/core/StateElementList.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/ArcingBullets.h"
#include "battle/skills/HomingBullets.h"
#include "battle/skills/LightningChainBullet.h"
#include "battle/skills/SweepingBullets.h"
#include "config/Config.h"

namespace {

using table::BulletType;

// Bullets come and go by the thousand in a battle: their blocks are kept for the next ones.
template <class T>
std::shared_ptr<Bullet> Pooled(Unit* host, Unit* target, ActiveSkill* skill, Battle& battle,
                               const table::BulletDefine& row) {
    return std::allocate_shared<T>(BlockAllocator<T>(), host, target, skill, battle, row);
}

std::shared_ptr<Bullet> Make(BulletType type, Unit* host, Unit* target, ActiveSkill* skill, Battle& battle,
                             const table::BulletDefine& row) {
    switch (type) {
        case BulletType::EmptyBullet: return Pooled<EmptyBullet>(host, target, skill, battle, row);
        case BulletType::Track: return Pooled<TraceBullet>(host, target, skill, battle, row);
        case BulletType::PointParabola: return Pooled<PointParabolaBullet>(host, target, skill, battle, row);
        case BulletType::TrackParabola: return Pooled<TraceParabolaBullet>(host, target, skill, battle, row);
        case BulletType::LightningChain: return Pooled<LightningChainBullet>(host, target, skill, battle, row);
        case BulletType::Spring: return Pooled<SpringBullet>(host, target, skill, battle, row);
        case BulletType::Linear: return Pooled<LinearBullet>(host, target, skill, battle, row);
        case BulletType::TracePath: return Pooled<TracePathBullet>(host, target, skill, battle, row);
        default: return nullptr;
    }
}

// The kinds that read their target from their first step (or, for the chain, at once).
bool NeedsTarget(BulletType type) { return type != BulletType::Linear && type != BulletType::TracePath; }

}  // namespace

Bullet* BulletManager::CreateBullet(Unit* host, Unit* target, ActiveSkillBase* skillBase, int32_t bulletID) {
    const table::BulletDefine* row = battle.Config().GetBulletByid(bulletID);
    // A missing row and a type that is none of the eight kinds raise the battle's error, as the
    // rules do: the frame ends at the one catch point, the same on every peer. The lookup logged
    // the missing row.
    if (!row) throw KeyNotFoundError(base::Format("no bullet row {0}", bulletID));
    const BulletType type = row->BulletType;
    const auto typeValue = static_cast<int32_t>(type);
    if (typeValue < 1 || typeValue > 8) {
        const char* name = table::EnumName(type);
        throw ArgumentError(name ? std::string(name) : std::to_string(typeValue));
    }
    // What the rules leave open (no skill to report to, no target for a kind that aims at one) is
    // refused here instead of failing inside the step.
    ActiveSkill* skill = skillBase ? skillBase->AsActiveSkill() : nullptr;
    if (!skill || !host) {
        BattleLog::LogError(base::Format("bullet {0} without a skill to report to not created", bulletID));
        return nullptr;
    }
    if (!target && NeedsTarget(type)) {
        BattleLog::LogError(base::Format("bullet {0} of type {1} without a target not created", bulletID, typeValue));
        return nullptr;
    }
    std::shared_ptr<Bullet> bullet = Make(type, host, target, skill, battle, *row);
    // A chain strikes and reports here, before it is listed.
    bullet->Build();
    Bullets.push_back(bullet);
    if (row->LifeTime > Fix64::Zero) battle.BattleTimer->TimeOut(row->LifeTime, [bullet] { bullet->Destroy(); });
    battle.BattleLog->LogFile("bullet create");
    return bullet.get();
}

void BulletManager::Update() {
    // The length is read again before every step: a bullet made meanwhile steps this frame.
    for (size_t i = 0; i < Bullets.size(); ++i) {
        const std::shared_ptr<Bullet> bullet = Bullets[i];
        bullet->Update();
    }
    // Stable: the others keep their order.
    std::erase_if(Bullets, [](const std::shared_ptr<Bullet>& bullet) { return bullet->IsDead(); });
}

bool BulletManager::RecordLastPos() {
    for (const auto& bullet : Bullets) {
        bullet->LastPos = bullet->Pos();
        bullet->LastRotation = bullet->Roation;
    }
    return true;
}

void BulletManager::UpdateView(float t) {
    for (const auto& bullet : Bullets) bullet->UpdateView(t);
}

void BulletManager::WriteSyncState(BattleStateWriter& w) const {
    WriteElementList(
        w, "Bullets"_kind, Bullets.size(), [&](size_t i) { return Bullets[i]->KindName(); },
        [&](size_t i) { Bullets[i]->WriteSyncState(w); });
}
