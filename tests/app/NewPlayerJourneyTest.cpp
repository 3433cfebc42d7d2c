// The new player's journey of the run command's play mode (data/sample/journey/new-player.play),
// played by the client program with its finger against the local test server, as a person's
// first day: the opening guides to level 101's result, a shop purchase, the welcome mail, a second
// level chosen on the map with guide 24 in its level window, and the day's sign-in at the next
// entry. The client runs on the fixed frame clock, so that the script's frames need not wait for
// real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "protocol/battle/campaign.h"
#include "protocol/meta/tasks.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"

namespace {

std::string Source(const std::string& path) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + path;
}

TEST(NewPlayerJourneyTest, TheJourneyPlaysToItsEndThroughEveryScreenItNames) {
    auto web = apptest::StartWebServer(SAMPLE_DATA_DIR);
    testsupport::TempFolder package;
    apptest::CopySamplePackage(package.Path(), web.get());
    server::TestGameServer::Options options;
    auto fresh = server::LoadPlayerTemplate(Source("data/sample/player/new.json"));
    ASSERT_TRUE(fresh.Ok()) << fresh.Error();
    options.newPlayer = std::move(fresh).Value();
    server::TestGameServer game(std::move(options));
    // On the fixed frame clock the server's clock stands still, as the run command pairs them:
    // what runs on the server's time (the museum's tourists) keeps pace with the frames.
    game.SetStillClock(1767225600);
    ASSERT_TRUE(game.Start()) << game.error();

    testsupport::ProgramLimits limits;
    limits.hangSeconds = 280;
    const testsupport::ProgramRun run = testsupport::RunProgram(
        CLIENT_BIN,
        {"--channel", "1", "--enter", "--language", "en", "--server", "127.0.0.1:" + std::to_string(game.port()),
         "--data", package.Path(), "--boot", "--fixed-clock", "--play", "--script",
         Source("data/sample/journey/new-player.play"), "--trace-requests"},
        limits);
    ASSERT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 20000 ? run.out.size() - 20000 : 0) << run.err;
    // In the order the journey meets them: each guide followed to its end, the screens it opens,
    // the requests it sends and their answers by name.
    const std::vector<std::string> milestones = {
        "play: opened Museum",
        "play: guide 1 runs",
        "play: guide 2 runs",
        "play: opened Battle",
        "play: guide 5 runs",
        "play: opened PvePrepare",
        "play: opened Pve",
        "play: sent 150 PveBattleStart",
        "play: answer 150 PveBattleStart",
        "play: sent 152 PveBattleEnd",
        "play: answer 152 PveBattleEnd",
        "play: opened BattleEnd",
        "play: guide 5 has run",
        "  text BattleEnd/HeroExp/Main/Hero/Level ",
        "play: guide 6 has run",
        "play: opened Shop",
        "play: sent 124 BuyGoods",
        "play: answer 124 BuyGoods",
        "play: opened Mail",
        // The claim credits the gift at once; its answer may come after the mail is closed.
        "play: sent 116 MailReceive",
        "play: closed Mail",
        // The second level, chosen on the map: guide 24 points at the Archer Tower in the level
        // window's reserve, and the battle is played to its result screen.
        "play: tapped \"102\"",
        "play: opened PvePrepare",
        "play: opened Pve",
        "play: guide 24 step 11: tapped UIRoot/UIpanel/Pve/Window/Team/Mask2/Grid/EditTeamTower201",
        "play: guide 24 has run",
        "play: sent 150 PveBattleStart",
        "play: answer 150 PveBattleStart",
        "play: opened Battle",
        "play: sent 152 PveBattleEnd",
        "play: answer 152 PveBattleEnd",
        "play: opened BattleEnd",
        // The next entry opens the day's sign-in by itself.
        "play: the client starts again",
        "play: sent 2 Login",
        "play: opened Event",
        "play: sent 128 SignGetReward",
        "play: answer 128 SignGetReward",
    };
    size_t at = 0;
    for (const std::string& milestone : milestones) {
        const size_t found = run.out.find(milestone, at);
        ASSERT_NE(found, std::string::npos) << "not after the one before: " << milestone << "\n" << run.out;
        at = found + milestone.size();
    }
    const size_t claimed = run.out.find("play: sent 116 MailReceive");
    EXPECT_NE(run.out.find("play: answer 116 MailReceive", claimed), std::string::npos);
    // The server filed level 101 as won, then level 102's end, and granted the sign-in.
    size_t ends = 0, secondEnds = 0, signs = 0;
    for (const server::TestGameServer::Request& r : game.Requests()) {
        if (r.tag == SprotoType::PveBattleEnd::Tag && r.text.find("pve_id:1011;star:1;") != std::string::npos) ++ends;
        if (r.tag == SprotoType::PveBattleEnd::Tag && r.text.find("pve_id:1012;") != std::string::npos) ++secondEnds;
        if (r.tag == SprotoType::SignGetReward::Tag) ++signs;
    }
    EXPECT_EQ(ends, 1u);
    EXPECT_EQ(secondEnds, 1u);
    EXPECT_EQ(signs, 1u);
    // A normal run: not one error line in the log.
    EXPECT_EQ(run.err.find("[Error]"), std::string::npos) << run.err;
}

}  // namespace
