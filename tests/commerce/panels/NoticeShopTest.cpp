// The notice-shop cell and the item confirm dialog with a loaded player: the cell's texts and
// marks, its refusals in order, the client-first purchase and its request, and the dialog's bag
// and buy button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/CommercePanelArgs.h"
#include "commerce/RewardFixture.h"
#include "commerce/panels/SellItemIcon.h"
#include "commerce/panels/ShopInfo2Controller.h"
#include "core/ui/PanelTemplates.h"
#include "engine/Asset.h"
#include "engine/Resources.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/meta/shop.h"
#include "tests/commerce/CommerceTestNames.h"

namespace rewardtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

// Puts one shop cell on a bare Event panel, for which this empty controller stands as the root
// component, and pairs it with the real confirm dialog. Tests fill the cell through
// UpdateItemInfo, press its button and then the dialog's, and read the results from the texts, the
// tips, the player's item counts and the requests caught by the trace sink. Panels, texts and the
// sprite are set up before the Event panel opens, so that they are there when the cell first needs
// them.
class Host : public UIController {};

class NoticeShopTest : public RewardFixture {
protected:
    NoticeShopTest() {
        PanelTemplates::Register<ShopInfo2Controller>();
        // The panel is built in code with nothing but the cell on it, which gives the tests the
        // fixed path Event/Cell.
        kit.Register(UIPanel::Event, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<Host>();
            engine::UINode cell = root.Child("Cell").Pos(-300, 0);
            SellItemIcon::Build(cell);
        });
        kit.LoadPanels();
        // Fixed texts make the expected strings independent of the real language tables: "{0}
        // left" with one purchase remaining reads "1 left".
        kit.SetTexts({{"UI_SellOut", "Sold out"},
                      {"UI_Owned", "Owned"},
                      {"Buy_Error_Code_1", "Too expensive"},
                      {"UI_NumberOfBuy", "{0} left"},
                      {"item_8_name", "Coins"},
                      {"item_8_desc", "Shiny coins"}});
        // Registered under the path the price icon is looked up by, so that a test can check the
        // sprite's name on the cell.
        engine::Resources::Add("UI/Sprite/Icon_Item_1", std::make_shared<engine::Sprite>("Icon_Item_1"));
        kit.Open(UIPanel::Event);
        kit.Step();
        cell = kit.Find("Event/Cell")->GetComponent<SellItemIcon>();
    }
    // The resource store is static and outlives the fixture, so the sprite added above is removed
    // before another test runs.
    ~NoticeShopTest() override { engine::Resources::Clear(); }
    // Picks the traced requests with this tag, in the order they were sent; an empty result means
    // none went out.
    std::vector<playertest::TraceSink::Sent> Sent(int32_t tag) const {
        std::vector<playertest::TraceSink::Sent> out;
        for (const auto& s : sink.sent)
            if (s.tag == tag) out.push_back(s);
        return out;
    }
    SellItemIcon* cell = nullptr;
};

TEST_F(NoticeShopTest, TheLastPurchaseIsSpentAndCreditedAtOnceAndSellsTheOfferOut) {
    const auto before = Counts({kCrystal, kCoin});
    // The arguments are notice 77, offer 5, one purchase left, 50 coins, and a price of 100
    // crystals. The request checked below carries the first two as notice_id and id.
    cell->UpdateItemInfo(77, 5, 1, kCoin, 50, kCrystal, 100);
    EXPECT_EQ(kit.TextOf("Event/Cell/Name"), "Coins");
    EXPECT_EQ(kit.TextOf("Event/Cell/IconCount"), "X50");
    EXPECT_EQ(kit.TextOf("Event/Cell/Cost/Num"), "100");
    EXPECT_EQ(cell->Image_CostIcon->spriteName(), "Icon_Item_1");
    EXPECT_EQ(kit.TextOf("Event/Cell/LeftCount"), "1 left");
    EXPECT_TRUE(kit.IsActive("Event/Cell/Cost"));
    EXPECT_FALSE(kit.IsActive("Event/Cell/OwnSkin"));

    base::LogCapture log;
    ASSERT_TRUE(kit.Click("Event/Cell/ButtonBuy"));
    EXPECT_TRUE(log.Contains("开始购买公告商品"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo2));
    EXPECT_EQ(kit.TextOf("ShopInfo2/Item/Count"), "50");
    EXPECT_EQ(kit.TextOf("ShopInfo2/Info"), "Shiny coins");
    EXPECT_EQ(kit.TextOf("ShopInfo2/Price/Count"), "100");
    EXPECT_TRUE(Sent(SprotoType::BuyNoticeSell::Tag).empty()) << "not before the confirmation";

    ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShopInfo2));
    const auto sent = Sent(SprotoType::BuyNoticeSell::Tag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].text.find("id:5;"), std::string::npos) << sent[0].text;
    EXPECT_NE(sent[0].text.find("notice_id:77;"), std::string::npos) << sent[0].text;
    // No step lies between the press and these checks, so the price and the goods must change
    // within the click itself, without waiting for a reply.
    EXPECT_EQ(Count(kCrystal), before.at(kCrystal) - 100);
    EXPECT_EQ(Count(kCoin), before.at(kCoin) + 50);
    EXPECT_EQ(cell->BuyLeftCount, 0);
    EXPECT_EQ(kit.TextOf("Event/Cell/LeftCount"), "Sold out");
    EXPECT_FALSE(kit.IsActive("Event/Cell/Cost"));

    // With 0 left the same button now ends in a tip, and the dialog stays closed.
    ASSERT_TRUE(kit.Click("Event/Cell/ButtonBuy"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShopInfo2));
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"Sold out"}));
}

TEST_F(NoticeShopTest, ABuyIsRefusedForASoldOutOfferThenAnOwnedSkinThenAShortPrice) {
    // Owning the skin is what makes both the skin and its piece count as owned in the cases below.
    items->AddItem(kSkin, 1, false);
    struct Case {
        int32_t left, item, price;
        bool mark;
        const char* tip;  // nullptr: the confirmation opens
    };
    const std::vector<Case> cases = {
        {0, kSkinPiece, 100000, true, "Sold out"},
        {1, kSkinPiece, 100000, true, "Owned"},
        {1, kSkin, 1, true, "Owned"},
        {1, kCoin, 100000, false, "Too expensive"},
        {1, kLoosePiece, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Tips pile up across cases, so the list is emptied for the exact comparison below.
        tipsController->m_list_tips.clear();
        cell->UpdateItemInfo(1, 2, c.left, c.item, 1, kCrystal, c.price);
        EXPECT_EQ(kit.IsActive("Event/Cell/OwnSkin"), c.mark);
        ASSERT_TRUE(kit.Click("Event/Cell/ButtonBuy"));
        EXPECT_EQ(UIManager::IsOpened(UIPanel::ShopInfo2), c.tip == nullptr);
        EXPECT_EQ(RedTips(), c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
        // The dialog must be closed again, or a later case would find it open.
        if (!c.tip) kit.Close(UIPanel::ShopInfo2);
    }
    // This covers the last case too: opening the dialog without confirming sends nothing.
    EXPECT_TRUE(Sent(SprotoType::BuyNoticeSell::Tag).empty());
}

TEST_F(NoticeShopTest, TheConfirmDialogReadsItsArgumentsAndItsButtonRunsOnlyTheLatestPurchase) {
    int first = 0, second = 0;
    ShopInfo2Args args{.itemType = kCoin, .itemCount = 5, .priceType = kCrystal, .buyAction = [&] { ++first; }};
    ASSERT_NE(kit.Open(args), nullptr);
    EXPECT_EQ(kit.TextOf("ShopInfo2/Price/Count"), "0") << "no price count";
    // The same arguments are opened again while the dialog is still up, so the new price and
    // action must replace the old ones.
    args.priceCount = 7;
    args.buyAction = [&] { ++second; };
    ASSERT_NE(kit.Open(args), nullptr);
    EXPECT_EQ(kit.TextOf("ShopInfo2/Price/Count"), "7");
    ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
    // The first action must be dropped and not queued: one press runs one purchase, the latest.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShopInfo2));

    // By value, a count of another kind is the caller's mistake: nothing opens rather than a price
    // of 0.
    base::LogCapture log;
    // Arguments are counted from 0: coin, 5, crystal, then the 64-bit 7 as argument 3, which is
    // the one the log names.
    EXPECT_EQ(kit.Open(UIPanel::ShopInfo2, {kCoin, int32_t{5}, kCrystal, int64_t{7}}), nullptr);
    EXPECT_TRUE(log.Contains("ShopInfo2 does not open: argument 3 is a 64-bit whole number, expected a whole number"));
}

}  // namespace
}  // namespace rewardtest
