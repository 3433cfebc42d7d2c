// The target operations of BattleFunc: which units a skill, skill action, bullet or battle item
// reaches, in which order. Callers hit targets in list order and the cutting rules keep the first
// units, so the candidate order, the rule order and every tie-break are part of the contract.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/XRect.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/core/ScratchList.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/MonsterCellIndex.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "config/Config.h"

namespace {

using table::TargetRangeType;
using table::TargetRule;
using table::TargetType;

constexpr int32_t TagOf(table::Tag tag) { return static_cast<int32_t>(tag); }

FixVector2 PlanePos(const Unit& unit) { return BattleFunc::ToFixVector2(unit.Prop->Pos()); }

// What the HP rules read: a monster's hit points; any other unit reads 0.
Fix64 MonsterHP(const Unit* unit) {
    if (!unit || unit->Kind() != UnitKind::Monster) return Fix64::Zero;
    return static_cast<const Monster*>(unit)->Prop->HP;
}

Fix64 MonsterHPPercent(const Unit* unit) {
    if (!unit || unit->Kind() != UnitKind::Monster) return Fix64::Zero;
    return static_cast<const Monster*>(unit)->Prop->HPPercent();
}

// What SameTower reads: a tower's row id; any other unit reads 0.
int32_t TowerRowID(const Unit* unit) {
    if (!unit || unit->Kind() != UnitKind::Tower) return 0;
    const TowerProperty* prop = static_cast<const Tower*>(unit)->Prop;
    return prop && prop->TowerDefine ? prop->TowerDefine->id : 0;
}

int32_t Compare(Fix64 a, Fix64 b) { return a < b ? -1 : (b < a ? 1 : 0); }

// BattleFunc::GetDist from one source to many targets: the source's road index, the same for every
// target, is looked up once, at the first target that needs it (the lookup has no effects).
class RoadDistance {
public:
    RoadDistance(UnitBattle& battle, FixVector2 source) : map(battle.Map()), source(source) {}
    Fix64 operator()(const Unit& target) {
        const FixVector2 p = PlanePos(target);
        if (target.Tags.HasTag(TagOf(table::Tag::StraightFly))) return FixVector2::Distance(source, p);
        if (!sourceKnown) {
            sourceIndex = map.InPathIndex(source);
            sourceKnown = true;
        }
        const int32_t b = map.InPathIndex(p);
        const int32_t gap = sourceIndex > b ? sourceIndex - b : b - sourceIndex;
        return Fix64(gap) + FixVector2::Magnitude(source - p) / 100;
    }

private:
    const IBattleMap& map;
    FixVector2 source;
    int32_t sourceIndex = 0;
    bool sourceKnown = false;
};

// Sorts by a key computed once per unit. The battle's sort sees the same comparisons as with the
// key computed inside the comparison, so it leaves the units in the same order.
template <class KeyOf>
void SortByKey(std::vector<Unit*>& list, KeyOf keyOf, bool descending) {
    using Keyed = std::pair<Unit*, Fix64>;
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (Unit* unit : list) keyed.emplace_back(unit, keyOf(unit));
    BattleFunc::XSort<Keyed>(keyed, [descending](const Keyed& a, const Keyed& b) -> int32_t {
        return descending ? Compare(b.second, a.second) : Compare(a.second, b.second);
    });
    for (size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].first;
}

void CutToCount(std::vector<Unit*>& list, int32_t count) {
    if (static_cast<int64_t>(list.size()) > count) BattleFunc::RemoveFromToEnd(list, count);
}

bool MoreThan(const std::vector<Unit*>& list, int32_t count) { return static_cast<int64_t>(list.size()) > count; }

Fix64 RangeFactor(const Unit* source, bool addRangeBuff) {
    if (!addRangeBuff || !source) return Fix64::One;
    return source->Prop->RangeBuff() / 100 + 1;
}

// The whole cells of the round shapes' integer pre-check: the radius rounded up.
int64_t CellReach(Fix64 r) { return static_cast<int64_t>(Fix64::Ceiling(r)); }

// The integer pre-check of the round shapes: half the cell distance within the cell reach.
bool NearEnoughCells(BattleGrid centerGrid, BattleGrid g, int64_t reach) {
    const int64_t dx = static_cast<int64_t>(centerGrid.x) - g.x;
    const int64_t dy = static_cast<int64_t>(centerGrid.y) - g.y;
    const int64_t half = ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy)) / 2;
    return half <= reach;
}

// From it on, the first unit of a list that a round shape's search has to look at: alive and near
// enough by cells (|dx| + |dy| <= limit), or alive without a property (the full test decides). A
// missing or dead unit fails AreaTest with no side effect, so skipping it here changes nothing.
// Kept out of line: a loop without calls keeps its numbers in registers.
[[gnu::noinline]] Unit* const* NextNearUnit(Unit* const* it, Unit* const* end, int64_t cx, int64_t cy, int64_t limit) {
    for (; it != end; ++it) {
        // The death flag lies in another part of the unit than its property: it is read only
        // for the near ones (the order of these plain reads changes no answer).
        const Unit* u = *it;
        if (!u) continue;
        if (!u->Prop) {
            if (u->IsDead) continue;
            return it;
        }
        // The sum is within the limit only if dx alone is: that settles most far units.
        const int64_t dx = cx - u->Prop->GridPos.x;
        if (dx > limit || -dx > limit) continue;
        const int64_t dy = cy - u->Prop->GridPos.y;
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= limit && !u->IsDead) return it;
    }
    return end;
}

// Whether a tag belongs to one of the team test's groups: the groups' tags below 64 as one mask,
// made once, since every search asks it of each listed team tag; others through the map.
bool InTagGroup(int32_t tag) {
    static const uint64_t mask = [] {
        uint64_t m = 0;
        for (const auto& [t, group] : TagMrg::Tag2Group())
            if (t >= 0 && t < 64) m |= uint64_t{1} << t;
        return m;
    }();
    if (tag >= 0 && tag < 64) return (mask >> tag) & 1;
    return TagMrg::Tag2Group().count(tag) != 0;
}

int32_t BrushOfTile(TargetRangeType type) {
    switch (type) {
        case TargetRangeType::MapSlowTile: return 9;          // Swamp
        case TargetRangeType::MapPoisonTile: return 10;       // Posion
        case TargetRangeType::MapSilenceTile: return 12;      // BlueHoly
        case TargetRangeType::MapDecreaseDEFTile: return 13;  // PurpleHoly
        default: return -1;
    }
}

class Search {
public:
    Search(UnitBattle& battle, Unit* source, const table::TargetArgs& args, int32_t level, SRandom& random)
        : battle(battle), source(source), args(args), level(level), random(random) {}

    bool TargetTest(const Unit* u) const { return u && !u->IsDead && u->IsMatchTags(args, source); }
    bool AreaTest(const Unit* u) const {
        // Most candidates are out of reach: the geometry is cheaper than the tag lists.
        // The round shapes' cell pre-check comes first, without a call: it settles most of them.
        if (rangeFirst && u && !u->IsDead && u->Prop)
            return (roundShape ? NearEnoughCells(centerGrid, u->Prop->GridPos, cellReach) && InRoundShape(*u)
                               : InRange(*u)) &&
                   u->IsMatchTags(args, source);
        return TargetTest(u) && InRange(*u);
    }

    // The targets into `targets` (emptied first; not optionTargets).
    void Run(std::vector<Unit*>& targets, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
             FixVector2 firePos);

private:
    // IsInRange's answer. Most candidates of a search are far away: the round shapes' cell
    // pre-check and the rectangle's turn are done here with the numbers of this search, computed
    // once (the same operations on the same values as IsInRange does per unit).
    // The shape's row and the map's tiles are looked up once per search too.
    bool InRange(const Unit& u) const {
        switch (args.RangeType) {
            case TargetRangeType::Circle:
            case TargetRangeType::Ring:
                return NearEnoughCells(centerGrid, u.Prop->GridPos, cellReach) && InRoundShape(u);
            case TargetRangeType::Rect:
                return BattleFunc::IsInTurnedRect(center, PlanePos(u), rectCos, rectSin, rectLength, rectWidth);
            case TargetRangeType::Grid:
                if (!gridRow) break;  // the lookup of each unit logs the missing row
                return InGridShape(u.Prop->GridPos);
            case TargetRangeType::MapSlowTile:
            case TargetRangeType::MapPoisonTile:
            case TargetRangeType::MapSilenceTile:
            case TargetRangeType::MapDecreaseDEFTile:
                return std::find(tileCells->begin(), tileCells->end(), u.Prop->GridPos) != tileCells->end();
            default: break;
        }
        return BattleFunc::IsInRange(*map, center, centerGrid, u, args, level, radius, angle);
    }
    bool InGridShape(BattleGrid g) const {
        const std::vector<int32_t>& grid = gridRow->Grid;
        for (size_t i = 0; i + 1 < grid.size(); i += 2)
            if (centerGrid.x + grid[i] == g.x && centerGrid.y + grid[i + 1] == g.y) return true;
        return false;
    }
    // The round shapes' distance test, for a unit already past the cell pre-check.
    bool InRoundShape(const Unit& u) const {
        const Fix64 d2 = FixVector2::SqrMagnitude(center - PlanePos(u));
        return d2 < outerSqr && (args.RangeType != TargetRangeType::Ring || d2 > innerSqr);
    }
    void PrepareArea() {
        map = &battle.Map();
        cellReach = CellReach(radius);
        roundShape = args.RangeType == TargetRangeType::Circle || args.RangeType == TargetRangeType::Ring;
        outerSqr = radius * radius;
        if (args.RangeType == TargetRangeType::Ring) {
            const Fix64 q = Fix64(args.GetR2ByLevel(level)) / 200;
            innerSqr = q * q;
        }
        if (args.RangeType == TargetRangeType::Grid) {
            // Looked up without the miss's log line: a missing row is looked up (and logged) per
            // unit, as before.
            static const table::GridsDefine missing;
            const table::GridsDefine* row = battle.Config().GetGridsByID(args.GetR1ByLevel(level), &missing);
            gridRow = row == &missing ? nullptr : row;
        }
        if (const int32_t brush = BrushOfTile(args.RangeType); brush >= 0)
            tileCells = &map->GetFunctionGridsOnPath(brush);
        if (args.RangeType != TargetRangeType::Rect) return;
        rectCos = Fix64::Cos(-angle);
        rectSin = Fix64::Sin(-angle);
        rectLength = Fix64(args.GetR1ByLevel(level)) / 100;
        rectWidth = Fix64(args.GetWidthByLevel(level)) / 100;
    }
    // Whether the range test may go before the tag test: both give a plain yes or no (the same
    // conjunction in either order) only when the shape is pure geometry and the team test cannot
    // log (a listed team tag outside the groups logs when the unit lacks it).
    bool RangeFirst() const {
        switch (args.RangeType) {
            case TargetRangeType::Circle:
            case TargetRangeType::Ring:
            case TargetRangeType::Rect:
            case TargetRangeType::MapSlowTile:
            case TargetRangeType::MapPoisonTile:
            case TargetRangeType::MapSilenceTile:
            case TargetRangeType::MapDecreaseDEFTile: break;
            case TargetRangeType::Grid:
                if (!gridRow) return false;
                break;
            default: return false;
        }
        for (int32_t tag : args.TeamList)
            if (tag != TagOf(table::Tag::Self) && !InTagGroup(tag)) return false;
        return true;
    }

    void TwoCircle(std::vector<Unit*>& targets, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                   FixVector2 firePos);
    void Scan(std::vector<Unit*>& targets);
    // Appends the units of list that pass AreaTest, as BattleFunc::FindTarget does.
    void Collect(std::vector<Unit*>& targets, const std::vector<Unit*>& list, int32_t maxCount);
    void ApplyRule(std::vector<Unit*>& targets);

    UnitBattle& battle;
    Unit* source;
    const table::TargetArgs& args;
    int32_t level;
    SRandom& random;
    FixVector2 center;
    BattleGrid centerGrid;
    Fix64 radius;
    Fix64 angle;
    bool rangeFirst = false;
    const IBattleMap* map = nullptr;
    int64_t cellReach = 0;
    bool roundShape = false;
    Fix64 outerSqr;
    Fix64 innerSqr;
    Fix64 rectCos;
    Fix64 rectSin;
    Fix64 rectLength;
    Fix64 rectWidth;
    const table::GridsDefine* gridRow = nullptr;         // Grid: the shape's row, when there is one
    const std::vector<BattleGrid>* tileCells = nullptr;  // the tile shapes: the map's cells of the tile
};

void Search::Run(std::vector<Unit*>& targets, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                 FixVector2 firePos) {
    targets.clear();
    if (args.Target == TargetType::Target) {
        if (!optionTargets) {
            BattleLog::LogError("optionTargets is null");
            return;
        }
        for (Unit* u : *optionTargets)
            if (TargetTest(u)) targets.push_back(u);
        return;
    }
    if (args.Target == TargetType::Caster) {
        // No dead check: the caster targets itself as long as it matches.
        if (source && source->IsMatchTags(args, source)) targets.push_back(source);
        return;
    }
    if (args.RangeType == TargetRangeType::TwoCircle) return TwoCircle(targets, optionTargets, addRangeBuff, firePos);

    // A search whose data breaks its preconditions (no source for a caster centre or a
    // rectangle, no option target for a target centre) finds nothing.
    if (args.Center == TargetType::Caster) {
        if (!source) return;
        center = PlanePos(*source);
    } else if (args.Center == TargetType::Target) {
        if (!optionTargets || optionTargets->empty() || !(*optionTargets)[0]) {
            BattleLog::LogError("center target is null");
            return;
        }
        center = PlanePos(*(*optionTargets)[0]);
    } else {
        center = firePos;
    }
    centerGrid = BattleFunc::GetGridPos(center);
    angle = Fix64::Zero;
    if (args.RangeType == TargetRangeType::Rect) {
        if (!source) return;
        // The direction always comes from the aimed point, whatever the centre.
        const FixVector2 s = PlanePos(*source);
        angle = Fix64::Atan2(firePos.y - s.y, firePos.x - s.x);
    }
    radius = Fix64(args.GetR1ByLevel(level)) / 200 * RangeFactor(source, addRangeBuff);
    PrepareArea();
    rangeFirst = RangeFirst();
    Scan(targets);
    ApplyRule(targets);
}

void Search::Collect(std::vector<Unit*>& targets, const std::vector<Unit*>& list, int32_t maxCount) {
    auto take = [&](Unit* u) {
        targets.push_back(u);
        return !(maxCount >= 1 && static_cast<int32_t>(targets.size()) > maxCount);
    };
    MonsterCellIndex* index = rangeFirst && &list == &battle.Monsters() ? battle.MonsterIndex() : nullptr;
    if (index && (tileCells || gridRow)) {
        // The monsters of the shape's cells through the side's cell index: the cells' box, the
        // area test deciding as before.
        MonsterCellIndex::CellBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        auto add = [&box](int64_t x, int64_t y) {
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        };
        if (tileCells) {
            for (const BattleGrid& g : *tileCells) add(g.x, g.y);
        } else {
            const std::vector<int32_t>& grid = gridRow->Grid;
            for (size_t i = 0; i + 1 < grid.size(); i += 2)
                add(int64_t{centerGrid.x} + grid[i], int64_t{centerGrid.y} + grid[i + 1]);
        }
        index->ForEachIn(
            list, box, [](BattleGrid) { return true; }, [&](Unit* u) { return !AreaTest(u) || take(u); });
        return;
    }
    if (!rangeFirst || !roundShape) {
        BattleFunc::FindTarget(
            targets, list, [this](const Unit* u) { return AreaTest(u); }, maxCount);
        return;
    }
    // BattleFunc::FindTarget with AreaTest. The cell pre-check runs in a loop of its own without
    // calls (NextNearUnit), so its numbers stay in registers: most units of a long list are far
    // from the centre. Half the cell distance beyond the reach, (s / 2 > reach) for the sum s >= 0
    // of the two distances, is s > 2 * reach + 1 (for a negative reach both hold for every s).
    const int64_t cx = centerGrid.x, cy = centerGrid.y, limit = 2 * cellReach + 1;
    // The side's monsters through their cell index: the same units in the same order, without
    // the far ones. No unit more than reach + 1 cells away along an axis passes the distance
    // test: the truncated squares lose less than 2^-12, so a passing distance is below the
    // radius + 1/64 and each cell is within a cell of its point; reach + 2 leaves a margin. That
    // holds while no square of a cell distance the pre-check lets through can wrap.
    if (index) {
        const int64_t half = cellReach >= 0 && cellReach < (int64_t{1} << 16) ? cellReach + 2 : limit;
        const auto near = [cx, cy, limit](BattleGrid g) {
            const int64_t dx = cx - g.x, dy = cy - g.y;
            return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= limit;
        };
        index->ForEachIn(list, {cx - half, cy - half, cx + half, cy + half}, near, [&](Unit* u) {
            if (u->Prop) {
                if (!InRoundShape(*u) || !u->IsMatchTags(args, source)) return true;
            } else if (!AreaTest(u)) {
                return true;
            }
            return take(u);
        });
        return;
    }
    Unit* const* const end = list.data() + list.size();
    for (Unit* const* it = NextNearUnit(list.data(), end, cx, cy, limit); it != end;
         it = NextNearUnit(it + 1, end, cx, cy, limit)) {
        Unit* u = *it;
        if (u->Prop) {
            if (!InRoundShape(*u) || !u->IsMatchTags(args, source)) continue;
        } else if (!AreaTest(u)) {
            continue;
        }
        targets.push_back(u);
        if (maxCount >= 1 && static_cast<int32_t>(targets.size()) > maxCount) return;
    }
}

void Search::Scan(std::vector<Unit*>& targets) {
    // Which teams the list names, in one pass over it.
    bool hero = false, tower = false, monster = false, robber = false, otherHeros = false;
    for (int32_t tag : args.TeamList) {
        hero = hero || tag == TagOf(table::Tag::Hero);
        tower = tower || tag == TagOf(table::Tag::Tower);
        monster = monster || tag == TagOf(table::Tag::Monster);
        robber = robber || tag == TagOf(table::Tag::Robber);
        otherHeros = otherHeros || tag == TagOf(table::Tag::OtherHeros);
    }
    if (hero) {
        // A side without a hero has no hero to find; the one unit passes the area test or not.
        if (Unit* unit = battle.Hero(); unit && AreaTest(unit)) targets.push_back(unit);
    }
    if (tower) {
        ScratchList<Unit*> candidates;
        BattleFunc::GetFilteredUnit(battle, center, args, level, radius, *candidates);
        Collect(targets, *candidates, 0);
    }
    if (monster) Collect(targets, battle.Monsters(), args.Rule == TargetRule::Random ? args.Count : 0);
    if (robber) Collect(targets, battle.Robbers(), 0);
    if (otherHeros) Collect(targets, battle.GodTowers(), 0);
}

void Search::ApplyRule(std::vector<Unit*>& targets) {
    const int32_t count = args.Count;
    switch (args.Rule) {
        case TargetRule::HPDesc:
            if (count == 1) {
                if (Unit* u = BattleFunc::GetHPHighest(targets)) targets = {u};
            } else if (MoreThan(targets, count)) {
                SortByKey(targets, MonsterHP, true);
                CutToCount(targets, count);
            }
            break;
        case TargetRule::Random:
            // No shuffle: the first candidates in scan order (the monster scan already stopped).
            CutToCount(targets, count);
            break;
        case TargetRule::HPLess: {
            const Fix64 limit(args.HPPercent);
            std::erase_if(targets, [limit](Unit* u) { return MonsterHPPercent(u) >= limit; });
            CutToCount(targets, count);
            break;
        }
        case TargetRule::Split: {
            const FixVector2 p = targets.empty() ? FixVector2::Zero : PlanePos(*targets[0]);
            const Fix64 r = Fix64(args.GetR2ByLevel(level)) / 200;
            for (size_t i = targets.size(); i-- > 1;)
                if (FixVector2::SqrMagnitude(p - PlanePos(*targets[i])) > r * r)
                    targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
            CutToCount(targets, count);
            break;
        }
        case TargetRule::HeroLast:
            SortByKey(
                targets, [](const Unit* u) { return u->Kind() == UnitKind::Hero ? Fix64::One : Fix64::Zero; }, false);
            CutToCount(targets, count);
            break;
        case TargetRule::RealRandom:
            BattleFunc::ListRandom(random, targets);
            CutToCount(targets, count);
            break;
        case TargetRule::Nearest:
            if (count == 1) {
                if (Unit* u = BattleFunc::GetNearest(battle, targets, center)) targets = {u};
            } else if (MoreThan(targets, count)) {
                RoadDistance distance(battle, center);
                SortByKey(
                    targets, [&distance](const Unit* u) { return distance(*u); }, false);
                CutToCount(targets, count);
            }
            break;
        case TargetRule::HPAsc:
            if (count == 1) {
                if (Unit* u = BattleFunc::GetHPLowest(targets)) targets = {u};
            } else if (MoreThan(targets, count)) {
                SortByKey(targets, MonsterHP, false);
                CutToCount(targets, count);
            }
            break;
        case TargetRule::SameTower: {
            if (targets.empty()) break;
            const int32_t i = random.Next(static_cast<int32_t>(targets.size()));
            const int32_t row = TowerRowID(targets[static_cast<size_t>(i)]);
            std::erase_if(targets, [row](Unit* u) { return TowerRowID(u) != row; });
            CutToCount(targets, count);
            break;
        }
        default: break;  // All, and any value not listed: every candidate in scan order
    }
}

void Search::TwoCircle(std::vector<Unit*>& targets, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                       FixVector2 firePos) {
    table::TargetArgs first = args;
    first.RangeType = TargetRangeType::Circle;
    ScratchList<Unit*> stage1;
    Search(battle, source, first, level, random).Run(*stage1, optionTargets, addRangeBuff, firePos);
    if (stage1->empty() || static_cast<int64_t>(stage1->size()) < args.NeedCount) return;

    table::TargetArgs second = args;
    second.R1 = args.R2;
    second.R1List = args.R2List;
    FixVector2 aim = firePos;
    if (second.WidthList.empty()) {
        second.Center = TargetType::Target;
        second.RangeType = TargetRangeType::Circle;
    } else {
        second.Center = TargetType::Caster;
        second.RangeType = TargetRangeType::Rect;
        aim = PlanePos(*(*stage1)[0]);
    }
    Search(battle, source, second, level, random).Run(targets, &*stage1, addRangeBuff, aim);
    if (static_cast<int64_t>(targets.size()) < args.NeedCount) targets.clear();
}

}  // namespace

std::vector<Unit*> BattleFunc::FindTarget(UnitBattle& battle, Unit* source, const table::TargetArgs& targetArgs,
                                          int32_t level, const std::vector<Unit*>* optionTargets, bool addRangeBuff,
                                          FixVector2 firePos, SRandom* random) {
    // Found into a borrowed list and handed back in one buffer of the found size (none when
    // nothing is found), instead of the growth steps of a fresh list.
    ScratchList<Unit*> found;
    FindTargetInto(*found, battle, source, targetArgs, level, optionTargets, addRangeBuff, firePos, random);
    return std::vector<Unit*>(found->begin(), found->end());
}

void BattleFunc::FindTargetInto(std::vector<Unit*>& targets, UnitBattle& battle, Unit* source,
                                const table::TargetArgs& targetArgs, int32_t level,
                                const std::vector<Unit*>* optionTargets, bool addRangeBuff, FixVector2 firePos,
                                SRandom* random) {
    SRandom& generator = random ? *random : battle.Random().Random();
    if (optionTargets == &targets) {
        // The option targets are read while the targets are written: a copy of them is read.
        ScratchList<Unit*> given;
        *given = targets;
        Search(battle, source, targetArgs, level, generator).Run(targets, &*given, addRangeBuff, firePos);
        return;
    }
    Search(battle, source, targetArgs, level, generator).Run(targets, optionTargets, addRangeBuff, firePos);
}

bool BattleFunc::CheckTarget(UnitBattle& battle, Unit* source, const table::TargetArgs& targetArgs, int32_t level,
                             const std::vector<Unit*>* optionTargets, bool addRangeBuff) {
    if (targetArgs.Rule != TargetRule::Random) return false;
    if (targetArgs.Count > 1) return false;
    if (!optionTargets || targetArgs.Center != TargetType::Caster) return false;
    if (static_cast<int64_t>(optionTargets->size()) < targetArgs.Count) return false;
    // A caster centre without a caster has nothing to keep.
    if (!source) return false;
    const FixVector2 center = PlanePos(*source);
    const BattleGrid centerGrid = GetGridPos(center);
    const Fix64 radius = Fix64(targetArgs.GetR1ByLevel(level)) / 200 * RangeFactor(source, addRangeBuff);
    for (const Unit* u : *optionTargets) {
        if (!u || u->IsDead || !u->IsMatchTags(targetArgs, source)) return false;
        if (!IsInRange(battle.Map(), center, centerGrid, *u, targetArgs, level, radius, Fix64::Zero)) return false;
    }
    return true;
}

bool BattleFunc::IsInRange(const IBattleMap& map, FixVector2 center, BattleGrid centerGrid, const Unit& unit,
                           const table::TargetArgs& targetArgs, int32_t level, Fix64 raduis, Fix64 angle) {
    const FixVector2 p = PlanePos(unit);
    const BattleGrid g = unit.Prop->GridPos;
    const Fix64 r = raduis;
    switch (targetArgs.RangeType) {
        case TargetRangeType::FullRange: return true;
        case TargetRangeType::Circle:
            if (!NearEnoughCells(centerGrid, g, CellReach(r))) return false;
            return FixVector2::SqrMagnitude(center - p) < r * r;
        case TargetRangeType::Grid: {
            const table::GridsDefine* row = unit.battle.Config().GetGridsByID(targetArgs.GetR1ByLevel(level));
            // A shape without its row covers no cell.
            if (!row) return false;
            const BattleGrid c = GetGridPos(center);
            const std::vector<int32_t>& grid = row->Grid;
            for (size_t i = 0; i + 1 < grid.size(); i += 2)
                if (c.x + grid[i] == g.x && c.y + grid[i + 1] == g.y) return true;
            return false;
        }
        case TargetRangeType::Ring: {
            if (!NearEnoughCells(centerGrid, g, CellReach(r))) return false;
            const Fix64 d2 = FixVector2::SqrMagnitude(center - p);
            // The inner radius is not widened by the range factor.
            const Fix64 q = Fix64(targetArgs.GetR2ByLevel(level)) / 200;
            return d2 < r * r && d2 > q * q;
        }
        case TargetRangeType::MapSlowTile:
        case TargetRangeType::MapPoisonTile:
        case TargetRangeType::MapSilenceTile:
        case TargetRangeType::MapDecreaseDEFTile: {
            const std::vector<BattleGrid>& cells = map.GetFunctionGridsOnPath(BrushOfTile(targetArgs.RangeType));
            return std::find(cells.begin(), cells.end(), g) != cells.end();
        }
        case TargetRangeType::Rect:
            return IsInRect(center, p, angle, Fix64(targetArgs.GetR1ByLevel(level)) / 100,
                            Fix64(targetArgs.GetWidthByLevel(level)) / 100);
        default: return false;
    }
}

bool BattleFunc::IsInRect(FixVector2 source, FixVector2 point, Fix64 angle, Fix64 w, Fix64 h) {
    return IsInTurnedRect(source, point, Fix64::Cos(-angle), Fix64::Sin(-angle), w, h);
}

bool BattleFunc::IsInTurnedRect(FixVector2 source, FixVector2 point, Fix64 c, Fix64 s, Fix64 w, Fix64 h) {
    const FixVector2 d = point - source;
    const Fix64 x = d.x * c - d.y * s;
    const Fix64 y = d.x * s + d.y * c;
    return IsInOriginRect(w, h, FixVector2(x, y));
}

bool BattleFunc::IsInOriginRect(Fix64 w, Fix64 h, FixVector2 pos) {
    if (pos.x < Fix64::Zero || pos.x > w) return false;
    if (pos.y > h / 2 || pos.y < (-h) / 2) return false;
    return true;
}

std::vector<Unit*> BattleFunc::GetFilteredUnit(UnitBattle& battle, FixVector2 center, const table::TargetArgs& args,
                                               int32_t level, Fix64 raduis) {
    std::vector<Unit*> towers;
    GetFilteredUnit(battle, center, args, level, raduis, towers);
    return towers;
}

void BattleFunc::GetFilteredUnit(UnitBattle& battle, FixVector2 center, const table::TargetArgs& args, int32_t level,
                                 Fix64 raduis, std::vector<Unit*>& towers) {
    Fix64 half;
    switch (args.RangeType) {
        case TargetRangeType::Circle:
        case TargetRangeType::Ring: half = raduis; break;
        case TargetRangeType::Rect: {
            const Fix64 length = Fix64(args.GetR1ByLevel(level)) / 100;
            const Fix64 width = Fix64(args.GetWidthByLevel(level)) / 100;
            half = (length > width ? length : width) + Fix64::One;
            break;
        }
        default: towers = battle.Towers(); return;
    }
    battle.RetrieveTowersInto(XRect(center.x, center.y, half * 2, half * 2), towers);
}

Unit* BattleFunc::GetHPHighest(const std::vector<Unit*>& targets) {
    if (targets.empty()) return nullptr;
    size_t index = 0;
    Fix64 best = Fix64::Zero;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Unit* u = targets[i];
        if (!u || u->Kind() != UnitKind::Monster) continue;
        const Fix64 hp = MonsterHP(u);
        if (hp > best) {
            index = i;
            best = hp;
        }
    }
    return targets[index];
}

Unit* BattleFunc::GetHPLowest(const std::vector<Unit*>& targets) {
    if (targets.empty()) return nullptr;
    size_t index = 0;
    // Deliberately starts at 10000: a list whose monsters all have that much or more gives its
    // first unit.
    Fix64 best(10000);
    for (size_t i = 0; i < targets.size(); ++i) {
        const Unit* u = targets[i];
        if (!u || u->Kind() != UnitKind::Monster) continue;
        const Fix64 hp = MonsterHP(u);
        if (hp < best) {
            index = i;
            best = hp;
        }
    }
    return targets[index];
}

Unit* BattleFunc::GetNearest(UnitBattle& battle, const std::vector<Unit*>& targets, FixVector2 sourcePos) {
    Unit* nearest = nullptr;
    // Deliberately starts at 100000: units at that distance or more are never the nearest.
    Fix64 best(100000);
    RoadDistance distance(battle, sourcePos);
    for (Unit* u : targets) {
        if (!u) continue;
        const Fix64 d = distance(*u);
        if (d < best) {
            nearest = u;
            best = d;
        }
    }
    return nearest;
}

Fix64 BattleFunc::GetDist(UnitBattle& battle, const Unit& target, FixVector2 sourcePos) {
    return RoadDistance(battle, sourcePos)(target);
}

Fix64 BattleFunc::GetSqrDist(const Unit& target, FixVector2 sourcePos) {
    return FixVector2::SqrMagnitude(sourcePos - PlanePos(target));
}

std::vector<Unit*>& BattleFunc::ListRandom(SRandom& random, std::vector<Unit*>& targetList) {
    const auto count = static_cast<int32_t>(targetList.size());
    if (count < 2) return targetList;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t j = random.Next(count);
        if (j != i) std::swap(targetList[static_cast<size_t>(i)], targetList[static_cast<size_t>(j)]);
    }
    return targetList;
}
