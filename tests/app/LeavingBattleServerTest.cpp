// Leaving a battle and the battle items in a whole client booted against the local test server:
// the start-up adds the battle-tips picker with the loaded tips and installs it as the loading
// tips' source; after the sample player's load every battle item is owned and a received piece
// fills the item lists and the upgrade mark; a campaign battle played to its end and quit (as
// the result screen quits it) reaches the main screen through the scene switch.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/CampaignBattleRoad.h"
#include "battle/session/EnterBattleTips.h"
#include "battle/session/PropSystem.h"
#include "battle/view/BattleScene.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "support/screens/ScreenKit.h"
#include "tests/app/CampaignBattleSteps.h"

namespace {

TEST(LeavingBattleServer, TheStartUpAddsThePickerAndAReceivedPieceFillsTheItemListsOfTheLoadedPlayer) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(EnterBattleTips::Instance, nullptr);
    EXPECT_EQ(UIManager::Instance->loadingTipsSource(), EnterBattleTips::Instance);
    EXPECT_EQ(EnterBattleTips::Instance->downloadedTips.size(), ResManager::Config->EnterBattleTips.size());
    EXPECT_FALSE(EnterBattleTips::Instance->downloadedTips.empty());

    PropSystem* props = PropSystem::Instance;
    ASSERT_NE(props, nullptr);
    const auto& rows = ResManager::Config->Prop;
    for (const table::PropDefine& row : rows) {
        ASSERT_NE(props->GetPropById(row.Id), nullptr) << row.Id;
        EXPECT_EQ(props->GetPropById(row.Id)->Level, 1) << row.Id;
    }
    EXPECT_TRUE(props->PropUnLockList.empty()) << "filled by the first piece";
    EXPECT_FALSE(props->IsPropUpgrade);
    ItemSystem::Instance->AddItem(rows.front().ItemId, rows.front().GetCostPiece(1), false);
    EXPECT_EQ(props->PropUnLockList.size(), rows.size());
    EXPECT_TRUE(props->PropLockList.empty());
    EXPECT_TRUE(props->IsPropUpgrade);
}

TEST(LeavingBattleServer, AFinishedCampaignBattleQuitReachesTheMainScreenThroughTheSceneSwitch) {
    testsupport::ScreenKit kit;
    clientapp::CampaignBattleRoad road;
    ASSERT_TRUE(apptest::BootAndStartCampaignBattle(kit, road));
    ASSERT_TRUE(apptest::StepRoadUntil(
        kit, road, [&] { return road.Ended(); }, std::chrono::seconds(120)));
    ASSERT_NE(BattleScene::Latest(), nullptr);
    ASSERT_NE(BattleScene::Latest()->RootGo, nullptr);
    // The end reply opens the result screen; its quit: every panel closed, the scene switch with
    // the battle's type.
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleEnd); }, std::chrono::seconds(20)));
    UIManager::CloseAll();
    ASSERT_NE(kit.Open(UIPanel::ScenesLoad, {table::BattleType::Pve}), nullptr);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Main));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Main); }));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad)) << "the cover stays over the main screen";
    EXPECT_EQ(BattleScene::Latest()->RootGo, nullptr) << "the battle is cleaned away";
    ASSERT_TRUE(kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::ScenesLoad); }));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
}

}  // namespace
