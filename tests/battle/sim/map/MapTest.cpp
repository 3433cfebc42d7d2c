/*
 * Tests the battle map: the road and the steps that extend it, the walking lanes built beside it,
 * and the enemy waves that come with it. The MapTest fixture writes a small map as text, parses it
 * with MapInfoLoad and calls Init, so these tests pass through the same loading steps. A path has
 * a committed part up to ValidEndIndex and, after it, tentative grids that MoveTemp adds or takes
 * back while charging or refunding the host's move points. Way turns the path into lane points,
 * and MapEnemyInfos works out wave times and HP factors in its Init.
 */
#include "battle/sim/map/Map.h"

#include <climits>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "tests/battle/sim/MapFixture.h"

namespace {

// Supplies what the map asks of its surroundings from plain members, so that a test can place
// units and set the move points directly.
class FakeHost : public IMapHost {
public:
    std::map<BattleGrid, PlacedUnit> placed;
    int32_t movePoint = 100;
    PlacedUnit PlacedUnitAt(BattleGrid g) const override {
        auto it = placed.find(g);
        // A grid without an entry counts as free, so tests list only the occupied ones.
        return it == placed.end() ? PlacedUnit::None : it->second;
    }
    int32_t HeroMovePoint() const override { return movePoint; }
    // Steps pass a negative amount to spend points and a positive one to refund them.
    void AddHeroMovePoint(int32_t d) override { movePoint += d; }
};

// P takes whole grid units and R raw fixed-point ones, 4096 to a unit: P(1, 0) equals R(4096, 0).
FixVector2 P(int32_t x, int32_t y) { return FixVector2(Fix64(x), Fix64(y)); }
FixVector2 R(int64_t x, int64_t y) { return FixVector2(Fix64::FromRaw(x), Fix64::FromRaw(y)); }

// A 6 x 4 field of ground; (4, 0) is a tree, (2, 1) swamp (cost 3); the road runs (0,0) (1,0) (2,0).
class MapTest : public ::testing::Test {
protected:
    // The map is built from references and pointers to the members above it. They have to stay
    // declared before it, so that they exist first and are destroyed last.
    std::unique_ptr<table::Config> config = mapfixture::MakeConfig();
    BattleInfo info;
    BattleProperty property{table::BattleType::Pve, config.get()};
    FakeHost host;
    Map map{info, property, *config, nullptr, &host};

    void Load(std::vector<BattleGrid> road = {{0, 0}, {1, 0}, {2, 0}}) {
        MapTextWriter w;
        w.MapX = 6;
        w.MapY = 4;
        for (int32_t x = 0; x < 6; ++x)
            for (int32_t y = 0; y < 4; ++y) {
                int32_t type = 0;
                if (x == 4 && y == 0) type = 2;
                if (x == 2 && y == 1) type = 9;
                w.Self.push_back({x, y, {{0, type, 1}}, {}});
            }
        w.RoadA = road;
        // Init works on mapInfo, so the parsed map has to be in place before the call.
        map.mapInfo = MapInfoLoad(*config).StringToData(w.ToText(), 0);
        map.Init();
    }
};

}  // namespace

TEST_F(MapTest, PathAfterInit) {
    Load();
    EXPECT_EQ(map.Path, (std::vector<BattleGrid>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(map.ValidEndIndex(), 2);
    EXPECT_FALSE(map.HasTempMove());
    EXPECT_EQ(map.PathIndexMap.at(BattleGrid(1, 0)), 1);
    EXPECT_EQ(map.GetDoor(1), BattleGrid(0, 0));
    // The grids from index 1 to 2, both included, flattened as x, y pairs.
    EXPECT_EQ(map.GetPathArray(1, 2), (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_EQ(map.GetCostMovePoint(2, 1), 3);
    EXPECT_EQ(map.GetGridHeight(2, 1), Fix64::FromRaw(2048));
    // A grid outside the 6 x 4 field answers height zero instead of raising.
    EXPECT_EQ(map.GetGridHeight(9, 9), Fix64::Zero);
    EXPECT_TRUE(map.HasBrush(2, 1, EnumBrushType::Swamp));
    ASSERT_EQ(map.GetGridByBrush(EnumBrushType::Tree).size(), 1u);
    EXPECT_EQ(map.GetAllBrushType(), (std::set<int32_t>{0, 2, 9}));
    map.treasureList.push_back(BattleGrid(5, 3));
    // Treasure grids are kept apart from the cells' brushes, yet they add their own type, 11, to
    // the set.
    EXPECT_EQ(map.GetAllBrushType(), (std::set<int32_t>{0, 2, 9, 11}));
    EXPECT_EQ(map.GetAllPlaceDoorPos().size(), 23u);
}

TEST_F(MapTest, OneGridPath) {
    Load({{0, 0}, {1, 0}, {2, 0}});
    // Replacing the road after Init takes effect only through RefreshPath, which rebuilds Path and
    // the lanes from PathList.
    map.mapInfo->PathList = std::make_shared<GridPath>(GridPath{{3, 3}});
    map.RefreshPath();
    EXPECT_EQ(map.Path.size(), 1u);
    EXPECT_EQ(map.ValidEndIndex(), 0);
    EXPECT_FALSE(map.HasTempMove());
    // A single grid has no direction of its own; its side lane gets the offset (1229, 0), the same
    // as for a step down. The lanes that list only corners stay empty.
    EXPECT_EQ(map.Way.AllWay3[1], (std::vector<FixVector2>{P(3, 3) + R(1229, 0)}));
    EXPECT_TRUE(map.Way.Way3[0].empty());
}

TEST_F(MapTest, IsValidMoveCodes) {
    Load();
    host.placed[BattleGrid(2, 2)] = IMapHost::PlacedUnit::Blocking;
    host.placed[BattleGrid(3, 1)] = IMapHost::PlacedUnit::WalkableTower;
    // Starts as true, so the first case also shows that the call writes false into it.
    bool goback = true;
    struct Case {
        const char* name;
        std::vector<Dir> before;
        Dir dir;
        int32_t movePoint;
        int32_t code;
        bool goback;
    };
    // Each case starts from the road's end (2, 0). Right leads to (3, 0) and a second Right to the
    // tree at (4, 0); Up leads to the swamp (2, 1) and a second Up to the blocking unit at (2, 2).
    // Right then Up reaches the tower at (3, 1), which may be walked on. A result of 1 allows the
    // step, and each negative code names one reason for refusal.
    const Case cases[] = {
        {"outside the map", {}, Dir::Down, 100, -1, false},
        {"back onto the committed road", {}, Dir::Left, 100, -2, false},
        {"not walkable", {Dir::Right}, Dir::Right, 100, -4, false},
        {"swamp costs exactly the points left", {}, Dir::Up, 3, 1, false},
        {"one point short", {}, Dir::Up, 2, -5, false},
        {"walkable tower", {Dir::Right}, Dir::Up, 100, 1, false},
        {"placed unit", {Dir::Up}, Dir::Up, 100, -3, false},
        {"step back onto the valid end", {Dir::Right}, Dir::Left, 100, 1, true},
    };
    for (const Case& c : cases) {
        // Drops the tentative steps of the case before, so that the next one starts from (2, 0)
        // again.
        map.RefreshPath();
        host.movePoint = 100;
        for (Dir d : c.before) ASSERT_EQ(map.MoveTemp(d), 1) << c.name;
        // The limit under test is set only now; the preparing steps above need points of their
        // own.
        host.movePoint = c.movePoint;
        EXPECT_EQ(map.IsValidMove(c.dir, goback), c.code) << c.name;
        EXPECT_EQ(goback, c.goback) << c.name;
    }
}

TEST_F(MapTest, TentativeStepsAndRefunds) {
    Load();
    host.movePoint = 10;
    EXPECT_EQ(map.MoveTemp(Dir::Up), 1);  // swamp, 3
    EXPECT_EQ(host.movePoint, 7);
    EXPECT_EQ(map.MoveTemp(Dir::Up), 1);  // ground, 1
    EXPECT_EQ(map.MoveTemp(Dir::Left), 1);
    EXPECT_EQ(map.MoveTemp(Dir::Down), 1);
    // After the swamp, three ground steps through (2, 2) and (1, 2) to (1, 1) cost 1 each: 10 - 3
    // - 3 = 4.
    EXPECT_EQ(host.movePoint, 4);
    EXPECT_EQ(map.MoveTemp(Dir::Right), -2);  // next to an older tentative grid, not the one before
    EXPECT_TRUE(map.HasTempMove());
    EXPECT_EQ(map.MoveTemp(Dir::Up), 1);  // back
    EXPECT_EQ(map.MoveTemp(Dir::Right), 1);
    EXPECT_EQ(map.MoveTemp(Dir::Down), 1);  // back onto the first tentative grid
    // Going back over (1, 2), (2, 2) and (2, 1) refunds the three ground steps, 4 + 3 = 7. The
    // swamp's 3 stay spent while its grid is still part of the path.
    EXPECT_EQ(host.movePoint, 7);
    EXPECT_EQ(map.MoveTemp(Dir::Down), 1);  // back onto the valid end refunds the swamp
    EXPECT_EQ(host.movePoint, 10);
    EXPECT_FALSE(map.HasTempMove());

    map.MoveTemp(std::vector<BattleGrid>{{3, 0}, {3, 1}});
    EXPECT_EQ(map.Path.size(), 5u);
    // With false the end includes tentative grids, with true it is the last committed one.
    EXPECT_EQ(map.GetPathEndPoint(false), BattleGrid(3, 1));
    EXPECT_EQ(map.GetPathEndPoint(true), BattleGrid(2, 0));
    // A tentative grid has no path index: its index is the nearest committed grid's.
    EXPECT_EQ(map.InPathIndex(P(3, 1)), 2);
    std::vector<BattleGrid> route = {{3, 0}, {3, 1}};
    // Move gives the route's grids path indexes, (3, 1) getting 4, but leaves the valid end where
    // it was. MoveTo then advances that end grid by grid.
    map.Move(&route);
    EXPECT_EQ(map.PathIndexMap.at(BattleGrid(3, 1)), 4);
    EXPECT_EQ(map.ValidEndIndex(), 2);
    map.MoveTo(3, 0);
    EXPECT_EQ(map.ValidEndIndex(), 3);
    base::LogCapture log;
    // (5, 3) is not on the path: the valid end stays and the whole path is written to the log.
    map.MoveTo(5, 3);
    EXPECT_EQ(map.ValidEndIndex(), 3);
    EXPECT_TRUE(log.Contains("MoveTo: aiFalse mode0 path0,0,1,0,2,0,3,0,3,1"));
}

// A road whose cells spread over the whole 32-bit range (a route a map's own checks would refuse):
// its spread's area overflowed 64 bits, undefined, and wrote through an empty index in release.
// It keeps the plain lookups and answers the same.
TEST_F(MapTest, ARoadSpreadOverTheWhole32BitRangeIsIndexedWithoutOverflow) {
    Load();
    // The first two grids lie 2^32 - 1 apart on both axes, so a table over the spread would need
    // 2^32 * 2^32 = 2^64 cells.
    std::vector<BattleGrid> route = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MIN, INT32_MAX}};
    map.Move(&route);
    ASSERT_EQ(map.Path.size(), 6u);
    // The road's three grids hold indexes 0 to 2, so the route's are 3, 4 and 5, and this grid is
    // the one at 4.
    map.MoveTo(INT32_MIN, INT32_MIN);
    EXPECT_EQ(map.ValidEndIndex(), 4);
    map.MoveTo(INT32_MIN, INT32_MAX);
    EXPECT_EQ(map.ValidEndIndex(), 5);
    // The lookup must still find the old grids, and the valid end may move backwards.
    map.MoveTo(1, 0);
    EXPECT_EQ(map.ValidEndIndex(), 1);
}

TEST_F(MapTest, NearestPathAndTroops) {
    Load({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}});
    // Makes index 3 the valid end, which leaves (2, 2) on the path but not yet reached.
    map.MoveTo(2, 1);
    // (1, 1) is as near to (1, 0) as to (2, 1): the lower index wins; (2, 2) is past the valid end.
    EXPECT_EQ(map.GetNearestPath(P(1, 1)), BattleGrid(1, 0));
    // (2, 2) would be nearer, but the search stops at the valid end.
    EXPECT_EQ(map.GetNearestPath(P(2, 3)), BattleGrid(2, 1));
    // Raw 6143 is just under 1.5 units, so the position still belongs to grid 1.
    EXPECT_EQ(map.InPathIndex(R(4096 + 2047, 0)), 1);
    // The last argument decides whether a grid of the road is accepted; a treasure grid is refused
    // even with true.
    EXPECT_FALSE(map.CanSetTroops(1, 0, false));
    EXPECT_TRUE(map.CanSetTroops(1, 0, true));
    map.treasureList.push_back(BattleGrid(5, 3));
    EXPECT_FALSE(map.CanSetTroops(5, 3, true));
    EXPECT_TRUE(map.CanSetTroops(5, 2, false));
    // A second door with the same number replaces the first.
    map.AddDoor(2, 5, 0);
    map.AddDoor(2, 5, 1);
    EXPECT_EQ(map.GetDoor(2), BattleGrid(5, 1));
}

TEST_F(MapTest, CellWithoutBrushRowCostsAThousand) {
    Load();
    // Only the brush row is cleared; the cell itself stays, so this differs from asking about a
    // grid outside the map.
    map.mapInfo->GetCell(5, 3)->BrushDefine = nullptr;
    base::LogCapture log;
    EXPECT_EQ(map.GetCostMovePoint(5, 3), 1000);
    EXPECT_TRUE(log.Contains("gridInfo.brushDefine is null"));
}

TEST(Way, LaneOffsets) {
    Way way(nullptr);
    way.ResetPath({{0, 0}, {1, 0}, {2, 0}, {2, 1}});  // Right, Right, Up
    // Way3 keeps the start, the turns and the end, so (1, 0) in the middle of the straight part is
    // left out. The AllWay lists keep every grid.
    ASSERT_EQ(way.Way3[1].size(), 3u);
    EXPECT_EQ(way.Way3[1][0], P(0, 0) + R(0, 1229));
    // At a turn the offsets of both directions add up: Right gives (0, 1229) and Up gives (-1229,
    // 0). Using only one of them would leave the lane off its line on the other stretch.
    EXPECT_EQ(way.Way3[1][1], P(2, 0) + R(-1229, 1229));
    EXPECT_EQ(way.Way3[1][2], P(2, 1) + R(-1229, 0));
    // Lane 0 of three is the middle one and has no offset; lanes 1 and 2 lie on opposite sides.
    EXPECT_EQ(way.Way3[0], (std::vector<FixVector2>{P(0, 0), P(2, 0), P(2, 1)}));
    // With two lanes there is no middle one, and both are shifted by the smaller 819.
    EXPECT_EQ(way.Way2[0][1], P(2, 0) + R(-819, 819));
    EXPECT_EQ(way.Way2[1][1], P(2, 0) + R(819, -819));
    EXPECT_EQ(way.Way1.size(), 3u);
    EXPECT_EQ(way.AllWay1, (std::vector<FixVector2>{P(0, 0), P(1, 0), P(2, 0), P(2, 1)}));
    EXPECT_EQ(way.AllWay3[2][1], P(1, 0) + R(0, -1229));

    way.ResetPath({{0, 0}, {0, -1}});
    // Heading down, lane 1 lies towards positive x, the mirror image of heading up.
    EXPECT_EQ(way.Way3[1], (std::vector<FixVector2>{R(1229, 0), P(0, -1) + R(1229, 0)}));
    way.ResetPath({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(way.Way2[0].size(), 2u);
    EXPECT_EQ(way.AllWay2[0].size(), 4u);
    // An empty path must clear the lanes left by the one before.
    way.ResetPath({});
    EXPECT_TRUE(way.AllWay1.empty());
}

TEST(Way, LanesHandedOutInTurnPerKind) {
    WayLaneCounter lanes;
    // Each kind has its own counter. Kind 1 alternates between lanes 0 and 1, kind 2 goes through
    // 0, 1, 2 and starts over; kinds 0 and 4 get lane 0.
    EXPECT_EQ(lanes.Next(1), 0);
    EXPECT_EQ(lanes.Next(2), 0);  // another kind in between changes nothing
    EXPECT_EQ(lanes.Next(1), 1);
    EXPECT_EQ(lanes.Next(1), 0);
    EXPECT_EQ(lanes.Next(2), 1);
    EXPECT_EQ(lanes.Next(2), 2);
    EXPECT_EQ(lanes.Next(2), 0);
    EXPECT_EQ(lanes.Next(0), 0);
    EXPECT_EQ(lanes.Next(4), 0);
}

TEST_F(MapTest, CornerQueries) {
    Load({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 2}});
    const auto& corners = map.Way.Way1;  // (0,0) (2,0) (2,2) (3,2)
    ASSERT_EQ(corners.size(), 4u);
    // (1, 0) lies on the stretch between corners 0 and 1, so those are its neighbours.
    EXPECT_EQ(map.Way.GetPrevCorner(P(1, 0), corners), 0);
    EXPECT_EQ(map.Way.GetNextCorner(P(1, 0), corners), 1);
    EXPECT_TRUE(map.Way.IsOnCorner(P(2, 0), corners));
    EXPECT_FALSE(map.Way.IsOnCorner(P(2, 1), corners));
    EXPECT_EQ(map.Way.GetPrevCorner(P(2, 1), corners), 1);
    // At both ends the answer stays inside the list: the start is its own previous corner, the
    // last grid its own next one.
    EXPECT_EQ(map.Way.GetPrevCorner(P(0, 0), corners), 0);
    EXPECT_EQ(map.Way.GetNextCorner(P(3, 2), corners), 3);
}

namespace {

// Builds waves numbered from 1 with an HP factor of 1. The second monster entry has a negative
// start and a count of 0, so that tests can see it does not lengthen the wave.
std::vector<SheetInfo> Waves(int32_t n) {
    std::vector<SheetInfo> waves;
    for (int32_t i = 1; i <= n; ++i) {
        SheetInfo w;
        w.WaveId = i;
        w.HpGrowUp = Fix64(1);
        w.MonsterID = {1, 2};
        w.TimeToAppear = {Fix64(10), Fix64(-30)};
        w.MonsterNumber = {3, 0};
        w.IntervalMonster = {Fix64(2), Fix64(1)};
        waves.push_back(w);
    }
    return waves;
}

}  // namespace

TEST(MapEnemyInfos, TimesShrinkByTheSpawnRate) {
    auto config = mapfixture::MakeConfig();
    BattleInfo info;
    info.BattleType = table::BattleType::Endless;
    BattleProperty property(info.BattleType, config.get());
    MapEnemyInfos e;
    e.EnemyInfoList = Waves(1);
    e.MapAccess = 10000;
    e.Init(info, property, *config);
    // The first entry starts at 10 and has 3 monsters 2 apart: 10 + 3 * 2 = 16. The second ends at
    // -30 and loses.
    EXPECT_EQ(e.EnemyInfoList[0].TotalWaveTime, Fix64(16));
    property.SpawnMonsterTimeRate = Fix64(20);
    // Init changes the waves in place, so a fresh list is needed for the rate to apply just once.
    e.EnemyInfoList = Waves(1);
    e.EnemyInfoList[0].MonsterNumber = {0, 0};
    e.Init(info, property, *config);
    // A rate of 20 leaves a factor of 0.8: the start shrinks from 10 to about 8, the interval from
    // 2 to about 1.6.
    const Fix64 rate = Fix64(1) - Fix64(20) / 100;
    EXPECT_EQ(e.EnemyInfoList[0].TimeToAppear[0], Fix64(10) * rate);
    EXPECT_EQ(e.EnemyInfoList[0].IntervalMonster[0], Fix64(2) * rate);
    EXPECT_EQ(e.EnemyInfoList[0].TotalWaveTime, Fix64(10) * rate);  // the largest positive start
    // With counts of zero and only negative starts nothing exceeds zero, which is then the wave's
    // time.
    e.EnemyInfoList[0].TimeToAppear = {Fix64(-5), Fix64(-1)};
    e.Init(info, property, *config);
    EXPECT_EQ(e.EnemyInfoList[0].TotalWaveTime, Fix64::Zero);
}

TEST(MapEnemyInfos, AssessmentGrowsHpAcrossWaves) {
    auto config = mapfixture::MakeConfig();
    BattleInfo info;
    info.BattleType = table::BattleType::Endless;
    BattleProperty property(info.BattleType, config.get());
    MapEnemyInfos e;
    e.EnemyInfoList = Waves(20);
    e.MapAccess = 15000;
    e.Init(info, property, *config);
    EXPECT_EQ(e.EnemyInfoList[0].HpGrowUp, Fix64(1));
    // 15000 is 5000 above the neutral 10000, a growth of 0.5 reached at the last wave: 1 + 19 *
    // 0.5 / 19 = 1.5. The first wave has WaveId - 1 = 0 and keeps its factor.
    EXPECT_NEAR(static_cast<double>(e.EnemyInfoList[19].HpGrowUp), 1.5, 0.001);
    // The exact check repeats the order of the operations, because fixed-point rounding depends on
    // it.
    EXPECT_EQ(e.EnemyInfoList[19].HpGrowUp, Fix64(1) * (Fix64(1) + (19 * (5000 / Fix64(10000))) / 19));
    // Neutral, zero and negative values all leave the factors alone.
    for (int32_t access : {10000, 0, -5}) {
        e.EnemyInfoList = Waves(3);
        e.MapAccess = access;
        e.Init(info, property, *config);
        EXPECT_EQ(e.EnemyInfoList[2].HpGrowUp, Fix64(1)) << access;
    }
    // One wave: the division by zero waves count answers 0, the factor stays.
    e.EnemyInfoList = Waves(1);
    e.MapAccess = 20000;
    e.Init(info, property, *config);
    EXPECT_EQ(e.EnemyInfoList[0].HpGrowUp, Fix64(1));
    // A wave number at the bottom of the 32-bit range: WaveId - 1 wraps to the top of it.
    e.EnemyInfoList = Waves(2);
    e.EnemyInfoList[0].WaveId = INT32_MIN;
    e.Init(info, property, *config);
    EXPECT_EQ(e.EnemyInfoList[0].HpGrowUp, Fix64(1) * (Fix64(1) + (Fix64(INT32_MAX) * Fix64(1)) / 1));
}

TEST(MapEnemyInfos, SummonedMonstersFollowInTheOrderTheirSetWasFilled) {
    auto config = mapfixture::MakeConfig([](table::Config& c) {
        for (int32_t id : {1, 2, 3, 9}) {
            table::MonsterDefine m;
            m.id = id;
            c.Monster.push_back(m);
        }
        // 9 is listed twice but may appear once in the result, and it has to stay ahead of 3,
        // which a sorted set would not do.
        c.Monster[0].SummonUnit = {9, 3, 9};
        c.PresetMonster();  // fills the spawn set in the order of SummonUnit
    });
    MapEnemyInfos e;
    e.EnemyInfoList = Waves(1);  // monsters 1 and 2
    const auto& dic = e.GetAllMonstersDic(*config);
    std::vector<int32_t> ids;
    // A missing row is recorded as 0, so it shows up as a difference in the list.
    for (const table::MonsterDefine* row : dic.at(1)) ids.push_back(row ? row->id : 0);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 9, 3}));
}

TEST(MapEnemyInfos, CheckPointAndClimbingRows) {
    auto config = mapfixture::MakeConfig([](table::Config& c) {
        table::CheckPointDefine cp;
        cp.id = 7;
        cp.Difficult = 2;
        cp.MapAssess = 20000;
        cp.MonsterAssess = 13000;
        // The copy differs only in id and Difficult, so Difficult alone explains why its row is
        // not applied.
        table::CheckPointDefine easy = cp;
        easy.id = 8;
        easy.Difficult = 5;
        table::ClimbingTowerDefine ct;
        ct.id = 3;
        ct.MapAssess = 10000;
        ct.MonsterAssess = 11000;
        c.ClimbingTower = {ct};
        c.CheckPoint = {cp, easy};
    });
    BattleInfo info;
    BattleProperty property(info.BattleType, config.get());
    struct Case {
        table::BattleType type;
        int32_t arg;
        int32_t difficult;
        Fix64 lastHp;
    };
    // Checkpoint 7 has a map value of 20000, so the second of two waves gets 1 + 1 * 1 / 1 = 2.
    // The climbing row changes the difficulty, but its map value of 10000 adds no HP. The Invade
    // case passes 7 as well and takes nothing from the checkpoint.
    const Case cases[] = {
        {table::BattleType::Pve, 7, 13000, Fix64(2)},
        {table::BattleType::Pve, 8, 10000, Fix64(1)},
        {table::BattleType::ClimbingTower, 3, 11000, Fix64(1)},
        {table::BattleType::Invade, 7, 10000, Fix64(1)},
    };
    for (const Case& c : cases) {
        info.BattleType = c.type;
        info.Mode = BattleFunc::GetMode(c.type, c.arg);
        MapEnemyInfos e;
        e.EnemyInfoList = Waves(2);
        e.MapAccess = 10000;
        e.DifficultValue = 10000;
        e.Init(info, property, *config);
        EXPECT_EQ(e.DifficultValue, c.difficult);
        // The row's map value shapes the HP factors without being stored in MapAccess.
        EXPECT_EQ(e.MapAccess, 10000);
        EXPECT_EQ(e.EnemyInfoList[1].HpGrowUp, c.lastHp);
    }
}

TEST_F(MapTest, EndlessBattleLaysTheWavesSixTimes) {
    info.BattleType = table::BattleType::Endless;
    MapTextWriter w;
    w.Self = {{0, 0, {{0, 0, 1}}, {}}};
    for (int32_t i = 1; i <= 10; ++i) {
        MapTextWriter::Wave wave;
        wave.WaveId = i;
        wave.MonsterID = {1};
        wave.TimeToAppear = {0};
        wave.MonsterNumber = {1};
        wave.IntervalMonster = {100};
        wave.HpGrowUp = 100 + 10 * i;
        w.Waves.push_back(wave);
    }
    MapTextWriter::Difficulty d;
    for (int32_t i = 1; i <= 10; ++i) d.PerWave.push_back(100 * i);
    w.WaveDifficulty = d;
    map.mapInfo = MapInfoLoad(*config).StringToData(w.ToText(), 0);
    map.Init();
    const auto& waves = map.mapInfo->MapEnemyInfos->EnemyInfoList;
    // Ten waves laid six times, renumbered without gaps from 1 to 60.
    ASSERT_EQ(waves.size(), 60u);
    EXPECT_EQ(info.copyWaveCount, 6);
    for (int32_t i = 0; i < 60; ++i) EXPECT_EQ(waves[static_cast<size_t>(i)].WaveId, i + 1);
    EXPECT_EQ(map.mapInfo->WaveDifficultDic.size(), 60u);
    // Wave 13 is the third of the second copy, so it repeats the third difficulty.
    EXPECT_EQ(map.mapInfo->WaveDifficultDic.at(13), BattleFunc::FromConfig(300));
    // Copy k of a wave: (h * D[N] + own * D[k]) / D[k], h the last wave of the copy before.
    const Fix64 h = BattleFunc::FromConfig(200), dN = BattleFunc::FromConfig(1000);
    const Fix64 own1 = BattleFunc::FromConfig(110), d1 = BattleFunc::FromConfig(100);
    // In config units this is 200 * 1000 / 100 + 110 = 2110 for the first wave of the second copy.
    EXPECT_EQ(waves[10].HpGrowUp, (h * dN + own1 * d1) / d1);
    // Each copy builds on the one before: its last wave is 200 * 1000 / 1000 + 200 = 400, so the
    // third copy opens with 400 * 10 + 110 = 4110.
    const Fix64 h2 = waves[19].HpGrowUp;
    EXPECT_EQ(waves[20].HpGrowUp, (h2 * dN + own1 * d1) / d1);
    EXPECT_GT(waves[59].HpGrowUp, waves[49].HpGrowUp);
}
