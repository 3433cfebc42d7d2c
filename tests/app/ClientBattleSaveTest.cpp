// The client program's own campaign battle on the fixed frame clock against a local test server
// whose clock stands still: two runs (two new players) end alike, and the battle each saved replays
// in the battle runner from its battle logs to the live final hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/TestGameServer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"

namespace {

// The side's end line of a run's "battle over" line without the player's uid ("" without one).
std::string EndLine(const std::string& out) {
    const std::string mark = "client: battle over after ";
    const size_t at = out.find(mark);
    if (at == std::string::npos) return {};
    const size_t from = out.find(": ", at + mark.size());
    const std::string line = out.substr(from + 2, out.find('\n', from) - from - 2);
    return line.starts_with("uid:") ? line.substr(std::min(line.size(), line.find(',') + 1)) : line;
}

TEST(ClientBattleSave, TwoRunsOnTheFixedClockEndAlikeAndEachSavedBattleReplaysToItsLiveHash) {
    testsupport::TempFolder package, saved;
    auto web = apptest::StartWebServer(SAMPLE_DATA_DIR);
    apptest::CopySamplePackage(package.Path(), web.get());
    server::TestGameServer game(apptest::SamplePlayerServer());
    game.SetStillClock(1767225600);
    ASSERT_TRUE(game.Start()) << game.error();

    std::vector<std::string> ends;
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        const std::string folder = saved.File(name);
        testsupport::ProgramLimits limits;
        limits.hangSeconds = 300;
        testsupport::ProgramRun run =
            testsupport::RunProgram(CLIENT_BIN,
                                    {"--channel", "1", "--enter", "--language", "en", "--server",
                                     "127.0.0.1:" + std::to_string(game.port()), "--boot", "--battle", "--fixed-clock",
                                     "--save-battle", folder, "--timeout", "150", "--data", package.Path()},
                                    limits);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ends.push_back(EndLine(run.out));
        ASSERT_FALSE(ends.back().empty()) << run.out;
        EXPECT_NE(run.out.find("client: battle saved to " + folder), std::string::npos) << run.out;
        testsupport::ProgramRun replay =
            testsupport::RunProgram(BATTLERUN_BIN, {"replay", folder, "--data", package.Path(), "--from", "sproto"});
        EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
        EXPECT_NE(replay.out.find("replay matches"), std::string::npos) << replay.out << replay.err;
    }
    EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
