// PvP results and chest grooves on a whole client booted against the local test server (its
// match-maker, relay and result answers, server/PvpMatches.h; the sample player: 180 medals,
// grooves {1: won, 2: open, 3: locked}): a scripted peer's relayed Quit wins the match, a Quit
// against the server's robot loses it, and the groove purchase and cool-down.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleEndController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "core/ui/UIManager.h"
#include "engine/ui/Text.h"
#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/player/player.h"
#include "pvp/PvpSystem.h"
#include "server/PvpMatches.h"
#include "support/screens/ScreenKit.h"
#include "tests/pvp/PvpPeer.h"

namespace {

namespace S = SprotoType;

using pvptest::kPeer;
using pvptest::Peer;

class PvpResultServer : public ::testing::Test {
protected:
    // Each test starts from a newly booted client and the sample player, so the medal and groove
    // numbers below are fixed.
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        uid = PlayerSystem::Instance->m_player->m_player_id;
        pvptest::QuickRelay(kit);
    }
    PvpSystem& pvp() { return *PvpSystem::Instance; }
    PlayerModel& player() { return *PlayerSystem::Instance->m_player; }
    // Copied into an ordered map of plain numbers, so all the grooves can be compared in one go.
    // In these numbers 0 is open, 1 is won and 2 is locked.
    std::map<int64_t, int64_t> Grooves() {
        std::map<int64_t, int64_t> out;
        for (const auto& [idx, g] : *pvp().TreasureBoxDic) out[idx] = g->status();
        return out;
    }
    // Gives an empty text while the panel or its label is missing, so the comparison fails with a
    // readable message and doesn't crash.
    std::string MedalShown() {
        auto* end = UIManager::Instance->GetUI<BattleEndController>(UIPanel::BattleEnd);
        return end && end->PvpMedalText ? end->PvpMedalText->text() : std::string();
    }
    // Loads the player again and waits for the new record.
    bool Reload() {
        // The old pointer serves only for comparison and is never read through. A load puts a new
        // model in its place, so a reference taken from player() must not be kept across this
        // call.
        const PlayerModel* before = PlayerSystem::Instance->m_player.get();
        NetManager::Instance->Send(S::LoadPlayer::request());
        return kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; });
    }

    testsupport::ScreenKit kit;
    int64_t uid = 0;
};

TEST_F(PvpResultServer, APeersRelayedQuitWinsTheMatchFillsGrooveTwoAndAddsThirtyMedalsThatAReloadKeeps) {
    ASSERT_EQ(player().m_medal, 180);
    ASSERT_EQ(Grooves(), (std::map<int64_t, int64_t>{{1, 1}, {2, 0}, {3, 2}}));
    // Taken before the match, as the count is checked by its change.
    const int32_t wins = pvp().WinCount;
    server::PvpMatches::Script script;
    S::rep::PvpOneInput quit;
    quit.index(1);
    quit.uid(kPeer);
    quit.type(static_cast<int64_t>(InputType::Quit));
    // Relay frame 10, which is battle frame 30.
    script[10] = {quit};
    pvp().ReloginPushPvp = false;
    ASSERT_FALSE(kit.game().Pvp().SetPvpScript(uid, Peer(), script, 1).empty());
    // Waits for the request and not for its answer, so the checks that follow see what the client
    // changed by itself.
    ASSERT_TRUE(
        kit.StepUntil([&] { return !kit.RequestsOf(S::PvpBattleResult::Tag).empty(); }, std::chrono::seconds(60)));
    // The win's groove and count are the client's own, before any answer.
    EXPECT_EQ(Grooves(), (std::map<int64_t, int64_t>{{1, 1}, {2, 1}, {3, 2}}));
    EXPECT_EQ(pvp().WinCount, wins + 1);
    const auto sent = kit.RequestsOf(S::PvpBattleResult::Tag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].text.find("{winner:" + std::to_string(uid) + ";"), std::string::npos) << sent[0].text;
    EXPECT_EQ(sent[0].text.find("rtowers"), std::string::npos) << "no robot: no opponent towers";

    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(10)));
    EXPECT_EQ(MedalShown(), "+30");
    // 180 medals and the 30 won. The highest count is raised only when it is passed, and 210 is
    // below 240.
    EXPECT_EQ(player().m_medal, 210);
    EXPECT_EQ(player().m_medal_max, 240) << "the sample's highest count stays above";

    // The values so far were the client's. The new record comes from the server, so it shows that
    // the win was stored there.
    ASSERT_TRUE(Reload());
    EXPECT_EQ(player().m_medal, 210);
    EXPECT_EQ(Grooves(), (std::map<int64_t, int64_t>{{1, 1}, {2, 1}, {3, 2}}));

    // The locked groove bought, and the cool-down asked for.
    pvp().CSGetPvpBuySlot(3);
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpBuySlot::Tag, 1));
    // Locked (2) becomes open (0): buying a groove frees it but puts no chest in it.
    EXPECT_EQ(Grooves()[3], 0);
    // The main screen asked for the cool-down at the load already: this is one more answer.
    const size_t coolDowns = kit.AnswersOf(S::PvpTreasureboxCdtime::Tag).size();
    // The server's clock is read before the request and again after the answer, so the hour of
    // cool-down is checked between two bounds without knowing the moment at which it was set.
    const int64_t before = kit.game().Now();
    pvp().CSGetPvpTreasureboxCdTime();
    ASSERT_TRUE(kit.StepUntilAnswered(S::PvpTreasureboxCdtime::Tag, coolDowns + 1));
    EXPECT_GE(pvp().TreasureBoxCdTime, before + 3600);
    EXPECT_LE(pvp().TreasureBoxCdTime, kit.game().Now() + 3600);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(Grooves(), (std::map<int64_t, int64_t>{{1, 1}, {2, 1}, {3, 0}}));
}

TEST(PvpResultGrades, AWinThatLiftsTheMedalIntoAHigherGradeAnswersAGradeUpWhoseEndScreenOpensItsPopUp) {
    // The sample player stands at 180 medals; the peer's quit wins it 30 more.
    struct Case {
        const char* what;
        std::vector<int64_t> floors;
        bool gradeUp;
    };
    // The medals go from 180 to 210, so a grade-up needs a floor above 180 and at most 210. The
    // floor 400 is not reached, 210 is just reached, and 180 had been reached before the match.
    const Case cases[] = {
        {"the sample arena's floors: 210 stays in the first grade", {0, 400, 1000}, false},
        {"210 reaches the next grade's floor exactly", {0, 210, 1000}, true},
        {"a grade the player already stood in is no grade-up", {0, 180, 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A client and server of its own for each case, so that each starts from 180 medals with
        // its own floors.
        testsupport::ScreenKit kit;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        server::PvpMatches::Options options;
        options.tick = std::chrono::milliseconds(20);
        options.gradeMedals = c.floors;
        // The floors have to be set before the match, since the answer to its result is graded by
        // them.
        kit.game().Pvp().SetOptions(options);
        S::rep::PvpOneInput quit;
        quit.index(1);
        quit.uid(kPeer);
        quit.type(static_cast<int64_t>(InputType::Quit));
        PvpSystem::Instance->ReloginPushPvp = false;
        const int64_t uid = PlayerSystem::Instance->m_player->m_player_id;
        ASSERT_FALSE(kit.game().Pvp().SetPvpScript(uid, Peer(), {{10, {quit}}}, 1).empty());
        ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(60)));
        const auto answers = kit.AnswersOf(S::PvpBattleResult::Tag);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].text.find("grade_level_up:1") != std::string::npos, c.gradeUp) << answers[0].text;
        bool popUp = false;
        // The result of the wait is left unused because two cases expect no pop-up; popUp holds
        // the last check. Where none is expected, the full six seconds pass, and they must be long
        // enough for a wrong pop-up to appear.
        kit.StepUntil([&] { return popUp = UIManager::IsOpened(UIPanel::PvpGradeUp); },
                      std::chrono::seconds(c.gradeUp ? 15 : 6));
        EXPECT_EQ(popUp, c.gradeUp);
    }
}

TEST_F(PvpResultServer, AQuitAgainstTheServersRobotLosesTwentyMedalsAndReportsTheRobotsTowers) {
    server::PvpMatches::Options options;
    options.robot = true;
    kit.game().Pvp().SetOptions(options);
    const int32_t wins = pvp().WinCount;
    // No result is kept here: the wait below can be met only once the match has been found, made
    // ready and started.
    pvp().CSPvpMatch([&](bool) { pvp().CSReadyForBattle(); });
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            // Until the robot has built a tower, so that its towers have something to report.
            Battle* own = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
            const Battle* robot = own ? own->Opponent() : nullptr;
            return own && UIManager::IsOpened(UIPanel::Battle) && own->Frame() >= 30 && robot && robot->StatBattleEnd &&
                   !robot->StatBattleEnd->towers.empty();
        },
        std::chrono::seconds(60)));
    // The own side built nothing, so the one tower list the request's text shows is the robot's.
    Battle* own = BattleSystem::Instance->m_battle;
    ASSERT_TRUE(own->StatBattleEnd && own->StatBattleEnd->towers.empty());
    // Built in the form the request's text uses, so each tower is looked up with its id and count
    // together. They are gathered before the Quit, while the battle is surely still there.
    std::vector<std::string> robotTowers;
    for (const auto& [id, t] : own->Opponent()->StatBattleEnd->towers)
        robotTowers.push_back("{id:" + std::to_string(t.id) + ";count:" + std::to_string(t.count) + ";");
    // Recorded as an input of the own side, so the loss goes the same way as a player's own move.
    own->BattleInfo->BattleRecord->Record(InputType::Quit, {});
    ASSERT_TRUE(
        kit.StepUntil([&] { return !kit.RequestsOf(S::PvpBattleResult::Tag).empty(); }, std::chrono::seconds(30)));
    const auto sent = kit.RequestsOf(S::PvpBattleResult::Tag);
    ASSERT_EQ(sent.size(), 1u);
    // The report must not name the player as winner.
    EXPECT_EQ(sent[0].text.find("{winner:" + std::to_string(uid) + ";"), std::string::npos) << sent[0].text;
    for (const std::string& tower : robotTowers)
        EXPECT_NE(sent[0].text.find(tower), std::string::npos) << "the robot's towers: " << sent[0].text;
    // A loss leaves both the win count and the grooves as they were; groove 2 stays open, where a
    // win would have filled it.
    EXPECT_EQ(pvp().WinCount, wins);
    EXPECT_EQ(Grooves(), (std::map<int64_t, int64_t>{{1, 1}, {2, 0}, {3, 2}}));
    ASSERT_TRUE(kit.StepUntil([&] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(10)));
    EXPECT_EQ(MedalShown(), "-20");
    // 180 less the 20 lost; the reload below shows that the server holds the same count.
    EXPECT_EQ(player().m_medal, 160);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(player().m_medal, 160);
}

}  // namespace
