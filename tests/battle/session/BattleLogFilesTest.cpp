// The battle debug log on real files in a temporary persistent folder: the switch, the name and
// its id, the byte-order mark and the lines, replays, robot matches, reruns, outside ids, and a
// battle that hashes the same with its file on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/run/FixtureSide.h"
#include "battle/session/BattleLogFiles.h"
#include "core/Debuger.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A fixed clock second, so the file name made from it is known beforehand.
constexpr int32_t kLogTime = 1'800'000'000;

// Points the persistent folder at a temporary one, turns the debug switch on and silences the log
// echo. All three are shared by the whole process, so the destructor sets them back before another
// test runs.
class BattleLogFilesTest : public ::testing::Test {
protected:
    BattleLogFilesTest() {
        base::SetLogEcho(false);
        GameTime::SetGameSystemTime(kLogTime);
        persistent = temp.File("persistent");  // made by the first file
        engine::Paths::SetPersistentDataPath(persistent);
        saved = Debuger::DebugOn;
        Debuger::DebugOn = true;
    }
    ~BattleLogFilesTest() override {
        Debuger::DebugOn = saved;
        engine::Paths::SetPersistentDataPath("");
        base::SetLogEcho(true);
    }
    // The switch alone writes no file: a battle also needs this maker among its views.
    static BattleSystems WithFiles() {
        BattleSystems systems;
        systems.Views.LogFile = BattleLogFiles::Maker();
        return systems;
    }
    // A fixture battle run to its end; answers its final hash.
    static uint64_t Play(const std::shared_ptr<BattleInfo>& info, const BattleSystems& systems = WithFiles()) {
        auto run = FixtureSide::MakeOn(FixtureSide::Config(), info, systems);
        FixtureSide::Populate(*run, FixtureOptions{});
        run->RunToEnd(5000);
        EXPECT_TRUE(run->IsOver());
        return run->StateHash();
    }
    // The uid becomes the last part of the file name: log id 4411 and uid 77 give 4411_77.
    std::shared_ptr<BattleInfo> Side(std::string logId, int64_t uid = 77) {
        auto info = FixtureSide::Info(9);
        info->LogID = std::move(logId);
        info->Playerinfo.uid = uid;
        return info;
    }
    // Binary mode keeps the byte-order mark and line ends as written. A missing file reads as an
    // empty string, so check that the files exist before comparing two of them.
    std::string Read(const std::string& name) const {
        std::ifstream in(engine::Paths::Join(persistent, name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Files(const std::string& folder) const {
        std::vector<std::string> names;
        // The folder is made by the first file written, so its absence means no files.
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built before the constructor's body runs, so the engine and the temporary folder
    // exist when the body sets the time and the path.
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    testsupport::TempFolder temp;
    std::string persistent;
    bool saved = true;
};

TEST_F(BattleLogFilesTest, OffWritesNothingAndLeavesTheLogIdAlone) {
    Debuger::DebugOn = false;
    auto info = Side("");
    Play(info);
    // The id is filled in on the battle's own info when a file is opened, so an empty one shows
    // that this step was not reached.
    EXPECT_TRUE(info->LogID.empty());
    EXPECT_TRUE(Files(persistent).empty());
}

TEST_F(BattleLogFilesTest, OnASideWithoutAnIdTakesTheClocksSecondAndWritesItsFrameLines) {
    auto info = Side("");
    base::LogCapture log;
    Play(info);
    EXPECT_EQ(info->LogID, std::to_string(kLogTime));
    const std::string text = Read(std::to_string(kLogTime) + "_77");
    ASSERT_GE(text.size(), 3u);
    // These three bytes are the UTF-8 byte-order mark.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\n1 :"), std::string::npos) << "frame lines from frame 1";
    // The file ends with the result, and the engine log says it stopped.
    const size_t over = text.rfind(" :over 1\n");
    ASSERT_NE(over, std::string::npos);
    // The last match ends exactly at the end of the text, so nothing is written after the result.
    EXPECT_EQ(over + std::string(" :over 1\n").size(), text.size());
    EXPECT_TRUE(log.Contains("battle Log stop++++++++++++++++"));
}

TEST_F(BattleLogFilesTest, ALiveRunAndItsReplayDifferOnlyInTheReplaySuffix) {
    Play(Side("4411"));
    auto replay = Side("4411");
    replay->IsReplay = true;
    Play(replay);
    // Both names are checked first, as two missing files would also read as equal.
    EXPECT_EQ(Files(persistent), (std::vector<std::string>{"4411_77", "4411_77_rep"}));
    EXPECT_EQ(Read("4411_77"), Read("4411_77_rep"));
    // A rerun replaces the file rather than adding to it.
    const std::string first = Read("4411_77");
    Play(Side("4411"));
    EXPECT_EQ(Read("4411_77"), first);
}

// The two sides share the log id 9001 and differ in uid. Only the player's 77 may appear, although
// both sides are stepped and both are given the file maker.
TEST_F(BattleLogFilesTest, ARobotMatchWritesThePlayersSideOnly) {
    auto own = Side("9001", 77);
    auto robot = Side("9001", 88);
    own->BattleType = robot->BattleType = table::BattleType::Pvp;
    robot->IsRobot = true;
    robot->Side = 1;
    auto made = BattleRun::MakePair(FixtureSide::Config(), {own, FixtureSide::Map(), {}},
                                    {robot, FixtureSide::Map(), {}}, WithFiles());
    ASSERT_TRUE(made.Ok()) << made.Error();
    for (int i = 0; i < 10; ++i) (*made)->Step();
    EXPECT_EQ(Files(persistent), std::vector<std::string>{"9001_77"});
}

TEST_F(BattleLogFilesTest, AnIdFromOutsideNamesAFileInsideTheFolder) {
    Play(Side("../../evil/x.y"));
    // Dots and slashes each become an underscore: the six characters before evil give six
    // underscores, so the id cannot name another folder.
    EXPECT_EQ(Files(persistent), std::vector<std::string>{"______evil_x_y_77"});
    EXPECT_EQ(Files(temp.Path()), std::vector<std::string>{"persistent"});
    // Replacement goes by byte. The space, the two UTF-8 bytes of é and the slash give four
    // underscores, while letters, digits, the hyphen and the underscore stay.
    EXPECT_EQ(BattleLogFiles::PlainId("ab-_Z9 é/"), "ab-_Z9____");
}

// Covers both ways of having no file: the maker present with the switch off, and no maker at all.
// The log must not draw random numbers or change state, or the hashes would part.
TEST_F(BattleLogFilesTest, TheBattleHashesTheSameWithItsFileOnAndOff) {
    const uint64_t with = Play(Side("1"));
    Debuger::DebugOn = false;
    EXPECT_EQ(Play(Side("1")), with);
    EXPECT_EQ(Play(Side("1"), BattleSystems{}), with);
}

}  // namespace
