// A notice-shop purchase on a whole client booted against the local test server (the sample
// player): the cell and the confirm dialog pressed as a finger would, one BuyNoticeSell reaching
// the server, and the local change undone when the server refuses it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commerce/panels/SellItemIcon.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"
#include "protocol/meta/shop.h"
#include "support/screens/ScreenKit.h"
#include "tests/commerce/CommerceTestNames.h"

namespace {

using testsupport::ScreenKit;

using commercetest::kCrystal;
using commercetest::kStardust;

TEST(NoticeShopServer, APurchaseSendsOneRequestAndARefusalUndoesTheLocalChange) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // The server refuses; the client bought already.
    kit.game().Answer<SprotoType::BuyNoticeSell>([](const server::Request&, const SprotoType::BuyNoticeSell::request&) {
        SprotoType::BuyNoticeSell::response refusal;
        refusal.code(1);
        return refusal;
    });
    engine::UINode cellNode = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("NoticeCell");
    SellItemIcon::Build(cellNode);
    auto* cell = cellNode.Get<SellItemIcon>();
    ItemSystem& items = *ItemSystem::Instance;
    const int32_t crystals = items.GetItemCount(kCrystal), stardust = items.GetItemCount(kStardust);
    ASSERT_GE(crystals, 100) << "the sample player can pay";
    cell->UpdateItemInfo(9, 3, 2, kStardust, 10, kCrystal, 100);

    ASSERT_TRUE(kit.Click("NoticeCell/ButtonBuy"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo2));
    ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals - 100);
    EXPECT_EQ(items.GetItemCount(kStardust), stardust + 10);
    EXPECT_EQ(cell->BuyLeftCount, 1);

    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::BuyNoticeSell::Tag, 1));
    const auto requests = kit.RequestsOf(SprotoType::BuyNoticeSell::Tag);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].text.find("id:3;"), std::string::npos) << requests[0].text;
    EXPECT_NE(requests[0].text.find("notice_id:9;"), std::string::npos) << requests[0].text;
    kit.Step(5);
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals) << "the price given back";
    EXPECT_EQ(items.GetItemCount(kStardust), stardust) << "the item taken again";
    EXPECT_EQ(cell->BuyLeftCount, 2);
    EXPECT_EQ(kit.TextOf("NoticeCell/LeftCount"), Corvane::UILocalize::Get("UI_NumberOfBuy", 2));
}

}  // namespace
