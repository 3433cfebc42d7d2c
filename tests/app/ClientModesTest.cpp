// The client program's run modes against the local test server in this process, as the run
// command runs them: the campaign battle to its result screen with the end filed on the server,
// a server lost in the middle of a battle, and the failures a run can meet.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <asio.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/pvp_match.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"

namespace {

class ClientModesTest : public ::testing::Test {
protected:
    ClientModesTest() {
        web = apptest::StartWebServer(SAMPLE_DATA_DIR);
        apptest::CopySamplePackage(package.Path(), web.get());
        game = std::make_unique<server::TestGameServer>(apptest::SamplePlayerServer());
        EXPECT_TRUE(game->Start()) << game->error();
    }
    testsupport::ProgramRun Run(std::vector<std::string> more) {
        std::vector<std::string> args{"--channel",
                                      "1",
                                      "--enter",
                                      "--language",
                                      "en",
                                      "--server",
                                      "127.0.0.1:" + std::to_string(game->port()),
                                      "--data",
                                      package.Path(),
                                      "--boot"};
        args.insert(args.end(), more.begin(), more.end());
        return testsupport::RunProgram(CLIENT_BIN, args);
    }
    // The run, with the server gone for good (the client's socket closed, its resume refused) as
    // soon as a request of the tag has come.
    testsupport::ProgramRun RunCutAt(int tag, std::vector<std::string> more) {
        std::thread cut([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (std::chrono::steady_clock::now() < end) {
                for (const server::TestGameServer::Request& r : game->Requests())
                    if (r.tag == tag) {
                        game->raw().RefuseNextResume();
                        game->DropConnection(r.sid);
                        return;
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        testsupport::ProgramRun run = Run(std::move(more));
        cut.join();
        return run;
    }
    static std::string LineAfter(const std::string& out, const std::string& prefix) {
        const size_t at = out.find(prefix);
        if (at == std::string::npos) return {};
        const size_t start = at + prefix.size();
        return out.substr(start, out.find('\n', start) - start);
    }

    testsupport::TempFolder package;
    std::unique_ptr<server::TestWebServer> web;
    std::unique_ptr<server::TestGameServer> game;
};

// The battle mode ends at the result screen, which opens on the server's answer to the battle's
// end: the server has filed the run with the result the client printed.
TEST_F(ClientModesTest, TheBattleModeEndsAtTheResultScreenAfterTheServerFiledTheEnd) {
    testsupport::ProgramRun run = Run({"--battle", "--timeout", "90"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string result = LineAfter(run.out, "client: battle over after ");
    ASSERT_FALSE(result.empty()) << run.out;
    const size_t over = run.out.find("client: battle over after ");
    const size_t screen = run.out.find("client: panel 1 BattleEnd opened");
    ASSERT_NE(screen, std::string::npos) << run.out;
    EXPECT_LT(over, screen);
    EXPECT_NE(run.out.find("client: result screen shown"), std::string::npos) << run.out;
    const std::vector<SprotoType::battle::BattleLog> logs = game->Battles().Logs(1001);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_FALSE(game->Battles().InProgress(1001)) << "the battle was ended, not left in progress";
    // "N frames: uid:1001,..." : the end line after the frame count.
    EXPECT_EQ(logs[0].result(), result.substr(result.find(": ") + 2));
}

// The server goes away once the battle has started (its socket closed and the resume refused):
// the run ends with exit code 1 and says so, instead of taking the restart for a result.
TEST_F(ClientModesTest, AServerLostDuringTheBattleEndsTheRunWithExitCodeOne) {
    testsupport::ProgramRun run = RunCutAt(SprotoType::PveBattleStart::Tag, {"--battle", "--timeout", "90"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("client: the game server was lost during the battle"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("client: result screen shown"), std::string::npos) << run.out;
}

// The server takes the battle's end and never answers it: the battle screen gives up waiting and
// offers to send it again or to leave, which nobody presses in a run, so the run ends with exit
// code 1 saying that the end could not be filed, instead of waiting out its time limit.
TEST_F(ClientModesTest, AnEndTheServerNeverAnswersEndsTheRunWithExitCodeOne) {
    game->WithholdTag(SprotoType::PveBattleEnd::Tag);
    const auto start = std::chrono::steady_clock::now();
    testsupport::ProgramRun run = Run({"--battle", "--timeout", "90"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("client: the battle's end could not be filed"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("client: result screen shown"), std::string::npos) << run.out;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(80)) << "not the whole time limit";
}

// The same in a PvP match against the server's robot, cut once the battle runs (its input frames
// are being saved): the run names the frame the battle was played to, not that none was made.
TEST_F(ClientModesTest, AServerLostDuringAPvpMatchSaysTheBattleWasPlayedAndEndsWithExitCodeOne) {
    server::PvpMatches::Options robot;
    robot.robot = true;
    game->Pvp().SetOptions(robot);
    testsupport::ProgramRun run = RunCutAt(SprotoType::PvpBattleSaveInput::Tag, {"--pvp", "--timeout", "120"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::string lost = "client: the game server was lost during the match: ";
    const size_t at = run.err.find(lost);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" frame ", at), std::string::npos) << "the frame the battle was played to: " << run.err;
    EXPECT_EQ(run.err.find("no battle made"), std::string::npos) << run.err;
}

// Two runs on one saves folder, each against a server of its own that keeps its accounts and
// players in files (as the run command's --save keeps them beside the saves): the second run logs
// in with the saved account as the same player, whose record the second server read back.
TEST_F(ClientModesTest, ASecondRunOnTheSameSavesLogsInAsTheSamePlayer) {
    testsupport::TempFolder saves;
    testsupport::TempFolder kept;
    server::TestGameServer::Options options = apptest::SamplePlayerServer();
    options.accountsFile = kept.File("accounts.json");
    options.playersFile = kept.File("players.json");
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        server::TestGameServer server(options);
        ASSERT_TRUE(server.Start()) << server.error();
        testsupport::ProgramRun run =
            testsupport::RunProgram(CLIENT_BIN, {"--channel", "1", "--enter", "--language", "en", "--server",
                                                 "127.0.0.1:" + std::to_string(server.port()), "--data", package.Path(),
                                                 "--boot", "--save", saves.Path(), "--gm", "1"});
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("client: player id 1001 \"Returning Ranger\""), std::string::npos) << run.out;
        bool created = false;
        for (const server::TestGameServer::Request& r : server.Requests()) created = created || r.tag == 3;
        EXPECT_EQ(created, pass == 1) << "an account is made by the first run only";
    }
}

// The run command's normal modes, each to its end with exit code 0 and not one error line in its
// log: the start-up alone, the battle mode, console lines (one that starts a battle, played by the
// automatic player) and the finger's commands. The journey (NewPlayerJourneyTest) and the PvP mode
// (PvpClientsTest) check their own runs the same way.
TEST_F(ClientModesTest, NoNormalModeLogsAnErrorLine) {
    testsupport::TempFolder scripts;
    const std::string script = scripts.File("look.play");
    ASSERT_TRUE(engine::Files::WriteText(
        script,
        "wait-for Event/ButtonBack 900\npress Event/ButtonBack\nwait-for Main/TopLeft/ButtonMail\n"
        "press Main/TopLeft/ButtonMail\nwait-for Mail/ButtonClose\n"
        "press Mail/ButtonClose\nshow\n"));
    const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
        {"the start-up", {"--timeout", "60"}},
        {"the battle", {"--battle", "--timeout", "90"}},
        {"console lines", {"--gm", "AddItem 1 10", "--gm", "Pve 101", "--auto", "--timeout", "90"}},
        {"the finger", {"--play", "--script", script, "--timeout", "60"}},
    };
    for (const auto& [mode, args] : modes) {
        const testsupport::ProgramRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << mode << "\n" << run.out << run.err;
        const size_t error = run.err.find("[Error]");
        EXPECT_EQ(error, std::string::npos)
            << mode << ": "
            << (error == std::string::npos ? "" : run.err.substr(error, run.err.find('\n', error) - error));
    }
}

// What a run meets when something is missing or wrong, each given its cause and its exit code
// at once: none waits out the limit (30 s here) to say it.
TEST_F(ClientModesTest, EachFailureNamesItsCauseAndExitCodeWithoutWaitingOutTheLimit) {
    // A port held by a socket that never listens: nothing answers there.
    asio::io_context io;
    asio::ip::tcp::socket holder(io);
    holder.open(asio::ip::tcp::v4());
    holder.bind(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const std::string dead = "127.0.0.1:" + std::to_string(holder.local_endpoint().port());
    const std::string game = "127.0.0.1:" + std::to_string(this->game->port());
    const auto setRootUrl = [&](const std::string& url) {
        const std::string path = package.File("data_list.dat");
        nlohmann::json list = nlohmann::json::parse(*engine::Files::ReadText(path));
        list["root_url"] = url;
        ASSERT_TRUE(engine::Files::WriteText(path, list.dump(1)));
    };
    const auto damage = [&](const char* name) { ASSERT_TRUE(engine::Files::WriteText(package.File(name), "damaged")); };
    testsupport::TempFolder saves;
    int heldLock = -1;  // the lock of "another client" on the saves folder
    struct Case {
        const char* tag;
        std::function<void()> setUp;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> says;  // in its error stream, or its output for exit code 0
    };
    const std::vector<Case> cases = {
        {"no server at all",
         [&] {
             ASSERT_TRUE(engine::Files::WriteText(
                 package.File("server_conf.json"),
                 R"({"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": "http://)" + dead +
                     R"(/check", "JumpIP": 1, "PartitionName": "Local", "Stage": "release"}]})"));
         },
         {"--server", dead},
         1,
         {"it stopped at stage 3 HttpCheckVersion, where the version check cannot reach the web side",
          "last error line: Loading error : http://" + dead + "/check"}},
        {"no game server",
         {},
         {"--server", dead},
         1,
         {"it stopped at stage 7 CreateConnect, where the client restarted itself",
          "last error line: NetConnection: cannot reach the game server"}},
        {"a damaged package file that cannot be fetched again",
         [&] {
             setRootUrl("http://" + dead + "/data/");
             damage("ClientConfig.lua");
         },
         {"--server", game},
         1,
         {"it stopped at stage 4 UpdateResources, where a dialog waits for a press",
          "last error line: Hot update failed, these files are not current: ClientConfig.lua"}},
        {"a damaged package file fetched again from the web side",
         [&] {
             setRootUrl(web->BaseUrl() + "/data/");
             damage("ClientConfig.lua");
         },
         {"--server", game},
         0,
         {"client: stage 13 Finished"}},
        {"a damaged resources index",
         [&] { damage("Resources.json"); },
         {"--server", game},
         1,
         {"Resources.json: not a JSON object"}},
        {"a missing resources index",
         [&] { std::filesystem::remove(package.File("Resources.json")); },
         {"--server", game},
         1,
         {"Resources.json: cannot open the file"}},
        {"a level that is not there",
         {},
         {"--server", game, "--gm", "Pve 999"},
         2,
         {"the console line does nothing: it started no battle: the tables have no check point level 999"}},
        {"a battle command outside a battle",
         {},
         {"--server", game, "--gm", "AddGold 5"},
         2,
         {"the console line does nothing: AddGold acts on the running battle, and no battle runs"}},
        {"the automatic player without a battle",
         {},
         {"--server", game, "--gm", "ShowFps TRUE", "--auto"},
         2,
         {"the console lines started no battle for the automatic player to play"}},
        {"a saves folder in use",
         [&] {
             heldLock = ::open(saves.File(".client.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             ASSERT_GE(heldLock, 0);
             ASSERT_EQ(::flock(heldLock, LOCK_EX | LOCK_NB), 0);
         },
         {"--server", game, "--save", saves.Path()},
         1,
         {"is in use by another client"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A fresh package for each case.
        std::filesystem::remove_all(package.Path());
        std::filesystem::copy(SAMPLE_DATA_DIR, package.Path(), std::filesystem::copy_options::recursive);
        ASSERT_TRUE(apptest::WriteLocalServerConf(package.File("server_conf.json"), web.get()));
        if (c.setUp) c.setUp();
        std::vector<std::string> args{"--channel",    "1",      "--enter",   "--language", "en", "--data",
                                      package.Path(), "--boot", "--timeout", "30"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto start = std::chrono::steady_clock::now();
        testsupport::ProgramRun run = testsupport::RunProgram(CLIENT_BIN, args);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        for (const std::string& text : c.says)
            EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(text), std::string::npos) << text << "\n"
                                                                                           << run.out << run.err;
        EXPECT_EQ(run.err.find("did not end within"), std::string::npos) << run.err;
        EXPECT_LT(seconds, 20) << "the limit was nearly waited out";
    }
    if (heldLock >= 0) ::close(heldLock);
}

}  // namespace
