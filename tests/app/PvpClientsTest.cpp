// Two client programs play one PvP match against the local test server in this process: both boot
// as new players of the sample set, ask for a match, ready their line-ups, load, play their own
// sides with the automatic player on the server's relayed frames and end at the Quit one of them
// records. Both print the same result and the same final state of both sides, which is also what a
// replay of the battlefield the server kept gives, and what the battle runner's replay of the
// battle each client saved gives. It runs in real time (15 logic frames a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameData.h"
#include "battle/convert/BattleConvert.h"
#include "battle/run/BattleRun.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Config.h"
#include "engine/Files.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"

namespace {

// The lines of `out` that start with `prefix`, the prefix cut off.
std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// A client program's arguments for a whole start-up against the local server on `port` with the
// package in `data`, then `more`.
std::vector<std::string> BootArgs(int port, const std::string& data, std::vector<std::string> more) {
    std::vector<std::string> args{
        "--channel", "1",      "--enter", "--language", "en", "--server", "127.0.0.1:" + std::to_string(port),
        "--boot",    "--data", data};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(PvpClients, TwoClientsMatchPlayOnRelayedFramesAndEndAtTheRelayedQuitWithTheSameState) {
    testsupport::TempFolder package;
    auto web = apptest::StartWebServer(SAMPLE_DATA_DIR);
    apptest::CopySamplePackage(package.Path(), web.get());
    server::TestGameServer game(apptest::SamplePlayerServer());
    ASSERT_TRUE(game.Start()) << game.error();

    testsupport::TempFolder saved;
    auto run = [&](bool quits) {
        std::vector<std::string> args = BootArgs(game.port(), package.Path(), {"--pvp", "--timeout", "150"});
        args.push_back("--save-battle");
        args.push_back(saved.File(quits ? "quits" : "plays"));
        if (quits) {
            args.push_back("--pvp-quit-at");
            args.push_back("450");
        }
        testsupport::ProgramLimits limits;
        limits.hangSeconds = 300;
        return testsupport::RunProgram(CLIENT_BIN, args, limits);
    };
    testsupport::ProgramRun first, second;
    std::thread a([&] { first = run(false); });
    std::thread b([&] { second = run(true); });
    a.join();
    b.join();
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    // A normal match logs no error line in either client.
    EXPECT_EQ(first.err.find("[Error]"), std::string::npos) << first.err;
    EXPECT_EQ(second.err.find("[Error]"), std::string::npos) << second.err;

    const std::vector<std::string> result = LinesOf(first.out, "client: pvp result ");
    ASSERT_EQ(result.size(), 1u) << first.out;
    EXPECT_EQ(LinesOf(second.out, "client: pvp result "), result);
    EXPECT_NE(result[0].find("_uid:"), std::string::npos) << "both sides' texts: " << result[0];
    const std::vector<std::string> hashes = LinesOf(first.out, "client: pvp uid ");
    ASSERT_EQ(hashes.size(), 2u) << first.out;
    EXPECT_EQ(LinesOf(second.out, "client: pvp uid "), hashes);

    // The server's battlefield replayed: the same ends.
    const auto answers = game.Answers();
    std::string bfId;
    for (const auto& answer : answers)
        if (answer.tag == SprotoType::PvpBattleStartNotify::Tag) {
            const size_t at = answer.text.find("bf_id:");
            if (at != std::string::npos) bfId = answer.text.substr(at + 6, answer.text.find(';', at) - at - 6);
        }
    ASSERT_FALSE(bfId.empty());
    std::optional<SprotoType::pvp::BattleField> kept = game.Pvp().PvpMatch(bfId);
    ASSERT_TRUE(kept);
    base::Result<GameData> data = LoadGameData(package.Path());
    ASSERT_TRUE(data) << data.Error();
    const table::Config* config = data->Config.get();
    BattleConvert::PvpSetups sides = BattleConvert::ConverToBattleInfo(*kept, 0, *config);
    ASSERT_TRUE(sides);
    sides.self->IsReplay = true;
    sides.opponent->IsReplay = true;
    auto bytes = engine::Files::ReadBytes(package.File(kept->map_id()), MapInfoLoad::MaxMapFileBytes);
    ASSERT_TRUE(bytes) << bytes.Error();
    MapInfoLoad load(*config);
    std::shared_ptr<const MapInfo> selfMap = load.LoadMapFile(*bytes, sides.self->Side);
    std::shared_ptr<const MapInfo> otherMap = load.LoadMapFile(*bytes, sides.opponent->Side);
    std::shared_ptr<BattleInfo> self(std::move(sides.self)), opponent(std::move(sides.opponent));
    auto made = BattleRun::MakePair(*config, {self, selfMap, {}}, {opponent, otherMap, {}});
    ASSERT_TRUE(made) << made.Error();
    std::unique_ptr<BattleRun> replay = std::move(made).Value();
    replay->RunToEnd(20000);
    ASSERT_TRUE(replay->IsOver());
    EXPECT_EQ(replay->Result(0), result[0]);
    std::vector<std::string> replayed;
    for (size_t i = 0; i < 2; ++i) {
        const Battle& side = replay->Side(i);
        replayed.push_back(std::to_string(side.BattleInfo->Playerinfo.uid) + " hash " + Hex(side.StateHash()) +
                           " frame " + std::to_string(side.Frame()));
    }
    std::sort(replayed.begin(), replayed.end());
    // The clients' lines end with the match hash, which the replay's own lines do not carry.
    std::vector<std::string> played;
    for (const std::string& line : hashes) played.push_back(line.substr(0, line.find(" match ")));
    EXPECT_EQ(replayed, played);

    // Each client's own battle, saved, replays to its live final hash.
    for (const char* name : {"plays", "quits"}) {
        testsupport::ProgramRun replay = testsupport::RunProgram(
            BATTLERUN_BIN, {"replay", saved.File(name), "--data", package.Path(), "--from", "sproto"});
        EXPECT_EQ(replay.exitCode, 0) << name << ": " << replay.out << replay.err;
        EXPECT_NE(replay.out.find("replay matches"), std::string::npos) << name << ": " << replay.out;
    }
}

// Two players, each on a client played with the finger, meet in a live match by the arena's
// entrance over the campaign map; one sends an emoji from the match's screen, and the other's
// screen shows it as the opponent's.
TEST(PvpClients, AnEmojiPressedOnOneClientIsShownAsTheOpponentsOnTheOther) {
    testsupport::TempFolder package;
    auto web = apptest::StartWebServer(SAMPLE_DATA_DIR);
    apptest::CopySamplePackage(package.Path(), web.get());
    server::TestGameServer::Options options = apptest::SamplePlayerServer();
    // Players past every guide: the arena opens without its first-match tutorial.
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    progress->current_id(0);
    std::vector<int64_t> done;
    for (int64_t id = 1; id <= 300; ++id) done.push_back(id);
    progress->excuted_ids(done);
    options.newPlayer.player.mutable_personal().guide_progress(progress);
    server::TestGameServer game(options);
    ASSERT_TRUE(game.Start()) << game.error();

    const std::string toTheMatch =
        "wait-for Event/ButtonBack\n"
        "press Event/ButtonBack\n"
        "wait-for Main/Center0\n"
        "press Main/Center0\n"
        "wait-for Pvp/Window/ButtonFight\n"
        "press Pvp/Window/ButtonFight\n"
        "wait-for PvpPrepare/Window/ButtonFight 3000\n"
        "press PvpPrepare/Window/ButtonFight\n";
    testsupport::TempFolder scripts;
    ASSERT_TRUE(engine::Files::WriteText(scripts.File("sends.play"),
                                         toTheMatch + "wait-for Battle/PvP/BottomLeft/ButtonEmoji 3000\n"
                                                      "wait 60\n"
                                                      "press Battle/PvP/BottomLeft/ButtonEmoji\n"
                                                      "wait-for Battle/PvP/BottomLeft/EmojiList/emoji_3\n"
                                                      "press Battle/PvP/BottomLeft/EmojiList/emoji_3\n"
                                                      "wait-for Battle/PvP/Emoji\n"
                                                      "wait 150\n"));
    ASSERT_TRUE(
        engine::Files::WriteText(scripts.File("sees.play"), toTheMatch + "wait-for Battle/PvP/OpponentEmoji 3000\n"));
    auto run = [&](const char* script) {
        std::vector<std::string> args =
            BootArgs(game.port(), package.Path(),
                     {"--play", "--script", scripts.File(script), "--trace-requests", "--timeout", "200"});
        testsupport::ProgramLimits limits;
        limits.hangSeconds = 300;
        return testsupport::RunProgram(CLIENT_BIN, args, limits);
    };
    testsupport::ProgramRun sender, seer;
    std::thread a([&] { sender = run("sends.play"); });
    std::thread b([&] { seer = run("sees.play"); });
    a.join();
    b.join();
    ASSERT_EQ(sender.exitCode, 0) << sender.out << sender.err;
    ASSERT_EQ(seer.exitCode, 0) << seer.out << seer.err;
    EXPECT_NE(sender.out.find("play: opened Pvp\n"), std::string::npos) << "the entrance opened the arena";
    EXPECT_NE(sender.out.find("play: sent 213 SendEmoji"), std::string::npos) << sender.out;
    EXPECT_NE(seer.out.find("play: push 214 EmojiNotify"), std::string::npos) << seer.out;
    EXPECT_NE(seer.out.find("\"Battle/PvP/OpponentEmoji\" is ready"), std::string::npos) << seer.out;
    EXPECT_EQ(sender.out.find("PvpBattleUpdateNotify"), std::string::npos) << "relayed frames are not traced";
    // The third emoji of the list, by its position.
    bool relayed = false;
    for (const auto& answer : game.Answers())
        if (answer.tag == SprotoType::EmojiNotify::Tag) relayed = answer.text.find("emoji:2;") != std::string::npos;
    EXPECT_TRUE(relayed);
}

}  // namespace
