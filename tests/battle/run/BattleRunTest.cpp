// The battle facade: making a side or a pair (and the error text when it cannot), stepping to the
// end, a cached map serving several runs, a stored difficulty of 0, and the dump naming the first
// differing element by its index.
#include <gtest/gtest.h>

#include "battle/run/BattleRun.h"
#include "battle/run/FixtureSide.h"
#include "battle/sim/battle/StateHash.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/units/Monster.h"
#include "tests/battle/run/RunFixture.h"

namespace {

// Each call asks for a set-up record for this side alone, because a record that already belongs to
// a battle is refused. The inputs are left empty for the tests to fill.
BattleRun::SideSetup FixtureSetup(int32_t seed = 4242) {
    return BattleRun::SideSetup{FixtureSide::Info(seed), FixtureSide::Map(), {}};
}

}  // namespace

// The result is empty until the side is over. RunToEnd returns the steps it took, at most the
// number given; this run starts at frame 0, so the steps equal the final frame. Once the side is
// over a further call takes no step and returns 0.
TEST(BattleRun, ASideRunsToItsEndAndAnswersItsResult) {
    auto run = runtest::Fixture(FixtureOptions{});
    EXPECT_EQ(run->SideCount(), 1u);
    EXPECT_FALSE(run->IsOver());
    EXPECT_TRUE(run->Result().empty());
    const int32_t steps = run->RunToEnd(5000);
    EXPECT_TRUE(run->IsOver());
    EXPECT_EQ(steps, run->Frame());
    EXPECT_EQ(run->GameState(), GameState::Win);
    EXPECT_EQ(run->Result(), "uid:1,path:19,gold:300,life:20,frame" + std::to_string(run->Frame()));
    // The result line is also stored in the set-up record, where it must be the same text.
    EXPECT_EQ(run->Info().Result, run->Result());
    EXPECT_EQ(run->RunToEnd(10), 0);  // nothing more to run
}

TEST(BattleRun, ASideThatCannotBeMadeGivesItsErrorText) {
    const table::Config& config = FixtureSide::Config();
    struct Case {
        std::string name;
        // The making is held in a function so that each case runs only when the loop reaches it,
        // with its own records.
        std::function<base::Result<std::unique_ptr<BattleRun>>()> make;
        std::string error;
    };
    const auto bound = FixtureSide::Info(1);
    // This battle takes the record and stays alive to the end of the test, so the record still
    // belongs to it when the case that reuses it runs.
    auto held = BattleRun::Make(config, {bound, FixtureSide::Map(), {}});
    ASSERT_TRUE(held.Ok());
    const Case cases[] = {
        {"no record",
         [&] {
             return BattleRun::Make(config, {nullptr, FixtureSide::Map(), {}});
         },
         "a side without a set-up record"},
        {"no map",
         [&] {
             return BattleRun::Make(config, {FixtureSide::Info(1), nullptr, {}});
         },
         "a side without a map"},
        {"a record of another battle",
         [&] {
             return BattleRun::Make(config, {bound, FixtureSide::Map(), {}});
         },
         "the set-up record already belongs to a battle"},
        {"a rule that makes nothing",
         [&] {
             BattleSystems systems;
             // The slot is filled, but what it returns is an empty pointer. Making the side must
             // stop there and name the slot in the error.
             systems.Rules.MapLimit = [](Battle&) { return std::unique_ptr<IMapLimit>(); };
             return BattleRun::Make(config, FixtureSetup(), systems);
         },
         "the side could not be made: the battle's rule slot MapLimit made nothing"},
        {"one record for both sides",
         [&] {
             // The record belongs to no battle yet, so what must be noticed is the sharing itself,
             // and the text differs from that of a record already in use.
             auto info = FixtureSide::Info(1);
             return BattleRun::MakePair(config, {info, FixtureSide::Map(), {}}, {info, FixtureSide::Map(), {}});
         },
         "the two sides share one set-up record"},
    };
    for (const Case& c : cases) {
        auto run = c.make();
        EXPECT_FALSE(run.Ok()) << c.name;
        EXPECT_EQ(run.Error(), c.error) << c.name;
    }
}

// The side's inputs are merged into the record's log frame by frame. Frame 6 is in both, so its
// lists are joined with the record's own SpawnWave first; frame 3 is only in the side's inputs and
// becomes a new entry. That makes two frames in all.
TEST(BattleRun, InputsGivenWithTheSideJoinTheRecordsLog) {
    BattleRun::SideSetup setup = FixtureSetup();
    setup.Info->BattleRecord->Inputs[6].push_back({InputType::SpawnWave, {}});
    setup.Inputs[6].push_back({InputType::BuildingTower, {101, 1, 1}});
    setup.Inputs[3].push_back({InputType::Quit, {}});
    auto run = BattleRun::Make(FixtureSide::Config(), setup);
    ASSERT_TRUE(run.Ok()) << run.Error();
    const auto& log = (*run)->Info().BattleRecord->Inputs;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.at(6),
              (std::vector<BattleRecord::Input>{{InputType::SpawnWave, {}}, {InputType::BuildingTower, {101, 1, 1}}}));
}

TEST(BattleRun, APairIsLinkedAndEndsWithOneLineForBothSides) {
    auto own = FixtureSide::Info(7);
    auto opp = FixtureSide::Info(8);
    own->BattleType = opp->BattleType = table::BattleType::Pvp;
    // The uids run against the order of the sides, 9 on side 0 and 4 on side 1, so a result line
    // written in side order would begin with the wrong uid and be caught below.
    own->Playerinfo.uid = 9;
    opp->Playerinfo.uid = 4;
    opp->Side = 1;
    // A live match runs a key frame once the server relayed it (an empty entry counts).
    BattleRecord::InputLog relayed;
    // Indexing alone inserts an empty list for the frame, which is all that is needed here.
    for (int32_t frame : {3, 6, 9}) relayed[frame];
    auto made = BattleRun::MakePair(FixtureSide::Config(), {own, FixtureSide::Map(), relayed},
                                    {opp, FixtureSide::Map(), relayed});
    ASSERT_TRUE(made.Ok()) << made.Error();
    BattleRun& run = **made;
    EXPECT_EQ(run.Side(0).Opponent(), &run.Side(1));
    EXPECT_EQ(run.Side(1).Opponent(), &run.Side(0));
    // Ten steps cross the key frames 3, 6 and 9, so a side that waited at one of them would not
    // reach frame 10.
    for (int i = 0; i < 10; ++i) run.Step();
    EXPECT_EQ(run.Frame(0), 10);
    EXPECT_EQ(run.Frame(1), 10);
    // Only side 0 is told that the game is over, as a loss. Side 1 must learn of its win through
    // the link between the two.
    run.Side(0).BattleEvent->DispatchGameOver(false);
    EXPECT_TRUE(run.IsOver());
    EXPECT_EQ(run.GameState(0), GameState::Lose);
    EXPECT_EQ(run.GameState(1), GameState::Win);
    // The lower uid first, on both sides.
    EXPECT_EQ(run.Result(0).rfind("uid:4,", 0), 0u) << run.Result(0);
    EXPECT_NE(run.Result(0).find("_uid:9,"), std::string::npos);
    EXPECT_EQ(run.Result(1), run.Result(0));
}

// The battle changes the map it runs on (an endless battle lays its waves end to end six times),
// so every side runs on its own clone.
TEST(BattleRun, OneCachedMapServesTwoBattlesWithTheHashOfAFreshParse) {
    // Every call makes a new record with the same seed and type, so the map is the only thing that
    // can make the hashes differ.
    auto runOn = [](std::shared_ptr<const MapInfo> map) {
        auto info = FixtureSide::Info(5);
        info->BattleType = table::BattleType::Endless;
        auto run = BattleRun::Make(FixtureSide::Config(), {info, std::move(map), {}});
        // The fatal gtest assertions return without a value and cannot be used in a lambda that
        // returns one, so a failure is thrown instead.
        if (!run) throw std::runtime_error(run.Error());
        FixtureSide::Populate(**run, FixtureOptions{});
        return runtest::Hashes(**run, 60);
    };
    const auto fresh = runOn(MapInfoLoad(FixtureSide::Config()).StringToData(FixtureSide::MapText(), 0));
    const std::shared_ptr<const MapInfo> cached = FixtureSide::Map();
    EXPECT_EQ(runOn(cached), fresh);
    // The second run on the cached map would differ if the first had left its changes in it.
    EXPECT_EQ(runOn(cached), fresh);
    EXPECT_EQ(cached->MapEnemyInfos->EnemyInfoList.size(), 1u);  // the cache itself was never scaled
}

// A stored difficulty is used as it is: 0 gives monsters no hit points at all.
TEST(BattleRun, MonsterHitPointsFollowTheStoredDifficultyZeroIncluded) {
    struct Case {
        int32_t difficulty;
        int64_t panelHPRateRaw;
        Fix64 maxHP;
    };
    // A difficulty of 10000 is a rate of 1, raw 4096, and leaves the 500 hit points as they are.
    // For 12000 the rate is 1.2 times 4096, 4915.2 cut to 4915, so the monster gets about 599.98
    // hit points and not 600.
    const Case cases[] = {
        {0, 0, Fix64()},
        {10000, 4096, Fix64(500)},
        {12000, 4915, Fix64(500) * Fix64::FromRaw(4915)},  // 1.2 truncated by the division by 100
    };
    for (const Case& c : cases) {
        MapTextWriter w;
        w.MapX = 4;
        w.MapY = 2;
        for (int32_t x = 0; x < 4; ++x) w.Self.push_back({x, 0, {{0, 0, 1}}, {}});
        w.RoadA = {{0, 0}, {1, 0}, {2, 0}};
        MapTextWriter::Wave wave;
        wave.MonsterID = {FixtureSide::MonsterRowID};
        wave.TimeToAppear = {0};
        wave.MonsterNumber = {1};
        wave.IntervalMonster = {100};
        w.Waves.push_back(wave);
        w.WaveDifficulty = MapTextWriter::Difficulty{{100}, c.difficulty, std::nullopt};
        // The difficulty is part of the map text, so each case has to write and parse a map of its
        // own.
        std::shared_ptr<const MapInfo> map = MapInfoLoad(FixtureSide::Config()).StringToData(w.ToText(), 0);
        auto run = BattleRun::Make(FixtureSide::Config(), {FixtureSide::Info(1), map, {}});
        ASSERT_TRUE(run.Ok()) << run.Error();
        // The monster is placed directly instead of waiting for the wave, and the stored
        // difficulty must reach it all the same. With difficulty 0 it is still made, with no hit
        // points.
        Monster* m = (*run)->PlaceMonster(FixtureSide::MonsterRowID, FixVector2(Fix64(1), Fix64(1)));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Prop->panelHPRate.RawValue(), c.panelHPRateRaw) << c.difficulty;
        EXPECT_EQ(m->Prop->MaxHP, c.maxHP) << c.difficulty;
        EXPECT_EQ(m->Prop->HP, c.maxHP) << c.difficulty;
    }
}

TEST(BattleRun, TheDumpNamesTheFirstDifferingElementByItsIndex) {
    auto a = runtest::Fixture(FixtureOptions{});
    auto b = runtest::Fixture(FixtureOptions{});
    for (int i = 0; i < 20; ++i) {
        a->Step();
        b->Step();
    }
    // The two runs must agree up to here, so that the one change below is the only difference the
    // dump can find.
    ASSERT_EQ(a->StateHash(), b->StateHash());
    static_cast<Monster*>(b->Side().Monsters[3])->ChangeHP(Fix64(-1));
    ASSERT_NE(a->StateHash(), b->StateHash());
    const std::string diff = FirstDifference(a->StateDump(), b->StateDump());
    // The text is searched up to the equals sign only, so the test fixes which element is named
    // but not its hit points.
    EXPECT_NE(diff.find("- Battle.Monsters[3].MonsterProp.HP = "), std::string::npos) << diff;
    EXPECT_NE(diff.find("+ Battle.Monsters[3].MonsterProp.HP = "), std::string::npos) << diff;
    // Every element of a list is named by its index.
    const std::string dump = a->StateDump();
    // A line break at the end of a text pins the whole value, so a count of 20 cannot match 200.
    // The tag line has none because its value is left open. Fixed-point values are followed by
    // their raw form: 2 is 2 times 4096, or 8192.
    for (const char* line : {"Battle.Towers.Count = 20\n", "Battle.Towers[19].TowerProp.TowerID = 20\n",
                             "Battle.Monsters[0].Tags[0].tag = ", "Battle.Map.Path[19].x = 19\n",
                             "Battle.Map.Waves[0].TimeToAppear[0] = 2 (8192)\n", "Battle.Hero.HeroProp.Life = 20\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
}
