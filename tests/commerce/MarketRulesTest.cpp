// Markets, chests and share lists.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "commerce/MarketRules.h"
#include "protocol/player/personal.h"
#include "tests/commerce/CommerceTestNames.h"

namespace {

using namespace commerce;
using commercetest::sp;

TEST(MarketRules, MarketGoodsPricesAndPurchases) {
    // Half of 199 is 99.5, and the price is rounded down to 99.
    EXPECT_EQ(MarketPrice(199, 50), 99);
    EXPECT_EQ(MarketPrice(100, 100), 100);
    EXPECT_EQ(RefreshesLeft(5, 2), 3);

    base::LogCapture log;
    // A missing market gives an empty list and a log line of its own for each market kind.
    EXPECT_TRUE(LoadMarketGoods(nullptr, kBlackMarket).empty());
    EXPECT_TRUE(log.Contains("there is no blackmarket info!!"));
    EXPECT_TRUE(LoadMarketGoods(nullptr, kPurpleMarket).empty());
    EXPECT_TRUE(log.Contains("there is no Purplemarket info!!"));

    auto market = std::make_shared<sp::BlackMarket>();
    EXPECT_TRUE(LoadMarketGoods(market, kBlackMarket).empty());  // goods absent
    for (auto [id, limit] : {std::pair{11, 1}, {12, 0}}) {
        auto slot = std::make_shared<sp::BlackMarketInfo>();
        slot->id(id);
        slot->limit_count(limit);
        market->mutable_black_market_info().push_back(slot);
    }
    // The loaded goods are the record's own slots, not copies: buying goods[0] lowers the record's
    // limit from 1 to 0. The second purchase is then refused, as slot 12 is from the start.
    auto goods = LoadMarketGoods(market, kBlackMarket);
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0]->id(), 11);
    EXPECT_FALSE(SlotBuyable(*goods[1]));
    EXPECT_TRUE(BuySlot(*goods[0]));
    EXPECT_EQ(market->black_market_info()[0]->limit_count(), 0);  // lowered at once, in the record
    EXPECT_FALSE(BuySlot(*goods[0]));

    // A push is taken for 0 and 1 only, and only when the flag is true.
    EXPECT_TRUE(TakesMarketPush(0, true));
    EXPECT_TRUE(TakesMarketPush(1, true));
    EXPECT_FALSE(TakesMarketPush(2, true));
    EXPECT_FALSE(TakesMarketPush(0, false));
}

std::shared_ptr<sp::Item> Item(int64_t id, int64_t count) {
    auto i = std::make_shared<sp::Item>();
    i->id(id);
    i->count(count);
    return i;
}

// Loose items come first, followed by each chest's items in order. Null items, null chests and a
// chest without items add nothing, and the result carries the id passed in, not 301 or 302.
TEST(MarketRules, APurchaseRepliesItemsAndChestsBecomeOneChest) {
    auto a = std::make_shared<sp::Chest>();
    a->id(301);
    a->mutable_items() = {Item(5, 100), Item(8, 2)};
    auto b = std::make_shared<sp::Chest>();
    b->id(302);  // no items
    ::Chest merged = MergeIntoOneChest(300, {Item(1, 10), nullptr}, {a, nullptr, b});
    EXPECT_EQ(merged.id, 300);
    EXPECT_EQ(merged.items, (std::vector<ItemModel>{{1, 10}, {5, 100}, {8, 2}}));
    EXPECT_TRUE(MergeIntoOneChest(300, {}, {}).items.empty());
}

TEST(MarketRules, ShareListsOfferEachHeroOnce) {
    sp::Personal personal;
    auto& heroes = personal.mutable_already_shared_hero();
    // A refused channel must leave the list untouched; otherwise hero 101 could not be offered on
    // the next line.
    EXPECT_FALSE(OfferShare(heroes, 101, 2));  // not a sharing channel
    EXPECT_TRUE(OfferShare(heroes, 101, 1));
    EXPECT_FALSE(OfferShare(heroes, 101, 1));  // again in the same log-in: no button
    EXPECT_TRUE(OfferShare(heroes, 102, 7));
    // Two entries for four calls: an offer is recorded at once, as not yet awarded, and the
    // refused ones add none.
    ASSERT_EQ(personal.already_shared_hero().size(), 2u);
    EXPECT_FALSE(personal.already_shared_hero()[0]->HasAwarded());
    EXPECT_TRUE(ChannelOffersSharing(5));
}

}  // namespace
