// Items, goods and skins against the local test server over real TCP on 127.0.0.1, with the
// sample player (data/sample/player/sample.json) and its answers: a random chest opened through
// 115, goods bought through 124, a skin worn through 1500 and bought through 1501, each checked on
// the client and, after a reload, in the server's stored record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/CommercePanelArgs.h"
#include "support/ui/RecordingPanel.h"
#include "tests/player/PlayerConnectionFixture.h"
#include "tests/player/RewardsFixture.h"

namespace {

using rewardstest::OpenRecorder;

class ItemConnectionTest : public playertest::PlayerConnectionFixture {
protected:
    ItemConnectionTest() {
        kit.Register(UIPanel::Chest, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<OpenRecorder>(); });
        kit.LoadPanels();
    }
    int32_t Count(int32_t item) const { return items->GetItemCount(item); }
};

TEST_F(ItemConnectionTest, ARandomChestCreditsTheServedContentsAndRunsItsCallbackOnce) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_EQ(Count(502), 2);
    const int32_t gems = Count(5);
    std::vector<std::vector<ItemModel>> calls;
    items->UseChestRandom(502, 1, [&](int32_t id, const std::vector<ItemModel>& got) {
        EXPECT_EQ(id, 502);
        calls.push_back(got);
    });
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    kit.StepSeconds(0.5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<ItemModel>{{5, 300}, {201, 12}}));
    EXPECT_EQ(Count(5), gems + 300);
    EXPECT_EQ(Count(201), 20 + 12);
    EXPECT_TRUE(items->on_use_chest_random.empty());

    // The server took the chest and credited its contents in its record.
    ASSERT_TRUE(Reload());
    EXPECT_EQ(Count(502), 1);
    EXPECT_EQ(Count(5), gems + 300);
    EXPECT_EQ(Count(201), 32);
}

TEST_F(ItemConnectionTest, GoodsBoughtCreditTheirItemsAndUnknownGoodsAreRefused) {
    ASSERT_TRUE(LogInAndLoad());
    const int32_t gems = Count(5);
    const int32_t crystals = Count(1);
    const int32_t bought = players->GetPurchasedCount(101);
    items->CSBuyGoods(101);  // 1000 gem stones for 20 crystals
    ASSERT_TRUE(StepUntil([&] { return Count(5) == gems + 1000; }));
    EXPECT_EQ(Count(1), crystals - 20);
    EXPECT_EQ(players->GetPurchasedCount(101), bought + 1);

    // A random chest among the goods opens the chest panel with the server's roll.
    OpenRecorder* chest = kit.ui().GetUI<OpenRecorder>(UIPanel::Chest);
    ASSERT_NE(chest, nullptr);
    items->CSBuyGoods(102);
    ASSERT_TRUE(StepUntil([&] { return !chest->opens.empty(); }));
    const auto opened = testsupport::OpenedArgs<ChestArgs>(chest->opens[0]);
    const std::vector<Chest>* chests = &opened.chests;
    ASSERT_EQ(chests->size(), 1u);
    EXPECT_EQ(chests->front().id, 502);
    EXPECT_EQ(chests->front().items, (std::vector<ItemModel>{{5, 300}, {202, 10}}));

    items->CSBuyGoods(999);
    ASSERT_TRUE(StepUntil([&] { return !RedTips().empty(); }));
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Shop_Goods1"});
    EXPECT_EQ(players->GetPurchasedCount(999), 0);
}

TEST_F(ItemConnectionTest, ASkinWornIsOnTheHeroAfterAReloadAndASkinIsSoldOnce) {
    ASSERT_TRUE(LogInAndLoad());
    heroes->CS_ChangeHeroSkin(10012, 1001);
    ASSERT_TRUE(StepUntil([&] { return players->m_player->m_heroes.at(1001)->m_skinId == 10012; }));
    ASSERT_TRUE(Reload());
    EXPECT_EQ(players->m_player->m_heroes.at(1001)->m_skinId, 10012);

    const int32_t crystals = Count(1);
    heroes->CS_BuyHeroSkin(10021);
    ASSERT_TRUE(StepUntil([&] { return Count(10021) == 1; }));
    EXPECT_EQ(Count(1), crystals) << "the skin row has no price";
    heroes->CS_BuyHeroSkin(10021);
    ASSERT_TRUE(StepUntil([&] { return ServedCount(1501) == 2; }));
    kit.StepSeconds(0.5);
    EXPECT_EQ(Count(10021), 1) << "held: refused";
    ASSERT_TRUE(Reload());
    EXPECT_EQ(Count(10021), 1);
}

}  // namespace
