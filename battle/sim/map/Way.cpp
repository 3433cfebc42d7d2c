/*
 * Lays one, two and three parallel lanes over a path of grid cells. ResetPath walks the path once,
 * sorts each cell into start, straight, turn or end by the directions before and after it, and
 * picks lane offsets from fixed tables. Add then stores cell plus offset: the full lists take
 * every point, the corner lists only start, turns and end. The corner queries compare path indexes
 * supplied by the map, so a lane list must belong to the map's current path.
 */
#include "battle/sim/map/Way.h"

#include "battle/sim/map/Map.h"

namespace {

FixVector2 R(int64_t x, int64_t y) { return FixVector2(Fix64::FromRaw(x), Fix64::FromRaw(y)); }

constexpr int64_t W3 = 1229;  // about 0.3 of a cell; deliberately 1229, not 1228
constexpr int64_t W2 = 819;   // about 0.2 of a cell; deliberately 819, not 820

}  // namespace

// Offsets are listed by lane and keyed by direction of travel: lane 0 is the centre, lanes 1 and 2
// lie across the direction on opposite sides. The order flips with the direction, so a lane keeps
// its side all along the path.
const Way::DirOffsets& Way::startWay3() {
    static const DirOffsets t = {{Dir::Right, {R(0, 0), R(0, W3), R(0, -W3)}},
                                 {Dir::Up, {R(0, 0), R(-W3, 0), R(W3, 0)}},
                                 {Dir::Left, {R(0, 0), R(0, -W3), R(0, W3)}},
                                 {Dir::Down, {R(0, 0), R(W3, 0), R(-W3, 0)}}};
    return t;
}
// Two lanes have no centre; lane 0 lies on the side that lane 1 has among three.
const Way::DirOffsets& Way::startWay2() {
    static const DirOffsets t = {{Dir::Right, {R(0, W2), R(0, -W2)}},
                                 {Dir::Up, {R(-W2, 0), R(W2, 0)}},
                                 {Dir::Left, {R(0, -W2), R(0, W2)}},
                                 {Dir::Down, {R(W2, 0), R(-W2, 0)}}};
    return t;
}
// Turn tables belong to the direction before the turn and are keyed by the one after it. The
// offset is where the lane's two straight lines cross: lane 1 runs at x - 1229 going Up and at y +
// 1229 going Right, so its corner is (-1229, 1229).
const Way::DirOffsets& Way::upway3() {
    static const DirOffsets t = {{Dir::Right, {R(0, 0), R(-W3, W3), R(W3, -W3)}},
                                 {Dir::Left, {R(0, 0), R(-W3, -W3), R(W3, W3)}}};
    return t;
}
const Way::DirOffsets& Way::downway3() {
    static const DirOffsets t = {{Dir::Right, {R(0, 0), R(W3, W3), R(-W3, -W3)}},
                                 {Dir::Left, {R(0, 0), R(W3, -W3), R(-W3, W3)}}};
    return t;
}
const Way::DirOffsets& Way::leftway3() {
    static const DirOffsets t = {{Dir::Up, {R(0, 0), R(-W3, -W3), R(W3, W3)}},
                                 {Dir::Down, {R(0, 0), R(W3, -W3), R(-W3, W3)}}};
    return t;
}
const Way::DirOffsets& Way::rightway3() {
    static const DirOffsets t = {{Dir::Up, {R(0, 0), R(-W3, W3), R(W3, -W3)}},
                                 {Dir::Down, {R(0, 0), R(W3, W3), R(-W3, -W3)}}};
    return t;
}
const Way::DirOffsets& Way::upway2() {
    static const DirOffsets t = {{Dir::Right, {R(-W2, W2), R(W2, -W2)}}, {Dir::Left, {R(-W2, -W2), R(W2, W2)}}};
    return t;
}
const Way::DirOffsets& Way::downway2() {
    static const DirOffsets t = {{Dir::Right, {R(W2, W2), R(-W2, -W2)}}, {Dir::Left, {R(W2, -W2), R(-W2, W2)}}};
    return t;
}
const Way::DirOffsets& Way::leftway2() {
    static const DirOffsets t = {{Dir::Up, {R(-W2, -W2), R(W2, W2)}}, {Dir::Down, {R(W2, -W2), R(-W2, W2)}}};
    return t;
}
const Way::DirOffsets& Way::rightway2() {
    static const DirOffsets t = {{Dir::Up, {R(-W2, W2), R(W2, -W2)}}, {Dir::Down, {R(W2, W2), R(-W2, -W2)}}};
    return t;
}

Way::Way(const Map* owner) : map(owner) { Init(); }

void Way::Init() {
    // The pointers refer to function-local statics, which live until the program ends, so a Way
    // doesn't own its tables.
    turnWay3 = {{Dir::Up, &upway3()}, {Dir::Down, &downway3()}, {Dir::Left, &leftway3()}, {Dir::Right, &rightway3()}};
    turnWay2 = {{Dir::Up, &upway2()}, {Dir::Down, &downway2()}, {Dir::Left, &leftway2()}, {Dir::Right, &rightway2()}};
}

// All lanes grow together, so one index means the same cell in each lane of a family. For cell (3,
// 2), turning from Up to Right, lane 1 of three gets about (2.7, 2.3).
void Way::Add(int32_t x, int32_t y, const Offsets& two, const Offsets& three, bool corners) {
    const FixVector2 p{Fix64(x), Fix64(y)};
    if (corners) {
        Way1.push_back(p);
        for (size_t j = 0; j < 2; ++j) Way2[j].push_back(p + two[j]);
        for (size_t j = 0; j < 3; ++j) Way3[j].push_back(p + three[j]);
    }
    AllWay1.push_back(p);
    for (size_t j = 0; j < 2; ++j) AllWay2[j].push_back(p + two[j]);
    for (size_t j = 0; j < 3; ++j) AllWay3[j].push_back(p + three[j]);
}

void Way::AddStartEndPos(int32_t x, int32_t y, Dir dir) {
    if (dir == Dir::Invalid) return;  // a repeated cell has no direction of travel
    Add(x, y, startWay2().at(dir), startWay3().at(dir), true);
}

void Way::AddAllWays(int32_t x, int32_t y, Dir dir) {
    if (dir == Dir::Invalid) return;
    // A straight cell needs only the sideways shift, so the start tables serve here too. Invalid
    // has to be caught first, because at() throws on a missing key.
    Add(x, y, startWay2().at(dir), startWay3().at(dir), false);
}

void Way::AddTurnCorner(int32_t x, int32_t y, Dir before, Dir after) {
    // Only right-angle turns have offsets; a path that reverses or repeats a cell (never made by
    // the map) gets no point here instead of a failed lookup.
    auto b3 = turnWay3.find(before);
    auto b2 = turnWay2.find(before);
    if (b3 == turnWay3.end() || b2 == turnWay2.end()) return;
    auto a3 = b3->second->find(after);
    auto a2 = b2->second->find(after);
    if (a3 == b3->second->end() || a2 == b2->second->end()) return;
    Add(x, y, a2->second, a3->second, true);
}

void Way::ResetPath(const std::vector<BattleGrid>& path) {
    Way1.clear();
    for (auto& l : Way2) l.clear();
    for (auto& l : Way3) l.clear();
    AllWay1.clear();
    for (auto& l : AllWay2) l.clear();
    for (auto& l : AllWay3) l.clear();
    const size_t n = path.size();
    if (n == 0) return;
    // A single cell has no direction, so Down is assumed. Only the full lists get a point; the
    // corner lists stay empty.
    if (n == 1) {
        AddAllWays(path[0].x, path[0].y, Dir::Down);
        return;
    }
    Dir prev = Dir::Invalid;
    // The last cell is never cur, so it is added as next on the final step, or in the first step
    // when there are just two cells. For (0,0), (1,0), (2,0), (2,1) the corner lists get three
    // points, skipping (1,0), and the full lists four.
    for (size_t i = 0; i + 1 < n; ++i) {
        const BattleGrid cur = path[i], next = path[i + 1];
        const Dir d = BattleFunc::GetDir(cur, next);
        if (i == 0) {
            AddStartEndPos(cur.x, cur.y, d);
            prev = d;
            if (n == 2) AddStartEndPos(next.x, next.y, d);
        } else {
            if (d == prev) {
                AddAllWays(cur.x, cur.y, prev);
            } else {
                AddTurnCorner(cur.x, cur.y, prev, d);
                prev = d;
            }
            if (i == n - 2) AddStartEndPos(next.x, next.y, d);
        }
    }
}

// Without a map every position has index 0, so all points count as the same place.
int32_t Way::IndexOf(FixVector2 pos) const { return map ? map->InPathIndex(pos) : 0; }

// Searches from the end for the last corner strictly before pos; 0 also stands for none. With
// corners at path indexes 0, 2 and 3, a unit at index 2 gets corner 0 here and corner 2 from
// GetNextCorner.
int32_t Way::GetPrevCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const {
    const int32_t a = IndexOf(pos);
    for (size_t i = wayPoint.size(); i-- > 0;)
        if (IndexOf(wayPoint[i]) < a) return static_cast<int32_t>(i);
    return 0;
}

// Compares path indexes and not coordinates, so a unit needn't stand exactly on the corner point.
bool Way::IsOnCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const {
    const int32_t a = IndexOf(pos);
    for (const FixVector2& p : wayPoint)
        if (IndexOf(p) == a) return true;
    return false;
}

int32_t Way::GetNextCorner(FixVector2 pos, const std::vector<FixVector2>& wayPoint) const {
    const int32_t a = IndexOf(pos);
    for (size_t i = 0; i < wayPoint.size(); ++i)
        if (IndexOf(wayPoint[i]) > a) return static_cast<int32_t>(i);
    // Past the last corner the answer stays at the last one. An empty list gives -1, which a
    // caller must not use as an index.
    return static_cast<int32_t>(wayPoint.size()) - 1;
}
