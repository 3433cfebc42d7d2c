// A battle side on a parsed map: starting gold from the map's first wave, the hero at the road's
// end, the result line's path index and the tower index over the map's extent.
#include <gtest/gtest.h>

#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/TowerQuadTree.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "tests/battle/sim/MapFixture.h"
#include "tests/battle/sim/battle/BattleUnitsFixture.h"

// The numbers are chosen so that each source shows up separately: the wave gives the gold, the
// road gives the hero's cell and the path index, and the record gives the uid.
TEST(BattleMap, SideStartsOnItsParsedMap) {
    auto config = mapfixture::MakeConfig([](table::Config& c) {
        auto units = battletest::UnitsConfig();
        c.Tower = units->Tower;
        c.Monster = units->Monster;
        c.Hero = units->Hero;
    });
    MapTextWriter w;
    w.MapX = 6;
    w.MapY = 4;
    for (int32_t x = 0; x < 6; ++x)
        for (int32_t y = 0; y < 4; ++y) w.Self.push_back({x, y, {{0, 0, 1}}, {}});
    // Four points, so the last index is 3 and the road's end is (2,1).
    w.RoadA = {{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    MapTextWriter::Wave wave;
    wave.WaveId = 1;
    wave.MonsterID = {battletest::FixtureMonsterID};
    wave.TimeToAppear = {0};
    wave.MonsterNumber = {1};
    wave.IntervalMonster = {100};
    wave.HpGrowUp = 100;
    wave.InitResourceNum = 250;
    w.Waves.push_back(wave);
    w.Events.push_back({11, 5, 3, ""});
    // The map goes through its text form, so the writer and the parser are both part of what is
    // tested.
    std::shared_ptr<MapInfo> mapInfo = MapInfoLoad(*config).StringToData(w.ToText(), 0);
    ASSERT_TRUE(mapInfo);

    BattleInfo info;
    info.hero.ID = battletest::FixtureHeroID;
    info.Playerinfo.uid = 3;
    battletest::Trace trace;
    battletest::Knobs knobs;
    BattleSystems systems = battletest::UnitsSystems(trace, knobs);
    // Replaces just the map maker; the other slots keep what UnitsSystems put there.
    systems.Rules.Map = [mapInfo](Battle& b) { return std::make_unique<BattleMap>(b, mapInfo); };
    Battle battle(info, *config, systems);
    battle.Init();
    // The map events are made from the parsed map's object events.
    EXPECT_EQ(trace.Only("MapEventManager.Init"), (std::vector<std::string>{"MapEventManager.Init 1"}));
    EXPECT_EQ(battle.Gold(), Fix64(250));
    ASSERT_NE(battle.Hero, nullptr);
    EXPECT_EQ(battle.Hero->Prop->GridPos, BattleGrid(2, 1));
    battletest::SpawnTower(battle, 4, 3);
    // The cast holds only while UnitsSystems plugs in a TowerQuadTree.
    const auto& tree = static_cast<TowerQuadTree&>(*battle.QuadTreeManager).Tree;
    ASSERT_NE(tree.Root(), nullptr);
    const auto near = battle.QuadTreeManager->RetrieveTowers(XRect(Fix64(4), Fix64(3), Fix64(2), Fix64(2)));
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], battle.Towers[0]);
    battle.InnerUpdate();
    battle.GameResult(1);
    // The battle writes into the caller's record: path 3 is the road's last index, gold 250 the
    // wave's InitResourceNum, and frame1 comes from the single InnerUpdate.
    EXPECT_EQ(info.Result, "uid:3,path:3,gold:250,life:20,frame1");
}
