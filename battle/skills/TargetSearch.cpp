#include "battle/skills/TargetSearch.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Unit.h"
#include "config/gen/TableRecords.h"

// The searches as far as the skills of this library need them today: the option targets, the
// caster, and areas (every range, circles and the full range, over the team lists in their fixed
// order) cut to Count. They give way to the battle's own target finding when it lands.
namespace {

constexpr int32_t kTeamHero = 10;
constexpr int32_t kTeamTower = 11;
constexpr int32_t kTeamMonster = 12;
constexpr int32_t kTeamRobber = 36;
constexpr int32_t kTeamOtherHeros = 50;

bool HasTeam(const table::TargetArgs& a, int32_t team) {
    for (int32_t t : a.TeamList)
        if (t == team) return true;
    return false;
}

FixVector2 Ground(const Unit& u) { return BattleFunc::ToFixVector2(u.Prop->Pos()); }

Fix64 Radius(const Unit* source, const table::TargetArgs& a, int32_t level, bool addRangeBuff) {
    Fix64 factor = Fix64::One;
    if (addRangeBuff && source && source->Prop) factor = source->Prop->RangeBuff() / Fix64(100) + Fix64::One;
    return (Fix64(a.GetR1ByLevel(level)) / Fix64(200)) * factor;
}

bool InRange(const table::TargetArgs& a, FixVector2 center, const Unit& u, Fix64 radius) {
    switch (a.RangeType) {
        case table::TargetRangeType::FullRange:
            return true;
        case table::TargetRangeType::Circle: {
            const int32_t whole = static_cast<int32_t>(radius);
            const int32_t up = Fix64(whole) < radius ? whole + 1 : whole;
            if (BattleFunc::GridApprDist(BattleFunc::GetGridPos(center), u.Prop->GridPos) > up) return false;
            const FixVector2 d = Ground(u) - center;
            return FixVector2::SqrMagnitude(d) < radius * radius;
        }
        default:
            return false;
    }
}

bool Fits(const table::TargetArgs& a, const Unit* source, FixVector2 center, Fix64 radius, const Unit* u) {
    return u && !u->IsDead && u->IsMatchTags(a, source) && InRange(a, center, *u, radius);
}

}  // namespace

std::vector<Unit*> TargetSearch::FindTarget(Battle& battle, Unit* source, const table::TargetArgs& a, int32_t level,
                                            const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                                            FixVector2 firePos) {
    std::vector<Unit*> found;
    if (a.Target == table::TargetType::Target) {
        if (!optionTargets) {
            BattleLog::LogError("optionTargets is null");
            return found;
        }
        for (Unit* u : *optionTargets)
            if (u && !u->IsDead && u->IsMatchTags(a, source)) found.push_back(u);
        return found;
    }
    if (a.Target == table::TargetType::Caster) {
        if (source && source->IsMatchTags(a, source)) found.push_back(source);
        return found;
    }
    FixVector2 center = firePos;
    if (a.Center == table::TargetType::Caster && source) {
        center = Ground(*source);
    } else if (a.Center == table::TargetType::Target) {
        if (!optionTargets || optionTargets->empty() || !(*optionTargets)[0]) {
            BattleLog::LogError("center target is null");
        } else {
            center = Ground(*(*optionTargets)[0]);
        }
    }
    const Fix64 radius = Radius(source, a, level, addRangeBuff);
    const auto scan = [&](const std::vector<Unit*>& list) {
        for (Unit* u : list)
            if (Fits(a, source, center, radius, u)) found.push_back(u);
    };
    if (HasTeam(a, kTeamHero) && battle.Hero && Fits(a, source, center, radius, battle.Hero)) found.push_back(battle.Hero);
    if (HasTeam(a, kTeamTower)) scan(battle.Towers);
    if (HasTeam(a, kTeamMonster)) scan(battle.Monsters);
    if (HasTeam(a, kTeamRobber)) scan(battle.Robbers);
    if (HasTeam(a, kTeamOtherHeros)) scan(battle.GodTowers);
    if (a.Rule != table::TargetRule::All && a.Count >= 0 && found.size() > static_cast<size_t>(a.Count))
        found.resize(static_cast<size_t>(a.Count));
    return found;
}

bool TargetSearch::CheckTarget(Battle&, Unit* source, const table::TargetArgs& a, int32_t level,
                               const std::vector<Unit*>* current, bool addRangeBuff) {
    if (a.Rule != table::TargetRule::Random || a.Count > 1 || a.Center != table::TargetType::Caster) return false;
    if (!current || !source || current->size() < static_cast<size_t>(a.Count < 0 ? 0 : a.Count)) return false;
    const Fix64 radius = Radius(source, a, level, addRangeBuff);
    const FixVector2 center = Ground(*source);
    for (const Unit* u : *current)
        if (!Fits(a, source, center, radius, u)) return false;
    return true;
}
