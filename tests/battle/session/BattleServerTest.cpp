// A battle of each mode against the local test server over real TCP on 127.0.0.1: the start as
// the level window calls it, then the record handed to loading played through the facade with
// its senders and a scripted player, and what the server received: the start request with the
// seed (and the map where the request has one), then one update per frame the player acted in.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSenders.h"
#include "battle/sim/core/BattleFunc.h"
#include "core/Setting.h"
#include "core/ui/panels/Dialogs.h"
#include "net/NetManager.h"
#include "protocol/battle/battle_log.h"
#include "protocol/meta/account.h"
#include "support/GameServerConnection.h"
#include "tests/battle/session/SessionFixture.h"

namespace {

using namespace sessiontest;

// Adds a running server and a connected network manager to the session fixture. Requests travel
// over a real socket, so a test has to keep stepping the kit and wait for a request to arrive
// before reading it with Received.
class BattleServerTest : public SessionFixture {
protected:
    BattleServerTest()
        : SessionFixture([](testsupport::PanelKit& k) {
              // The resume test clicks this dialog's OK button, so the panel has to be registered
              // with the kit.
              k.Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<WinTwoButtonController>();
                  WinTwoButtonController::Build(root);
              });
          }) {
        // The server must be up before the connection is tried, and the kit is stepped while
        // connecting. A failure is reported with EXPECT because fatal assertions cannot be used in
        // a constructor.
        srv = testsupport::StartFastGameServer();
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~BattleServerTest() override {
        // Runs before the base class is destroyed, so the kit can still be stepped while the
        // server shuts down.
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
    }

    // Returns copies of the requests with this tag since the server started, not since the last
    // call. Tests note the count beforehand and look past it.
    std::vector<server::TestGameServer::Request> Received(int tag) const {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == tag) out.push_back(r);
        return out;
    }
    // The count is a total, so waiting for one new request means passing the old count plus one.
    // Gives up after 5000 ms and returns false.
    bool WaitFor(int tag, size_t count) {
        return testsupport::StepUntil([this] { kit.Step(); }, [&] { return Received(tag).size() >= count; },
                                      std::chrono::milliseconds(5000));
    }
    // Plays the started record: the player acts at frames 3 and 7 (two inputs at 7).
    void PlayStartedRecord() {
        // Needs a start call first, which leaves its record in battles->BattleInfo. A fatal
        // assertion in here leaves only this helper and not the calling test, whose wait for
        // updates would then fail.
        const std::shared_ptr<BattleInfo> info = battles->BattleInfo;
        ASSERT_TRUE(info);
        BattleSenders::Install(*info);
        auto made = BattleRun::Make(*config, {info, FixtureMap(*config), {}});
        ASSERT_TRUE(made.Ok()) << made.Error();
        BattleRun& run = **made;
        // Inputs are recorded before the step, so those of frame 3 are filed at 4 and those of
        // frame 7 at 8. The two inputs at 7 share one update, which makes two updates per battle.
        while (run.Frame() < 10) {
            if (run.Frame() == 3) info->BattleRecord->Record(InputType::DoEvent, {3});
            if (run.Frame() == 7) {
                info->BattleRecord->Record(InputType::DoEvent, {7});
                info->BattleRecord->Record(InputType::SpawnWave, {});
            }
            run.Step();
        }
    }
    // A plain substring search: a text ending in a semicolon pins the whole number, while one
    // without it also matches longer numbers.
    static bool Has(const server::TestGameServer::Request& r, const std::string& text) {
        return r.text.find(text) != std::string::npos;
    }

    std::unique_ptr<server::TestGameServer> srv;
};

TEST_F(BattleServerTest, EachModeSendsItsStartThenAnUpdatePerActedFrame) {
    zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
    // The daily zone case passes null to its start call, and its request is expected to carry this
    // id, both alone and within the mode 500012.
    zones->m_cur_daily_data->DailyZoneId = 12;
    zones->m_cur_daily_data->MapName = "zone12.Text";
    struct Case {
        std::string name;
        // Called inside the loop and not when the table is built, so each battle starts only after
        // the one before it has been played.
        std::function<bool()> start;
        int startTag, updateTag;
        std::vector<std::string> startFields;  // besides the seed
        std::string updateId;                  // the mode's id field of its updates ("" for none)
    };
    // The modes are a base for the type plus the id: 100000 + 1011 = 101011 for the campaign and
    // 200000 + 2001 = 202001 for endless.
    const std::vector<Case> cases = {
        {"campaign",
         [&] { return battles->StartBattlePve(*config->GetCheckPointByid(kCampaign)); },
         150,
         151,
         {"pve_id:1011", "map_id:fixture.Text", "mode:101011"},
         "pve_id:1011"},
        {"endless",
         [&] { return battles->StartBattlePve(*config->GetCheckPointByid(kEndless)); },
         150,
         151,
         {"pve_id:2001", "map_id:b1", "mode:202001"},
         "pve_id:2001"},
        {"invasion",
         [&] { return battles->StartBattleInvade(*config->GetCheckPointByid(kCampaign)); },
         158,
         159,
         {"pve_level:1011"},
         "pve_level:1011"},
        {"daily zone",
         [&] { return battles->StartBattleDailyZone(nullptr); },
         172,
         173,
         {"instance_zone_id:12", "mode:500012"},
         "instance_zone_id:12"},
        {"dungeon", [&] { return battles->StartDungenBattle(kMainHero); }, 179, 180, {"map_id:d1", "mode:700000"}, ""},
        {"climbing tower",
         [&] { return battles->StartClimbingTower(kFloor, nullptr); },
         182,
         183,
         {"id:12", "mode:900012"},
         "id:12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Campaign and endless share tags 150 and 151, so the second of them finds requests
        // already there and must count from them.
        const size_t started = Received(c.startTag).size();
        // Read just before the start because the seed is expected to be the game time at that
        // moment.
        const int32_t clock = GameTime::GameSystemTime();
        ASSERT_TRUE(c.start());
        ASSERT_EQ(battles->BattleInfo->RandomSeed, clock);
        const std::string seed = "random_seed:" + std::to_string(clock) + ";";
        ASSERT_TRUE(WaitFor(c.startTag, started + 1));
        // The newest request with this tag is the one this case has just caused.
        const auto start = Received(c.startTag).back();
        EXPECT_TRUE(Has(start, seed)) << start.text;
        for (const std::string& field : c.startFields) EXPECT_TRUE(Has(start, field)) << field << " in " << start.text;

        // Taken before playing, so it is also the index of this battle's first update in the list
        // read below.
        const size_t before = Received(c.updateTag).size();
        PlayStartedRecord();
        ASSERT_TRUE(WaitFor(c.updateTag, before + 2));
        const auto updates = Received(c.updateTag);
        // The wait is satisfied by two or more updates; this check also rejects a surplus one that
        // has arrived by now.
        ASSERT_EQ(updates.size(), before + 2);
        EXPECT_TRUE(Has(updates[before], "frame_id:4")) << updates[before].text;
        EXPECT_TRUE(Has(updates[before + 1], "frame_id:8")) << updates[before + 1].text;
        if (!c.updateId.empty()) {
            EXPECT_TRUE(Has(updates[before], c.updateId)) << updates[before].text;
        }
    }
}

// Plays an endless battle while noting its state at each frame, has the server save it, resumes it
// through the dialog and runs it to the server's last frame. The two states must then be equal,
// and further play must send only what is new.
TEST_F(BattleServerTest, AnEndlessBattleSavedAndLeftIsOfferedAndRunsAgainToTheServersLastFrame) {
    // The server keeps battles of a logged-in player only.
    srv->AddFixedAccount(2, "resumecheck");
    SprotoType::Login::request login;
    login.account_type(0);
    login.account_id("2");
    login.token("resumecheck");
    NetManager::Instance->Send(login);
    // Looks through all the server's answers so far for one with this tag.
    auto answered = [this](int tag) {
        for (const auto& a : srv->Answers())
            if (a.tag == tag) return true;
        return false;
    };
    // The battle must not start before the login is answered, or the server would not keep it.
    ASSERT_TRUE(
        testsupport::StepUntil([this] { kit.Step(); }, [&] { return answered(2); }, std::chrono::milliseconds(5000)));
    ASSERT_TRUE(battles->StartBattlePve(*config->GetCheckPointByid(kEndless)));
    ASSERT_TRUE(WaitFor(150, 1));
    const std::shared_ptr<BattleInfo> played = battles->BattleInfo;
    played->Version = Setting::RepVersion();
    BattleSenders::Install(*played);
    auto made = BattleRun::Make(*config, {played, FixtureMap(*config), {}});
    ASSERT_TRUE(made.Ok()) << made.Error();
    BattleRun& run = **made;
    // The state after each frame, to compare the resumed battle with.
    std::vector<uint64_t> hashes{run.StateHash()};
    while (run.Frame() < 12) {
        if (run.Frame() == 3) played->BattleRecord->Record(InputType::DoEvent, {3});
        if (run.Frame() == 7) played->BattleRecord->Record(InputType::SpawnWave, {});
        run.Step();
        hashes.push_back(run.StateHash());
    }
    // Both updates must have arrived before the save is requested, so that the returned log can
    // cover both inputs.
    ASSERT_TRUE(WaitFor(151, 2));

    // The pause page's save and exit: the request without a body; the reply is the server's log.
    NetManager::Instance->Send<SprotoType::SaveUnfinishBattleLog>();
    // The reply shows up as the player's unfinished log, so the wait is for that pointer to be
    // set.
    const bool saved = testsupport::StepUntil(
        [this] { kit.Step(); }, [this] { return player().m_unfinish_log != nullptr; }, std::chrono::milliseconds(5000));
    ASSERT_TRUE(saved);
    const SprotoType::battle::BattleLog& kept = *player().m_unfinish_log;
    EXPECT_EQ(kept.mode(), BattleFunc::GetMode(table::BattleType::Endless, kEndless));
    EXPECT_EQ(kept.random_seed(), played->RandomSeed);
    EXPECT_EQ(player().m_unfinish_pve_id, kEndless);
    // Copied out of the log before the resume, as the rest of the test needs the number after the
    // dialog has been accepted.
    const int32_t last = static_cast<int32_t>(kept.frame_id());
    // The second input was recorded at 7 and filed at 8, so a last frame of 7 or less would mean
    // that the log lacks it.
    ASSERT_GT(last, 7);
    // Keeps the later lookup in range: twelve steps give 13 hashes, so the last frame can be at
    // most 12.
    ASSERT_LT(static_cast<size_t>(last), hashes.size());

    // The next fight button offers it; accepting loads it from the server's log.
    int asked = 0;
    battles->TryReconnectBattle([&] { ++asked; });
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    // Accepting the offer must resume the battle without calling the function passed in.
    EXPECT_EQ(asked, 0);
    // One entry comes from the start of the first battle and the second from the resume.
    ASSERT_EQ(LoadRecorder::opened.size(), 2u);
    const std::shared_ptr<BattleInfo> resumed = LoadRecorder::opened.back();
    EXPECT_EQ(resumed->LastFrameID(), last);
    EXPECT_EQ(resumed->RandomSeed, played->RandomSeed);
    // Counts the first battle's updates, so that the wait below is met only by one from the
    // resumed battle.
    const size_t updatesBefore = Received(151).size();
    // The senders were installed on the first battle's info; the resumed record needs its own call
    // before its run is made.
    BattleSenders::Install(*resumed);
    auto again = BattleRun::Make(*config, {resumed, FixtureMap(*config), {}});
    ASSERT_TRUE(again.Ok()) << again.Error();
    BattleRun& second = **again;
    while (second.Frame() < last) second.Step();
    EXPECT_EQ(second.StateHash(), hashes[static_cast<size_t>(last)]) << "the state it had at the server's last frame";
    // Played on: only the new frame goes up.
    second.Step();
    // One step has been taken since the last saved frame, so this is recorded at last + 1 and
    // filed at last + 2. If last were 8, the update would carry frame 10.
    resumed->BattleRecord->Record(InputType::DoEvent, {9});
    second.Step();
    second.Step();
    ASSERT_TRUE(WaitFor(151, updatesBefore + 1));
    const auto update = Received(151).back();
    EXPECT_TRUE(Has(update, "frame_id:" + std::to_string(last + 2))) << update.text;
    EXPECT_FALSE(Has(update, "frame_id:3;")) << update.text;
    EXPECT_FALSE(Has(update, "frame_id:7;")) << update.text;
}

}  // namespace
