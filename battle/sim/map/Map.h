#pragma once
// The logical map of one battle side: its parsed MapInfo, the monster path from the monsters' door
// (index 0) to the hero's grid (the valid end), the lanes over it, extra doors, treasure grids,
// the ground effects of brushes and the grid questions of the battle. The battle supplies what
// lives beside this library (placed units, the hero, the unit work of ground effects and
// treasures, the map view) through IMapHost and IMapView (MapHost.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapHost.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/Way.h"

class BattleInfo;
class BattleLog;
class BattleProperty;
namespace table {
class Config;
struct ItemStack;
}  // namespace table

class Map {
public:
    std::shared_ptr<MapInfo> mapInfo;
    std::vector<BattleGrid> Path;
    std::map<BattleGrid, int32_t> PathIndexMap;
    // In the order the ground effects found them: the effects walk it so.
    base::OrderedMap<EnumBrushType, std::vector<BattleGrid>> functionGridsOnPath;
    ::Way Way;
    std::map<int32_t, BattleGrid> DoorPos;
    IMapView* View = nullptr;
    std::vector<BattleGrid> treasureList;

    // Everything passed must outlive the map; `host` may be nullptr (no units, no hero).
    Map(BattleInfo& info, BattleProperty& property, const table::Config& config, BattleLog* log, IMapHost* host);
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The PathIndexMap value of `g`, or nullptr when `g` is not on the path.
    const int32_t* FindPathIndex(BattleGrid g) const;

    void Init();
    void RefreshPath();
    void Move(const std::vector<BattleGrid>* path);
    void MoveTo(int32_t x, int32_t y);
    int32_t IsValidMove(Dir dir, bool& goback) const;
    // The same checks for a step at the end of another path that shares this one's cells up to
    // its valid end (a route planned off the battle), with the hero's points left after it.
    int32_t IsValidMoveOn(const std::vector<BattleGrid>& path, const std::function<int32_t()>& heroPoints, Dir dir,
                          bool& goback) const;
    int32_t MoveTemp(Dir dir);
    void MoveTemp(const std::vector<BattleGrid>& path);
    bool HasTempMove() const { return validEndIndex < static_cast<int32_t>(Path.size()) - 1; }
    int32_t ValidEndIndex() const { return validEndIndex; }
    std::vector<int32_t> GetPathArray(int32_t start, int32_t end) const;
    BattleGrid GetPathEndPoint(bool validPath) const;
    int32_t GetCostMovePoint(int32_t x, int32_t y) const;
    MapGridInfo* GetGridInfo(int32_t x, int32_t y) const;
    MapGridInfo* GetGridInfo(BattleGrid g) const { return GetGridInfo(g.x, g.y); }
    MapGridInfo* GetGridInfo(Fix64 x, Fix64 y) const {
        return GetGridInfo(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    Fix64 GetGridHeight(int32_t x, int32_t y) const;
    static bool HasBrush(const MapGridInfo& cell, EnumBrushType type);
    bool HasBrush(int32_t x, int32_t y, EnumBrushType type) const;
    std::vector<MapGridInfo*> GetGridByBrush(EnumBrushType type) const;
    std::set<int32_t> GetAllBrushType() const;
    bool IsWay(int32_t x, int32_t y) const;
    bool IsMapGridOnPath(const MapGridInfo& cell) const { return IsWay(cell.GridPosX, cell.GridPosY); }
    bool CanSetTroops(int32_t x, int32_t y, bool isOnRoad) const;
    std::vector<BattleGrid> GetAllPlaceDoorPos() const;
    BattleGrid GetNearestPath(FixVector2 pos) const;
    int32_t InPathIndex(FixVector2 pos) const;
    void AddDoor(int32_t doorId, int32_t x, int32_t y) { DoorPos[doorId] = BattleGrid(x, y); }
    // Door 1 is the path start; another id that was never added answers the path start as well.
    BattleGrid GetDoor(int32_t doorId) const;

    // Lays the waves end to end six times with growing HP (endless and PvP battles).
    static void ExtendWaves(MapInfo& info);

    // ---- ground effects of brushes (MapGroundEffects.cpp) -----------------------------------------
    // At set-up: the slow unit, the poison timers, the silence unit, the tornado timers, the
    // defence unit, then the building buffs' subscriptions. Nothing without a side.
    void InitMapUnit();
    void InitSlowUnit();
    void InitPoisonUnit();
    void InitSilenceUnit();
    void InitTornado();
    void InitDecreaceDEFUnit();
    void InitMapGridFunction();
    // The buffs of the cells under a newly spawned tower or god tower.
    void CheckBrushFunc(Unit* unit);
    // Rebuilds the four lists of effect cells on the path (called by Move).
    void FindFunctionGridsOnPath();
    // One of the four lists; empty for any other kind.
    const std::vector<BattleGrid>& GetFunctionGridsOnPath(EnumBrushType type);
    // The cell holding the main brush of a multi-cell object (offsets (0,0), (-1,0), (0,-1),
    // (-1,-1)), with that brush in `main`; none when no offset holds one.
    MapGridInfo* GetMainBrush(const MapGridInfo& cell, EnumBrushType type, BrushInfo** main) const;

    // ---- treasures and items picked up (MapTreasure.cpp) -------------------------------------------
    void AddOneTreasure(int32_t x, int32_t y, const std::vector<table::ItemStack>& itemModels, int32_t type);
    // Credits the items (move points, gold, hero life) and shows them at a battle position.
    void AddItem(const std::vector<table::ItemStack>& items, FixVector3 position);
    // Removes every brush of a kind from a cell and re-sorts the cell.
    void RemoveBrush(int32_t x, int32_t y, EnumBrushType type);

    IMapHost* Host() const { return m_host; }
    const table::Config& Config() const { return m_config; }
    BattleInfo& Info() const { return m_info; }
    BattleProperty& Property() const { return m_property; }

private:
    // A dense copy of PathIndexMap's keys (x-major over their bounding box), slots pointing at the
    // map's values; built by Move, read while PathIndexMap has the size it was built for.
    void IndexPath();
    size_t pathIndexedFor = SIZE_MAX;
    int32_t pathX0 = 0;
    int32_t pathY0 = 0;
    int64_t pathWidth = 0;
    int64_t pathHeight = 0;
    std::vector<const int32_t*> pathSlots;
    BattleInfo& m_info;
    BattleProperty& m_property;
    const table::Config& m_config;
    BattleLog* m_log;
    IMapHost* m_host;
    int32_t validEndIndex = 0;
};
