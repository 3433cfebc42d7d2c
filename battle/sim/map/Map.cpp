/*
 * Keeps the walked path over the map grid and answers questions about cells, brushes and doors.
 * Init loads the path through RefreshPath, and Move rebuilds PathIndexMap, its slot table and Way
 * from Path. validEndIndex splits Path: cells up to it are reached, while cells after it were
 * appended by Move, which indexes them, or by MoveTemp, which does not. MoveTo shifts that split
 * to an indexed cell. View, m_log and m_host may be null, but mapInfo must be set before Init.
 */
#include "battle/sim/map/Map.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "config/Config.h"

Map::Map(BattleInfo& info, BattleProperty& property, const table::Config& config, BattleLog* log, IMapHost* host)
    : Way(this), m_info(info), m_property(property), m_config(config), m_log(log), m_host(host) {}

// The view is initialised first because RefreshPath already calls it, and the path must be loaded
// before its first cell can be looked up to hide the brush objects there.
void Map::Init() {
    if (View) View->Init();
    RefreshPath();
    InitMapUnit();
    if (!mapInfo->IsPlaceDoor(m_config) && !Path.empty()) {
        if (MapGridInfo* cell = GetGridInfo(Path[0]))
            for (const auto& brush : cell->BrushObjInfoList)
                if (brush->obj) brush->obj->SetActive(false);
    }
    const table::BattleType type = m_info.BattleType;
    if (type == table::BattleType::Pvp || type == table::BattleType::Endless ||
        type == table::BattleType::EndlessLadder) {
        // The waves are extended before MapEnemyInfos->Init, so that Init sees the full list. The
        // count of 6 is the original list plus the five copies.
        ExtendWaves(*mapInfo);
        m_info.copyWaveCount = 6;
    }
    mapInfo->MapEnemyInfos->Init(m_info, m_property, m_config);
}

// Appends five copies of the wave list with growth that carries on from the end of the previous
// copy. With three waves, the copies get the ids 4 to 18. W and D refer to the lists inside info,
// so the results are gathered in A and D2 and moved in only at the end.
void Map::ExtendWaves(MapInfo& info) {
    const std::vector<SheetInfo>& W = info.MapEnemyInfos->EnemyInfoList;
    const int32_t N = static_cast<int32_t>(W.size());
    if (N == 0) return;
    const std::map<int32_t, Fix64>& D = info.WaveDifficultDic;
    auto difficulty = [&D](int32_t wave) {
        auto it = D.find(wave);
        if (it != D.end()) return it->second;
        // Every wave needs its difficulty; a map without one grows that wave by its own factor.
        BattleLog::LogError("no difficulty of wave " + std::to_string(wave));
        return Fix64::One;
    };
    std::vector<SheetInfo> A = W;
    int32_t c = N;
    Fix64 h = W[static_cast<size_t>(N - 1)].HpGrowUp;
    std::map<int32_t, Fix64> D2 = D;
    const Fix64 dN = difficulty(N);
    for (int32_t copy = 0; copy < 5; ++copy) {
        std::vector<SheetInfo> B;
        for (int32_t k = 1; k <= N; ++k) {
            const SheetInfo& src = W[static_cast<size_t>(k - 1)];
            SheetInfo clone = src.Clone();
            const Fix64 dk = difficulty(k);
            // Growth times difficulty continues from the last wave's product. For growths 1 and 3
            // with difficulties 1 and 2, the first copy gets (3*2 + 1*1)/1 = 7 and (3*2 + 3*2)/2 =
            // 6; the second then starts from h = 6 with (6*2 + 1*1)/1 = 13.
            clone.HpGrowUp = (h * dN + src.HpGrowUp * dk) / dk;
            clone.WaveId = c + k;
            if (!D2.emplace(c + k, dk).second)
                BattleLog::LogError("difficulty of wave " + std::to_string(c + k) + " twice");
            B.push_back(std::move(clone));
        }
        // h changes only after a whole copy, so each wave of one copy builds on the same base.
        h = B.back().HpGrowUp;
        A.insert(A.end(), B.begin(), B.end());
        c = static_cast<int32_t>(A.size());
    }
    info.MapEnemyInfos->EnemyInfoList = std::move(A);
    info.WaveDifficultDic = std::move(D2);
}

void Map::RefreshPath() {
    Path.clear();
    validEndIndex = 0;
    const std::vector<BattleGrid> copy = mapInfo->PathList ? *mapInfo->PathList : std::vector<BattleGrid>{};
    Move(&copy);
    validEndIndex = static_cast<int32_t>(Path.size()) - 1;
    // An empty path gives 0 and not -1, so validEndIndex alone does not prove that a cell exists:
    // readers check Path.empty() before indexing with it.
    if (validEndIndex < 0) validEndIndex = 0;
    if (View) View->RefreshPath();
}

// The cut starts after validEndIndex, so the reached part stays and provisional steps go. A null
// path only trims and rebuilds the index.
void Map::Move(const std::vector<BattleGrid>* path) {
    BattleFunc::RemoveFromToEnd(Path, validEndIndex + 1);
    if (path) Path.insert(Path.end(), path->begin(), path->end());
    PathIndexMap.clear();
    // A cell that occurs twice keeps its last index: at positions 1 and 4 it is found as 4.
    for (size_t i = 0; i < Path.size(); ++i) PathIndexMap[Path[i]] = static_cast<int32_t>(i);
    IndexPath();
    FindFunctionGridsOnPath();
    Way.ResetPath(Path);
}

// Builds a dense table over the path's bounding box, so that a lookup is one array access. The
// slots point into the nodes of PathIndexMap, so the table must be rebuilt whenever that map is
// cleared. SIZE_MAX marks the table as unusable until the last line, which leaves early returns on
// the map lookup.
void Map::IndexPath() {
    pathIndexedFor = SIZE_MAX;
    pathSlots.clear();
    if (PathIndexMap.empty()) return;
    int32_t minY = PathIndexMap.begin()->first.y;
    int32_t maxY = minY;
    for (const auto& [grid, index] : PathIndexMap) {
        minY = std::min(minY, grid.y);
        maxY = std::max(maxY, grid.y);
    }
    // The map is ordered by x first, so its two ends give the x range, while y needed the scan
    // above.
    const int32_t minX = PathIndexMap.begin()->first.x;
    const int64_t width = static_cast<int64_t>(PathIndexMap.rbegin()->first.x) - minX + 1;
    const int64_t height = static_cast<int64_t>(maxY) - minY + 1;
    // A sparse spread keeps the map lookups. Each side is bounded first, so that the product
    // cannot overflow for cells at the far ends of the 32-bit range.
    constexpr int64_t kMaxSlots = int64_t{1} << 20;
    if (width > kMaxSlots || height > kMaxSlots || width * height > kMaxSlots) return;
    pathX0 = minX;
    pathY0 = minY;
    pathWidth = width;
    pathHeight = height;
    // Slots run column by column. For x from 2 to 4 and y from 5 to 6 the height is 2, and cell
    // (3,6) lands in slot 1*2 + 1 = 3; box cells off the path stay null.
    pathSlots.assign(static_cast<size_t>(width * height), nullptr);
    for (const auto& [grid, index] : PathIndexMap)
        pathSlots[static_cast<size_t>((static_cast<int64_t>(grid.x) - minX) * height + (grid.y - minY))] = &index;
    pathIndexedFor = PathIndexMap.size();
}

const int32_t* Map::FindPathIndex(BattleGrid g) const {
    // The size comparison notices cells added to or removed from the map, not a replacement at
    // equal count, so such a change needs a new IndexPath call.
    if (pathIndexedFor == PathIndexMap.size() && !pathSlots.empty()) {
        const int64_t dx = static_cast<int64_t>(g.x) - pathX0;
        const int64_t dy = static_cast<int64_t>(g.y) - pathY0;
        if (dx < 0 || dy < 0 || dx >= pathWidth || dy >= pathHeight) return nullptr;
        return pathSlots[static_cast<size_t>(dx * pathHeight + dy)];
    }
    const auto it = PathIndexMap.find(g);
    return it == PathIndexMap.end() ? nullptr : &it->second;
}

// Only cells indexed by the last Move can be reached; for others the path is logged and
// validEndIndex stays as it was.
void Map::MoveTo(int32_t x, int32_t y) {
    const int32_t* found = FindPathIndex(BattleGrid(x, y));
    if (!found) {
        std::string path;
        for (size_t i = 0; i < Path.size(); ++i) {
            if (i) path += ",";
            path += base::Format("{0},{1}", Path[i].x, Path[i].y);
        }
        const std::string line =
            base::Format("MoveTo: ai{0} mode{1} path{2}", m_host && m_host->AIStarted(), m_info.Mode, path);
        if (m_log) m_log->LogFile(line);
        BattleLog::LogError(line);
        return;
    }
    validEndIndex = *found;
}

// The points are passed as a function so that the host is asked only once every other check has
// passed. Without a host they count as 0.
int32_t Map::IsValidMove(Dir dir, bool& goback) const {
    return IsValidMoveOn(
        Path, [this] { return m_host ? m_host->HeroMovePoint() : 0; }, dir, goback);
}

// Answers 1 for a legal step, otherwise the first check that fails: -1 no path or off the map, -2
// crossing the path, -3 a blocking unit, -4 not walkable, -5 too few points. goback is true only
// together with 1. The index belongs to the member Path, so a different path must still hold a
// cell at validEndIndex when the target is indexed.
int32_t Map::IsValidMoveOn(const std::vector<BattleGrid>& path, const std::function<int32_t()>& heroPoints, Dir dir,
                           bool& goback) const {
    goback = false;
    if (path.empty()) return -1;
    const BattleGrid g = BattleFunc::GoTo(path.back(), dir);
    const MapInfo& m = *mapInfo;
    if (g.x < m.MapLeft || g.y < m.MapDown || g.x > m.MapRight - 1 || g.y > m.MapUp - 1) return -1;
    if (std::find(path.begin(), path.end(), g) != path.end()) {
        // An indexed cell counts as a step back only at validEndIndex, an unindexed one only
        // directly before the end. With provisional steps C, D, E, going from E to D is a step
        // back, and going to C answers -2.
        bool back = false;
        if (FindPathIndex(g))
            back = g == path[static_cast<size_t>(validEndIndex)];
        else
            back = path.size() >= 2 && g == path[path.size() - 2];
        if (!back) return -2;
        goback = true;
        return 1;
    }
    if (m_host) {
        const IMapHost::PlacedUnit placed = m_host->PlacedUnitAt(g);
        if (placed == IMapHost::PlacedUnit::Blocking) return -3;
    }
    const MapGridInfo* cell = GetGridInfo(g);
    if (!cell || !cell->CanWalk) return -4;
    if (heroPoints() < GetCostMovePoint(g.x, g.y)) return -5;
    return 1;
}

int32_t Map::MoveTemp(Dir dir) {
    bool goback = false;
    const int32_t r = IsValidMove(dir, goback);
    if (r != 1) return r;
    if (goback) {
        // Stepping back refunds the cell being left, so its cost is read before the pop. A step
        // that cost 3 gives 3 back, and the balance is unchanged.
        const BattleGrid last = Path.back();
        if (m_host) m_host->AddHeroMovePoint(GetCostMovePoint(last.x, last.y));
        Path.pop_back();
    } else {
        const BattleGrid g = BattleFunc::GoTo(Path.back(), dir);
        Path.push_back(g);
        if (m_host) m_host->AddHeroMovePoint(-GetCostMovePoint(g.x, g.y));
    }
    if (View) {
        View->RefreshPath();
        View->SetRoadSignVisible(true);
    }
    return 1;
}

// Turns a list of cells into single steps, each with its own check and charge. Directions are
// measured from validEndIndex while steps start at Path.back(), so the two agree only when no
// cells follow validEndIndex.
void Map::MoveTemp(const std::vector<BattleGrid>& path) {
    if (Path.empty()) return;
    BattleGrid p = Path[static_cast<size_t>(validEndIndex)];
    for (const BattleGrid& q : path) {
        MoveTemp(BattleFunc::GetDir(p, q));
        p = q;
    }
}

// Flattens the cells from start to end, both included, into x,y pairs. Indices outside the path
// are skipped: 1 to 9 on the path (0,0),(1,0),(1,1) gives 1,0,1,1.
std::vector<int32_t> Map::GetPathArray(int32_t start, int32_t end) const {
    std::vector<int32_t> args;
    for (int32_t i = std::max(start, 0); i <= end && i < static_cast<int32_t>(Path.size()); ++i) {
        args.push_back(Path[static_cast<size_t>(i)].x);
        args.push_back(Path[static_cast<size_t>(i)].y);
    }
    return args;
}

BattleGrid Map::GetPathEndPoint(bool validPath) const {
    if (Path.empty()) return BattleGrid();
    return validPath ? Path[static_cast<size_t>(validEndIndex)] : Path.back();
}

int32_t Map::GetCostMovePoint(int32_t x, int32_t y) const {
    const MapGridInfo* cell = GetGridInfo(x, y);
    if (!cell || !cell->BrushDefine) {
        BattleLog::LogError("gridInfo.brushDefine is null");
        // A high cost instead of a failure: a hero with fewer than 1000 points is refused the cell
        // with -5.
        return 1000;
    }
    return cell->BrushDefine->MovePoint;
}

MapGridInfo* Map::GetGridInfo(int32_t x, int32_t y) const { return mapInfo ? mapInfo->GetCell(x, y) : nullptr; }

Fix64 Map::GetGridHeight(int32_t x, int32_t y) const {
    const MapGridInfo* cell = GetGridInfo(x, y);
    return cell ? cell->PlatHeight : Fix64::Zero;
}

bool Map::HasBrush(const MapGridInfo& cell, EnumBrushType type) {
    for (const auto& b : cell.BrushObjInfoList)
        if (b->BrushType == type) return true;
    return false;
}

bool Map::HasBrush(int32_t x, int32_t y, EnumBrushType type) const {
    const MapGridInfo* cell = GetGridInfo(x, y);
    return cell && HasBrush(*cell, type);
}

// The pointers refer to cells held by mapInfo and are valid only as long as it keeps them.
std::vector<MapGridInfo*> Map::GetGridByBrush(EnumBrushType type) const {
    std::vector<MapGridInfo*> cells;
    for (const auto& c : mapInfo->MapGridInfoList)
        if (HasBrush(*c, type)) cells.push_back(c.get());
    return cells;
}

std::set<int32_t> Map::GetAllBrushType() const {
    std::set<int32_t> types;
    for (const auto& c : mapInfo->MapGridInfoList)
        for (const auto& b : c->BrushObjInfoList) types.insert(static_cast<int32_t>(b->BrushType));
    // Treasures are listed apart from the cells' brushes, so their type is added even when no cell
    // carries it.
    if (!treasureList.empty()) types.insert(static_cast<int32_t>(EnumBrushType::Treasurebox));
    return types;
}

bool Map::IsWay(int32_t x, int32_t y) const {
    for (const BattleGrid& g : Path)
        if (g.x == x && g.y == y) return true;
    return false;
}

// isOnRoad lifts only the path check; a treasure cell is refused either way. Walkability and
// placed units are not looked at here.
bool Map::CanSetTroops(int32_t x, int32_t y, bool isOnRoad) const {
    if (!isOnRoad && IsWay(x, y)) return false;
    for (const BattleGrid& t : treasureList)
        if (t.x == x && t.y == y) return false;
    return true;
}

std::vector<BattleGrid> Map::GetAllPlaceDoorPos() const {
    std::vector<BattleGrid> grids;
    for (const auto& c : mapInfo->MapGridInfoList)
        if (c->CanWalk) grids.push_back(c->Grid());
    return grids;
}

BattleGrid Map::GetNearestPath(FixVector2 pos) const {
    const BattleGrid p = BattleFunc::GetGridPos(pos);
    if (Path.empty()) return p;
    BattleGrid best = Path[0];
    int64_t bestD = 2147483647;
    // Runs from the reached end back to the start, and the <= below lets a later hit replace an
    // equal one, so a tie goes to the lowest index. With distances 1, 2, 1 for the indices 0 to 2,
    // index 0 wins.
    for (int32_t i = std::min(validEndIndex, static_cast<int32_t>(Path.size()) - 1); i >= 0; --i) {
        const BattleGrid& g = Path[static_cast<size_t>(i)];
        const int64_t dx = int64_t{p.x} - g.x, dy = int64_t{p.y} - g.y;
        // The squares wrap as 32-bit integers, as every peer computes them.
        const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(dx * dx) + static_cast<uint32_t>(dy * dy));
        if (d <= bestD) {
            best = g;
            bestD = d;
        }
    }
    return best;
}

// An exact hit may lie beyond validEndIndex, while the fallback considers reached cells only. An
// empty path gives 0.
int32_t Map::InPathIndex(FixVector2 pos) const {
    const BattleGrid p = BattleFunc::GetGridPos(pos);
    if (const int32_t* index = FindPathIndex(p)) return *index;
    const int32_t* nearest = FindPathIndex(GetNearestPath(pos));
    return nearest ? *nearest : 0;
}

BattleGrid Map::GetDoor(int32_t doorId) const {
    // Door 1 is the path start, whatever DoorPos holds for that id.
    if (doorId == 1) return Path.empty() ? BattleGrid() : Path[0];
    auto it = DoorPos.find(doorId);
    if (it != DoorPos.end()) return it->second;
    // A door that no map event added: the monsters come from the path start instead of failing.
    BattleLog::LogError("no door " + std::to_string(doorId));
    return Path.empty() ? BattleGrid() : Path[0];
}
