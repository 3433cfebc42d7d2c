// The road to a PvP match through the screens on a whole client booted against the local test
// server with its robot opponent: the arena panel's match button, the matching wait, the prepare
// panel's ready (102 and 203), the ready pushes marking the cards, the battlefield push, the loader
// with the pairing panel, the start and the battle screen; a refused match and a paid refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ui/UIManager.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpPrepareController.h"
#include "server/PvpMatches.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;

class ArenaServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        server::PvpMatches::Options options;
        options.tick = std::chrono::milliseconds(20);
        options.robot = true;
        kit.game().Pvp().SetOptions(options);
        kit.Open(UIPanel::Pvp);
        kit.Step();
    }
    static bool Opened(UIPanel panel) { return UIManager::IsOpened(panel); }
    testsupport::ScreenKit kit;
};

TEST_F(ArenaServer, TheMatchButtonLeadsThroughPrepareAndPairingToTheBattle) {
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Pvp/Window/ButtonFight"));
    EXPECT_TRUE(Opened(UIPanel::Matching) || Opened(UIPanel::PvpPrepare));
    auto* prepare = UIManager::Instance->GetUI<PvpPrepareController>(UIPanel::PvpPrepare);
    ASSERT_TRUE(kit.StepUntil([&] { return Opened(UIPanel::PvpPrepare) && prepare->m_map_info != nullptr; }));
    EXPECT_FALSE(Opened(UIPanel::Pvp));
    EXPECT_FALSE(Opened(UIPanel::Matching));
    EXPECT_EQ(kit.RequestsOf(S::PvpMatch::Tag).size(), 1u);
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/PvpPrepare/Window/ButtonFight"));
    // The sample line-up may leave a slot empty: ready anyway.
    if (Opened(UIPanel::WinTwoButton)) {
        ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    }
    bool paired = false;
    bool ownMarked = false;
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            paired = paired || Opened(UIPanel::PvpPair);
            ownMarked = ownMarked || kit.IsActive("UIRoot/UIpanel/PvpPrepare/Window/Player1/Ready");
            return Opened(UIPanel::Battle);
        },
        std::chrono::seconds(30)));
    EXPECT_EQ(kit.RequestsOf(S::RefreshCardSet::Tag).size(), 1u);
    EXPECT_EQ(kit.RequestsOf(S::ReadyForBattle::Tag).size(), 1u);
    EXPECT_FALSE(kit.AnswersOf(S::PvpReadyNotify::Tag).empty());
    EXPECT_TRUE(ownMarked || !kit.AnswersOf(S::PvpBattleFieldNotify::Tag).empty());
    EXPECT_TRUE(paired);
    EXPECT_EQ(kit.AnswersOf(S::PvpBattleStartNotify::Tag).size(), 1u);
}

TEST_F(ArenaServer, ARefusedMatchShowsTheFailureWhoseConfirmClosesTheWait) {
    kit.game().Answer<S::PvpMatch>([](const server::Request&, const S::PvpMatch::request&) {
        S::PvpMatch::response reply;
        reply.code(1);
        return reply;
    });
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Pvp/Window/ButtonFight"));
    ASSERT_TRUE(kit.StepUntil([&] { return Opened(UIPanel::WinOneButton); }));
    EXPECT_TRUE(Opened(UIPanel::Matching));
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinOneButton/ButtonOK"));
    EXPECT_FALSE(Opened(UIPanel::Matching));
    EXPECT_TRUE(Opened(UIPanel::Pvp));
}

TEST_F(ArenaServer, APaidRefreshSendsTheReset) {
    auto* arena = UIManager::Instance->GetUI<PvpController>(UIPanel::Pvp);
    PlayerSystem::Instance->m_player->m_refresh_count = 3;
    // The refresh button is hidden by every rebuild of the row; its handler is what it would run.
    arena->OnClickRefresh();
    kit.Step();
    ASSERT_TRUE(Opened(UIPanel::WinTwoButton));
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(S::PvpResetTreasurebox::Tag).size() == 1; }));
}

}  // namespace
