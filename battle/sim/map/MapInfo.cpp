/*
 * Copies a parsed map in depth and answers questions about it: the cell at a coordinate, the ends
 * of the road, the starting gold, the limit types in force. The copy keeps the sharing of the
 * source, so an object reachable through several containers is again a single object. Cell lookup
 * has two routes, a dense slot array built by IndexCells and a search in PosMgifDic, and GetCell
 * falls back to the search when the array is absent or was built for another map size.
 */
#include "battle/sim/map/MapInfo.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "base/Wrap32.h"

#include "config/Config.h"

namespace {

// (int)(float) of a limit parameter; a value outside the 32-bit range names no row.
bool ParamToRowId(Fix64 param, int32_t& id) {
    const float f = static_cast<float>(param);
    // Casting a float outside the int32_t range is undefined, so the range is tested first.
    // 2147483647 rounds up to 2147483648.0f and is refused.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return false;
    id = static_cast<int32_t>(f);
    return true;
}

}  // namespace

std::unique_ptr<MapInfo> MapInfo::Clone() const {
    // This member-wise copy still shares its cells, brushes, roads and events with the source; the
    // steps below replace those pointers.
    auto copy = std::make_unique<MapInfo>(*this);
    std::map<const MapGridInfo*, std::shared_ptr<MapGridInfo>> cells;
    std::map<const BrushInfo*, std::shared_ptr<BrushInfo>> brushes;
    auto brushOf = [&](const std::shared_ptr<BrushInfo>& b) {
        auto& slot = brushes[b.get()];
        if (!slot) slot = std::make_shared<BrushInfo>(*b);
        return slot;
    };
    auto cellOf = [&](const std::shared_ptr<MapGridInfo>& c) {
        auto& slot = cells[c.get()];
        if (!slot) {
            // The copied cell still lists the source's brushes, so they are swapped here, on the
            // first visit only. Doing it again would clone the clones.
            slot = std::make_shared<MapGridInfo>(*c);
            for (auto& b : slot->BrushObjInfoList) b = brushOf(b);
        }
        return slot;
    };
    for (auto* list :
         {&copy->MapGridInfoList, &copy->MapGridSelfList, &copy->MapGridEnemyList, &copy->MapGridNeutralList})
        for (auto& c : *list) c = cellOf(c);
    // Filler cells are held by PosMgifDic alone, so this loop is what copies them.
    for (auto& [grid, c] : copy->PosMgifDic) c = cellOf(c);
    for (auto& b : copy->MapBrushInfoList) b = brushOf(b);
    std::map<const ObjEventInfo*, std::shared_ptr<ObjEventInfo>> events;
    for (auto& e : copy->EventInfos.ObjEventInfoList) e = events[e.get()] = std::make_shared<ObjEventInfo>(*e);
    for (auto& [id, e] : copy->EventInfos.ObjEventObjIdDic) {
        auto it = events.find(e.get());
        e = it != events.end() ? it->second : std::make_shared<ObjEventInfo>(*e);
    }
    std::map<const GridPath*, std::shared_ptr<GridPath>> roads;
    auto roadOf = [&](const std::shared_ptr<GridPath>& r) -> std::shared_ptr<GridPath> {
        if (!r) return nullptr;
        auto& slot = roads[r.get()];
        if (!slot) slot = std::make_shared<GridPath>(*r);
        return slot;
    };
    // The shared memo makes PathList resolve to the same new object as road A or B.
    copy->PathListA = roadOf(PathListA);
    copy->PathListB = roadOf(PathListB);
    for (auto it = copy->ExtraPathDic.begin(); it != copy->ExtraPathDic.end(); ++it) it.value() = roadOf(it->second);
    copy->PathList = roadOf(PathList);
    copy->MapEnemyInfos = std::make_shared<::MapEnemyInfos>(*MapEnemyInfos);
    copy->IndexCells();
    return copy;
}

FloatPos MapInfo::MapCenterPos() const {
    return FloatPos{static_cast<float>(base::WrapAdd(ActualMapL, ActualMapR)) * 0.5f,
                    static_cast<float>(base::WrapAdd(ActualMapU, ActualMapD)) * 0.5f};
}

BattleGrid MapInfo::GetFirstPathPos() const {
    if (!PathList || PathList->empty()) throw std::out_of_range("the map has no road");
    return PathList->front();
}

// Without a road this is the middle, cut to whole cells: edges 0 and 9 give 4, where MapCenterPos
// gives 4.5.
BattleGrid MapInfo::GetHeroPathPos() const {
    if (PathList && !PathList->empty()) return PathList->back();
    return BattleGrid(base::WrapAdd(ActualMapL, ActualMapR) / 2, base::WrapAdd(ActualMapU, ActualMapD) / 2);
}

void MapInfo::SetBounds(int32_t x, int32_t y) {
    MinBounds = BattleGrid(std::min(MinBounds.x, x), std::min(MinBounds.y, y));
    MaxBounds = BattleGrid(std::max(MaxBounds.x, x), std::max(MaxBounds.y, y));
}

int32_t MapInfo::InitGold() const {
    if (!MapEnemyInfos || MapEnemyInfos->EnemyInfoList.empty()) return 0;
    return MapEnemyInfos->EnemyInfoList.front().InitResourceNum;
}

// Parameters out of range or without a row are skipped, so later ones still count.
bool MapInfo::HasLimitType(table::MapLimitType limitType, const table::Config& config) const {
    auto it = MapLimitInfos.LimitDataDic.find(EnumLimitType::ConfigTableLimit);
    if (it == MapLimitInfos.LimitDataDic.end()) return false;
    for (Fix64 param : it->second.LimitPara) {
        int32_t id = 0;
        if (!ParamToRowId(param, id)) continue;
        const auto* row = config.GetMapLimitByID(id);
        if (row && row->MapLimitType == limitType) return true;
    }
    return false;
}

MapGridInfo* MapInfo::GetCell(int32_t x, int32_t y) const {
    if (cellIndex.builtFor == PosMgifDic.size() && !cellIndex.slots.empty()) {
        const int64_t dx = static_cast<int64_t>(x) - cellIndex.x0;
        const int64_t dy = static_cast<int64_t>(y) - cellIndex.y0;
        if (dx < 0 || dy < 0 || dx >= cellIndex.width || dy >= cellIndex.height) return nullptr;
        // Slots run column by column: with x0 = -2, y0 = 0 and height 10, cell (1, 4) has dx 3 and
        // dy 4, slot 34.
        const std::shared_ptr<MapGridInfo>* slot = cellIndex.slots[static_cast<size_t>(dx * cellIndex.height + dy)];
        return slot ? slot->get() : nullptr;
    }
    auto it = PosMgifDic.find(BattleGrid(x, y));
    return it == PosMgifDic.end() ? nullptr : it->second.get();
}

void MapInfo::IndexCells() {
    // Cleared first, so the early returns leave GetCell on the map search.
    cellIndex = CellIndex();
    if (PosMgifDic.empty()) return;
    // Keys sort by x first, so the first and last give the x range; y needs a scan.
    int32_t minY = PosMgifDic.begin()->first.y;
    int32_t maxY = minY;
    for (const auto& [grid, cell] : PosMgifDic) {
        minY = std::min(minY, grid.y);
        maxY = std::max(maxY, grid.y);
    }
    const int64_t width = static_cast<int64_t>(PosMgifDic.rbegin()->first.x) - PosMgifDic.begin()->first.x + 1;
    const int64_t height = static_cast<int64_t>(maxY) - minY + 1;
    // A sparse spread of cells keeps the map lookups.
    if (width * height > (int64_t{1} << 20)) return;
    CellIndex index;
    index.x0 = PosMgifDic.begin()->first.x;
    index.y0 = minY;
    index.width = width;
    index.height = height;
    index.slots.assign(static_cast<size_t>(width * height), nullptr);
    for (const auto& [grid, cell] : PosMgifDic)
        index.slots[static_cast<size_t>((static_cast<int64_t>(grid.x) - index.x0) * height + (grid.y - index.y0))] =
            &cell;
    index.builtFor = PosMgifDic.size();
    // This must be a move, because copy assignment of CellIndex yields an empty index.
    cellIndex = std::move(index);
}
