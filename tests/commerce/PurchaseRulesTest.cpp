// Shop limits, monthly cards and introduction packs.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "commerce/PurchaseRules.h"
#include "tests/commerce/CommerceTestNames.h"
#include "tests/config/ConfigFixture.h"
#include "tests/config/ShopRows.h"

namespace {

using namespace commerce;
using commercetest::sp;

// State runs through these tests as 0 for an inactive card, 1 for one ready to collect and 2 for
// an active one that waits until get_ts. The arguments keep the order in which ToString prints the
// fields.
std::shared_ptr<sp::MonthlyCard> Card(int64_t id, int64_t state, int64_t get_ts, int64_t left) {
    auto c = std::make_shared<sp::MonthlyCard>();
    c->id(id);
    c->state(state);
    c->get_ts(get_ts);
    c->left_count(left);
    return c;
}

// The bought count comes first and the limit second. A limit of 0 means unlimited, so 99 purchases
// do not sell the goods out; with a limit of 3, the third purchase does.
TEST(PurchaseRules, GoodsLimitsAndCounts) {
    EXPECT_FALSE(GoodsSoldOut(99, 0));
    EXPECT_FALSE(GoodsShowLimit(0));
    EXPECT_FALSE(GoodsSoldOut(2, 3));
    EXPECT_TRUE(GoodsSoldOut(3, 3));

    sp::Personal p;  // no purchase records sent
    EXPECT_EQ(PurchaseCount(p, 500), 0);
    // The first call has to create the record, since the player was sent none; the second raises
    // that same record to 2. The record repeats its map key in goods_id, which is checked below.
    CountPurchase(p, 500);
    CountPurchase(p, 500);
    EXPECT_EQ(PurchaseCount(p, 500), 2);
    EXPECT_EQ(p.purchased_records().at(500)->goods_id(), 500);
}

TEST(PurchaseRules, AbsentOrEmptyCardMapGivesTheThreeDefaultCards) {
    // A map written empty arrives absent; both read as "no card bought yet".
    sp::Personal written;
    written.mutable_monthly_card_info();
    // The round trip matters: the mutable call above makes an empty map, and encoding then drops
    // it. The absence is checked before LoadMonthlyCards, because loading writes the default cards
    // into this same record.
    sp::Personal received(written.encode());
    EXPECT_FALSE(received.HasMonthly_card_info());
    auto& cards = LoadMonthlyCards(received);
    ASSERT_EQ(cards.size(), 3u);
    int64_t expected[] = {2030, 2031, 2032};
    // Cards are matched to the expected ids by position, so the map must iterate in ascending id
    // order. The size assertion above keeps i within the array.
    size_t i = 0;
    for (const auto& [id, card] : cards) {
        EXPECT_EQ(id, expected[i++]);
        EXPECT_EQ(card->ToString(), "{id:" + std::to_string(id) + ";state:0;get_ts:0;left_count:0;}");
        EXPECT_FALSE(CardActive(*card));
    }
    EXPECT_EQ(&received.mutable_monthly_card_info(), &cards);  // kept in the record

    sp::Personal bought;
    // One stored card is enough to suppress the defaults: the map stays at size 1 and is not
    // filled up to three.
    bought.mutable_monthly_card_info()[2031] = Card(2031, 1, 0, 10);
    EXPECT_EQ(LoadMonthlyCards(bought).size(), 1u);
}

TEST(PurchaseRules, BenefitsComeFromTheFirstActiveCardWithAValue) {
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        // ID, GemUpperLimit, MoreGem, TreasureBoxCount, DailyTimes (zone, extra pairs), a daily reward
        struct Card {
            int32_t id, gem, more, box;
            std::vector<int32_t> daily;
            bool dayGet;
        };
        // The values are staggered so that each benefit has a different source: the inactive 2030
        // has MoreGem and boxes that must be ignored, 2031 has no boxes, and 2032 has no MoreGem.
        for (const Card& c : {Card{2030, 0, 20, 2, {7, 1}, true}, Card{2031, 50, 30, 0, {7, 3, 8, 2}, false},
                              Card{2032, 80, 0, 4, {}, true}}) {
            // The card is the goods; its rules are the row the goods names.
            table::ShopDefine& goods = t.Shop.emplace_back();
            goods.id = c.id;
            // Goods ids and card row ids differ on purpose: goods 2031 names row 2, so a lookup by
            // the goods id alone would miss the row.
            goods.MonthlyCardId = c.id - 2029;
            goods.ProductId = "card" + std::to_string(c.id);
            goods.IosId = "ios.card" + std::to_string(c.id);
            table::MonthlyCardDefine& row = t.MonthlyCard.emplace_back();
            row.ID = c.id - 2029;
            row.GemUpperLimit = c.gem;
            row.MoreGem = c.more;
            row.TreasureBoxCount = c.box;
            // DailyTimes is a flat list of zone and extra pairs: {7, 3, 8, 2} gives 3 more in zone
            // 7 and 2 more in zone 8.
            row.DailyTimes = c.daily;
            if (c.dayGet) row.DayGet = {5, 1};
        }
    });
    ASSERT_NE(config, nullptr);
    const table::Config& lookup = *config;
    sproto::RecordMap<int64_t, sp::MonthlyCard> cards;
    cards[2030] = Card(2030, 0, 0, 0);  // inactive: gives nothing
    cards[2031] = Card(2031, 2, 0, 5);
    cards[2032] = Card(2032, 1, 0, 5);
    // Each benefit is searched for separately, and values are not summed. For the gem limit 2031
    // gives 50 before 2032's 80 is reached; for boxes 2031 has 0 and is passed over, so 2032 gives
    // 4. State 2 counts as active here.
    ActiveCardBenefits b = ActiveBenefits(cards, lookup);
    EXPECT_EQ(b.GemUpperLimit, 50);
    EXPECT_EQ(b.MoreGem, 30);
    EXPECT_EQ(b.TreasureBoxCount, 4);
    EXPECT_EQ(ActiveDailyZoneExtra(cards, lookup, 7), 3);
    EXPECT_EQ(ActiveDailyZoneExtra(cards, lookup, 8), 2);
    // No active card names zone 9, so the extra is 0.
    EXPECT_EQ(ActiveDailyZoneExtra(cards, lookup, 9), 0);
    EXPECT_TRUE(CardCollectMarker(cards, lookup));  // 2032 is ready and has a daily reward
    // Once 2032 waits, its daily reward no longer raises the marker, and 2031 was in state 2 from
    // the start.
    cards[2032]->state(2);
    EXPECT_FALSE(CardCollectMarker(cards, lookup));
    cards[2031]->state(1);
    EXPECT_FALSE(CardCollectMarker(cards, lookup));  // ready, but its row has no daily reward
    // The offer depends on the card's state alone and takes no tables, so it can be true while the
    // marker is false.
    EXPECT_TRUE(CardCollectOffered(*cards[2031]));
}

TEST(PurchaseRules, CardsThroughTheDays) {
    auto card = Card(2030, 2, 5000, 3);
    // The moment of get_ts itself already counts as ready: 4999 leaves the card waiting, 5000
    // turns it to state 1.
    RefreshCardOnScreen(*card, 4999);
    EXPECT_EQ(card->state(), 2);
    RefreshCardOnScreen(*card, 5000);
    EXPECT_EQ(card->state(), 1);

    sproto::RecordMap<int64_t, sp::MonthlyCard> cards;
    cards[2030] = Card(2030, 2, 0, 1);
    cards[2031] = Card(2031, 1, 0, 3);
    cards[2032] = Card(2032, 0, 0, 0);
    // A day change uses up one day of each active card. 2030 goes from 1 to 0 and is reset to
    // inactive; 2031 goes from 3 to 2 with get_ts 10000 + 86400 = 96400; the inactive 2032 must
    // not drop below 0.
    CardsDayChange(cards, 10000);
    EXPECT_EQ(cards[2030]->ToString(), "{id:2030;state:0;get_ts:0;left_count:0;}");
    EXPECT_EQ(cards[2031]->ToString(), "{id:2031;state:1;get_ts:96400;left_count:2;}");
    EXPECT_EQ(cards[2032]->ToString(), "{id:2032;state:0;get_ts:0;left_count:0;}");

    // Each item adds 30 days to what is left, so 2 becomes 32 here, and two items on the empty
    // 2032 give 60. A card that was not ready starts in state 2 with get_ts at the clock.
    UseMonthlyCardItem(cards, 2031, 1, 20000);  // ready stays ready
    EXPECT_EQ(cards[2031]->ToString(), "{id:2031;state:1;get_ts:20000;left_count:32;}");
    UseMonthlyCardItem(cards, 2032, 2, 20000);
    EXPECT_EQ(cards[2032]->ToString(), "{id:2032;state:2;get_ts:20000;left_count:60;}");
    UseMonthlyCardItem(cards, 2099, 1, 20000);  // missing from the map
    EXPECT_EQ(cards[2099]->ToString(), "{id:2099;state:2;get_ts:20000;left_count:30;}");

    // The card is filed under its own id and replaces the entry that the day change had reset to
    // state 0.
    PutCard(cards, Card(2030, 1, 0, 30));
    EXPECT_EQ(cards[2030]->state(), 1);
}

std::shared_ptr<sp::IntroduceGift> Gift(int64_t group, int64_t progress, int64_t start, int64_t ended = 0) {
    auto g = std::make_shared<sp::IntroduceGift>();
    g->group_id(group);
    g->progress(progress);
    g->introduce_during(start);
    g->is_ended(ended);
    return g;
}

TEST(PurchaseRules, PackOffersKeepTheLatestPerGroup) {
    // Pack rows by group and priority (no priority 9): shop id group x 100 + priority.
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        // This yields shops 101 to 103 and 201 to 203, so an expected shop id shows both the group
        // and the progress that won.
        for (int32_t group : {1, 2})
            for (int32_t priority : {1, 2, 3}) tabletest::AddPackRow(t, group, priority);
    });
    ASSERT_NE(config, nullptr);
    const table::Config& packs = *config;
    // A pack is on sale for 1000 from its start, end excluded: started at 100 it is gone at clock
    // 1100, while one started at 300 is still offered. Filters run per gift, so an ended gift with
    // a later start does not displace a running one of its group.
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<sp::IntroduceGift>> gifts;
        std::vector<int64_t> bought;
        int64_t clock;
        std::vector<int64_t> shops;
    } cases[] = {
        {"latest start wins", {Gift(1, 1, 100), Gift(1, 2, 200)}, {}, 500, {102}},
        {"equal starts: first", {Gift(1, 1, 200), Gift(1, 2, 200)}, {}, 500, {101}},
        {"ended skipped", {Gift(1, 1, 100), Gift(1, 2, 200, 1)}, {}, 500, {101}},
        {"expired", {Gift(1, 1, 100), Gift(2, 1, 300)}, {}, 1100, {201}},
        {"at the end: gone", {Gift(1, 1, 100)}, {}, 1100, {}},
        {"bought", {Gift(1, 1, 100), Gift(2, 1, 100)}, {101}, 500, {201}},
        {"no row skipped", {Gift(1, 9, 100), Gift(2, 1, 100)}, {}, 500, {201}},
    };
    for (const auto& c : cases) {
        base::LogCapture log;
        // A fresh list for each case, since AddPackOffers merges into what the list already holds.
        std::vector<PackOffer> offers;
        AddPackOffers(offers, c.gifts, packs, c.bought, c.clock);
        std::vector<int64_t> shops;
        for (const auto& o : offers) {
            shops.push_back(o.shopId);
        }
        EXPECT_EQ(shops, c.shops) << c.what;
        if (std::string(c.what) == "no row skipped") {
            EXPECT_TRUE(log.Contains("pack error   groupID:1 progress:9"));
        }
    }

    // Load from the record, then a push joins the existing list before the filter.
    sp::Personal p;
    p.mutable_introduce_gift()[1] = Gift(1, 1, 100);
    std::vector<PackOffer> offers = LoadPackOffers(p, packs, 500);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].OnSale(1099));
    EXPECT_FALSE(offers[0].OnSale(1100));
    // The pushed gift starts at 400, later than the loaded one at 100, so within group 1 shop 103
    // replaces 101 and the size stays 1.
    AddPackOffers(offers, {Gift(1, 3, 400)}, packs, {}, 500);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].shopId, 103);
}

}  // namespace
