// The rank panel on a whole client booted with the sample player against the local test server:
// the ladder and dungeon pages page through the served boards as the list is pulled, the ladder's
// footer shows the bracket of the place the server gives the player, and the ladder's jump leads
// through the prepare screen's fight to the level window on the ladder's check point.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "modes/PveSystem.h"
#include "modes/windows/PveController.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/pve_rank.h"
#include "pvp/panels/RankController.h"
#include "pvp/panels/RankSources.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

template <class Page>
Page* PageOf(const std::string& name) {
    auto* rank = UIManager::Instance->GetUI<RankController>(UIPanel::Rank);
    engine::Transform* page = rank ? rank->transform()->Find("Pages/" + name) : nullptr;
    return page ? page->gameObject()->GetComponent<Page>() : nullptr;
}

// Scrolled to the last row and pulled up past it.
void PullToEnd(ScreenKit& kit, const std::string& list, int32_t rows) {
    kit.Find(list)->GetComponent<engine::RecycleListView>()->MovePanelToItemIndex(rows - 1);
    kit.Step();
    EXPECT_TRUE(kit.Drag(list, {0, 400}, 20));
}

TEST(RankPanelServer, TheLadderAndDungeonPagesPageThroughTheServedBoards) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The player's own ladder run, last of the board: place 28, the 11-50 bracket.
    server::BattleStore::RankEntry own;
    own.uid = PlayerSystem::Instance->m_player->m_player_id;
    own.pveId = -1;
    own.wave = 1;
    own.score = 1;
    kit.game().Battles().AddRank(own);
    ASSERT_NE(kit.Open(UIPanel::Rank, {std::any(int32_t{1})}), nullptr);
    auto ladderRows = [] {
        auto* page = PageOf<RankEndlessLadder>("EndlessLadder");
        return page ? page->rankEndlessSourceMrg->GetTotalItemCount() : 0;
    };
    ASSERT_TRUE(kit.StepUntil([&] { return ladderRows() == 20; }));
    EXPECT_EQ(kit.TextOf("Rank/Pages/EndlessLadder/Rank"), "28");
    EXPECT_FALSE(kit.IsActive("Rank/Pages/EndlessLadder/NoRewards"));
    EXPECT_TRUE(kit.IsActive("Rank/Pages/EndlessLadder/Rewards"));
    PullToEnd(kit, "Rank/Pages/EndlessLadder/List", 20);
    ASSERT_TRUE(kit.StepUntil([&] { return ladderRows() == 28; }));
    EXPECT_EQ(kit.Find("Rank/Pages/EndlessLadder/List")->GetComponent<engine::RecycleListView>()->ItemTotalCount(), 28)
        << "no loading row once the board is held";

    ASSERT_TRUE(kit.Click("Rank/Tabs/Dungen"));
    auto dungenRows = [] {
        auto* page = PageOf<RankDungen>("Dungen");
        return page ? page->rankDungenSourceMgr->GetTotalItemCount() : 0;
    };
    ASSERT_TRUE(kit.StepUntil([&] { return dungenRows() == 20; }));
    EXPECT_EQ(kit.TextOf("Rank/Pages/Dungen/Rank"), Corvane::UILocalize::Get("UI_Dont_Rank")) << "no dungeon run";
    PullToEnd(kit, "Rank/Pages/Dungen/List", 20);
    ASSERT_TRUE(kit.StepUntil([&] { return dungenRows() == 27; }));
    EXPECT_EQ(kit.Find("Rank/Pages/Dungen/List")->GetComponent<engine::RecycleListView>()->ItemTotalCount(), 27);
    bool askedSecond = false;
    for (const auto& r : kit.RequestsOf(S::GetDungenRank::Tag))
        askedSecond |= r.text.find("page:2;") != std::string::npos;
    EXPECT_TRUE(askedSecond);
}

TEST(RankPanelServer, TheLaddersJumpLeadsThroughThePrepareScreenToTheLevelWindow) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The ladder opens with level 106 passed (its first check point 1041).
    PveSystem::Instance->PveStars.insert({1041, 3});
    ASSERT_NE(kit.Open(UIPanel::Rank, {std::any(int32_t{1})}), nullptr);
    kit.Step();
    ASSERT_TRUE(kit.Click("Rank/Pages/EndlessLadder/Jump"));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::PrepareLadder); }));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rank));
    ASSERT_TRUE(kit.Click("PrepareLadder/Window/ButtonFight"));
    kit.Step();
    // The sample season may be over by the test's clock: the dialog asks first.
    if (UIManager::IsOpened(UIPanel::WinTwoButton)) {
        ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    }
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Pve); }));
    auto* window = UIManager::Instance->GetUI<PveController>(UIPanel::Pve);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->args.type, table::BattleType::EndlessLadder);
    EXPECT_EQ(window->args.checkPoint, 10000);
}

}  // namespace
