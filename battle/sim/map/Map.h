#pragma once
// The logical map of one battle side: its parsed MapInfo, the monster path from the monsters' door
// (index 0) to the hero's grid (the valid end), the lanes over it, extra doors, treasure grids and
// the grid questions of the battle. The battle supplies what lives above this library (placed
// units, the hero's move points, ground effects, the map view) through MapHost and IMapView.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/Way.h"

class BattleInfo;
class BattleLog;
class BattleProperty;
namespace table {
class Config;
}

// What the map asks of its battle side.
class IMapHost {
public:
    enum class PlacedUnit { None, Blocking, WalkableTower };
    virtual ~IMapHost() = default;
    // The unit placed on a grid (BuildManager.HasPlacedUnit): a tower whose row has CanSetWalk
    // lets the hero walk over it.
    virtual PlacedUnit PlacedUnitAt(BattleGrid) const { return PlacedUnit::None; }
    virtual int32_t HeroMovePoint() const { return 0; }
    virtual void AddHeroMovePoint(int32_t) {}
    // Whether the side's automatic player is running (for the map's error lines).
    virtual bool AIStarted() const { return false; }
    // Ground effects of brushes: installed at set-up and re-found on the path after each Move.
    virtual void InitMapUnit(class Map&) {}
    virtual void FindFunctionGridsOnPath(class Map&) {}
};

// The map view (drawing the path and the hero's road sign); absent in headless battles.
class IMapView {
public:
    virtual ~IMapView() = default;
    virtual void Init() {}
    virtual void RefreshPath() {}
    virtual void SetRoadSignVisible(bool) {}
};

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

    void Init();
    void RefreshPath();
    void Move(const std::vector<BattleGrid>* path);
    void MoveTo(int32_t x, int32_t y);
    int32_t IsValidMove(Dir dir, bool& goback) const;
    int32_t MoveTemp(Dir dir);
    void MoveTemp(const std::vector<BattleGrid>& path);
    bool HasTempMove() const { return validEndIndex < static_cast<int32_t>(Path.size()) - 1; }
    int32_t ValidEndIndex() const { return validEndIndex; }
    std::vector<int32_t> GetPathArray(int32_t start, int32_t end) const;
    BattleGrid GetPathEndPoint(bool validPath) const;
    int32_t GetCostMovePoint(int32_t x, int32_t y) const;
    MapGridInfo* GetGridInfo(int32_t x, int32_t y) const;
    MapGridInfo* GetGridInfo(BattleGrid g) const { return GetGridInfo(g.x, g.y); }
    MapGridInfo* GetGridInfo(Fix64 x, Fix64 y) const { return GetGridInfo(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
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

private:
    BattleInfo& m_info;
    BattleProperty& m_property;
    const table::Config& m_config;
    BattleLog* m_log;
    IMapHost* m_host;
    int32_t validEndIndex = 0;
};
