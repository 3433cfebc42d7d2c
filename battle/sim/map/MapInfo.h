#pragma once
// One parsed map for one battle side: header, cells and brushes, roads, object events, limits,
// waves and difficulty. Built in one call by MapInfoLoad; caches share one per file name, so a
// battle that changes waves or roads (the invasion merge) works on a Clone.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "base/OrderedMap.h"
#include "battle/sim/map/MapEnemyInfos.h"
#include "battle/sim/map/MapTypes.h"
#include "config/gen/TableEnums.h"

namespace table {
class Config;
}

using GridPath = std::vector<BattleGrid>;

class MapInfo {
public:
    int32_t MapId = 0;
    std::string FileName;
    EnumMapType MapType = EnumMapType::None;
    int32_t MapX = 0;
    int32_t MapY = 0;
    int32_t MapLeft = 0;
    int32_t MapRight = 0;
    int32_t MapUp = 0;
    int32_t MapDown = 0;
    std::vector<EnumMapType> MapTypes;  // a set in order of first appearance
    std::vector<std::shared_ptr<MapGridInfo>> MapGridInfoList;
    // The sum of the cells' Polluted and a count of its changes, both kept by whoever changes a
    // cell's, so that the state hash looks for poisoned cells only while there are any, and lists
    // them again only after a change.
    int32_t PollutedSum = 0;
    uint32_t PollutedChanges = 0;
    std::vector<std::shared_ptr<MapGridInfo>> MapGridSelfList;
    std::vector<std::shared_ptr<MapGridInfo>> MapGridEnemyList;
    std::vector<std::shared_ptr<MapGridInfo>> MapGridNeutralList;
    // Roads are shared list objects: PathList is the same list as PathListA or PathListB.
    std::shared_ptr<GridPath> PathListA = std::make_shared<GridPath>();
    std::shared_ptr<GridPath> PathListB = std::make_shared<GridPath>();
    base::OrderedMap<int32_t, std::shared_ptr<GridPath>> ExtraPathDic;
    std::shared_ptr<GridPath> PathList;
    ::MapLimitInfos MapLimitInfos;
    std::map<int32_t, Fix64> WaveDifficultDic;
    std::map<BattleGrid, std::shared_ptr<MapGridInfo>> PosMgifDic;
    std::vector<std::shared_ptr<BrushInfo>> MapBrushInfoList;
    MapEventInfos EventInfos;
    int32_t BattleSide = 0;
    std::vector<std::string> WeatherPara;
    EnumMapAir CurrentMapAir = EnumMapAir::None;
    int32_t ActualMapL = 0;
    int32_t ActualMapR = 0;
    int32_t ActualMapU = 0;
    int32_t ActualMapD = 0;
    std::shared_ptr<::MapEnemyInfos> MapEnemyInfos = std::make_shared<::MapEnemyInfos>();
    bool InvadeBoss = false;
    BattleGrid MinBounds;
    BattleGrid MaxBounds;

    // A deep copy: cells, brushes, events, roads and waves are new objects with the same values,
    // and PathList is the copy's own road A or B as in the original.
    std::unique_ptr<MapInfo> Clone() const;

    FloatPos MapCenterPos() const;
    // The first road point; the road must not be empty (std::out_of_range otherwise).
    BattleGrid GetFirstPathPos() const;
    BattleGrid GetHeroPathPos() const;
    void SetBounds(int32_t x, int32_t y);
    int32_t InitGold() const;
    bool HasLimitType(table::MapLimitType limitType, const table::Config& config) const;
    bool IsPlaceDoor(const table::Config& config) const { return HasLimitType(table::MapLimitType::HeroBorn, config); }
    bool IsReplaceHero(const table::Config& config) const {
        return HasLimitType(table::MapLimitType::ReplaceHero, config);
    }

    // The cell at (x, y), filler cells included, or nullptr.
    MapGridInfo* GetCell(int32_t x, int32_t y) const;
    // Builds the dense index GetCell reads (the loader and Clone call it once the cells are in);
    // while PosMgifDic has the size the index was built for, GetCell reads the index, else the map.
    void IndexCells();

private:
    // Slots point at the values inside PosMgifDic's nodes (stable while nothing is erased), so a
    // value replaced in place is seen. A copy starts without an index: its slots would point into
    // the original's map.
    struct CellIndex {
        CellIndex() = default;
        CellIndex(const CellIndex&) {}
        CellIndex& operator=(const CellIndex&) {
            *this = CellIndex();
            return *this;
        }
        CellIndex& operator=(CellIndex&&) = default;
        size_t builtFor = SIZE_MAX;
        int32_t x0 = 0;
        int32_t y0 = 0;
        int64_t width = 0;
        int64_t height = 0;
        std::vector<const std::shared_ptr<MapGridInfo>*> slots;
    };
    CellIndex cellIndex;
};
