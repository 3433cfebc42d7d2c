// The shop's cells and flows on a whole client booted against the local test server (the sample
// player and the sample's Shop rows): the sections' cells, limits, the key price, struck-out
// prices, the confirm dialog's checks, the markets' refusals and list lengths, and the shop's
// hand-backs at close.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/panels/MarketShopIcon.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/ShopGoods.h"
#include "commerce/panels/ShopTestParts.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/shop.h"
#include "protocol/player/markets.h"
#include "services/AppsFlyerHandle.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

// Group and goods are table ids, not positions: page "Chest", group 1 and goods 141 give
// "Shop/Pages/Chest/Group1/Goods/Goods141".
std::string CellPath(const std::string& page, int32_t group, int32_t goods) {
    return "Shop/Pages/" + page + "/Group" + std::to_string(group) + "/Goods/Goods" + std::to_string(goods);
}

// Each test boots its own client and server, so purchases and held items don't carry over to the
// next one. Static settings do, and a test that changes one has to set it back.
class ShopScreenTest : public ::testing::Test {
protected:
    // The boot is checked here and not in a constructor because a fatal assertion returns from its
    // function, which a constructor doesn't allow. If it fails, the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        tips = UIManager::Instance->Tips->GetComponent<TipsController>();
        ASSERT_NE(tips, nullptr);
        items = ItemSystem::Instance;
        // This is a plain pointer to the model that PlayerSystem owns. It lets a test set the
        // client's view directly, without the server knowing.
        player = PlayerSystem::Instance->m_player.get();
    }
    // The first argument is the tab to open on. A panel and an object to return to may follow it.
    // A failed assertion leaves only this helper, not the test that called it.
    void OpenShop(UIObjects args) {
        ASSERT_NE(kit.Open(UIPanel::Shop, std::move(args)), nullptr);
        kit.Step();
    }
    ShopController* Shop() { return UIManager::Instance->GetUI<ShopController>(UIPanel::Shop); }
    // The path must exist, as the found object is used at once. The result is null when the object
    // has no goods cell.
    ShopGoods* GoodsCell(const std::string& path) { return kit.Find(path)->GetComponent<ShopGoods>(); }
    // The mark is the length of the tip list before the action, so tips from earlier steps stay
    // out of the comparison.
    std::vector<std::string> RedTipsSince(size_t mark) { return shoptest::RedTipsSince(*tips, mark); }
    const table::ShopDefine* Row(int32_t id) { return ResManager::Config->GetShopByid(id); }

    // The three pointers below stay null until SetUp has booted the client.
    ScreenKit kit;
    TipsController* tips = nullptr;
    ItemSystem* items = nullptr;
    PlayerModel* player = nullptr;
};

TEST_F(ShopScreenTest, ALimitedGoodsIsSoldOutOnItsLastPurchaseAndAtTheNextInitAndRefusesWithItsTip) {
    OpenShop({ShopToggle::Chest});
    const std::string cell = CellPath("Chest", 1, 141);
    EXPECT_EQ(kit.TextOf(cell + "/Limit"), "Limit 0/3");
    // Three purchases through the confirm dialog, each answered by the server.
    for (int32_t bought = 1; bought <= 3; ++bought) {
        SCOPED_TRACE(bought);
        ASSERT_TRUE(kit.Click(cell + "/BuyButton"));
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo));
        ASSERT_TRUE(kit.Click("ShopInfo/ConfirmButton"));
        // The purchase count changes only with the server's answer, so waiting for it keeps the
        // next round from starting on an old limit.
        ASSERT_TRUE(kit.StepUntil([&] { return PlayerSystem::Instance->GetPurchasedCount(141) == bought; }));
        kit.Step();
        // The limit is 3, so the first two purchases must leave the cell on sale and the third
        // must turn it, without the shop being opened again.
        EXPECT_EQ(GoodsCell(cell)->SoldOut(), bought == 3);
        EXPECT_EQ(kit.IsActive(cell + "/SoldOut"), bought == 3);
        EXPECT_EQ(kit.IsActive(cell + "/Price"), bought < 3);
        // The last purchase hides the limit text, so its wording is compared only while goods
        // remain.
        if (bought < 3) {
            EXPECT_EQ(kit.TextOf(cell + "/Limit"), "Limit " + std::to_string(bought) + "/3");
        }
    }
    EXPECT_FALSE(kit.IsActive(cell + "/Limit"));
    // The mark is taken before the press so that only this refusal's tip is compared.
    size_t mark = tips->m_list_tips.size();
    ASSERT_TRUE(kit.Click(cell + "/BuyButton"));
    EXPECT_EQ(RedTipsSince(mark), std::vector<std::string>{"Sold out."});
    // The press on a sold out cell is stopped before the confirm dialog, so nothing can be sent
    // from there.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShopInfo));
    // Again at the next opening's Init.
    UIManager::Close(UIPanel::Shop);
    // Reopening draws the cell from the stored purchase count, not from what the earlier cell
    // remembered.
    OpenShop({ShopToggle::Chest});
    EXPECT_TRUE(GoodsCell(cell)->SoldOut());

    // A cell laid out without the limit text never shows sold out, whatever the limit says.
    engine::UINode bare = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("BareCell");
    // The false builds the cell without its limit text.
    ShopGoods::Build(bare, false);
    auto* goods = bare.Get<ShopGoods>();
    int asked = 0;
    // Row 141 has reached its limit by now, so a cell with the text would be sold out. The
    // callback takes the place of the confirm dialog and counts the presses that get through.
    goods->Init(Row(141), [&](ShopGoods&) { ++asked; });
    EXPECT_FALSE(goods->SoldOut());
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/BareCell/BuyButton"));
    EXPECT_EQ(asked, 1);
}

TEST_F(ShopScreenTest, TheChestSectionsCellsAreChestGoodsCellsThatSellAsEveryCell) {
    struct Case {
        ShopToggle tab;
        const char* page;
        int32_t group;
        std::vector<int32_t> goods;  // the section's rows, in table order
        bool chestCells;
    };
    const Case cases[] = {
        {ShopToggle::Chest, "Chest", 1, {5, 7, 141}, true},
        {ShopToggle::Other, "Other", 2, {142, 143, 144}, false},
        {ShopToggle::Crystal, "Crystal", kRealMoneyGroup, {401, 402}, false},
    };
    for (const Case& c : cases) {
        // The trace names the page in a failure, since the same checks run for three sections.
        SCOPED_TRACE(c.page);
        OpenShop({c.tab});
        for (int32_t id : c.goods) {
            engine::GameObject* cell = kit.Find(CellPath(c.page, c.group, id));
            ASSERT_NE(cell, nullptr) << id;
            EXPECT_TRUE(cell->activeSelf()) << id;
            // The chest component is expected in the Chest section and must be missing from the
            // other two.
            EXPECT_EQ(cell->GetComponent<ChestShopGoods>() != nullptr, c.chestCells) << id;
            // The same lookup by the base type has to succeed for chest cells too, as shared code
            // reaches each cell that way.
            ASSERT_NE(GoodsCell(CellPath(c.page, c.group, id)), nullptr) << id;
            // Pointers are compared, so the cell must refer to the table's own row and not to a
            // copy with equal values.
            EXPECT_EQ(GoodsCell(CellPath(c.page, c.group, id))->goodsDefine, Row(id)) << id;
        }
        // The shop is closed between sections so that each round goes through a full opening on
        // its own tab.
        UIManager::Close(UIPanel::Shop);
        kit.Step();
    }
    // A chest cell draws its row and its press opens the confirm dialog on it, as any cell's does.
    OpenShop({ShopToggle::Chest});
    const std::string cell = CellPath("Chest", 1, 141);
    EXPECT_EQ(kit.TextOf(cell + "/Price/Value"), "100");
    EXPECT_EQ(kit.TextOf(cell + "/Limit"), "Limit 0/3");
    ASSERT_TRUE(kit.Click(cell + "/BuyButton"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo));
    EXPECT_EQ(kit.TextOf("ShopInfo/Name"), kit.TextOf(cell + "/Name"));
    EXPECT_EQ(kit.TextOf("ShopInfo/Price/Value"), "100");
}

TEST_F(ShopScreenTest, TheKeyGoodsShowTheKeyPriceWhileAKeyIsHeldAndTheirPriceAgainOnceItIsUsed) {
    OpenShop({ShopToggle::Chest});
    const std::string cell = CellPath("Chest", 1, 5);
    // The image is looked up once and read again after each change, so the cell must update this
    // object in place.
    auto* price = kit.Find(cell + "/Price/Icon")->GetComponent<engine::Image>();
    const std::string crystalIcon = ResManager::Config->GetItemByid(1)->Icon;
    EXPECT_EQ(kit.TextOf(cell + "/Price/Value"), "300");
    EXPECT_EQ(price->spriteName(), crystalIcon);
    EXPECT_FALSE(kit.IsActive(cell + "/New"));

    // No step follows, so the cell has to react to the item change itself and not on a later
    // frame. One held key turns the price from 300 crystals to 1 key.
    items->AddItem(static_cast<int32_t>(ItemId::Key), 1, false);
    EXPECT_EQ(price->spriteName(), "Key2");
    EXPECT_EQ(kit.TextOf(cell + "/Price/Value"), "1");
    EXPECT_TRUE(kit.IsActive(cell + "/New"));
    // Using the last key must restore the number, the icon and the hidden mark together.
    items->UseItem(ItemId::Key, 1, false);
    EXPECT_EQ(kit.TextOf(cell + "/Price/Value"), "300");
    EXPECT_EQ(price->spriteName(), crystalIcon);
    EXPECT_FALSE(kit.IsActive(cell + "/New"));
}

TEST_F(ShopScreenTest, TheStruckOutPriceIsTheFullPriceOfTheDiscountAndNoneWithoutADiscount) {
    OpenShop({ShopToggle::Other});
    const std::string cell = CellPath("Other", 2, 142);  // Discount 80, 99 gem stones
    EXPECT_TRUE(kit.IsActive(cell + "/Before"));
    // The full price is the price divided by the discount: 99 * 100 / 80 = 123.75, and the
    // fraction is dropped.
    EXPECT_EQ(kit.TextOf(cell + "/Before/Value"), "123");
    EXPECT_EQ(kit.TextOf(cell + "/Before/Discount"), "80%");
    ShopGoods* goods = GoodsCell(cell);
    struct Case {
        int32_t price;
        const char* full;
    };
    // 100 gives exactly 125 at 80%, while 99 gives 123.75 and shows as 123, so both an even and a
    // cut result are covered.
    for (const Case c : {Case{100, "125"}, Case{99, "123"}}) {
        goods->RefreshPrice(5, c.price);
        EXPECT_EQ(kit.TextOf(cell + "/Before/Value"), c.full) << c.price;
    }
    // Discount 0 would divide by zero: no struck-out price.
    EXPECT_FALSE(kit.IsActive(CellPath("Other", 2, 143) + "/Before"));
    // Without a discount the cell still shows its normal price.
    EXPECT_EQ(kit.TextOf(CellPath("Other", 2, 143) + "/Price/Value"), "100000");
}

TEST_F(ShopScreenTest, TheConfirmDialogChecksInItsOrder) {
    OpenShop({ShopToggle::Other});
    // Crystals too few: the crystal dialog at once, whose OK opens the shop on its crystal tab.
    ASSERT_TRUE(kit.Click(CellPath("Other", 2, 144) + "/BuyButton"));
    ASSERT_TRUE(kit.Click("ShopInfo/ConfirmButton"));
    // The confirm dialog closes itself before the crystal dialog takes over, so the two are not
    // open together.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShopInfo));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Not enough crystals.");
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    kit.Step();
    // The toggles are indexed by the tab's enum value, so their order in the panel has to match
    // the enum.
    EXPECT_TRUE(Shop()->Toggles[static_cast<int32_t>(ShopToggle::Crystal)]->isOn());
    EXPECT_TRUE(kit.IsActive("Shop/Pages/Crystal"));
    EXPECT_FALSE(kit.IsActive("Shop/Pages/Other"));

    // Gem stones too few: the tip, and the dialog stays.
    OpenShop({ShopToggle::Other});
    ASSERT_TRUE(kit.Click(CellPath("Other", 2, 143) + "/BuyButton"));
    size_t mark = tips->m_list_tips.size();
    ASSERT_TRUE(kit.Click("ShopInfo/ConfirmButton"));
    EXPECT_EQ(RedTipsSince(mark), std::vector<std::string>{"Not enough to pay for it."});
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo));
    // Neither of the two refusals so far may have reached the server.
    EXPECT_TRUE(kit.RequestsOf(SprotoType::BuyGoods::Tag).empty());
    UIManager::Close(UIPanel::ShopInfo);

    // Goods 7 without a hero key passes the dialog, which checks no price of its own; the item
    // manager then finds its price not held, shows the tip and asks the server for nothing.
    OpenShop({ShopToggle::Chest});
    // The case depends on the sample player holding no hero key; with one, the purchase would go
    // through.
    ASSERT_EQ(items->GetItemCount(ItemId::HeroKey), 0);
    ASSERT_TRUE(kit.Click(CellPath("Chest", 1, 7) + "/BuyButton"));
    mark = tips->m_list_tips.size();
    ASSERT_TRUE(kit.Click("ShopInfo/ConfirmButton"));
    // The steps give a wrongly sent request the time to be recorded before the list is checked for
    // being empty.
    kit.Step(3);
    EXPECT_TRUE(kit.RequestsOf(SprotoType::BuyGoods::Tag).empty());
    EXPECT_EQ(RedTipsSince(mark), std::vector<std::string>{"Not enough to pay for it."});
}

TEST_F(ShopScreenTest, AMarketWithoutRefreshesLeftRefusesAndTheCellsFollowTheListsLength) {
    // The count is set before the opening, so the market is drawn with no refreshes left.
    player->BlackShopRefLeftNumber = 0;
    OpenShop({ShopToggle::BlackShop});
    const size_t mark = tips->m_list_tips.size();
    const int32_t crystals = items->GetItemCount(ItemId::Crystal);
    ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/ButtonRefresh"));
    EXPECT_EQ(RedTipsSince(mark), std::vector<std::string>{"No refreshes left today."});
    // The refusal comes before the question whether to pay for a refresh, and the crystals
    // compared below stay untouched.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(items->GetItemCount(ItemId::Crystal), crystals);

    // The server's pushes: one offer, then three.
    auto push = [&](std::vector<int64_t> ids) {
        // The record is built as the server would send it and handed straight to the handler, so
        // the list's length can be chosen freely. The market type is given in the record and in
        // the market inside it, 0 in both.
        SprotoType::NoticeBlackMarketRefresh::request record;
        record.market_type(0);
        auto market = std::make_shared<SprotoType::player::BlackMarket>();
        std::vector<std::shared_ptr<SprotoType::player::BlackMarketInfo>> offers;
        for (int64_t id : ids) {
            auto offer = std::make_shared<SprotoType::player::BlackMarketInfo>();
            offer->id(id);
            offer->limit_count(1);
            offers.push_back(offer);
        }
        market->market_type(0);
        market->black_market_info(std::move(offers));
        record.black_market_info(market);
        PlayerSystem::Instance->SCNoticeBlackMarketRefresh(record);
        kit.Step();
    };
    ShopController* shop = Shop();
    push({4});
    // One offer was pushed, yet at least two cells exist: surplus cells are hidden and kept. The
    // assertion also guards the access to index 1 below.
    ASSERT_GE(shop->BlackShopIconList.size(), 2u);
    EXPECT_TRUE(shop->BlackShopIconList[0]->gameObject()->activeSelf());
    EXPECT_EQ(shop->BlackShopIconList[0]->m_row_id, 4);
    EXPECT_FALSE(shop->BlackShopIconList[1]->gameObject()->activeSelf());
    push({2, 5, 1});
    // Three offers bring the list to exactly three cells, so hidden ones are used again before new
    // ones are made.
    ASSERT_EQ(shop->BlackShopIconList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(shop->BlackShopIconList[i]->gameObject()->activeSelf()) << i;
    // The cells keep the order of the push, 2, 5, 1, and don't sort by id.
    EXPECT_EQ(shop->BlackShopIconList[2]->m_row_id, 1);
    EXPECT_EQ(kit.TextOf("Shop/Pages/BlackShop/List/Offer2/Cost/Num"), "540") << "600 at 90%";
}

TEST_F(ShopScreenTest, ClosingTheShopHandsBackToTheRuneWeaponPanelAndShowsItsObjectAgain) {
    engine::UINode stage = engine::UINode(kit.Find("UIRoot")).Child("WeaponStage");
    // The object starts hidden, so finding it active at the end can only come from the shop's
    // closing.
    stage.Active(false);
    engine::GameObject* object = stage.gameObject();
    // Besides the tab, the shop is given the panel to open and the object to show when it closes.
    OpenShop({ShopToggle::Crystal, UIPanel::RuneWeapon, object});
    EXPECT_TRUE(Shop()->Toggles[static_cast<int32_t>(ShopToggle::Crystal)]->isOn());
    // The press on the close button is what starts the return to the other panel, as a player
    // would do it.
    ASSERT_TRUE(kit.Click("Shop/CloseButton"));
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::RuneWeapon));
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(ShopScreenTest, AMarketCellBuysThroughTheConfirmationLowersItsOfferAtOnceAndARefusalCountsItBack) {
    OpenShop({ShopToggle::BlackShop});
    // The sample's offer 1 of the black market: 10 of item 3201 for 600 gem stones at 90%, one left.
    ASSERT_EQ(player->BlackShopList[0].BlackShopId, 1);
    ASSERT_EQ(player->BlackShopList[0].BuyCount, 1);
    EXPECT_EQ(kit.TextOf("Shop/Pages/BlackShop/List/Offer0/Cost/Num"), "540");
    EXPECT_EQ(kit.TextOf("Shop/Pages/BlackShop/List/Offer0/Cost/Before"), "600");
    EXPECT_EQ(kit.TextOf("Shop/Pages/BlackShop/List/Offer0/Discount/Value"), "90%");
    // The starting amounts are kept, and each case is compared with them less all that was spent
    // so far.
    const int32_t gems = items->GetItemCount(ItemId::GemStone), bought = items->GetItemCount(3201);

    struct Case {
        const char* what;
        int32_t modelLeft;  // the client's count before the press (the server keeps its own)
        int32_t gemsTaken, itemsGiven;
        std::vector<std::string> tips;
        int32_t leftAfter;
    };
    // The server sold its one; a client that believes in a second gets the server's refusal.
    const Case cases[] = {{"sold", 1, 540, 10, {}, 0}, {"refused by the server", 1, 0, 0, {"The purchase failed."}, 1}};
    int32_t takenSoFar = 0, givenSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the client's count is set. In the second case the server has none left, so the
        // client offers something the server will refuse.
        player->BlackShopList[0].BuyCount = c.modelLeft;
        // The cell is drawn again from the changed count; otherwise it would still be sold out in
        // the second case and the press would lead nowhere.
        Shop()->InitBlackShop();
        const size_t mark = tips->m_list_tips.size();
        // Answers from earlier cases stay in the record, so the wait is for one more than there
        // were.
        const size_t replies = kit.AnswersOf(SprotoType::BuyBlackMarketGoods::Tag).size();
        ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/List/Offer0/ButtonBuy"));
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::ShopInfo2));
        ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
        // No step has run since the press, so the count falls before any answer can arrive. This
        // stops a second press from buying the same offer again.
        EXPECT_EQ(player->BlackShopList[0].BuyCount, c.modelLeft - 1) << "lowered before the request";
        ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::BuyBlackMarketGoods::Tag, replies + 1));
        kit.Step(3);
        takenSoFar += c.gemsTaken;
        givenSoFar += c.itemsGiven;
        EXPECT_EQ(items->GetItemCount(ItemId::GemStone), gems - takenSoFar);
        EXPECT_EQ(items->GetItemCount(3201), bought + givenSoFar);
        EXPECT_EQ(RedTipsSince(mark), c.tips);
        // A sale goes from 1 to 0 and stays there. A refusal goes from 1 to 0 and is counted back
        // to 1, so the cell is on sale again.
        EXPECT_EQ(player->BlackShopList[0].BuyCount, c.leftAfter);
        EXPECT_EQ(kit.IsActive("Shop/Pages/BlackShop/List/Offer0/SoldOut"), c.leftAfter < 1);
    }
    const auto sent = kit.RequestsOf(SprotoType::BuyBlackMarketGoods::Tag);
    // Both presses reached the server, so the refusal in the second case was the server's and not
    // the client's.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].text.find("goods_id:1;"), std::string::npos) << sent[0].text;
    EXPECT_NE(sent[0].text.find("market_type:0;"), std::string::npos) << sent[0].text;
}

TEST_F(ShopScreenTest, TheCrystalTabReportsItsOpeningOnThePublishersChannelsOnly) {
    // The attribution component belongs to the loaded scene; the headless client has none.
    if (!AppsFlyerHandle::Instance) kit.Find("UIRoot")->AddComponent<AppsFlyerHandle>();
    // The shop opens on another tab, so switching to the crystal tab below is a real change.
    OpenShop({ShopToggle::Chest});
    struct Case {
        int32_t channel;
        bool reported;
    };
    for (const Case c : {Case{8, true}, Case{11, true}, Case{1, false}, Case{7, false}}) {
        SCOPED_TRACE(c.channel);
        Setting::ChannelType = static_cast<ChannelType>(c.channel);
        // The event list is not cleared between channels, so each case compares with its length
        // beforehand.
        const size_t before = AppsFlyerHandle::Instance->events.size();
        Shop()->Toggles[static_cast<int32_t>(ShopToggle::Crystal)]->SetIsOn(true);
        // Going back to the chest tab lets the next round switch again. It must report nothing
        // itself, as the count may rise by at most one.
        Shop()->Toggles[static_cast<int32_t>(ShopToggle::Chest)]->SetIsOn(true);
        const std::vector<std::string>& events = AppsFlyerHandle::Instance->events;
        EXPECT_EQ(events.size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(events.back(), "af_open_charge");
        }
    }
    // The channel is static and would otherwise stay at 7 for tests run later in the same process.
    Setting::ChannelType = ChannelType::Lan;
}

}  // namespace
