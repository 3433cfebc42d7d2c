// The automatic player's tower and god tower placement: candidate cells beside the walked road,
// scored by how much of the road the attack's band covers.
#include "battle/ai/DefenseAI.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "battle/ai/DefenseAIParts.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

using defense_ai::Contains;
using defense_ai::RemoveFirst;

namespace {

// The largest squared cell distance whose BattleGrid root is at most limit (-1: none). The root
// never falls as the squared distance grows, so Distance <= limit holds exactly up to it.
int64_t LastSqrDistanceWithin(Fix64 limit) {
    // Even a distance of 0 lies beyond a negative limit.
    if (BattleGrid::RootOf(0) > limit) return -1;
    int64_t lo = 0;  // RootOf(lo) <= limit
    int64_t hi = std::numeric_limits<int32_t>::max();
    if (BattleGrid::RootOf(static_cast<int32_t>(hi)) <= limit) return hi;
    // Halves the span while keeping lo within the limit and hi beyond it, so lo ends as the last
    // value that fits; a limit of 250 gives 62500.
    while (hi - lo > 1) {  // RootOf(hi) > limit
        const int64_t mid = lo + (hi - lo) / 2;
        (BattleGrid::RootOf(static_cast<int32_t>(mid)) <= limit ? lo : hi) = mid;
    }
    return lo;
}

// Counts the road points in the band r2 < BattleGrid::Distance(p, q) <= r1 for many points p. The
// band is a range of squared distances. Where no squared distance can wrap (every coordinate
// within 16383), only road points within the band's reach along x can count: the road is grouped
// by x once (a count does not depend on the order of the road).
class RoadBand {
public:
    // Keeps a reference to the road, so the road must outlive this object, and Count may only be
    // given cells of the points list, since those are the ones tested for wrapping here. With an
    // r2 of 0 above is 0, so a road point exactly on the candidate is not counted.
    RoadBand(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road, Fix64 r1, Fix64 r2)
        : road(road),
          upTo(LastSqrDistanceWithin(r1)),
          above(LastSqrDistanceWithin(r2)),
          wrappedIn(Fix64::Zero <= r1 && Fix64::Zero > r2) {
        const auto small = [](const std::vector<BattleGrid>& list) {
            return std::all_of(list.begin(), list.end(), [](BattleGrid g) {
                return g.x >= -kNoWrap && g.x <= kNoWrap && g.y >= -kNoWrap && g.y <= kNoWrap;
            });
        };
        // Leaving here keeps windowed false, and Count then tests the road points one by one with
        // the wrapping distance.
        if (road.empty() || upTo < 0 || !small(points) || !small(road)) return;
        // The largest dx with dx² <= upTo.
        reach = static_cast<int64_t>(std::sqrt(static_cast<double>(upTo)));
        while (reach * reach > upTo) --reach;
        while ((reach + 1) * (reach + 1) <= upTo) ++reach;
        // Grouped by x: the points of column minX + i are at start[i] up to start[i + 1]. Each
        // column's end is counted into its own slot and then stepped back to its beginning while
        // its points are placed, so that no second table of positions is needed.
        const auto [lo, hi] =
            std::minmax_element(road.begin(), road.end(), [](BattleGrid a, BattleGrid b) { return a.x < b.x; });
        minX = lo->x;
        const size_t columns = static_cast<size_t>(hi->x - minX) + 1;
        // For x values 5, 7, 5 the counts are 2, 0, 1 and the running ends 2, 2, 3, with 3 in the
        // extra last slot. Placing the points steps these back to 0, 2, 2, 3, where column 5 runs
        // from 0 to 2 and column 7 from 2 to 3.
        start.assign(columns + 1, 0);
        for (BattleGrid q : road) ++start[static_cast<size_t>(q.x - minX)];
        for (size_t i = 1; i < columns; ++i) start[i] += start[i - 1];
        start[columns] = static_cast<uint32_t>(road.size());
        xy.resize(2 * road.size());
        for (size_t k = road.size(); k-- > 0;) {
            const BattleGrid q = road[k];
            const size_t at = --start[static_cast<size_t>(q.x - minX)];
            xy[2 * at] = static_cast<int16_t>(q.x);
            xy[2 * at + 1] = static_cast<int16_t>(q.y);
        }
        windowed = true;
    }

    int32_t Count(BattleGrid p) const {
        int32_t n = 0;
        if (!windowed) {
            for (BattleGrid q : road) n += In(BattleGrid::SqrDistance(p, q));
            return n;
        }
        const int64_t columns = static_cast<int64_t>(start.size()) - 1;
        // Clamps the reachable columns to those the road has. A point further away than reach on
        // either side gets a from above to and counts nothing.
        const int64_t from = std::max<int64_t>(p.x - reach - minX, 0);
        const int64_t to = std::min<int64_t>(p.x + reach - minX, columns - 1);
        if (from > to) return 0;
        // No square wraps here: plain arithmetic in one branch-free loop over the coordinates. Each
        // difference fits 16 bits and the sum of two squares stays below 2^31, so four road points
        // at a time take one multiply-add of 16-bit pairs into 32-bit sums: the same squares.
        const int32_t px = p.x, py = p.y;
        const int32_t hi = static_cast<int32_t>(upTo), lo = static_cast<int32_t>(std::max<int64_t>(above, -1));
        const size_t end = start[static_cast<size_t>(to) + 1];
        size_t i = start[static_cast<size_t>(from)];
#if defined(__SSE2__)
        const __m128i at =
            _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(px)) |
                                                (static_cast<uint32_t>(static_cast<uint16_t>(py)) << 16)));
        const __m128i vhi = _mm_set1_epi32(hi), vlo = _mm_set1_epi32(lo);
        __m128i counted = _mm_setzero_si128();
        // A step reads eight 16-bit values, so it runs only while four whole points are left; the
        // copy needs no alignment of xy.
        for (; i + 4 <= end; i += 4) {
            __m128i q;
            std::memcpy(&q, &xy[2 * i], sizeof q);
            const __m128i d = _mm_sub_epi16(at, q);
            const __m128i sqr = _mm_madd_epi16(d, d);
            // In the band: above lo and not above hi; each lane's mask is -1 where it counts.
            counted = _mm_sub_epi32(counted, _mm_andnot_si128(_mm_cmpgt_epi32(sqr, vhi), _mm_cmpgt_epi32(sqr, vlo)));
        }
        int32_t lanes[4];
        std::memcpy(lanes, &counted, sizeof lanes);
        n = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
        // Takes the up to three points left over, or the whole run where SSE2 is missing. The
        // single & avoids a branch per point.
        for (; i < end; ++i) {
            const int32_t dx = px - xy[2 * i], dy = py - xy[2 * i + 1];
            const int32_t sqr = dx * dx + dy * dy;
            n += static_cast<int32_t>(sqr <= hi) & static_cast<int32_t>(sqr > lo);
        }
        return n;
    }

private:
    static constexpr int32_t kNoWrap = 16383;  // 2 * 32766² stays below 2^31

    // A squared distance that wrapped negative has the root 0.
    bool In(int32_t sqr) const { return sqr < 0 ? wrappedIn : (sqr <= upTo && sqr > above); }

    const std::vector<BattleGrid>& road;
    int64_t upTo;
    int64_t above;
    bool wrappedIn;
    bool windowed = false;
    int64_t reach = 0;
    int32_t minX = 0;
    std::vector<uint32_t> start;
    std::vector<int16_t> xy;  // the road grouped by x, as pairs of coordinates (each within kNoWrap)
};

}  // namespace

// Works out the attack's outer and inner radius from the level 1 sizes, which are diameters: an R1
// of 500 gives a range1 of 250. A missing attack or another range type leaves both at 0, and
// Check4DirAddPos then accepts no cell, so the callers fall back to an upgrade.
void DefenseAI::SetRanges(const table::ActiveSkillDefine* attack) {
    range1 = Fix64::Zero;
    range2 = Fix64::Zero;
    if (!attack) return;
    const table::TargetArgs& t = attack->TargetArgs;
    if (t.RangeType == table::TargetRangeType{1}) {
        range1 = Fix64(t.GetR1ByLevel(1)) * 0.5f;
    } else if (t.RangeType == table::TargetRangeType{3}) {
        range1 = Fix64(t.GetR1ByLevel(1)) * 0.5f;
        range2 = Fix64(t.GetR2ByLevel(1)) * 0.5f;
    }
}

// Adds up to four cells at distance d from a road cell, straight along the axes. The same cell can
// be added again for a neighbouring road cell; the copies stay in the list and raise its chance in
// the random pick among equals.
void DefenseAI::Check4DirAddPos(int32_t id, BattleGrid cell, std::vector<BattleGrid>& list, int32_t attackRange,
                                int32_t d) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    const BuildManager* builder = Builder();
    ::Map* map = LogicalMap();
    if (!row || !builder || !map || !map->mapInfo) return;
    const table::GridsDefine& grid = builder->TowerFootprint(row->GridID);
    const int32_t mapX = map->mapInfo->MapX, mapY = map->mapInfo->MapY;
    const BattleGrid around[4] = {
        {cell.x - d, cell.y}, {cell.x, cell.y - d}, {cell.x + d, cell.y}, {cell.x, cell.y + d}};
    const bool inside[4] = {cell.x - d >= 0, cell.y - d >= 0, cell.x + d <= mapX, cell.y + d <= mapY};
    for (int i = 0; i < 4; ++i) {
        if (!inside[i]) continue;
        const BattleGrid c = around[i];
        if (!(m_roadSide
                  ? builder->CheckBuildPoint(grid, c.x, c.y, row->CanSetWalk, m_roadSide->placed, m_roadSide->way)
                  : builder->CheckBuildPoint(grid, c.x, c.y, row->CanSetWalk)))
            continue;
        if (OnARoad(c)) continue;
        // The road cell must lie strictly within range, in hundredths: with 200, offset 1 passes
        // (100 < 200) and offset 2 does not.
        if (!(d * 100 < attackRange)) continue;
        if (!CheckGridNumLeague(grid.Grid, c)) continue;
        list.push_back(c);
    }
}

// The grid is a flat list of x, y offsets. The first pair is skipped, as the caller has tested c
// itself: {0, 0, 1, 0} at (4, 7) looks only at (5, 7). An odd last value is ignored.
bool DefenseAI::CheckGridNumLeague(const std::vector<int32_t>& grid, BattleGrid c) const {
    if (grid.size() <= 2) return true;
    for (size_t i = 2; i + 1 < grid.size(); i += 2) {
        const BattleGrid g(c.x + grid[i], c.y + grid[i + 1]);
        if (OnARoad(g)) return false;
    }
    return true;
}

bool DefenseAI::OnARoad(BattleGrid cell) const {
    // CollectRoadSide fills this set with both roads, so the two branches give the same answer.
    if (m_roadSide) return m_roadSide->roads.Contains(cell);
    return Contains(WalkPath, cell) || Contains(AlreadyWalkedPath, cell);
}

// Gives thirteen sample points per road cell, in hundredths: the centre, the corners and edge
// middles 50 away and four inner points 25 away. Cell (2, 3) has its centre at (200, 300) and LT
// at (150, 350). Border points of neighbouring cells coincide and count once for each cell. The
// argument is emptied, so a caller passes a copy of the road.
std::vector<BattleGrid> DefenseAI::GetAllPosPoint(std::vector<BattleGrid>& cells) {
    std::vector<BattleGrid> points;
    for (BattleGrid c : cells) {
        const int32_t x = 100 * c.x, y = 100 * c.y;
        LT = {x - 50, y + 50};
        RT = {x + 50, y + 50};
        RB = {x + 50, y - 50};
        LB = {x - 50, y - 50};
        LTM = {x - 25, y + 25};
        RTM = {x + 25, y + 25};
        RBM = {x + 25, y - 25};
        LBM = {x - 25, y - 25};
        L = {x - 50, y};
        R = {x + 50, y};
        U = {x, y + 50};
        D = {x, y - 50};
        points.insert(points.end(), {BattleGrid(x, y), LT, RT, RB, LB, LTM, RTM, RBM, LBM, L, R, U, D});
    }
    cells.clear();
    return points;
}

BattleGrid DefenseAI::SelectTowerPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road,
                                       Fix64 r1, Fix64 r2, int32_t) {
    return SelectHeroPoint(points, road, r1, r2);
}

// Scores each candidate by the road points in its band and picks by chance among the best. m
// starts at 0, so when no candidate reaches the road they all tie and any may be picked; NoPos
// comes back only for an empty list. A lone best makes no draw.
BattleGrid DefenseAI::SelectHeroPoint(const std::vector<BattleGrid>& points, const std::vector<BattleGrid>& road,
                                      Fix64 r1, Fix64 r2) {
    LargestNumP.clear();
    std::vector<int32_t> counts;
    counts.reserve(points.size());
    int32_t m = 0;
    // The road points q with Distance(p, q) <= r1 && Distance(p, q) > r2, without a root per pair.
    const RoadBand band(points, road, r1, r2);
    for (BattleGrid p : points) {
        const int32_t n = band.Count(p);
        counts.push_back(n);
        if (n > m) m = n;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (counts[i] == m) LargestNumP.push_back(points[i]);
    if (LargestNumP.size() > 1)
        return LargestNumP[static_cast<size_t>(random.Range(0, static_cast<int32_t>(LargestNumP.size())))];
    if (LargestNumP.size() == 1) return LargestNumP.front();
    BattleLog::Log("AI：没有能放的点了");
    return NoPos;
}

void DefenseAI::CollectRoadSide(int32_t id, std::vector<BattleGrid>& list, Fix64 r1, Fix64 r2) {
    const int32_t n = static_cast<int32_t>(AlreadyWalkedPath.size());
    RoadSideCells cells;
    if (const BuildManager* builder = Builder()) cells.placed = builder->PlacedCells();
    if (const ::Map* map = LogicalMap()) cells.way.Assign(map->Path);
    cells.roads.Assign(WalkPath);
    for (BattleGrid c : AlreadyWalkedPath) cells.roads.Add(c);
    // m_roadSide points at a local, so the guard clears it on every way out, exceptions included;
    // later calls of OnARoad then search the live roads again.
    struct Asking {
        const RoadSideCells*& slot;
        Asking(const RoadSideCells*& s, const RoadSideCells& c) : slot(s) { slot = &c; }
        ~Asking() { slot = nullptr; }
    } asking(m_roadSide, cells);
    // The two ends of the road are left out: a road of five cells uses 1, 2 and 3, and one of two
    // or fewer gives no candidate.
    if (r2 == Fix64::Zero)
        for (int32_t i = 1; i <= n - 2; ++i)
            Check4DirAddPos(id, AlreadyWalkedPath[static_cast<size_t>(i)], list, static_cast<int32_t>(r1), 1);
    // Two cells away is tried for an attack with an inner dead zone, or when nothing fitted one
    // cell away. The list must therefore be empty on entry.
    if (list.empty() || r2 > Fix64::Zero)
        for (int32_t i = 1; i <= n - 2; ++i)
            Check4DirAddPos(id, AlreadyWalkedPath[static_cast<size_t>(i)], list, static_cast<int32_t>(r1), 2);
}

void DefenseAI::UpgradeFallback() {
    Tower* t = TowerUpgrade(true);
    if (!t) return;
    AINextAction = NextAction::Upgrade;
    const table::TowerDefine* next = Config().GetTowerByid(t->Prop->TowerDefine->UpgradeTo);
    const Fix64 cost = next ? battle.BattleProperty->GetBuildCost(*next) : Fix64::Zero;
    // Gold equal to the cost still means saving, as the comparison is strict. In the saving branch
    // ReadyToBuildTowerID holds the TowerID of the standing tower to upgrade.
    if (battle.Gold() > cost) {
        Record(InputType::UpgradeTower, {t->Prop->TowerID});
        TowerAIFrame = random.Range(1, 3);
        AiStartToSaveGold = false;
        AINextAction = NextAction::None;
        ReadyToBuildTowerID = 0;
    } else {
        AiStartToSaveGold = true;
        AiSaveGoldNum = cost;
        ReadyToBuildTowerID = t->Prop->TowerID;
    }
}

void DefenseAI::TowerSetAI(int32_t id) {
    const table::TowerDefine* row = Config().GetTowerByid(id);
    if (!row) return;
    SetRanges(row->NormalAttack ? Config().GetActiveSkillByid(row->NormalAttack) : nullptr);
    const Fix64 r1 = range1, r2 = range2;
    std::vector<BattleGrid> candidates;
    if (!row->CanSetWalk) CollectRoadSide(id, candidates, r1, r2);
    // With no cell left, an upgrade is tried instead. The road test also assures
    // SelectRoadTowerPoint below of at least one cell.
    if ((candidates.empty() && !row->CanSetWalk) || (row->CanSetWalk && IsRoadFullTower())) {
        UpgradeFallback();
        return;
    }
    BattleGrid p;
    if (row->CanSetWalk) {
        p = SelectRoadTowerPoint();
    } else {
        // Brought to hundredths, the scale of the road points and of the ranges; the recorded
        // input divides by 100 again.
        for (BattleGrid& c : candidates) c = c * 100;
        std::vector<BattleGrid> road = AlreadyWalkedPath;
        p = SelectTowerPoint(candidates, GetAllPosPoint(road), r1, r2, id);
    }
    if (p != NoPos) Record(InputType::BuildingTower, {id, p.x / 100, p.y / 100});
}

std::vector<BattleGrid> DefenseAI::FreeRoadCells() const {
    std::vector<BattleGrid> cells = AlreadyWalkedPath;
    if (!cells.empty()) {
        const BattleGrid first = AlreadyWalkedPath.front(), last = AlreadyWalkedPath.back();
        RemoveFirst(cells, first);
        RemoveFirst(cells, last);
    }
    if (const BuildManager* builder = Builder())
        for (Tower* t : builder->towers())
            if (t && t->Prop && Contains(AlreadyWalkedPath, t->Prop->GridPos)) RemoveFirst(cells, t->Prop->GridPos);
    return cells;
}

bool DefenseAI::IsRoadFullTower() const { return FreeRoadCells().empty(); }

BattleGrid DefenseAI::SelectRoadTowerPoint() {
    const std::vector<BattleGrid> cells = FreeRoadCells();
    if (cells.empty()) return NoPos * 100;
    return cells[static_cast<size_t>(random.Range(0, static_cast<int32_t>(cells.size())))] * 100;
}

bool DefenseAI::HasEmptyHero() const { return alreadyBuildHero.size() < battle.BattleInfo->godTowers.size(); }

// Decides whether to start saving move points for a god tower. The draw is 0 to 99, so a road of
// up to 9 cells starts in 15 of 100 calls and a longer one in 50. OnWaveStartByMonster asks again
// with each group while a god tower is missing.
void DefenseAI::HeroSetAI() {
    if (battle.BattleInfo->godTowers.empty() || !HasEmptyHero() || AiStartToSaveMP) return;
    const size_t w = AlreadyWalkedPath.size();
    const int32_t a = random.Range(0, 100);
    if ((w <= 9 && a <= 14) || (w >= 10 && a <= 49)) {
        AiStartToSaveMP = true;
        ReadyToBuildHeroID = GetHeroId();
    }
}

int32_t DefenseAI::GetHeroId() {
    godIDs.clear();
    tempList.clear();
    const std::vector<BattleInfo::Hero>& gods = battle.BattleInfo->godTowers;
    // A lone god tower is returned even if already built; CheckHeroMP's HasGodTower test catches
    // that. With several, 0 means none is left.
    if (gods.size() == 1) return gods.front().ID;
    for (const BattleInfo::Hero& g : gods) {
        godIDs.push_back(g.ID);
        if (std::find(alreadyBuildHero.begin(), alreadyBuildHero.end(), g.ID) == alreadyBuildHero.end())
            tempList.push_back(g.ID);
    }
    if (tempList.empty()) return 0;
    return tempList[static_cast<size_t>(random.Range(0, static_cast<int32_t>(tempList.size())))];
}

void DefenseAI::CheckHeroMP() {
    if (!AiStartToSaveMP) return;
    // Draws anew on each call, so the ID chosen by HeroSetAI is replaced and, with several left,
    // the aim can change while saving.
    ReadyToBuildHeroID = GetHeroId();
    if (ReadyToBuildHeroID == 0) return;
    const table::GodTowerDefine* god = Config().GetGodTowerByid(ReadyToBuildHeroID);
    const int32_t godCost = god ? god->Cost : 0;
    if (alreadyBuildHero.size() >= battle.BattleInfo->godTowers.size() && HeroMovePoint() >= godCost) {
        AiStartToSaveMP = false;
        ReadyToBuildHeroID = 0;
    }
    const BuildManager* builder = Builder();
    if (builder && builder->HasGodTower(ReadyToBuildHeroID)) {
        AiStartToSaveMP = false;
        ReadyToBuildHeroID = 0;
        return;
    }
    // Short of points, AiStartToSaveMP stays set and the next change of move points tries again.
    if (ReadyToBuildHeroID == 0 || HeroMovePoint() < godCost) return;
    SetSuitHeroPos();
    AiStartToSaveMP = false;
    ReadyToBuildHeroID = 0;
}

void DefenseAI::SetSuitHeroPos() {
    selectPos.clear();
    pathPos.clear();
    range1 = range2 = Fix64::Zero;
    const table::HeroDefine* hero = Config().GetHeroByid(ReadyToBuildHeroID);
    SetRanges(hero && hero->NormalAttack ? Config().GetActiveSkillByid(hero->NormalAttack) : nullptr);
    // Placed with the footprint and road flag of the plain tower row.
    constexpr int32_t kFootprintRow = 40101;
    CollectRoadSide(kFootprintRow, selectPos, range1, range2);
    if (!selectPos.empty()) {
        pathPos = AlreadyWalkedPath;
        for (BattleGrid& c : selectPos) c = c * 100;
        pathPos = GetAllPosPoint(pathPos);
        const BattleGrid p = SelectHeroPoint(selectPos, pathPos, range1, range2);
        if (p != NoPos) Record(InputType::BuildingGodTower, {ReadyToBuildHeroID, p.x / 100, p.y / 100});
    } else {
        // No cell beside the road fits, so a tower upgrade is tried instead.
        UpgradeFallback();
    }
}
