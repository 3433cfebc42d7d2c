#include "battle/skills/Bullet.h"

#include <algorithm>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/ActiveSkill.h"
#include "battle/skills/TargetSearch.h"
#include "config/gen/TableRecords.h"

namespace {

constexpr std::string_view kEffectPool = "Effect";
constexpr std::string_view kMinorEffectPool = "MinorEffect";

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Bullet::Bullet(Unit* hostUnit, Unit* targetUnit, ActiveSkill* skill, Battle& owner, const table::BulletDefine& row)
    : bulletDefine(&row), activeSkill(skill), host(hostUnit), target(targetUnit), battle(&owner) {
    Pos(host->Prop->AttackPos());
    // Views draw from here until the first frame records the last position.
    LastPos = pos;
}

Bullet::~Bullet() = default;

IBattleFx& Bullet::Fx() const { return *battle->Fx; }

const std::string* Bullet::ModelName(size_t index) const {
    return index < bulletDefine->BulletModel.size() ? &bulletDefine->BulletModel[index] : nullptr;
}

void Bullet::SpawnFlightModel() {
    const std::string* name = ModelName(0);
    if (!name) return;
    bulletTr = Fx().SpawnEffectObject(kEffectPool, *name, pos);
    if (bulletTr && bulletDefine->DelayTime > Fix64::Zero) bulletTr->SetActive(false);
}

void Bullet::Reveal(Fix64 time) {
    if (bulletTr && bulletDefine->DelayTime > Fix64::Zero && time > bulletDefine->DelayTime) bulletTr->SetActive(true);
}

void Bullet::Face(const FixVector3& point, float seconds) {
    if (bulletTr) Roation = bulletTr->FaceTo(point, seconds);
}

void Bullet::ReturnFlightModel() {
    if (!bulletTr) return;
    Fx().DespawnEffectObject(kEffectPool, bulletTr);
    bulletTr = nullptr;
}

void Bullet::ShowDeathEffect() {
    if (!bulletDefine->BulletDeathEffect.empty())
        Fx().SpawnEffect(kMinorEffectPool, bulletDefine->BulletDeathEffect, pos);
}

void Bullet::Report(const std::vector<Unit*>& units, int32_t jumpCount) {
    activeSkill->DispatchBulletHit(this, units, jumpCount);
}

void Bullet::ReportOne(Unit* unit, int32_t jumpCount) {
    ScratchList<Unit*> units;
    units->push_back(unit);
    Report(*units, jumpCount);
}

FixVector3 Bullet::HitPos(const Unit& unit) const { return unit.Prop->GetHitPos(bulletDefine->HitPoint); }

void Bullet::LogFile(std::string_view line) const { battle->BattleLog->LogFile(line); }

table::TargetArgs Bullet::BounceArgs() const {
    table::TargetArgs args = activeSkill->TargetArgs;
    const auto r1 = static_cast<int32_t>(bulletDefine->BulletParam.R * Fix64(100));
    for (int32_t& r : args.R1List) r = r1;
    return args;
}

std::vector<Unit*> Bullet::Search(const table::TargetArgs& args, Unit* option, FixVector2 firePos) const {
    ScratchList<Unit*> options;
    options->push_back(option);
    return TargetSearch::FindTarget(*battle, host, args, activeSkill->Level, &*options, false, firePos);
}

Unit* Bullet::FirstUnknown(const table::TargetArgs& args, Unit* option, FixVector2 firePos,
                           const std::vector<Unit*>& known) const {
    ScratchList<Unit*> options;
    options->push_back(option);
    ScratchList<Unit*> found;
    TargetSearch::FindTargetInto(*found, *battle, host, args, activeSkill->Level, &*options, false, firePos);
    for (Unit* u : *found)
        if (std::find(known.begin(), known.end(), u) == known.end()) return u;
    return nullptr;
}

std::vector<Unit*> Bullet::Unknown(const std::vector<Unit*>& found, const std::vector<Unit*>& known) {
    std::vector<Unit*> left;
    left.reserve(found.size());
    for (Unit* u : found) {
        bool seen = false;
        for (const Unit* k : known) seen = seen || k == u;
        if (!seen) left.push_back(u);
    }
    return left;
}

void Bullet::WriteUnits(BattleStateWriter& w, std::string_view name, const std::vector<Unit*>& units) {
    w.BeginList(name, units.size());
    for (size_t i = 0; i < units.size(); ++i)
        w.Int(BattleStateWriter::Index(i), units[i] && units[i]->Prop ? units[i]->Prop->ID : 0);
    w.End();
}

void Bullet::Destroy() {
    if (isDead) return;
    isDead = true;
    activeSkill->DispatchBulletDestroyed(this);
    ReturnFlightModel();
    ShowDeathEffect();
}

void Bullet::OnHit(FixVector3 firePos) {
    // Logic: the actions that run later aim at this point.
    activeSkill->FirePos = FixVector2(firePos.x, firePos.z);
    if (!bulletDefine->BulletBoomEffect.empty()) Fx().SpawnEffect(kEffectPool, bulletDefine->BulletBoomEffect, firePos);
    if (!bulletDefine->BulletBoomSFX.empty()) Fx().PlaySound(bulletDefine->BulletBoomSFX, false);
}

void Bullet::UpdateView(float t) {
    if (!bulletTr) return;
    const FxVector3 a = BattleFxMath::ToVector3(LastPos);
    const FxVector3 b = BattleFxMath::ToVector3(pos);
    // The rotations blend component-wise; views renormalise them.
    const BodyRotation r{Mix(LastRotation.x, Roation.x, t), Mix(LastRotation.y, Roation.y, t),
                         Mix(LastRotation.z, Roation.z, t), Mix(LastRotation.w, Roation.w, t)};
    bulletTr->SetPose(FxVector3{Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}, r);
}

// Left out: the row (its id stands for it), the skill and the battle (the owners), the model and
// the rotations (views).
void Bullet::WriteSyncState(BattleStateWriter& w) const {
    w.Int("id", bulletDefine->id);
    w.Int("BulletType", static_cast<int32_t>(bulletDefine->BulletType));
    w.Int("host", host && host->Prop ? host->Prop->ID : 0);
    w.Int("target", target && target->Prop ? target->Prop->ID : 0);
    w.Vec("Pos", pos);
    w.Bool("isDead", isDead);
}

std::shared_ptr<Bullet> HoldBullet(Bullet* bullet) { return bullet ? bullet->weak_from_this().lock() : nullptr; }

HomingStep Homing(const FixVector3& from, const FixVector3& to, Fix64 speed) {
    const FixVector3 d = to - from;
    const FixVector3 n = d.GetNormalized();
    const Fix64 dist2 = FixVector3::SqrMagnitude(d);
    HomingStep s;
    s.step = (n * speed) * BattleDefine::FrameLen;
    s.arrives = FixVector3::SqrMagnitude(s.step) >= dist2;
    return s;
}
