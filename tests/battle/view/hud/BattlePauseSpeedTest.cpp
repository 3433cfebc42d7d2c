// The pause and speed controls and the pause panel on a battle screen over real sides: the speeds
// each battle offers, the pause button against the speed button and the pause panel, the pace of
// the logic frames, fight now, exit, restart and save-and-exit by battle kind, and the console's
// speed command.
#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/BattlePause.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "core/ui/PanelArgs.h"
#include "devtools/console/GMSystem.h"
#include "engine/Time.h"
#include "net/NetManager.h"
#include "player/PlayerModel.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/account.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "tests/battle/view/hud/HudShown.h"

namespace {

using table::BattleType;
using testsupport::BattleScreenKit;

using hudtest::Shown;

// The set-ups for one load. opponent stays null for a campaign side, and a test that also covers
// PvP passes it to Load all the same.
struct Sides {
    std::shared_ptr<BattleInfo> own, opponent;
};

// The sample robot match or a sample campaign side, as the given kind of battle.
Sides Make(BattleScreenKit& kit, bool pvp, bool replay, BattleType type = BattleType::Pve) {
    Sides s;
    // The PvP branch returns before type is read, so a caller's type counts for a campaign side
    // alone.
    if (pvp) {
        s.own = kit.Setup("pvp-robot-pair", 0);
        s.opponent = kit.Setup("pvp-robot-pair", 1);
        // Both sides of the match get the same replay flag; setting one alone would mix a live
        // side with a played-back one.
        s.own->IsReplay = s.opponent->IsReplay = replay;
        return s;
    }
    s.own = kit.Setup("campaign-1011");
    s.own->IsReplay = replay;
    // The kind replaces whatever the sample carries and has to be in place before Load, after
    // which the tests look at what the screen offers for it.
    s.own->BattleType = type;
    return s;
}

// Fetches the controls through the screen's hub, so a battle must have been loaded first. The
// check is an EXPECT because a gtest ASSERT returns from the function without a value, which a
// function returning a reference cannot do.
BattlePauseSpeed& Speeds(BattleController& screen) {
    BattlePauseSpeed* speeds = screen.BattleCommonUI->BattlePauseSpeed.get();
    EXPECT_NE(speeds, nullptr);
    return *speeds;
}

// Gathers the inputs of one type from both places where the record can hold them: the lists kept
// by frame and the current list. Tests call this right after a press with no step in between, so
// looking at the frame lists alone could miss the input. The result is a copy and stays as it is
// when the record grows.
std::vector<BattleRecord::Input> InputsOf(const Battle& side, InputType type) {
    std::vector<BattleRecord::Input> found;
    const BattleRecord& record = *side.BattleInfo->BattleRecord;
    auto take = [&](const std::vector<BattleRecord::Input>& inputs) {
        for (const BattleRecord::Input& input : inputs)
            if (input.type == type) found.push_back(input);
    };
    for (const auto& [frame, inputs] : record.Inputs) take(inputs);
    // CurInput may be null, which counts as no inputs.
    if (record.CurInput) take(*record.CurInput);
    return found;
}

TEST(BattlePauseSpeed, TheSpeedButtonCyclesTheSpeedsTheBattleOffersOnTheGlobalTimeScale) {
    // With the first argument true, as for a replay, the list runs up to 8. With it false, the
    // second argument decides whether 4 follows 2.
    EXPECT_EQ(BattlePauseSpeed::SpeedsFor(false, 0), (std::vector<float>{1, 2}));
    EXPECT_EQ(BattlePauseSpeed::SpeedsFor(false, 1), (std::vector<float>{1, 2, 4}));
    EXPECT_EQ(BattlePauseSpeed::SpeedsFor(true, 0), (std::vector<float>{1, 2, 4, 8}));
    struct Case {
        const char* what;
        bool replay;
        // The time scale expected after each press. The battle starts at 1, so the list begins
        // with the second speed and ends with 1, where the cycle wraps round.
        std::vector<float> cycle;
        // Runs parallel to cycle. An empty label means that the picture is shown in place of the
        // text.
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"a live campaign battle", false, {2, 1}, {"x2", ""}},
        {"a campaign replay", true, {2, 4, 8, 1}, {"x2", "x4", "x8", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleScreenKit kit;
        Sides s = Make(kit, false, c.replay);
        ASSERT_TRUE(kit.Load(s.own));
        BattlePauseSpeed& speeds = Speeds(kit.Screen());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown(speeds.SpeedText.get()));
        EXPECT_TRUE(Shown(speeds.SpeedImage.get()));
        // For the replay, four presses give 2, 4 and 8 with their labels, and then 1 again, where
        // the text hides and the picture returns.
        for (size_t i = 0; i < c.cycle.size(); ++i) {
            speeds.SpeedButton->Press();
            EXPECT_EQ(engine::Time::timeScale(), c.cycle[i]) << i;
            const bool one = c.labels[i].empty();
            EXPECT_EQ(Shown(speeds.SpeedText.get()), !one) << i;
            EXPECT_EQ(Shown(speeds.SpeedImage.get()), one) << i;
            if (!one) {
                EXPECT_EQ(speeds.SpeedText->text(), c.labels[i]);
            }
        }
    }
}

TEST(BattlePauseSpeed, TheBattleRunsTwiceTheLogicFramesAtX2AndNoneWhilePaused) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    Battle& own = kit.Own();
    BattlePauseSpeed& speeds = Speeds(kit.Screen());
    kit.panels.Step(2);
    // Counts logic frames as a difference, so the frame the battle has reached does not matter.
    // The seconds are not scaled by the chosen speed: the same argument has to yield about twice
    // the frames at x2.
    const auto framesIn = [&](double seconds) {
        const int32_t before = own.Frame();
        kit.panels.StepSeconds(seconds);
        return own.Frame() - before;
    };
    const int32_t normal = framesIn(1);
    speeds.SpeedButton->Press();
    const int32_t doubled = framesIn(1);
    // Without this lower bound a battle that never moved would pass the next check, since 0 is
    // within 2 of twice 0.
    EXPECT_GT(normal, 10);
    // The tolerance of 2 allows for frames that fall on either side of the edges of the measured
    // second. With 30 normal frames, 58 to 62 would pass.
    EXPECT_NEAR(doubled, 2 * normal, 2);
    speeds.PauseButton->Press();
    EXPECT_EQ(framesIn(1), 0);
}

TEST(BattlePauseSpeed, WhilePausedTheSpeedButtonChangesOnlyTheLabelAndThePauseSurvivesThePausePanel) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    BattlePauseSpeed& speeds = Speeds(screen);
    speeds.PauseButton->Press();
    // The pause shows in three places that have to agree: the side's own flag, the screen's flag
    // and the global time scale.
    EXPECT_TRUE(kit.Own().Pause());
    EXPECT_TRUE(screen.IsPause);
    EXPECT_TRUE(Shown(speeds.PauseButtonPlay.get()));
    EXPECT_FALSE(Shown(speeds.PauseButtonStop.get()));
    EXPECT_TRUE(Shown(speeds.PauseTips.get()));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // This press moves the chosen speed from 1 to 2 while the scale stays 0. The choice takes
    // effect later, when the pause button lets go.
    speeds.SpeedButton->Press();
    EXPECT_EQ(speeds.SpeedText->text(), "x2");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // The pause panel's resume leaves the pause button's pause alone.
    screen.OptionButton->Press();
    screen.BattlePause->ButtonResume->Press();
    EXPECT_FALSE(Shown(screen.BattlePause.get()));
    EXPECT_TRUE(kit.Own().Pause());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // The second press releases the hold. The scale goes to 2, not back to the 1 that applied
    // before the pause, because the speed was changed meanwhile.
    speeds.PauseButton->Press();
    EXPECT_FALSE(kit.Own().Pause());
    EXPECT_FALSE(screen.IsPause);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);

    // Without the pause button's pause, the panel's resume gives the chosen speed back.
    screen.OptionButton->Press();
    // Opening the panel stops the pace by itself, with no press of the pause button.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    screen.BattlePause->ButtonResume->Press();
    EXPECT_FALSE(kit.Own().Pause());
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST(BattlePauseSpeed, AReplaysSpeedAppliesWhilePausedByThePauseButton) {
    BattleScreenKit kit;
    Sides s = Make(kit, false, true);
    ASSERT_TRUE(kit.Load(s.own));
    BattlePauseSpeed& speeds = Speeds(kit.Screen());
    speeds.PauseButton->Press();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    speeds.SpeedButton->Press();
    // Unlike in a live battle, the press sets the scale at once. The side still reports its pause,
    // so a scale above 0 does not prove that a replay is running.
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_TRUE(kit.Own().Pause());
}

TEST(BattlePauseSpeed, FightNowRecordsTheNextWaveWithoutAStepAndDoesNothingInPlayback) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay" : "a live battle");
        BattleScreenKit kit;
        Sides s = Make(kit, false, replay);
        ASSERT_TRUE(kit.Load(s.own));
        BattlePauseSpeed& speeds = Speeds(kit.Screen());
        // Only the campaign page has the button; on the replay page the handler is called as a
        // stray press would.
        EXPECT_EQ(speeds.StartButton.get() != nullptr, !replay);
        // Read before the press, so that a step forced by the button would show as a difference
        // below.
        const int32_t frame = kit.Own().Frame();
        if (speeds.StartButton)
            speeds.StartButton->Press();
        else
            speeds.OnClickFightNow();
        EXPECT_EQ(kit.Own().Frame(), frame);
        // No step has run since the press, so the live battle's one input is found as soon as it
        // is given. In playback nothing may be added, since the inputs come from the record.
        EXPECT_EQ(InputsOf(kit.Own(), InputType::SpawnWave).size(), replay ? 0u : 1u);
        // In a live battle the button hides itself once it has been used.
        if (speeds.StartButton) {
            EXPECT_FALSE(Shown(speeds.StartButton.get()));
        }
    }
}

TEST(BattlePause, EachBattleKindOffersItsButtons) {
    struct Case {
        const char* what;
        bool pvp, replay;
        BattleType type;
        bool restart, saveAndExit;
    };
    // Saving depends on the kind and on the replay flag together: a live endless battle offers it,
    // its replay does not. Restart stays for both and is missing in PvP alone.
    const Case cases[] = {
        {"campaign", false, false, BattleType::Pve, true, false},
        {"endless", false, false, BattleType::Endless, true, true},
        {"endless ladder", false, false, BattleType::EndlessLadder, true, true},
        {"an endless replay", false, true, BattleType::Endless, true, false},
        {"PvP", true, false, BattleType::Pvp, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleScreenKit kit;
        Sides s = Make(kit, c.pvp, c.replay, c.type);
        // For the campaign kinds the second argument is null and a single side is loaded.
        ASSERT_TRUE(kit.Load(s.own, s.opponent));
        BattlePause& pause = *kit.Screen().BattlePause;
        EXPECT_EQ(Shown(pause.ButtonRestart.get()), c.restart);
        EXPECT_EQ(Shown(pause.saveAndExitBtn.get()), c.saveAndExit);
    }
}

TEST(BattlePause, ExitEndsACampaignBattleLostAtOnceAndLivePvpAtItsInputFrame) {
    {
        SCOPED_TRACE("campaign");
        BattleScreenKit kit;
        ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
        BattleController& screen = kit.Screen();
        kit.panels.Step(3);
        screen.OptionButton->Press();
        // Read after the panel has opened, so the two frames counted below come from the exit
        // alone.
        const int32_t frame = kit.Own().Frame();
        screen.BattlePause->ButtonExit->Press();
        EXPECT_FALSE(Shown(screen.BattlePause.get()));
        EXPECT_EQ(InputsOf(kit.Own(), InputType::Quit).size(), 1u);
        EXPECT_EQ(kit.Own().Frame(), frame + 2) << "the forced step";
        // The loss is already visible on the hero when the press returns, before the screen has
        // stepped again.
        EXPECT_EQ(kit.Own().Hero->Prop->Life, 0);
        // The end flow is looked for after two more steps, not straight after the press.
        kit.panels.Step(2);
        EXPECT_NE(screen.endStep, 0) << "the end flow runs";
    }
    {
        SCOPED_TRACE("live PvP");
        BattleScreenKit kit;
        Sides s = Make(kit, true, false);
        ASSERT_TRUE(kit.Load(s.own, s.opponent));
        BattleController& screen = kit.Screen();
        kit.panels.Step(3);
        screen.OptionButton->Press();
        // The options panel does not stop a live PvP side, unlike a campaign battle, so the exit
        // cannot count on a halted battle here.
        EXPECT_FALSE(kit.Own().Pause());
        const int32_t frame = kit.Own().Frame();
        screen.BattlePause->ButtonExit->Press();
        EXPECT_EQ(kit.Own().Frame(), frame) << "no step while the battle runs";
        // The exit is recorded as an input but not yet carried out: the frame has not moved and
        // the battle is not over.
        EXPECT_EQ(InputsOf(kit.Own(), InputType::Quit).size(), 1u);
        EXPECT_FALSE(kit.Own().IsOver);
    }
}

TEST(BattlePause, ExitLeavesAReplayAndSaveAndExitAsksTheServerToKeepTheBattle) {
    {
        BattleScreenKit kit;
        Sides s = Make(kit, false, true, BattleType::Endless);
        ASSERT_TRUE(kit.Load(s.own));
        kit.Screen().OptionButton->Press();
        kit.Screen().BattlePause->ButtonExit->Press();
        // Leaving a replay must not add a Quit, which would change the inputs being played back.
        EXPECT_TRUE(InputsOf(kit.Own(), InputType::Quit).empty());
        const auto opens = BattleScreenKit::OpensOf(UIPanel::ScenesLoad);
        ASSERT_EQ(opens.size(), 1u);
        ScenesLoadArgs leave;
        std::string why;
        // The panel was opened with arguments by position. They are turned back into the struct by
        // the same order, and why tells what did not fit.
        ASSERT_TRUE(panelargs::FromPositions(opens[0], leave, why)) << why;
        EXPECT_EQ(leave.type, BattleType::Endless);
        // The jump is 0 when a replay is left, but 3 after save and exit in the block below.
        EXPECT_EQ(leave.jumpId, 0);
    }
    {
        BattleScreenKit kit;
        Sides s = Make(kit, false, false, BattleType::Endless);
        ASSERT_TRUE(kit.Load(s.own));
        // Drops what loading has sent, so that the search below finds a message caused by the
        // button.
        kit.panels.sink().sent.clear();
        kit.Screen().OptionButton->Press();
        kit.Screen().BattlePause->saveAndExitBtn->Press();
        const auto& sent = kit.panels.sink().sent;
        const auto save = std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.tag == 1504; });
        ASSERT_NE(save, sent.end());
        EXPECT_TRUE(save->bytes.empty()) << "the frame header alone";
        EXPECT_TRUE(InputsOf(kit.Own(), InputType::Quit).empty()) << "the battle is kept, not ended";
        const auto opens = BattleScreenKit::OpensOf(UIPanel::ScenesLoad);
        ASSERT_EQ(opens.size(), 1u);
        ScenesLoadArgs leave;
        std::string why;
        ASSERT_TRUE(panelargs::FromPositions(opens[0], leave, why)) << why;
        EXPECT_EQ(leave.type, BattleType::Endless);
        EXPECT_EQ(leave.jumpId, 3);
    }
}

TEST(BattlePauseSpeed, TheConsolesSpeedCommandReplacesTheCurrentStepAndCyclesBackToIt) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    BattlePauseSpeed& speeds = Speeds(screen);
    // The command overwrites the entry in use and does not add one: the live list 1, 2 becomes 5,
    // 2.
    EXPECT_EQ(screen.SetCurrentSpeed(5), ConsoleBattleScreen::SpeedSlot::Applied);
    EXPECT_EQ(engine::Time::timeScale(), 5.0f);
    EXPECT_EQ(speeds.SpeedText->text(), "x5");
    speeds.SpeedButton->Press();
    // Two presses go from 5 to 2 and back to 5, which shows that the replaced entry stays in the
    // list.
    speeds.SpeedButton->Press();
    EXPECT_EQ(engine::Time::timeScale(), 5.0f);
    // While the pause button holds a live battle, the entry and the label change, not the pace.
    speeds.PauseButton->Press();
    // The entry in use goes from 5 to 1, so the picture replaces the text although the scale stays
    // 0.
    EXPECT_EQ(screen.SetCurrentSpeed(1), ConsoleBattleScreen::SpeedSlot::Applied);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown(speeds.SpeedImage.get()));
    EXPECT_FALSE(Shown(speeds.SpeedText->gameObject()));
}

}  // namespace

namespace {

// The save and exit against the local test server over real TCP on 127.0.0.1: the logged-in
// player's endless battle started on the server, the pause panel's button asks it to keep the
// battle, the server answers with its log of that battle, which the client keeps as the battle to
// offer next, and the scene switch takes the player back to the mode's page.
TEST(BattlePause, SaveAndExitIsAnsweredByTheServerWithTheKeptBattle) {
    BattleScreenKit kit;
    std::unique_ptr<server::TestGameServer> srv = testsupport::StartFastGameServer();
    // Every wait below runs this step, so that the client goes on working while the server's
    // answer is on its way.
    const auto step = [&] { kit.panels.Step(); };
    ASSERT_TRUE(testsupport::ConnectNetManager(*srv, step));
    // Looks for the tag among the server's answers. Each tag waited for belongs to a request sent
    // once in this test, so one match is enough.
    auto answered = [&](int tag) {
        for (const auto& a : srv->Answers())
            if (a.tag == tag) return true;
        return false;
    };
    // Gives up after 5000 ms and returns false, so a missing answer fails the ASSERT around it and
    // does not hang the run.
    auto waitFor = [&](const std::function<bool()>& done) {
        return testsupport::StepUntil(step, done, std::chrono::milliseconds(5000));
    };
    // The server keeps battles of a logged-in player only.
    srv->AddFixedAccount(2, "pausecheck");
    SprotoType::Login::request login;
    login.account_type(0);
    login.account_id("2");
    login.token("pausecheck");
    NetManager::Instance->Send(login);
    ASSERT_TRUE(waitFor([&] { return answered(SprotoType::Login::Tag); }));
    // The kept battle is stored in the player model, which therefore has to exist before the
    // answer to the save arrives.
    kit.players->m_player = std::make_unique<PlayerModel>();

    constexpr int32_t kEndless = 1071;
    Sides s = Make(kit, false, false, BattleType::Endless);
    // The same mode goes into the start request and is compared with the kept log at the end.
    const auto mode = BattleFunc::GetMode(BattleType::Endless, kEndless);
    SprotoType::PveBattleStart::request start;
    start.pve_id(kEndless);
    // The server gets the seed of the very set-up that is loaded below, so the seed in the kept
    // log can identify this battle.
    start.random_seed(s.own->RandomSeed);
    start.mode(mode);
    NetManager::Instance->Send(start);
    // The start has to be answered before the battle is loaded and left, or the save could reach a
    // server that holds no battle to keep.
    ASSERT_TRUE(waitFor([&] { return answered(SprotoType::PveBattleStart::Tag); }));
    ASSERT_TRUE(kit.Load(s.own));
    kit.panels.Step(5);

    kit.Screen().OptionButton->Press();
    kit.Screen().BattlePause->saveAndExitBtn->Press();
    // The scene switch back to the mode's page opens at once; the answer follows.
    const auto opens = BattleScreenKit::OpensOf(UIPanel::ScenesLoad);
    ASSERT_EQ(opens.size(), 1u);
    ScenesLoadArgs leave;
    std::string why;
    ASSERT_TRUE(panelargs::FromPositions(opens[0], leave, why)) << why;
    EXPECT_EQ(leave.jumpId, 3);
    // The log is filled in by the client on the server's answer, so waiting for it covers the
    // whole way there and back.
    ASSERT_TRUE(waitFor([&] { return kit.players->m_player->m_unfinish_log != nullptr; }));
    EXPECT_TRUE(answered(SprotoType::SaveUnfinishBattleLog::Tag));
    const SprotoType::battle::BattleLog& kept = *kit.players->m_player->m_unfinish_log;
    EXPECT_EQ(kept.mode(), mode);
    EXPECT_EQ(kept.random_seed(), s.own->RandomSeed);
    EXPECT_EQ(kit.players->m_player->m_unfinish_pve_id, kEndless);
    EXPECT_TRUE(InputsOf(kit.Own(), InputType::Quit).empty()) << "the battle is kept, not ended";
    testsupport::StopFastGameServer(srv, step);
}

}  // namespace
