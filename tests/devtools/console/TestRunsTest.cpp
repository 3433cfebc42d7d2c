// The console's automatic test runs on the battle screen's kit: fake map folders (sample maps under
// other names), the sample tables, the real loading panel and battle screen, and a player whose
// default team leads with a sample hero. A result is raised on the own side as the battle would
// raise it; the run's steps are read from the engine log and from the sides loading made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/Log.h"
#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleRandom.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "config/Logger.h"
#include "core/Setting.h"
#include "devtools/console/GMSystem.h"
#include "engine/Files.h"
#include "engine/Time.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerSystem.h"
#include "support/ClientParts.h"
#include "tests/battle/view/BattleScreenKit.h"

namespace {

using table::BattleType;
// The one hero the player owns; the same id is the key in the hero map and the leader of the
// default card set, and the two must agree.
constexpr int32_t kHero = 1001;

// Whether a generator's state lies within a million draws of a seed: which seed a random source
// started from, after however many draws its battle has made since.
bool DrawnFrom(uint32_t seed, uint64_t state) {
    // The state is compared before each step, so a source that has drawn nothing yet matches too.
    // False means only that the state is not among the first million of this seed, which is far
    // more draws than these short battles are expected to make.
    SRandom r(seed);
    for (int i = 0; i < 1000000; ++i, r.Next())
        if (r.randSeed == state) return true;
    return false;
}

class TestRuns : public ::testing::Test {
protected:
    // Sets up the player before the console component and clears the package folder last. The log
    // echo and the random switch are process-wide, so the destructor has to put them back.
    TestRuns() {
        base::SetLogEcho(false);
        // A run turns this switch on, so it starts off here to let a test see whether that
        // happened.
        Setting::ISAIRandomCreat = false;
        engine::GameObject* root = kit.panels.root();
        testsupport::MakeManagers<CardSetSystem, HeroSystem>(*root);
        kit.players->m_player = std::make_unique<PlayerModel>();
        PlayerModel& p = *kit.players->m_player;
        p.m_heroes.insert({kHero, std::make_shared<HeroModel>(*kit.config, kHero, 21, 0, 2, 0)});
        p.m_card_set.insert({CardSetType::Default, std::make_shared<CardSetModel>(CardSetModel(1, {kHero}, {}))});
        gm = root->AddComponent<GMSystem>();
        // The tables' failed lookups reach the engine log, as the loader sets them up.
        kit.config->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
        // The package folder holds only the maps a test names (and the museum's, never played).
        for (const auto& e : std::filesystem::directory_iterator(kit.package.Path()))
            if (e.path().extension() == ".Text" && e.path().filename() != "Museum0.Text")
                std::filesystem::remove(e.path());
    }
    // The runs leave the random switch on; without this the next test would start with it and
    // could not tell who had set it.
    ~TestRuns() override {
        Setting::ISAIRandomCreat = false;
        base::SetLogEcho(true);
    }

    // Sample map 1011 under each name, in the package folder.
    void Maps(const std::vector<std::string>& names) {
        // The content is the same under each name, so a difference between two runs comes from the
        // name or the index, not from the map.
        for (const std::string& n : names) kit.CopyMap("map1011.Text", n);
    }
    // The run's start lines, in order.
    std::vector<std::string> Starts() const {
        // The wrap line "AutoTest over!" begins like a start line and has to be left out by its
        // full text.
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.level == base::LogLevel::Info && l.text.rfind("AutoTest ", 0) == 0 && l.text != "AutoTest over!")
                out.push_back(l.text);
        return out;
    }
    // Frames until the battle screen shows a battle made from a record with this map (false
    // after ten seconds, the map fetch running on a thread).
    bool UntilBattleOf(const std::string& map) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // The order matters: the screen, its latest scene and the scene's run must be there
            // before Own() is asked for a battle. The map is compared as well, so a battle still
            // standing from the map before does not end the wait.
            if (UIManager::IsOpened(UIPanel::Battle) && BattleScene::Latest() && BattleScene::Latest()->Run &&
                kit.Own().BattleInfo->MapID == map)
                return true;
            kit.panels.Step();
            // The pause gives the thread that fetches the map time to finish between two frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    size_t Loads() const { return std::count(opened().begin(), opened().end(), UIPanel::BattleLoad); }
    // Reads the panel reports and keeps those with operate 1, the opens, in the order they came.
    std::vector<UIPanel> opened() const {
        std::vector<UIPanel> out;
        for (const auto& r : kit.panels.Reports())
            if (r.operate == 1) out.push_back(static_cast<UIPanel>(r.w_id));
        return out;
    }

    // Declared before the kit, so it is built first and destroyed last and also catches what the
    // kit logs while it is set up and taken down.
    base::LogCapture log;
    testsupport::BattleScreenKit kit;
    GMSystem* gm = nullptr;
};

TEST_F(TestRuns, WithoutAMapNameNothingIsWrittenAndNoBattleStarts) {
    gm->AutoTest(0);
    kit.panels.Step(3);
    EXPECT_TRUE(Starts().empty());
    EXPECT_TRUE(gm->mapNameList.empty());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
    // The switch is turned on even though there is no map to play, so it does not depend on a
    // battle starting.
    EXPECT_TRUE(Setting::ISAIRandomCreat);
}

TEST_F(TestRuns, TheListHoldsTheMapNamesOfBothFoldersInByteOrderAndANameInBothTwice) {
    // Only mapA and mapB qualify here: the others fail by the capital M, by not beginning with
    // "map" or by their extension.
    Maps({"mapB.Text", "mapA.Text", "Map0.Text", "amap.Text", "map_c.txt"});
    ASSERT_TRUE(engine::Files::WriteText(kit.persistent.File("mapA.Text"), "x"));
    // A folder with a fitting name, which must not be listed as a map.
    ASSERT_TRUE(engine::Files::CreateDirectories(kit.package.File("mapDir.Text")));
    // Position 2: the persistent folder's copy, an unreadable map; its load fails and no result follows.
    gm->AutoTest(2);
    // The package folder's names come first, in byte order, and the persistent folder's after
    // them, so mapA appears at positions 0 and 2.
    EXPECT_EQ(gm->mapNameList, (std::vector<std::string>{"mapA.Text", "mapB.Text", "mapA.Text"}));
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest mapA.Text 2"});
    // The index moves on when the run starts, whether or not its map can be loaded.
    EXPECT_EQ(gm->mapIdx, 3);
}

TEST_F(TestRuns, IndexSevenOfFiveNamesPlaysTheThirdWithSeedSevenByTheAutomaticPlayerAtSpeed32) {
    Maps({"map1.Text", "map2.Text", "map3.Text", "map4.Text", "map5.Text"});
    // 7 modulo 5 is 2, the third name. Only the position wraps: the start line, the seed and the
    // next index (8) go by the full 7.
    gm->AutoTest(7);
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest map3.Text 7"});
    EXPECT_EQ(gm->mapIdx, 8);
    ASSERT_TRUE(UntilBattleOf("map3.Text"));
    const BattleInfo& info = *kit.Own().BattleInfo;
    EXPECT_EQ(info.RandomSeed, 7);
    EXPECT_TRUE(info.IsTest);
    EXPECT_TRUE(info.UseDefenseAI);
    EXPECT_EQ(info.BattleType, BattleType::Pve);
    EXPECT_EQ(info.Mode, 100002);
    // Makes sure the loop below has something to check, since it would pass on an empty list.
    EXPECT_FALSE(info.towerList.empty());
    // Each tower left in the record has a row of attack data, without which the automatic player
    // would have nothing to go by.
    for (const BattleInfo::Tower& t : info.towerList)
        EXPECT_TRUE(std::any_of(kit.config->AITowerAttack.begin(), kit.config->AITowerAttack.end(),
                                [&](const auto& row) { return row.TowerID == t.Type; }))
            << t.Type;
    EXPECT_EQ(gm->LiveBattle(), &kit.Own());
    ASSERT_NE(kit.Own().DefenseAI, nullptr);
    // The speed comes at most a second after the screen opened.
    kit.panels.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 32.0f);
}

TEST_F(TestRuns, AnyResultLeadsOnThreeFrameEndsLaterAndTheEndFlowNeverOpensTheMainScreen) {
    Maps({"map1.Text", "map2.Text", "map3.Text", "map4.Text"});
    gm->AutoTest(0);
    int32_t index = 0;
    // The run goes on after any of the three results. Each pass starts at the map of the current
    // index and ends with the start line of the next, so the index goes from 0 to 3.
    for (int32_t result : {1, -1, 0}) {
        SCOPED_TRACE(result);
        const std::string map = "map" + std::to_string(index + 1) + ".Text";
        ASSERT_TRUE(UntilBattleOf(map));
        // Counted before the result is raised, so that the checks see only the line this result
        // causes.
        const size_t starts = Starts().size();
        kit.Own().GameResult(result);
        // Two frames must not be enough: the old battle is cleaned up first, and only the third
        // frame starts the next map.
        kit.panels.Step(2);
        EXPECT_EQ(Starts().size(), starts);
        // Cleaned after the second frame end: the battle's scene objects are gone.
        EXPECT_EQ(BattleScene::Latest()->RootGo, nullptr);
        kit.panels.Step();
        ++index;
        ASSERT_EQ(Starts().size(), starts + 1);
        EXPECT_EQ(Starts().back(), "AutoTest map" + std::to_string(index + 1) + ".Text " + std::to_string(index));
    }
    ASSERT_TRUE(UntilBattleOf("map4.Text"));
    EXPECT_TRUE(testsupport::BattleScreenKit::OpensOf(UIPanel::Main).empty());
    // One for each of the three battles that ended; the fourth is still running and has had no
    // result.
    EXPECT_EQ(testsupport::BattleScreenKit::OpensOf(UIPanel::ScenesLoad).size(), 3u);
}

TEST_F(TestRuns, AMultipleOfTheLengthWrapsFirstAndAMonsterNameStopsTheRun) {
    Maps({"map1.Text", "map2_monster.Text"});
    // 3 modulo 2 is 1, the second name. It still gets its start line and moves the index to 4, but
    // its "monster" keeps the battle from loading.
    gm->AutoTest(3);
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest map2_monster.Text 3"});
    EXPECT_EQ(gm->mapIdx, 4);
    kit.panels.Step(3);
    EXPECT_EQ(Loads(), 0u);

    // Cleared so that the searches below find only lines of the second run.
    log.Clear();
    // 4 is a multiple of the two names, so the position is 0 again and the wrap line is written
    // before the start line. The seed stays 4.
    gm->AutoTest(4);
    // Kept in one local vector, because both searches return iterators into it and these are
    // compared with each other below.
    auto lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    auto over = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "AutoTest over!"; });
    auto start =
        std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "AutoTest map1.Text 4"; });
    ASSERT_NE(over, lines.end());
    ASSERT_NE(start, lines.end());
    EXPECT_LT(over, start);
    ASSERT_TRUE(UntilBattleOf("map1.Text"));
    EXPECT_EQ(kit.Own().BattleInfo->RandomSeed, 4);
}

TEST_F(TestRuns, ANegativeIndexOffTheListStartsNothingAndWritesNoStartLine) {
    Maps({"map1.Text", "map2.Text", "map3.Text", "map4.Text", "map5.Text"});
    // The remainder takes the sign of the index in C++: -3 modulo 5 is -3, which is no position in
    // the list, so the run ends with a log line.
    gm->AutoTest(-3);
    kit.panels.Step(3);
    EXPECT_TRUE(Starts().empty());
    EXPECT_EQ(Loads(), 0u);
    EXPECT_TRUE(log.Contains("the index -3 has no place in the 5 map names"));
    // A negative multiple of the length is position 0, after the wrap line.
    gm->AutoTest(-5);
    EXPECT_TRUE(log.Contains("AutoTest over!"));
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest map1.Text -5"});
}

TEST_F(TestRuns, AMissingFolderFailsBeforeTheListIsBuilt) {
    Maps({"map1.Text"});
    // A first good run fills the list, so the test can show that the failed run leaves it as it
    // was.
    gm->AutoTest(0);
    ASSERT_EQ(gm->mapNameList, std::vector<std::string>{"map1.Text"});
    // A folder that was never made, so listing the persistent maps fails while the package folder
    // is still there.
    engine::Paths::SetPersistentDataPath(kit.persistent.File("gone"));
    log.Clear();
    gm->AutoTest(5);
    // The index given is stored before the folders are read and moves on only after that, so it
    // stays at 5 and does not become 6.
    EXPECT_EQ(gm->mapIdx, 5);
    EXPECT_EQ(gm->mapNameList, std::vector<std::string>{"map1.Text"});
    EXPECT_TRUE(Starts().empty());
    EXPECT_TRUE(log.Contains("the map folder cannot be listed"));
}

TEST_F(TestRuns, APvpNameIsARobotMatchWhoseAutomaticPlayersTakeTheRunIndexAndOnlyTheOwnResultLeadsOn) {
    Maps({"map1.Text"});
    // "monster" too: the robot match wins.
    kit.CopyMap("map3001.Text", "mappvp_monster.Text");
    // The digit 1 sorts before the letter p, so map1 is at position 0 and 3 modulo 2 picks the
    // robot match.
    gm->AutoTest(3);
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest mappvp_monster.Text 3"});
    ASSERT_TRUE(UntilBattleOf("mappvp_monster.Text"));
    ASSERT_EQ(kit.Scene().Run->SideCount(), 2u);
    Battle& robot = kit.Scene().Run->Side(1);
    for (Battle* side : {&kit.Own(), &robot}) {
        SCOPED_TRACE(side == &robot ? "robot" : "own");
        const BattleInfo& info = *side->BattleInfo;
        // Compared as one tuple, so both sides must agree in all five values; the first is the run
        // index as the record's seed.
        EXPECT_EQ(std::tuple(info.RandomSeed, info.BattleType, info.IsTest, info.IsOffline, info.UseDefenseAI),
                  std::tuple(3, BattleType::Pvp, true, true, true));
        // The battles' own random sources keep the robot match's seed 0; the automatic players
        // take the run index.
        EXPECT_TRUE(DrawnFrom(0, side->Random->Random().randSeed));
        EXPECT_FALSE(DrawnFrom(3, side->Random->Random().randSeed));
        // The generator is a member of the concrete class, so the cast is needed to read it, and
        // the check after it also proves the type of the player.
        auto* ai = dynamic_cast<DefenseAI*>(side->DefenseAI.get());
        ASSERT_NE(ai, nullptr);
        EXPECT_TRUE(DrawnFrom(3, ai->random.randSeed));
        EXPECT_FALSE(DrawnFrom(0, ai->random.randSeed));
        ASSERT_NE(side->Hero, nullptr);
        EXPECT_GE(side->Hero->Prop->Life, 10000);
    }
    EXPECT_TRUE(robot.BattleInfo->IsRobot);
    EXPECT_EQ(gm->LiveBattle(), &kit.Own());
    EXPECT_EQ(gm->LiveOpponentBattle(), &robot);
    kit.panels.StepSeconds(1.2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 32.0f);

    // Three frames would be enough to start the next map, so an unchanged count shows that the
    // robot's result is ignored.
    robot.GameResult(1);
    kit.panels.Step(3);
    EXPECT_EQ(Starts().size(), 1u);
    kit.Own().GameResult(-1);
    kit.panels.Step(3);
    // The own result leads to index 4, and 4 modulo 2 is 0, which is map1.
    EXPECT_EQ(Starts(), (std::vector<std::string>{"AutoTest mappvp_monster.Text 3", "AutoTest map1.Text 4"}));
}

TEST_F(TestRuns, AMapThatDoesNotLoadLeavesTheSpeedAloneAndNoResultFollows) {
    ASSERT_TRUE(engine::Files::WriteText(kit.package.File("map1.Text"), "not a map"));
    gm->AutoTest(0);
    // Well past the second after which a shown battle would be sped up, so a late change of speed
    // would be seen.
    kit.panels.StepSeconds(4);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(TestRuns, AClimbIndexPastTheRowsWrapsToLevelOneWithSeedZero) {
    ASSERT_FALSE(kit.config->ClimbingTower.empty());
    const auto rows = static_cast<int32_t>(kit.config->ClimbingTower.size());
    const table::ClimbingTowerDefine* first = kit.config->GetClimbingTowerByid(1, nullptr);
    ASSERT_NE(first, nullptr);
    // The fixture has removed the package's maps, so the one named by the first row must be copied
    // back under its own name.
    kit.CopyMap(first->MapMap);
    // The row count is one past the last index, so it wraps to 0. Here the seed, the start line
    // and the next index (1) all follow the wrapped value, unlike in a map run, and the row id is
    // the index plus one.
    gm->AutoTestClimb(rows);
    EXPECT_TRUE(log.Contains("AutoTest over!"));
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest 0"});
    EXPECT_EQ(gm->mapIdx, 1);
    ASSERT_TRUE(UntilBattleOf(first->MapMap));
    const BattleInfo& info = *kit.Own().BattleInfo;
    EXPECT_EQ(info.Mode, 900001);
    EXPECT_EQ(info.BattleType, BattleType::ClimbingTower);
    EXPECT_EQ(info.RandomSeed, 0);
    EXPECT_TRUE(info.IsTest);
    EXPECT_TRUE(Setting::ISAIRandomCreat);
}

TEST_F(TestRuns, AClimbIdWithoutARowLogsTheLookupAfterTheStartLineAndTouchesNoPanel) {
    // With a panel open and the reports counted, an unchanged count shows that the failed run
    // neither opened nor closed one.
    kit.panels.Open(UIPanel::Main);
    const size_t reports = kit.panels.Reports().size();
    gm->AutoTestClimb(-7);
    kit.panels.Step();
    EXPECT_EQ(Starts(), std::vector<std::string>{"AutoTest -7"});
    // Index -7 looks for row id -6, again the index plus one. The start line comes before the
    // lookup, so it is written even though there is no row.
    EXPECT_TRUE(log.Contains("GetClimbingTowerByid failed, id: -6"));
    EXPECT_EQ(kit.panels.Reports().size(), reports);

    log.Clear();
    // TestClimb takes the row id itself, so -6 is looked up unchanged and gives the same log line.
    gm->TestClimb(-6);
    EXPECT_TRUE(log.Contains("GetClimbingTowerByid failed, id: -6"));
    EXPECT_EQ(kit.panels.Reports().size(), reports);
}

TEST_F(TestRuns, TestClimbChangesNoIndexSpeedOrSwitchAndKeepsSeedZero) {
    const table::ClimbingTowerDefine* first = kit.config->GetClimbingTowerByid(1, nullptr);
    ASSERT_NE(first, nullptr);
    kit.CopyMap(first->MapMap);
    // A value no run here would produce, so any write to the index would show.
    gm->mapIdx = 41;
    gm->TestClimb(1);
    ASSERT_TRUE(UntilBattleOf(first->MapMap));
    // Twice the delay after which an automatic run changes the speed, so the check for 1.0 below
    // is not made too early.
    kit.panels.StepSeconds(2);
    const BattleInfo& info = *kit.Own().BattleInfo;
    EXPECT_EQ(info.BattleType, BattleType::ClimbingTower);
    EXPECT_EQ(info.Mode, 900001);
    EXPECT_EQ(info.RandomSeed, 0);
    EXPECT_TRUE(info.IsTest);
    EXPECT_EQ(gm->mapIdx, 41);
    EXPECT_FALSE(Setting::ISAIRandomCreat);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Starts().empty());
}

TEST(RemoveNoAITower, KeepsTheTowersWithAttackDataInTheirOrder) {
    table::Config config;
    // The rows stand in the opposite order to the towers, so a result ordered by the table would
    // differ from the one expected.
    for (int32_t type : {3, 1}) {
        table::AITowerAttackDefine row;
        row.TowerID = type;
        config.AITowerAttack.push_back(row);
    }
    BattleInfo info;
    for (int32_t type : {1, 2, 3, 1, 4}) {
        BattleInfo::Tower t;
        t.Type = type;
        // The id joins the type and the place in the list, giving 100, 201, 302, 103 and 404, so
        // two towers of one type can be told apart. Types 2 and 4 have no row, which leaves 100,
        // 302 and 103.
        t.ID = type * 100 + static_cast<int32_t>(info.towerList.size());
        info.towerList.push_back(t);
    }
    console::RemoveNoAITower(info, config);
    std::vector<int32_t> ids;
    for (const auto& t : info.towerList) ids.push_back(t.ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 302, 103}));
}

}  // namespace
