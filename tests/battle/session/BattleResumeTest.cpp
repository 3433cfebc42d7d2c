// The starter's second runs: the unfinished battle the server kept (stored from the save's reply,
// offered at a fight button, resumed or given up), stored logs replayed, the tutorial's and the
// console's offline robot matches, and the server's log verdicts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/convert/BattleConvert.h"
#include "battle/sim/core/BattleFunc.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/panels/Dialogs.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/stat.h"
#include "support/ui/TipsLine.h"
#include "tests/battle/session/SessionFixture.h"
#include "tutorial/GuideManager.h"

namespace {

using namespace sessiontest;
namespace S = SprotoType;
using table::BattleType;

// Sets up the dialogs, texts and player data that an unfinished battle needs. A test stores a log
// made by Log, sets the ids that belong to its mode, calls the battle system and then looks at the
// dialog, the sent messages or the recorded loads.
class BattleResume : public SessionFixture {
protected:
    BattleResume()
        : SessionFixture([](testsupport::PanelKit& k) {
              k.Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<WinTwoButtonController>();
                  WinTwoButtonController::Build(root);
              });
              k.Register(UIPanel::WinOneButton, PanelRootKind::Sorted, [](engine::UINode& root) {
                  root.Add<WinOneButtonController>();
                  WinOneButtonController::Build(root);
              });
              // A bare panel is enough for the result screen, since the tests ask only whether it
              // is open.
              k.Register(UIPanel::BattleEnd, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<Plain>(); });
          }) {
        // Short stand-alone texts, so the expected questions can be read off: the trials name and
        // number 1 give "Go on with Trials #1?".
        kit.SetTexts({{"Pve_Continue_Fight", "Go on with {0}?"},
                      {"故事模式", "Story "},
                      {"UI_Difficulty2", " (hard)"},
                      {"UI_Endless_Trials", "Trials "},
                      {"ChapterNumber", "#{0}"},
                      {"UI_RankPlay", "Ladder"},
                      {"UI_Dungeons", "Dungeon"},
                      {"Battle_Not_Found_Video", "No such video"},
                      {"Battle_Error_Version_Video", "Old video"}});
        tips = testsupport::MakeTipsBar(kit);
        guides = kit.root()->AddComponent<GuideManager>();
        // The tests set the unfinished floor on this object, so it has to exist first.
        pve->ClimbingTower = std::make_shared<S::player::ClimbingTower>();
    }

    // A stored log of the player's Default line-up in a mode, of the client's replay version.
    S::battle::BattleLog Log(BattleType type, int32_t arg, int32_t lastFrame = 90) {
        std::shared_ptr<BattleInfo> info = battles->GetPlayerBattleInfo();
        EXPECT_TRUE(info);
        info->Mode = BattleFunc::GetMode(type, arg);
        info->MapID = "fixture.Text";
        // Logs of another replay version are neither offered nor replayed, so a usable log needs
        // the client's own. Tests for the other case overwrite it.
        info->Version = Setting::RepVersion();
        info->RandomSeed = 4321;
        BattleRecord::Input input;
        input.type = InputType::DoEvent;
        input.args = {3};
        // One input at frame 30 gives the resume test something to find again after the log has
        // been turned into a battle.
        info->BattleRecord->Inputs[30].push_back(input);
        S::battle::BattleLog log(BattleConvert::SerializeBattleInfo(*info));
        // The last frame and the id are set on the log itself after the conversion. The frame
        // later comes back as LastFrameID, and the id is what a dungeon is remembered by.
        log.frame_id(lastFrame);
        log.log_id("L" + std::to_string(arg));
        return log;
    }
    void Unfinished(const S::battle::BattleLog& log) {
        // The player gets a copy, so changing the log afterwards does not reach the stored one.
        player().m_unfinish_log = std::make_shared<S::battle::BattleLog>(log);
    }
    bool Offered() const { return UIManager::IsOpened(UIPanel::WinTwoButton); }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips, testsupport::TipLines::Made); }

    TipsController* tips = nullptr;
    GuideManager* guides = nullptr;
};

// The log is kept for every mode in the table, but the id depends on the mode: endless and ladder
// store their check point, a dungeon stores the log's own id, and a campaign battle sets neither.
TEST_F(BattleResume, TheSaveReplyKeepsTheLogAndTheIdItsModeNames) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t arg;
        const char* line;  // "" for none
        int32_t pveId;
        std::string dungeonId;
    };
    const Case cases[] = {
        {"endless", BattleType::Endless, kEndless, "unfinish 2001", kEndless, ""},
        {"ladder", BattleType::EndlessLadder, kLadder, "unfinish 2007", kLadder, ""},
        {"dungeon", BattleType::Dungen, 0, "unfinish_log L0", 0, "L0"},
        {"campaign: only the log", BattleType::Pve, kCampaign, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, otherwise an id left by the case before could pass as this one's.
        player().m_unfinish_pve_id = 0;
        player().m_unfinish_dungen_id.clear();
        player().m_unfinish_log = nullptr;
        S::SaveUnfinishBattleLog::response reply;
        reply.mutable_unfinish_log() = Log(c.type, c.arg);
        base::LogCapture capture;
        battles->SCSaveUnfinishBattleLog(reply);
        ASSERT_TRUE(player().m_unfinish_log);
        // Comparing the encoded forms covers all encoded fields of the log at once.
        EXPECT_EQ(player().m_unfinish_log->encode(), reply.unfinish_log()->encode());
        EXPECT_EQ(player().m_unfinish_pve_id, c.pveId);
        EXPECT_EQ(player().m_unfinish_dungen_id, c.dungeonId);
        if (*c.line) {
            EXPECT_TRUE(capture.Contains(c.line));
        }
    }
    // A reply without a log leaves the kept one.
    battles->SCSaveUnfinishBattleLog(S::SaveUnfinishBattleLog::response());
    EXPECT_TRUE(player().m_unfinish_log);
}

TEST_F(BattleResume, RefusingAnEndlessBattleEndsItAsALossUnseenThenTheAskedBattleStarts) {
    Unfinished(Log(BattleType::Endless, kEndless));
    player().m_unfinish_pve_id = kEndless;
    int asked = 0;
    // The action is what the fight button would have done. It is held back while the question is
    // open, which is why the count is still 0 below.
    battles->TryReconnectBattle([&] { ++asked; });
    ASSERT_TRUE(Offered());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Go on with Trials #1?");
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
    EXPECT_EQ(asked, 1);
    const auto ends = Sent<S::PveSeasonBattleEnd::request>();
    ASSERT_EQ(ends.size(), 1u);
    // The battle is closed as a loss without being played: wave 1 and score 0.
    EXPECT_EQ(std::tuple(ends[0].pve_id(), ends[0].wave(), ends[0].score()), std::tuple(kEndless, 1, 0));
    const auto stats = Sent<S::StatBattleEnd::request>();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(std::tuple(stats[0].end_type(), stats[0].battle_type(), stats[0].uid(), stats[0].log_id()),
              std::tuple(4, 4, kPlayer, std::string()));
    EXPECT_EQ(player().m_unfinish_pve_id, 0);
    // The end's reply opens no result screen; the next one does again.
    pve->SCPveBranchBattleEnd(S::PveSeasonBattleEnd::response());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
    EXPECT_FALSE(pve->continueGame);
    // Refused once: the next fight button goes straight on.
    battles->TryReconnectBattle([&] { ++asked; });
    // The log is no longer offered after the refusal, so the action runs straight away and the
    // count goes from 1 to 2.
    EXPECT_EQ(asked, 2);
}

// Each mode has its own end message, while the statistics share the end type 4. The ladder shows
// that the two are chosen separately: it sends its own tag 153 but is counted under type 1, like a
// campaign battle, and without a map id.
TEST_F(BattleResume, GivingUpEachKindSendsItsEndAndStatistics) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t arg;
        int endTag;
        int32_t statType;
        std::string mapId;
    };
    const Case cases[] = {
        {"campaign", BattleType::Pve, kCampaign, 152, 1, "fixture.Text"},
        {"ladder (counted as a campaign check point)", BattleType::EndlessLadder, kLadder, 153, 1, ""},
        {"dungeon", BattleType::Dungen, 0, 181, 6, ""},
        {"climbing tower", BattleType::ClimbingTower, kFloor, 184, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the cases, so the list is emptied to keep the single statistics
        // message below countable.
        kit.sink().sent.clear();
        Unfinished(Log(c.type, c.arg));
        // Each case sets only the id its mode is remembered by and clears the other two.
        player().m_unfinish_pve_id = c.type == BattleType::Pve || c.type == BattleType::EndlessLadder ? c.arg : 0;
        player().m_unfinish_dungen_id = c.type == BattleType::Dungen ? "L0" : "";
        pve->ClimbingTower->unfinish_id(c.type == BattleType::ClimbingTower ? kFloor : 0);
        int asked = 0;
        battles->TryReconnectBattle([&] { ++asked; });
        ASSERT_TRUE(Offered());
        ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
        EXPECT_EQ(asked, 1);
        const std::vector<int32_t> tags = SentTags();
        EXPECT_NE(std::find(tags.begin(), tags.end(), c.endTag), tags.end());
        const auto stats = Sent<S::StatBattleEnd::request>();
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(std::tuple(stats[0].end_type(), stats[0].battle_type(), stats[0].map_id()),
                  std::tuple(4, c.statType, c.mapId));
        // No reply is delivered in this test, so the mark to skip the result screen is still set
        // and is taken here.
        EXPECT_TRUE(pve->TakeContinueGame());
        // All three ids must be clear whatever the mode, or the next fight button would find a
        // battle to offer again.
        EXPECT_EQ(
            std::tuple(player().m_unfinish_pve_id, player().m_unfinish_dungen_id, pve->ClimbingTower->unfinish_id()),
            std::tuple(0, std::string(), int64_t{0}));
        if (c.endTag == 152) {
            const auto end = Sent<S::PveBattleEnd::request>();
            ASSERT_EQ(end.size(), 1u);
            EXPECT_EQ(std::tuple(end[0].pve_id(), end[0].star(), end[0].score()), std::tuple(kCampaign, 0, 0));
        }
    }
}

// A log alone is not enough for an offer: its version must match, no guide may be running, and the
// id kept for its mode must be there. If one of these fails, the asked battle starts with no
// question. The log's mode decides which id counts, as the campaign id beside a dungeon log shows.
TEST_F(BattleResume, WhatIsOfferedAndWhatRunsTheAskedBattleAtOnce) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t arg;
        int32_t pveId;
        std::string dungeonId;
        // The unfinished climbing floor, 0 for none.
        int64_t floor;
        int32_t guide;  // the running guide
        bool otherVersion;
        bool offered;
        std::string info;
    };
    const Case cases[] = {
        {"a campaign battle", BattleType::Pve, kCampaign, kCampaign, "", 0, 0, false, true,
         "Go on with Story 1-1 (hard)?"},
        {"a ladder battle", BattleType::EndlessLadder, kLadder, kLadder, "", 0, 0, false, true, "Go on with Ladder?"},
        {"a campaign battle while a guide runs", BattleType::Pve, kCampaign, kCampaign, "", 0, 3, false, false, ""},
        {"a guide id past the guides' range", BattleType::Pve, kCampaign, kCampaign, "", 0, 7, false, true,
         "Go on with Story 1-1 (hard)?"},
        {"a log of another replay version", BattleType::Pve, kCampaign, kCampaign, "", 0, 0, true, false, ""},
        {"a first-lessons check point", BattleType::Pve, 12, 12, "", 0, 0, false, false, ""},
        {"a check point the tables lack", BattleType::Pve, 1999, 1999, "", 0, 0, false, false, ""},
        {"a dungeon battle", BattleType::Dungen, 0, 0, "L0", 0, 0, false, true, "Go on with Dungeon?"},
        {"a dungeon battle without its id: the climbing check next", BattleType::Dungen, 0, 0, "", kFloor, 0, false,
         false, ""},
        {"a climbing battle", BattleType::ClimbingTower, kFloor, 0, "", kFloor, 0, false, true, "Go on with 12?"},
        {"a climbing battle without its floor", BattleType::ClimbingTower, kFloor, 0, "", 0, 0, false, false, ""},
        {"a campaign id beside a dungeon log", BattleType::Dungen, 0, kCampaign, "L0", 0, 0, false, true,
         "Go on with Dungeon?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A dialog left open by the case before would count as an offer in this one.
        UIManager::CloseAll();
        S::battle::BattleLog log = Log(c.type, c.arg);
        if (c.otherVersion) log.version("other");
        Unfinished(log);
        player().m_unfinish_pve_id = c.pveId;
        player().m_unfinish_dungen_id = c.dungeonId;
        pve->ClimbingTower->unfinish_id(c.floor);
        guides->excute_id = c.guide;
        int asked = 0;
        battles->TryReconnectBattle([&] { ++asked; });
        EXPECT_EQ(Offered(), c.offered);
        // Exactly one of two things happens: the question opens and the action waits, or the
        // action has already run once.
        EXPECT_EQ(asked, c.offered ? 0 : 1);
        if (c.offered) {
            EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), c.info);
        }
    }
    // Nothing kept: the asked battle.
    player().m_unfinish_log = nullptr;
    int asked = 0;
    battles->TryReconnectBattle([&] { ++asked; });
    EXPECT_EQ(asked, 1);
}

TEST_F(BattleResume, ADailyZoneLogGoesToItsManagerWhateverElseIsSet) {
    Unfinished(Log(BattleType::DailyZone, 12));
    // The ids of two other modes are set as well, to show that the log's daily zone type is looked
    // at before them.
    player().m_unfinish_pve_id = kCampaign;
    player().m_unfinish_dungen_id = "L0";
    zones->HasUnfinishBattle = true;
    int asked = 0;
    base::LogCapture capture;
    battles->TryReconnectBattle([&] { ++asked; });
    // The manager has no current zone to resume on: it says so and runs the action itself.
    EXPECT_TRUE(capture.Contains("the unfinished daily zone has no zone or grade row"));
    EXPECT_FALSE(zones->HasUnfinishBattle);
    EXPECT_EQ(asked, 1);
    // The id of the other mode is not used up on this path.
    EXPECT_EQ(player().m_unfinish_pve_id, kCampaign);
}

// Accepting rebuilds the battle from the stored log and loads it up to the last recorded frame. It
// is no replay: the player goes on from there, so the recorded inputs, the seed and the frame must
// all survive the conversion.
TEST_F(BattleResume, AcceptingResumesFromTheServersLogAndRecordedFrames) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t arg;
        BattleType played;
        int32_t mode;
        bool emptyLineUp = false;  // a fight started with every tower slot empty
    };
    const Case cases[] = {
        {"campaign", BattleType::Pve, kCampaign, BattleType::Pve, BattleFunc::GetMode(BattleType::Pve, kCampaign)},
        {"campaign without towers", BattleType::Pve, kCampaign, BattleType::Pve,
         BattleFunc::GetMode(BattleType::Pve, kCampaign), true},
        {"endless", BattleType::Endless, kEndless, BattleType::Endless,
         BattleFunc::GetMode(BattleType::Endless, kEndless)},
        {"dungeon", BattleType::Dungen, 0, BattleType::Dungen, BattleFunc::GetMode(BattleType::Dungen, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder's list is static and outlasts a case, so it is emptied to make the count of
        // 1 below hold.
        LoadRecorder::opened.clear();
        UIManager::CloseAll();
        // The case before left the stage at Battling. Resetting it lets the check below see this
        // case's own change.
        battles->m_stage = BattleSystem::BattleStage::UnBattle;
        // 450 differs from Log's default of 90, so the number found below must come from this log.
        S::battle::BattleLog log = Log(c.type, c.arg, 450);
        // An empty tower list is still a valid line-up, unlike an empty hero list, which makes no
        // battle.
        if (c.emptyLineUp) log.towers({});
        Unfinished(log);
        player().m_unfinish_pve_id = c.type == BattleType::Dungen ? 0 : c.arg;
        player().m_unfinish_dungen_id = c.type == BattleType::Dungen ? "L0" : "";
        int asked = 0;
        battles->TryReconnectBattle([&] { ++asked; });
        ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
        // Accepting drops the asked action, since the resumed battle takes its place.
        EXPECT_EQ(asked, 0);
        ASSERT_EQ(LoadRecorder::opened.size(), 1u);
        const BattleInfo& info = *LoadRecorder::opened[0];
        EXPECT_EQ(info.BattleType, c.played);
        EXPECT_EQ(info.Mode, c.mode);
        EXPECT_EQ(info.LastFrameID(), 450);
        EXPECT_EQ(info.RandomSeed, 4321);
        EXPECT_EQ(info.towerList.empty(), c.emptyLineUp);
        // The input that Log recorded at frame 30 is still there.
        EXPECT_EQ(info.BattleRecord->Inputs.count(30), 1u);
        EXPECT_FALSE(info.IsReplay);
        EXPECT_EQ(battles->m_battle_type, c.played);
        EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
        // The ids are used up on accepting too, so the same battle is not offered a second time.
        EXPECT_EQ(std::tuple(player().m_unfinish_pve_id, player().m_unfinish_dungen_id), std::tuple(0, std::string()));
        EXPECT_TRUE(Sent<S::PveBattleStart::request>().empty()) << "the server holds the battle already";
    }
}

// Floor 99 has no row. The call answers false, shows the one-button dialog and leaves the stage
// alone, so the player is not left in a battle that did not load.
TEST_F(BattleResume, AClimbingFloorWithoutARowShowsTheErrorAndStartsNothing) {
    Unfinished(Log(BattleType::ClimbingTower, 99));
    EXPECT_FALSE(battles->ContinueClimbingTower(99));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_TRUE(LoadRecorder::opened.empty());
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
}

// A log is turned away for three reasons: another version, no usable set-up, or a check point that
// the tables lack. The first has its own tip and the other two share one. A refused log must leave
// the stage and the loader untouched.
TEST_F(BattleResume, AReplayStartsOnlyAPlayableLogOfTheClientsVersion) {
    struct Case {
        const char* what;
        S::battle::BattleLog log;
        std::string tip;  // "" when it starts
    };
    S::battle::BattleLog otherVersion = Log(BattleType::Pve, kCampaign);
    otherVersion.version("other");
    S::battle::BattleLog noHeroes = Log(BattleType::Pve, kCampaign);
    // Without heroes no set-up can be made, while the log without towers next to it still plays.
    noHeroes.heros({});
    S::battle::BattleLog noTowers = Log(BattleType::Pve, kCampaign);
    noTowers.towers({});
    const Case cases[] = {
        {"a campaign log", Log(BattleType::Pve, kCampaign), ""},
        {"a climbing log", Log(BattleType::ClimbingTower, kFloor), ""},
        {"a log whose line-up is empty", noTowers, ""},
        {"another version", otherVersion, "Old video"},
        {"a log that makes no set-up", noHeroes, "No such video"},
        {"a shared log naming a missing check point", Log(BattleType::Pve, 1999), "No such video"},
        {"an endless log naming a missing check point", Log(BattleType::Endless, 2999), "No such video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadRecorder::opened.clear();
        // Tips stay in the list from case to case, so a new one is found by the difference in
        // count.
        const size_t tipsBefore = RedTips().size();
        battles->m_stage = BattleSystem::BattleStage::UnBattle;
        EXPECT_EQ(battles->ReplayBattle(c.log), c.tip.empty());
        // The type reads Pve after every case, for climbing and endless logs too, so it does not
        // tell which mode is being replayed.
        EXPECT_EQ(battles->m_battle_type, BattleType::Pve);
        if (c.tip.empty()) {
            ASSERT_EQ(LoadRecorder::opened.size(), 1u);
            EXPECT_TRUE(LoadRecorder::opened[0]->IsReplay);
            EXPECT_EQ(LoadRecorder::opened[0]->LastFrameID(), 90);
            EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
            EXPECT_EQ(RedTips().size(), tipsBefore);
        } else {
            EXPECT_TRUE(LoadRecorder::opened.empty());
            // Checked with an assert because back() below needs at least one tip.
            ASSERT_EQ(RedTips().size(), tipsBefore + 1);
            EXPECT_EQ(RedTips().back(), c.tip);
            EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
        }
    }
}

// Both offline starts hand the loader two sides at once, the player's as the battle and the
// robot's as the opponent. They differ in three ways: the tutorial match takes its heroes and map
// from the guide's row, is not marked as a test and moves the stage to Battling.
TEST_F(BattleResume, TheRobotMatchesStartOfflineWithoutARequest) {
    player().m_unfinish_log = nullptr;
    guides->pvp_guide_id = kPvpGuide;
    ASSERT_TRUE(battles->StartGuideRobotPvp());
    ASSERT_EQ(LoadRecorder::opened.size(), 1u);
    // The opponent may be null for a battle with one side, so it is checked before it is read.
    ASSERT_TRUE(LoadRecorder::opponents[0]);
    const BattleInfo& self = *LoadRecorder::opened[0];
    const BattleInfo& robot = *LoadRecorder::opponents[0];
    // Seed 0 on both sides: the tutorial's match is the same every time.
    for (const BattleInfo* side : {&self, &robot}) {
        // Compared as one tuple, so each field that must agree on both sides is checked in the
        // same place.
        EXPECT_EQ(std::tuple(side->RandomSeed, side->MapID, side->IsOffline, side->BattleType, side->IsTest),
                  std::tuple(0, std::string("guidepvp.Text"), true, BattleType::Pvp, false));
    }
    // Only the robot is marked as one and played by the defence AI here. In the console's match
    // below, both sides use that AI.
    EXPECT_EQ(std::tuple(self.Side, self.hero.ID, self.IsRobot), std::tuple(0, kMainHero, false));
    EXPECT_EQ(std::tuple(robot.Side, robot.hero.ID, robot.IsRobot, robot.UseDefenseAI, robot.Playerinfo.uid,
                         robot.Playerinfo.headId, robot.Playerinfo.frameId),
              std::tuple(1, kSecondHero, true, true, int64_t{0}, 14001, 15001));
    EXPECT_EQ(battles->m_battle_type, BattleType::Pvp);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);

    // The console's: two copies of the Default line-up, a test battle; the stage stays.
    battles->m_stage = BattleSystem::BattleStage::UnBattle;
    ASSERT_TRUE(battles->StartRobotPvp("arena.Text", true));
    // The list is not cleared in this test, so the console's match is the second entry, at index
    // 1.
    ASSERT_EQ(LoadRecorder::opened.size(), 2u);
    const BattleInfo& own = *LoadRecorder::opened[1];
    const BattleInfo& other = *LoadRecorder::opponents[1];
    EXPECT_EQ(std::tuple(own.Side, own.UseDefenseAI, own.IsRobot, own.IsTest, own.IsOffline, own.MapID),
              std::tuple(0, true, false, true, true, std::string("arena.Text")));
    EXPECT_EQ(
        std::tuple(other.Side, other.UseDefenseAI, other.IsRobot, other.IsTest, other.Playerinfo.uid, other.hero.ID),
        std::tuple(1, true, true, true, int64_t{0}, kMainHero));
    // The same object and not a copy: the battle system keeps the info of side 0 that it handed to
    // the loader.
    EXPECT_EQ(battles->BattleInfo.get(), &own);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
    EXPECT_TRUE(SentTags().empty()) << "offline: nothing goes to the server";

    // Without the guide's row nothing starts.
    guides->pvp_guide_id = 999;
    EXPECT_FALSE(battles->StartGuideRobotPvp());
    // The count is still 2, so the failed start reached no load.
    EXPECT_EQ(LoadRecorder::opened.size(), 2u);
}

// Code 1 and code 7 each add their own word at the end of the line. The other codes tried, 0 and
// 8, leave that place blank but still write the line.
TEST_F(BattleResume, TheVerdictIsOnlyALogLine) {
    struct Case {
        int64_t code;
        const char* line;
    };
    const Case cases[] = {
        {1, "战斗结果============:uid77 id:L5   结果:正确"},
        {7, "战斗结果============:uid77 id:L5   结果:疑似作弊"},
        {0, "战斗结果============:uid77 id:L5   结果:"},
        {8, "战斗结果============:uid77 id:L5   结果:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        base::LogCapture capture;
        battles->CheckBattleLogNotify(S::CheckBattleLogNotify::request({.log_id = "L5", .code = c.code}));
        bool exact = false;
        // Whole lines are compared because the text for codes 0 and 8 is the beginning of the
        // other two. A search for a part would also accept a line with a verdict in it.
        for (const auto& line : capture.Lines()) exact = exact || line.text == c.line;
        EXPECT_TRUE(exact);
    }
    // The notice is not answered, whatever its code.
    EXPECT_TRUE(SentTags().empty());
}

}  // namespace
