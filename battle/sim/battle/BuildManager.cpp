/*
 * Decides where towers and god towers may stand, and builds, upgrades and sells them against gold
 * or the hero's move points. A build runs its checks first, and only then is the unit made,
 * adopted by the battle, listed and paid for. Sales and upgrades take the old unit off the field
 * through the action hub. The two unit lists feed the occupancy tests, the per-type count and the
 * lookups by id, so a unit that has left the field must also leave its list.
 */
#include "battle/sim/battle/BuildManager.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

namespace {

constexpr int32_t NeutralTag = static_cast<int32_t>(table::Tag::Neutral);
// 0.1 in fixed point: the platform a tower of type 306 raises its cell by.
constexpr Fix64 kRaisedPlatform = Fix64::FromRaw(409);
constexpr int32_t kRaisingTowerType = 306;

// Footprint used when a grid id has no row: the unit's own cell alone. It is static so that
// TowerFootprint can return a reference in both cases.
const table::GridsDefine& OwnCell() {
    static const table::GridsDefine own = [] {
        table::GridsDefine g;
        g.Grid = {0, 0};
        return g;
    }();
    return own;
}

// Grid is a flat list of x, y offsets from the unit's cell: {0, 0, 1, 0} at (4, 7) covers (4, 7)
// and (5, 7). An odd value left at the end is ignored.
bool Covers(const table::GridsDefine& footprint, BattleGrid cell, int32_t x, int32_t y) {
    const std::vector<int32_t>& grid = footprint.Grid;
    for (size_t i = 0; i + 1 < grid.size(); i += 2)
        if (base::WrapAdd(cell.x, grid[i]) == x && base::WrapAdd(cell.y, grid[i + 1]) == y) return true;
    return false;
}

}  // namespace

BuildManager::BuildManager(Battle& owner) : battle(owner), config(owner.Config()) {}

// Can be null, so public methods test it or rely on a check that has done so.
Map* BuildManager::map() const { return battle.Map->Logical(); }

const table::GridsDefine& BuildManager::TowerFootprint(int32_t gridID) const {
    const table::GridsDefine* row = config.GetGridsByID(gridID);
    return row ? *row : OwnCell();
}

// Neutral towers are skipped, so those placed by map events do not use up the limit for their
// type.
int32_t BuildManager::GetSameTypeTowerCount(int32_t towerType) const {
    int32_t count = 0;
    for (const Tower* tower : m_towers)
        if (tower->Prop->TowerDefine->TowerType == towerType && !tower->Tags.HasTag(NeutralTag)) ++count;
    return count;
}

// True means another tower may still be placed. Both limits are exclusive: with a limit of 10, a
// count of 9 passes and 10 is refused. A refusal, also for an unknown id, shows the red tip, so
// this is no silent query.
bool BuildManager::IsTowerCountLimit(int32_t towerID) {
    const table::TowerDefine* row = config.GetTowerByid(towerID);
    if (row && GetTowerCount() < battle.BattleProperty->TowerCountLimit &&
        GetSameTypeTowerCount(row->TowerType) < battle.BattleProperty->GetMaxPlaceCount(row->TowerType))
        return true;
    battle.Fx->ShowRedTip("Battle_Tower_Max");
    return false;
}

// The cost is rounded up before comparing: a cost of 10.2 needs 11 gold.
bool BuildManager::HasEnoughGoldToBuild(int32_t baseTowerID) const {
    const table::TowerDefine* row = config.GetTowerByid(baseTowerID);
    if (!row) return false;
    return Fix64::Ceiling(battle.BattleProperty->GetBuildCost(*row)) <= battle.Gold();
}

bool BuildManager::HasEnoughMovePointToBuild(int32_t godTowerId) const {
    if (godTowerId == 0) {
        BattleLog::LogError("godTowerId == 0 when HasEnoughMovePointToBuild");
        return false;
    }
    const table::GodTowerDefine* row = config.GetGodTowerByid(godTowerId);
    // Without a row or a hero there are no move points to pay with.
    if (!row || !battle.Hero) return false;
    return battle.Hero->Prop->MovePoint() >= row->Cost;
}

// The first cell sets the platform type that the others must match. Success also means that each
// footprint cell exists and has a brush row, which CheckBuildPointWith depends on.
bool BuildManager::IsSamePlatform(const table::GridsDefine& gridDefine, int32_t x, int32_t y) const {
    const Map* m = map();
    if (!m) return false;
    const std::vector<int32_t>& grid = gridDefine.Grid;
    int32_t platform = 0;
    for (size_t i = 0; i + 1 < grid.size(); i += 2) {
        const MapGridInfo* cell = m->GetGridInfo(base::WrapAdd(x, grid[i]), base::WrapAdd(y, grid[i + 1]));
        // A cell without a brush row has no platform to share.
        if (!cell || !cell->BrushDefine) return false;
        if (i == 0)
            platform = cell->BrushDefine->PlatformType;
        else if (cell->BrushDefine->PlatformType != platform)
            return false;
    }
    return true;
}

// The lambdas use map() without a null test. That holds because CheckBuildPointWith asks
// IsSamePlatform first, which refuses when there is no map.
bool BuildManager::CheckBuildPoint(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad) const {
    return CheckBuildPointWith(
        gridDefine, x, y, isOnRoad, [this](int32_t cx, int32_t cy) { return HasPlacedUnit(cx, cy) != nullptr; },
        [this](int32_t cx, int32_t cy) { return map()->IsWay(cx, cy); });
}

// The same test against cell sets gathered beforehand, which saves a walk over the towers for each
// cell when many points are tried. The sets are snapshots: after a build, a sale or a change of
// the way they must be gathered again.
bool BuildManager::CheckBuildPoint(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad,
                                   const CellSet& placed, const CellSet& way) const {
    return CheckBuildPointWith(
        gridDefine, x, y, isOnRoad, [&placed](int32_t cx, int32_t cy) { return placed.Contains(BattleGrid(cx, cy)); },
        [&way](int32_t cx, int32_t cy) { return way.Contains(BattleGrid(cx, cy)); });
}

// Must collect the same cells that HasPlacedUnit reports as covered, with the same footprints, or
// the two forms of CheckBuildPoint would disagree.
CellSet BuildManager::PlacedCells() const {
    CellSet cells;
    auto add = [&cells](const table::GridsDefine& footprint, BattleGrid at) {
        const std::vector<int32_t>& grid = footprint.Grid;
        for (size_t i = 0; i + 1 < grid.size(); i += 2)
            cells.Add(BattleGrid(base::WrapAdd(at.x, grid[i]), base::WrapAdd(at.y, grid[i + 1])));
    };
    for (const Tower* tower : m_towers) add(TowerFootprint(tower->Prop->TowerDefine->GridID), tower->Prop->GridPos);
    const table::GridsDefine& godFootprint = TowerFootprint(BattleDefine::GodTowerGird);
    for (const GodTower* godTower : m_godTowers) add(godFootprint, godTower->Prop->GridPos);
    return cells;
}

template <class Placed, class OnWay>
bool BuildManager::CheckBuildPointWith(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad,
                                       Placed&& placed, OnWay&& onWay) const {
    // Has to come first: the map and the cells are used below without null tests.
    if (!IsSamePlatform(gridDefine, x, y)) return false;
    const Map& m = *map();
    const std::vector<int32_t>& grid = gridDefine.Grid;
    for (size_t i = 0; i + 1 < grid.size(); i += 2) {
        const int32_t cx = base::WrapAdd(x, grid[i]), cy = base::WrapAdd(y, grid[i + 1]);
        bool accepted;
        if (isOnRoad) {
            // A road tower must stand on the way, but on neither the first nor the last cell of
            // the path.
            const bool door = !m.Path.empty() && m.Path.front() == BattleGrid(cx, cy);
            const bool last = !m.Path.empty() && m.Path.back() == BattleGrid(cx, cy);
            accepted = onWay(cx, cy) && !last && !door && !placed(cx, cy);
        } else {
            // Off the way already: the map's troop test is left with its treasure cells (its
            // on-road form skips the way test, which would answer the same again).
            const MapGridInfo* cell = m.GetGridInfo(cx, cy);
            accepted = cell->CanSetTroops && cell->Polluted < 1 && !placed(cx, cy) && !onWay(cx, cy) &&
                       m.CanSetTroops(cx, cy, true);
        }
        if (!accepted) return false;
    }
    return true;
}

// Looks at the given cell only, whatever the footprint.
bool BuildManager::CheckBuildRoad(const table::GridsDefine&, int32_t x, int32_t y) const {
    const Map* m = map();
    return m && std::find(m->Path.begin(), m->Path.end(), BattleGrid(x, y)) != m->Path.end();
}

// A neutral tower may overlap another unit's footprint; the first match in list order is then
// returned, with towers before god towers.
Unit* BuildManager::HasPlacedUnit(int32_t x, int32_t y) const {
    for (Tower* tower : m_towers)
        if (Covers(TowerFootprint(tower->Prop->TowerDefine->GridID), tower->Prop->GridPos, x, y)) return tower;
    const table::GridsDefine& godFootprint = TowerFootprint(BattleDefine::GodTowerGird);
    for (GodTower* godTower : m_godTowers)
        if (Covers(godFootprint, godTower->Prop->GridPos, x, y)) return godTower;
    return nullptr;
}

// Each refusal returns null before any gold is taken. A needGold of zero or less is neither
// checked nor charged.
Tower* BuildManager::BuildTower(int32_t towerID, BattleGrid pos, Fix64 needGold, bool neutral) {
    const table::TowerDefine* row = config.GetTowerByid(towerID);
    if (!row) return nullptr;
    if (needGold > Fix64::Zero && battle.Gold() < needGold) {
        // The price is waived only when gold falls short; with enough gold a guide map still
        // charges it.
        const ::BattleInfo& info = *battle.BattleInfo;
        if (info.BattleType == table::BattleType::Pve && BattleFunc::IsNewGrideLevel(info.MapID)) {
            needGold = Fix64::Zero;  // the new-player guide maps build for free
        } else {
            BattleLog::Log("more gold to build");
            return nullptr;
        }
    }
    // Needed besides the test inside CheckBuildPoint, since a neutral tower goes on after a
    // refusal and the raising step reads the map.
    if (!map()) return nullptr;
    // A neutral tower, placed by a map event, stands even on a refused footprint.
    if (!CheckBuildPoint(TowerFootprint(row->GridID), pos.x, pos.y, row->CanSetWalk) && !neutral) return nullptr;
    if (needGold > Fix64::Zero) {
        battle.Gold(battle.Gold() - needGold);
        battle.BattleResult->AddSpendGold(needGold);
    }
    // The battle takes the shared pointer and gives back a plain one, which is what gets listed.
    // pos is not passed on here, so the tower's GridPos has to be set by the caller.
    Tower* tower = battle.Adopt(std::make_shared<Tower>(battle.Units(), *row, false, neutral, -1));
    AddTower(tower);
    if (row->TowerType == kRaisingTowerType)
        if (MapGridInfo* cell = map()->GetGridInfo(pos)) {
            // Only the anchor cell rises, by the same amount SellTower takes off, so building and
            // selling leaves the height as it was.
            cell->PlatHeight += kRaisedPlatform;
            battle.Units().GroundChanged();
        }
    return tower;
}

// The currency depends on the battle type: a card dungeon charges cost in gold, while other
// battles charge the row's Cost in move points and ignore cost.
GodTower* BuildManager::BuildGodTower(int32_t godTowerID, BattleGrid pos, Fix64 cost) {
    if (godTowerID == 0) {
        BattleLog::LogError("godTowerId == 0 when BuildGodTower");
        return nullptr;
    }
    const table::GodTowerDefine* row = config.GetGodTowerByid(godTowerID);
    if (!row || !map()) return nullptr;
    const bool dungeon = battle.BattleInfo->BattleType == table::BattleType::Dungen;
    if (dungeon) {
        if (battle.Gold() < cost) return nullptr;
    } else if (!HasEnoughMovePointToBuild(godTowerID)) {
        return nullptr;
    }
    if (!CheckBuildPoint(TowerFootprint(BattleDefine::GodTowerGird), pos.x, pos.y, false)) return nullptr;
    GodTower* godTower = battle.Adopt(std::make_shared<GodTower>(battle.Units(), *row, false));
    m_godTowers.push_back(godTower);
    // Outside dungeons the hero is known to exist here, since HasEnoughMovePointToBuild refuses
    // without one.
    if (dungeon)
        battle.Gold(battle.Gold() - cost);
    else
        battle.Hero->Prop->MovePoint(base::WrapSub(battle.Hero->Prop->MovePoint(), row->Cost));
    return godTower;
}

// Only takes the pointer off the list, without refund or despawn; a tower that is not listed
// changes nothing.
void BuildManager::RemoveTower(Tower* tower) { std::erase(m_towers, tower); }

void BuildManager::RemoveGodTower(GodTower* godTower) { std::erase(m_godTowers, godTower); }

// Matches the id of the placed tower, not the table row id that BuildTower takes under the same
// parameter name.
Tower* BuildManager::GetTowerByTowerID(int32_t towerID) const {
    for (Tower* tower : m_towers)
        if (tower->Prop->TowerID == towerID) return tower;
    return nullptr;
}

bool BuildManager::HasGodTower(int32_t defID) const {
    for (const GodTower* godTower : m_godTowers)
        if (godTower->Prop->GodTowerDefine->id == defID) return true;
    return false;
}

void BuildManager::SellTower(int32_t towerID) { SellTower(GetTowerByTowerID(towerID)); }

// The tower is still read after DespawnTower for its row, cost, position and cell, so the object
// must outlive its removal from the field.
void BuildManager::SellTower(Tower* tower) {
    if (!tower) return;
    battle.Actions->DespawnTower(tower);
    const table::TowerDefine& row = *tower->Prop->TowerDefine;
    const int32_t refund = battle.BattleProperty->GetSellGold(row, tower->Prop->CostGold);
    battle.Gold(battle.Gold() + Fix64(refund));
    const FixVector3 at = tower->Prop->Pos();
    // A refund below 1 is still booked above, but shows no tip or effect.
    if (refund >= 1) {
        battle.Fx->ShowItemTip("TipsAddItem", static_cast<int32_t>(BattleItemType::Gold), refund, at);
        battle.Fx->SpawnEffect("MinorEffect", "sellfx", at);
        battle.Fx->FlyFx(at, BattleItemType::Gold, refund, false);
    }
    if (row.TowerType == kRaisingTowerType)
        if (MapGridInfo* cell = map() ? map()->GetGridInfo(tower->Prop->GridPos) : nullptr) {
            cell->PlatHeight -= kRaisedPlatform;
            battle.Units().GroundChanged();
        }
}

void BuildManager::SellGodTower(int32_t godTowerID) {
    GodTower* godTower = nullptr;
    for (GodTower* g : m_godTowers)
        if (g->Prop->GodTowerID == godTowerID) {
            godTower = g;
            break;
        }
    if (!godTower) return;
    battle.Actions->DespawnGodTower(godTower, false);
    const table::GodTowerDefine& row = *godTower->Prop->GodTowerDefine;
    // Not changed by the sell-rate rules, which are for towers only: cost 30 at 50 % gives 15.
    const int32_t refund = static_cast<int32_t>(Fix64(base::WrapMul(row.Cost, row.SellRatio)) / Fix64(100));
    if (battle.Hero) battle.Hero->Prop->MovePoint(base::WrapAdd(battle.Hero->Prop->MovePoint(), refund));
    const FixVector3 at = godTower->Prop->Pos();
    // The tip gets a tenth of the refund in whole numbers, 30 showing as 3, while FlyFx gets the
    // full amount.
    battle.Fx->ShowItemTip("TipsAddItem", static_cast<int32_t>(BattleItemType::MovePoint), refund / 10, at);
    battle.Fx->SpawnEffect("MinorEffect", "sellfx", at);
    battle.Fx->FlyFx(at, BattleItemType::MovePoint, refund, false);
}

void BuildManager::UpgradeTower(int32_t towerID) {
    Tower* tower = GetTowerByTowerID(towerID);
    if (!tower) return;
    // No CanUpgrade check here, deliberately: the upgrade button asks it, the input does not.
    const table::TowerDefine* next = config.GetTowerByid(tower->Prop->TowerDefine->UpgradeTo);
    // Tested here as well as in the overload below, because GetBuildCost needs the row to work out
    // the price.
    if (!next) {
        BattleLog::LogError(
            base::Format("upgrade of tower {0} skipped: no row {1}", towerID, tower->Prop->TowerDefine->UpgradeTo));
        return;
    }
    UpgradeTower(tower, battle.BattleProperty->GetBuildCost(*next));
}

void BuildManager::UpgradeTower(Tower* tower, Fix64 cost) {
    if (!tower) {
        BattleLog::Log("upgrade tower failed， tower is null");
        return;
    }
    const table::TowerDefine* next = config.GetTowerByid(tower->Prop->TowerDefine->UpgradeTo);
    if (!next) {
        // A top-level tower (UpgradeTo -1) or a missing row: nothing to build, so nothing is torn
        // down either.
        BattleLog::LogError(base::Format("upgrade skipped: tower row {0} has no row {1}", tower->Prop->TowerDefine->id,
                                         tower->Prop->TowerDefine->UpgradeTo));
        return;
    }
    // The old tower goes first: while still listed it covers its cells, and CheckBuildPoint would
    // refuse the new one there. Its tag, cell, buffs and cost are read afterwards.
    battle.Actions->DespawnTower(tower);
    const bool neutral = tower->Tags.HasTag(NeutralTag);
    const FixVector2 position(Fix64(tower->Prop->GridPos.x), Fix64(tower->Prop->GridPos.y));
    Tower* newTower = battle.Actions->SpawnTower(next->id, position, Fix64::Zero, cost, neutral, true);
    // Deliberately as the rules have it: a refused build leaves the cell empty and refunds nothing.
    if (!newTower) return;
    for (BuffBase* buff : tower->BuffManager->Buffs()) {
        // Only living buffs whose row is marked Inherit move to the new tower.
        if (buff->IsDead || !buff->buffDefine || !buff->buffDefine->Inherit) continue;
        Fix64 remaining = Fix64::Zero;
        if (buff->DestroyTimer) {
            // Timer ticks become time: expiry at tick 130 with the timer at 100 leaves 30 ticks,
            // so 30 times FrameLen. A buff without a timer keeps a remaining time of zero.
            const uint32_t ticks = buff->DestroyTimer->ExpireTick - battle.BattleTimer->Index();
            remaining = static_cast<float>(ticks) * BattleDefine::FrameLen;
        }
        // Passing the remaining time lets the buff run on instead of starting over; source, level
        // and rate are kept.
        newTower->BuffManager->AddBuff(buff->Source, buff->buffDefine->id, remaining, buff->Level, buff->rate);
    }
    // Carries the earlier spending along, so a later sale refunds from the whole chain: 100 on the
    // old tower and 80 on the new one make 180.
    newTower->Prop->CostGold += tower->Prop->CostGold;
}

// Writes ids only, as the battle writes the units' own state from its lists. The order counts too,
// since lookups return the first match.
void BuildManager::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("BuildManager"_kind);
    w.BeginList("towers"_kind, m_towers.size());
    for (size_t i = 0; i < m_towers.size(); ++i) w.IntAt(i, m_towers[i]->Prop->TowerID);
    w.End();
    w.BeginList("godTowers"_kind, m_godTowers.size());
    for (size_t i = 0; i < m_godTowers.size(); ++i) w.IntAt(i, m_godTowers[i]->Prop->GodTowerID);
    w.End();
    w.End();
}
