/*
 * Gives the flight kinds their common ground: a start at the host's attack position, a borrowed
 * flight model, target searches derived from the skill's description, hit reports and a single
 * end. Hits and the end go to the skill through its dispatch calls, while models, effects and
 * sounds go to the battle's effect interface. A view step blends between the recorded last pose
 * and the current one without changing either. Destroy only marks the bullet dead and gives its
 * model back; the manager drops it from its list after the step loop.
 */
#include "battle/skills/Bullet.h"

#include <algorithm>
#include <optional>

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

// How a bullet's search differs from its skill's target description.
struct ArgsChange {
    std::optional<int32_t> r1;  // every R1 entry
    std::optional<table::TargetRule> rule;
    // Not optional, unlike the others: a changed description takes this center even when it is
    // None, while an unset optional keeps the skill's own value.
    table::TargetType center{};
    std::optional<table::TargetRangeType> range;
    bool operator==(const ArgsChange&) const = default;
};

// Every field of two target descriptions. The size check stops the build when the table gains a
// field, which must then be compared too; the size is the one of 64-bit libstdc++ builds, other
// standard libraries lay the lists out otherwise.
bool SameArgs(const table::TargetArgs& a, const table::TargetArgs& b) {
#if defined(__GLIBCXX__) && __SIZEOF_POINTER__ == 8
    static_assert(sizeof(table::TargetArgs) == 368, "a new TargetArgs field: compare it here");
#endif
    return a.Target == b.Target && a.Center == b.Center && a.RangeType == b.RangeType && a.Rule == b.Rule &&
           a.Count == b.Count && a.HPPercent == b.HPPercent && a.NeedCount == b.NeedCount && a.R1 == b.R1 &&
           a.R2 == b.R2 && a.Tags == b.Tags && a.ExceptTags == b.ExceptTags && a.Team == b.Team && a.Width == b.Width &&
           a.R1List == b.R1List && a.R2List == b.R2List && a.TagsList == b.TagsList &&
           a.ExceptTagsList == b.ExceptTagsList && a.TeamList == b.TeamList && a.WidthList == b.WidthList;
}

// Equal descriptions changed alike give equal results, so bullets share them instead of each
// copying the skill's lists: the ones made on this thread, looked up by what they were made from
// (a battle has a few bouncing skills; a long-lived thread that gathers many starts again).
constexpr size_t kMaxSearchArgs = 64;

// Each entry holds its own copy of the source description, so a skill whose description changes
// later misses the old entry and gets a new one instead of a stale result.
std::shared_ptr<const table::TargetArgs> SearchArgs(const table::TargetArgs& from, const ArgsChange& change) {
    struct Made {
        table::TargetArgs from;
        ArgsChange change;
        std::shared_ptr<const table::TargetArgs> args;
    };
    thread_local std::vector<Made> made;
    for (const Made& m : made)
        if (m.change == change && SameArgs(m.from, from)) return m.args;
    // Clearing does not disturb bullets that already got a description: their shared pointers keep
    // it alive.
    if (made.size() >= kMaxSearchArgs) made.clear();
    auto args = std::make_shared<table::TargetArgs>(from);
    // Only the list's entries are overwritten. An empty R1List stays empty, and the separate R1
    // field keeps its value.
    if (change.r1)
        for (int32_t& r : args->R1List) r = *change.r1;
    if (change.rule) args->Rule = *change.rule;
    args->Center = change.center;
    if (change.range) args->RangeType = *change.range;
    made.push_back({from, change, args});
    return args;
}

}  // namespace

// The host is read at once for its attack position, so it must exist and have its Prop; the target
// may be none here.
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

// The comparison is strict: with a DelayTime of 0.5 the model is still hidden at 0.5 and shows at
// the first later clock value.
void Bullet::Reveal(Fix64 time) {
    if (bulletTr && bulletDefine->DelayTime > Fix64::Zero && time > bulletDefine->DelayTime) bulletTr->SetActive(true);
}

void Bullet::Face(const FixVector3& point, float seconds) {
    if (bulletTr) Roation = bulletTr->FaceTo(point, seconds);
}

// Clearing the pointer makes a second return harmless and turns later Face, Reveal and UpdateView
// calls into no-ops.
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

// The list lives only for this call, so whatever receives the report must copy the unit out to
// keep it.
void Bullet::ReportOne(Unit* unit, int32_t jumpCount) {
    ScratchList<Unit*> units;
    units->push_back(unit);
    Report(*units, jumpCount);
}

FixVector3 Bullet::HitPos(const Unit& unit) const { return unit.Prop->GetHitPos(bulletDefine->HitPoint); }

void Bullet::LogFile(std::string_view line) const { battle->BattleLog->LogFile(line); }

// An R of 1.5 becomes 150 in each R1 entry. The range type stays the skill's own, as no change is
// given for it.
std::shared_ptr<const table::TargetArgs> Bullet::BounceArgs(table::TargetType center) const {
    const auto r1 = static_cast<int32_t>(bulletDefine->BulletParam.R * Fix64(100));
    return SearchArgs(activeSkill->TargetArgs, {r1, table::TargetRule::All, center, std::nullopt});
}

std::shared_ptr<const table::TargetArgs> Bullet::CircleArgs() const {
    return SearchArgs(activeSkill->TargetArgs,
                      {std::nullopt, std::nullopt, table::TargetType::None, table::TargetRangeType::Circle});
}

// The option list has exactly one entry even without an option; that entry is then null.
std::vector<Unit*> Bullet::Search(const table::TargetArgs& args, Unit* option, FixVector2 firePos) const {
    ScratchList<Unit*> options;
    options->push_back(option);
    return TargetSearch::FindTarget(*battle, host, args, activeSkill->Level, &*options, false, firePos);
}

// The whole search runs before the first unit is picked, so the known units do not narrow the
// search itself. A null result means that it found nobody new.
Unit* Bullet::FirstUnknown(const table::TargetArgs& args, Unit* option, FixVector2 firePos,
                           std::span<Unit* const> known) const {
    ScratchList<Unit*> options;
    options->push_back(option);
    ScratchList<Unit*> found;
    TargetSearch::FindTargetInto(*found, *battle, host, args, activeSkill->Level, &*options, false, firePos);
    for (Unit* u : *found)
        if (std::find(known.begin(), known.end(), u) == known.end()) return u;
    return nullptr;
}

// Duplicates within found are kept: {A, B, A, C} against a known {B} gives {A, A, C}.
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

void Bullet::WriteUnits(BattleStateWriter& w, StateKind name, std::span<Unit* const> units) {
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.BeginList(name, units.size());
        // A missing unit is written as 0 instead of being skipped, so the entries match the
        // announced size and keep their places: units 7, none, 9 give 7, 0, 9.
        for (size_t i = 0; i < units.size(); ++i) f.IntAt(i, units[i] && units[i]->Prop ? units[i]->Prop->ID : 0);
        f.End();
    });
}

void Bullet::Destroy() {
    if (isDead) return;
    // Set before the skill is told, so a Destroy called again from within that dispatch returns at
    // once. The same flag stops a LifeTime timer that fires after the bullet has already ended.
    isDead = true;
    activeSkill->DispatchBulletDestroyed(this);
    ReturnFlightModel();
    ShowDeathEffect();
}

// The height is dropped: a hit at (3, 1, 5) aims later actions at (3, 5). The units hit are
// reported separately, and the bullet does not end here.
void Bullet::OnHit(FixVector3 firePos) {
    // Logic: the actions that run later aim at this point.
    activeSkill->FirePos = FixVector2(firePos.x, firePos.z);
    if (!bulletDefine->BulletBoomEffect.empty()) Fx().SpawnEffect(kEffectPool, bulletDefine->BulletBoomEffect, firePos);
    if (!bulletDefine->BulletBoomSFX.empty()) Fx().PlaySound(bulletDefine->BulletBoomSFX, false);
}

// At t = 0 the model stands at the last position, at 1 at the current one; from x = 2 to x = 4, a
// t of 0.25 draws it at 2.5.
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
    w.Fields([&](auto& f) __attribute__((always_inline)) {
        f.Int("id", bulletDefine->id);
        f.Int("BulletType", static_cast<int32_t>(bulletDefine->BulletType));
        // Units are written by ID, with 0 for none, because pointer values would differ between
        // runs of the same battle.
        f.Int("host", host && host->Prop ? host->Prop->ID : 0);
        f.Int("target", target && target->Prop ? target->Prop->ID : 0);
        f.Vec("Pos"_kind, pos);
        f.Bool("isDead", isDead);
    });
}

// Locking the weak reference gives an empty result for a bullet that no shared pointer owns, where
// shared_from_this would throw.
std::shared_ptr<Bullet> HoldBullet(Bullet* bullet) { return bullet ? bullet->weak_from_this().lock() : nullptr; }

// Comparing squares needs no root for the arrival test: a step of length 0.5 with 0.4 left arrives
// (0.25 >= 0.16), with 0.6 left it does not (0.25 < 0.36). Already standing on the point counts as
// arrived. The step is not shortened to the distance left, so adding it on arrival can overshoot
// the point.
HomingStep Homing(const FixVector3& from, const FixVector3& to, Fix64 speed) {
    const FixVector3 d = to - from;
    const FixVector3 n = d.GetNormalized();
    const Fix64 dist2 = FixVector3::SqrMagnitude(d);
    HomingStep s;
    // Speed is applied before the frame length; in fixed point another order can round differently
    // and shift the flight path.
    s.step = (n * speed) * BattleDefine::FrameLen;
    s.arrives = FixVector3::SqrMagnitude(s.step) >= dist2;
    return s;
}
