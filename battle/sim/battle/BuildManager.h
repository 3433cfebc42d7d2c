#pragma once
// The builder of one battle side: its built towers and god towers, whether a footprint of cells
// may take one, the gold or move points a build costs, the refund of a sale and the replacement of
// a tower by its next level. The action hub's spawns call BuildTower and BuildGodTower; the inputs
// sell and upgrade; the input view, the automatic player and the card dungeon ask the checks.
//
// A footprint is a Grids row: (dx, dy) pairs relative to the unit's cell. A tower uses its row's
// GridID, every god tower row BattleDefine::GodTowerGird; a missing row covers the unit's own cell.
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "battle/sim/core/CellSet.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;
class GodTower;
class Map;
class Tower;
namespace table {
class Config;
struct GridsDefine;
}  // namespace table

class BuildManager final : public IBuildManager {
public:
    explicit BuildManager(Battle& battle);

    // ---- IBuildManager ---------------------------------------------------------------------------
    Tower* BuildTower(int32_t towerID, BattleGrid pos, Fix64 needGold, bool neutral) override;
    GodTower* BuildGodTower(int32_t godTowerID, BattleGrid pos, Fix64 cost) override;
    void RemoveTower(Tower* tower) override;
    void RemoveGodTower(GodTower* godTower) override;
    void SellTower(int32_t towerID) override;
    void SellGodTower(int32_t godTowerID) override;
    void UpgradeTower(int32_t towerID) override;
    void UpgradeTower(Tower* tower, Fix64 cost) override;
    Unit* HasPlacedUnit(int32_t x, int32_t y) const override;
    const std::vector<Tower*>& towers() const override { return m_towers; }
    const std::vector<GodTower*>& godTowers() const override { return m_godTowers; }
    void WriteSyncState(BattleStateWriter& writer) const override;

    // ---- checks ------------------------------------------------------------------------------------
    int32_t GetTowerCount() const { return static_cast<int32_t>(m_towers.size()); }
    // Towers of the type that are not neutral.
    int32_t GetSameTypeTowerCount(int32_t towerType) const override;
    // Another tower of the row may still be built (the total and the per-type limits); otherwise
    // the red tip "Battle_Tower_Max". Asked by the input view only: the build itself does not
    // count.
    bool IsTowerCountLimit(int32_t towerID) override;
    // The build cost rounded up is at most the gold.
    bool HasEnoughGoldToBuild(int32_t baseTowerID) const override;
    bool HasEnoughMovePointToBuild(int32_t godTowerId) const override;
    bool IsSamePlatform(const table::GridsDefine& gridDefine, int32_t x, int32_t y) const override;
    bool CheckBuildPoint(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad) const override;
    // The same with the cells HasPlacedUnit finds a unit on taken from `placed` (PlacedCells, for
    // a search over many points while nothing is built, sold or upgraded) and the cells of the
    // map's path from `way` (its Path, while the path stands).
    bool CheckBuildPoint(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad,
                         const CellSet& placed, const CellSet& way) const;
    // Every cell a tower or god tower of the side covers now.
    CellSet PlacedCells() const;
    bool CheckBuildRoad(const table::GridsDefine& gridDefine, int32_t x, int32_t y) const;
    void SellTower(Tower* tower);
    Tower* GetTowerByTowerID(int32_t towerID) const;
    bool HasGodTower(int32_t defID) const override;
    void AddTower(Tower* tower) { m_towers.push_back(tower); }

    // The footprint of a tower row (its GridID) or of god towers.
    const table::GridsDefine& TowerFootprint(int32_t gridID) const;

private:
    Map* map() const;
    template <class Placed, class OnWay>
    bool CheckBuildPointWith(const table::GridsDefine& gridDefine, int32_t x, int32_t y, bool isOnRoad, Placed&& placed,
                             OnWay&& onWay) const;

    std::vector<Tower*> m_towers;
    std::vector<GodTower*> m_godTowers;
    Battle& battle;
    const table::Config& config;
};
