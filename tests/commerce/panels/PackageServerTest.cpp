// The gift packages on a whole client booted against the local test server (the store stand-in,
// the template's answer to product sample.goods.3001): a running offer's tab bought through 301,
// read as it reaches the server, and the crystals it credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "commerce/panels/Package.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Object.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/shop.h"
#include "services/StoreSdk.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

class PackageServerTest : public ::testing::Test {
protected:
    PackageServerTest() {
        Setting::CloseGuide = true;
        StoreSdk::Reset();
    }
    ~PackageServerTest() override { StoreSdk::Reset(); }

    PlayerModel::IntroduceGift Offer(int32_t shopId) const {
        PlayerModel::IntroduceGift gift;
        gift.packDef = ResManager::Config->GetShopByid(shopId);
        gift.create_ts = GameTime::GameSystemTime() - 60;
        gift.groupID = gift.packDef ? gift.packDef->group_id : 0;
        return gift;
    }
    std::vector<int32_t> Tabs() {
        std::vector<int32_t> ids;
        auto* panel = UIManager::Instance->GetUI<PackageController>(UIPanel::Package);
        if (!panel || !UIManager::IsOpened(UIPanel::Package)) return ids;
        for (engine::Toggle* toggle : panel->Toggles)
            if (toggle->gameObject()->activeSelf())
                ids.push_back(toggle->gameObject()->GetComponent<PackageToggle>()->Package.packDef->id);
        return ids;
    }

    SdkTrace trace;
    ScreenKit kit;
};

TEST_F(PackageServerTest, APackageBoughtThroughTheServerLosesItsTab) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Pack 3001 of the sample tables (group 1, a week long), running now.
    ASSERT_NE(ResManager::Config->GetShopByid(3001), nullptr);
    PlayerSystem::Instance->m_player->IntroduceGiftList = {Offer(3001)};
    ASSERT_NE(kit.Open(UIPanel::Package), nullptr);
    kit.Step();
    ASSERT_EQ(Tabs(), std::vector<int32_t>{3001});
    EXPECT_EQ(kit.TextOf("Package/BuyButton/Price"), "$1.99");

    const int32_t crystals = ItemSystem::Instance->GetItemCount(1);
    ASSERT_TRUE(kit.Click("Package/BuyButton"));
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
    const auto asks = kit.RequestsOf(SprotoType::PayProduct::Tag);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_NE(asks[0].text.find("product_id:sample.goods.3001;"), std::string::npos) << asks[0].text;
    EXPECT_EQ(Tabs(), std::vector<int32_t>{}) << "the bought offer's tab went, and with it the panel";
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Package));
    EXPECT_TRUE(PlayerSystem::Instance->m_player->IntroduceGiftList.empty());
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals + 200) << "the served items, credited";
}

TEST_F(PackageServerTest, APurchaseWhosePanelIsGoneBeforeTheReplyIsStillCredited) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PlayerSystem::Instance->m_player->IntroduceGiftList = {Offer(3001)};
    ASSERT_NE(kit.Open(UIPanel::Package), nullptr);
    kit.Step();
    const int32_t crystals = ItemSystem::Instance->GetItemCount(1);
    ASSERT_TRUE(kit.Click("Package/BuyButton"));
    ASSERT_TRUE(PaymentSystem::Instance->Purchasing());
    // The panel goes while the store and the server answer: the reward is the payment system's to
    // show, not lost with the panel.
    engine::Object::Destroy(UIManager::Instance->GetUI<PackageController>(UIPanel::Package)->gameObject());
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
    EXPECT_EQ(kit.AnswersOf(SprotoType::PayProduct::Tag).size(), 1u);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals + 200);
}

}  // namespace
