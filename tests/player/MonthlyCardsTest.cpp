// The player manager's monthly cards, purchase counts, gift offer push and exchange codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commerce/PurchaseRules.h"
#include "tests/player/PlayerFixture.h"

namespace {

using namespace playertest;

using Card = SprotoType::player::MonthlyCard;

// Drives a player manager built by PlayerFixture and checks its answers, its stored model and the
// events it raises. The constructor sets up the tables, then the script, then a loaded record; a
// test then puts its own card map, record or server reply into that model and calls the manager
// directly. Expected numbers come from the card rows below, so a changed row shifts the results of
// several tests. The manager singletons and the model are shared state, and tests that null or
// replace them depend on the order of their steps.
class MonthlyCardsTest : public PlayerFixture {
protected:
    MonthlyCardsTest() {
        // Cards 2030 to 2033 are goods whose rows name the card rules 1 to 4.
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            // The groove test counts from this 3: the first card's 2 extra chests are added on top
            // of it.
            t.Common.emplace_back().PvpChestBaseCount = 3;
            for (int32_t id : {1, 5}) {
                auto& item = t.Item.emplace_back();
                item.id = id;
                item.StackCount = 9999999;  // gem stones are held at it
            }
            // Goods kCardGoods + n leads to card rule n + 1, so a card's position in a Cards call
            // decides which of the rows below applies to it.
            for (int32_t n : {0, 1, 2, 3}) {
                auto& goods = t.Shop.emplace_back();
                goods.id = kCardGoods + n;
                goods.MonthlyCardId = n + 1;
                goods.ProductId = "card" + std::to_string(n);
                goods.IosId = "ios.card" + std::to_string(n);
            }
            auto& first = t.MonthlyCard.emplace_back();
            first.ID = 1;
            first.GemUpperLimit = 50;
            first.MoreGem = 0;  // skipped: the next active card's bonus counts
            // Read as pairs of zone and extra plays: zone 3 gets 2, zone 5 gets 1, and the
            // trailing 4 has no partner.
            first.DailyTimes = {3, 2, 5, 1, 4};
            first.TreasureBoxCount = 2;
            auto& second = t.MonthlyCard.emplace_back();
            second.ID = 2;
            second.MoreGem = 30;
            second.DayGet = {1, 10};
            second.DailyTimes = {4, 7};
            // No test makes this card active. Its 80 is the highest gem bonus, so it would show up
            // if a lookup took the best row or ignored the state.
            auto& third = t.MonthlyCard.emplace_back();
            third.ID = 3;
            third.GemUpperLimit = 20;
            third.MoreGem = 80;
            third.DayGet = {1, 30};
            // The same two pairs as the first card without the trailing element, to compare an
            // even list with an odd one.
            auto& fourth = t.MonthlyCard.emplace_back();
            fourth.ID = 4;
            fourth.DailyTimes = {3, 2, 5, 1};
        });
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(
            lua->RunConfigScript("return { total_refresh_count = 5, total_purple_refresh_count = 3,"
                                 " DailyoGemUpperLimit = function(stars) return 100 + stars end }"));
        // Cards writes through players->m_player, so a model has to stand before a test calls it.
        Load(Record());
    }
    // Cards in this order, each (state, days left); state 0 is inactive.
    void Cards(const std::vector<std::pair<int64_t, int64_t>>& states) {
        // Builds a whole new map, so cards from an earlier call in the same test do not linger.
        // Keys and card ids both count up from kCardGoods, and an inactive entry still uses up its
        // id: {{0, 0}, {2, 10}} makes the second card the active one.
        auto cards = std::make_shared<MonthlyCardMap>();
        int64_t id = kCardGoods;
        for (auto [state, left] : states) {
            auto card = std::make_shared<Card>();
            card->id(id);
            card->state(state);
            card->left_count(left);
            (*cards)[id++] = card;
        }
        players->m_player->monthlyCardDict = cards;
    }
};

TEST_F(MonthlyCardsTest, EachBonusComesFromTheFirstActiveCardThatHasOne) {
    // The first two cards are active, in states 2 and 1. The limit of 50 comes from the first,
    // while the gem bonus falls through its 0 to the second card's 30.
    Cards({{2, 10}, {1, 5}, {0, 0}});
    pve->PveStars = {{101, 3}};  // one star entry: the script's cap is 101
    EXPECT_EQ(players->GetMonthlyGemUpperLimit(), 50);
    EXPECT_EQ(players->GetDailyoGemUpperLimit(), 151);
    EXPECT_EQ(players->GetMonthlyMoreGem(), 30);
    // 10 x 1.3 in single precision is 13; widened to double it would round down to 12.
    EXPECT_EQ(players->GetMoreGem(10), 13);
    EXPECT_EQ(players->MonthlyPvpTreasureBoxCount(), 2);
    EXPECT_TRUE(players->CanMonthlyCardReceive());
    EXPECT_EQ(players->GetMonthlyDailyCount(3), 2);
    EXPECT_EQ(players->GetMonthlyDailyCount(5), 1);
    // Zone 4 is the odd list's last element on the first card, so the second card's pair counts.
    EXPECT_EQ(players->GetMonthlyDailyCount(4), 7);
    EXPECT_EQ(players->GetMonthlyDailyCount(9), 0);
    // Beyond the 32-bit range the result is held at its end.
    EXPECT_EQ(players->GetMoreGem(INT32_MAX), INT32_MAX);
    // The negative end is held too: INT32_MIN times 1.3 lies below the 32-bit range.
    EXPECT_EQ(players->GetMoreGem(INT32_MIN), INT32_MIN);
}

// A daily zone's extra plays: the list read as pairs from its start, on the first active card
// whose list names the zone; an odd list's last element is no pair.
TEST_F(MonthlyCardsTest, DailyZoneExtraPlaysAreReadInPairs) {
    struct Case {
        std::vector<std::pair<int64_t, int64_t>> cards;  // (state, days left) of 2030, 2031, ...
        int32_t zone;
        int32_t extra;
    };
    // Three inactive cards come first, so the fourth card's list is the one read.
    const std::vector<std::pair<int64_t, int64_t>> bare = {{0, 0}, {0, 0}, {0, 0}, {2, 10}};  // [3, 2, 5, 1]
    const std::vector<std::pair<int64_t, int64_t>> odd = {{2, 10}};                           // [3, 2, 5, 1, 4]
    const std::vector<std::pair<int64_t, int64_t>> oddThenPair = {{2, 10}, {1, 5}};           // then [4, 7]
    // Zone 2 on the bare list gives 0 although a 2 stands in it: that 2 is the count of zone 3,
    // and counts must not be matched as zones. With oddThenPair, zone 4 passes over the first
    // card's unpaired 4 and finds 7 on the second. The last row has four inactive cards, so even
    // zone 3 gives 0.
    const std::vector<Case> cases = {
        {bare, 3, 2}, {bare, 5, 1}, {bare, 4, 0},        {bare, 2, 0},        {odd, 3, 2},
        {odd, 5, 1},  {odd, 4, 0},  {oddThenPair, 4, 7}, {oddThenPair, 9, 0}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3, 0},
    };
    for (const Case& c : cases) {
        Cards(c.cards);
        EXPECT_EQ(players->GetMonthlyDailyCount(c.zone), c.extra) << c.cards.size() << " cards, zone " << c.zone;
    }
}

TEST_F(MonthlyCardsTest, WithoutAnActiveCardOrAnyCardMapTheBonusesAreNone) {
    // Two entries holding four stars in total: the expected cap of 102 shows that the script is
    // handed the number of entries, not the sum of stars.
    pve->PveStars = {{101, 3}, {102, 1}};
    for (bool withMap : {true, false}) {
        if (withMap) {
            Cards({{0, 0}, {0, 0}, {0, 0}});
        } else {
            players->m_player->monthlyCardDict = nullptr;
        }
        EXPECT_EQ(players->GetMonthlyGemUpperLimit(), 0);
        EXPECT_EQ(players->GetMonthlyMoreGem(), 0);
        EXPECT_EQ(players->MonthlyPvpTreasureBoxCount(), 0);
        EXPECT_EQ(players->GetDailyoGemUpperLimit(), 102);
        EXPECT_EQ(players->GetMoreGem(10), 10);
        EXPECT_FALSE(players->CanMonthlyCardReceive());
        EXPECT_EQ(players->GetMonthlyDailyCount(3), 0);
        int changes = 0;
        players->on_monthly_card_change.Add([&] { ++changes; });
        players->MonthlyCardCrossDay();
        // With a map the day change is announced even though no card in it is active; without a
        // map nothing is raised.
        EXPECT_EQ(changes, withMap ? 1 : 0);
        // The handler holds a reference to this pass's local counter, so it must be gone before
        // the counter goes out of scope.
        players->on_monthly_card_change.Clear();
    }
}

// A daily cap the script cannot give counts as 0, whatever the cards add; the failure is logged.
TEST_F(MonthlyCardsTest, ADailyCapTheScriptCannotGiveIsZero) {
    Cards({{2, 10}});  // +50 %
    pve->PveStars = {{101, 3}};
    // In order: no entry, an entry that is no function, a call that raises an error, no return
    // value, a value that is no number, and a number beyond the 32-bit range.
    const std::vector<std::string> scripts = {
        "return {}",
        "return { DailyoGemUpperLimit = 7 }",
        "return { DailyoGemUpperLimit = function(stars) error('broken') end }",
        "return { DailyoGemUpperLimit = function(stars) end }",
        "return { DailyoGemUpperLimit = function(stars) return 'many' end }",
        "return { DailyoGemUpperLimit = function(stars) return 2^40 end }",
    };
    for (const std::string& script : scripts) {
        // The script itself must run, so that the 0 below comes from the cap lookup and not from a
        // script that failed to load.
        ASSERT_TRUE(lua->RunConfigScript(script)) << script;
        // A new capture per script, so a line logged for an earlier one cannot satisfy the check.
        base::LogCapture log;
        EXPECT_EQ(players->GetDailyoGemUpperLimit(), 0) << script;
        EXPECT_TRUE(log.Contains("DailyoGemUpperLimit")) << script;
    }
    // The checks up to the restoring line are EXPECTs, so a failure does not leave the function
    // with the instance still null.
    LuaManager::Instance = nullptr;
    base::LogCapture log;
    EXPECT_EQ(players->GetDailyoGemUpperLimit(), 0);
    EXPECT_TRUE(log.Contains("DailyoGemUpperLimit: no Lua manager"));
    LuaManager::Instance = lua;
}

TEST_F(MonthlyCardsTest, TheDayTakesADayOffEveryActiveCard) {
    // Traced: the first card goes from 1 day to 0 and turns inactive; the second goes from 2 days
    // to 1 and from state 2 back to 1; the inactive one stays at 0 instead of dropping to -1.
    Cards({{2, 1}, {2, 2}, {0, 0}});
    players->MonthlyCardCrossDay();
    const MonthlyCardMap& cards = *players->m_player->monthlyCardDict;
    EXPECT_EQ(cards.at(kCardGoods)->state(), 0);
    EXPECT_EQ(cards.at(kCardGoods + 1)->state(), 1);
    EXPECT_EQ(cards.at(kCardGoods + 1)->left_count(), 1);
    // One day in seconds past the game clock. The exact comparison needs the clock to read the
    // same here as it did during the day change.
    EXPECT_EQ(cards.at(kCardGoods + 1)->get_ts(), GameTime::GameSystemTime() + 86400);
    EXPECT_EQ(cards.at(kCardGoods + 2)->left_count(), 0);
}

TEST_F(MonthlyCardsTest, TheCardsExtraGroovesOpenNoFurtherThanTheLastGroove) {
    // The base of 3 plus this card's 2 would reach groove 5, but the map ends at 4. Groove 4 alone
    // changes from status 2 to 0, and no fifth entry appears.
    Cards({{2, 10}});
    auto grooves = std::make_shared<PvpSystem::Grooves>();
    for (int64_t idx = 1; idx <= 4; ++idx) {
        auto groove = std::make_shared<SprotoType::player::PvpChestGroove>();
        groove->idx(idx);
        groove->status(2);
        (*grooves)[idx] = groove;
    }
    pvp->TreasureBoxDic = grooves;
    players->MonthlyBuyPvpChest();
    std::vector<int64_t> statuses;
    for (const auto& [idx, groove] : *grooves) statuses.push_back(groove->status());
    EXPECT_EQ(statuses, (std::vector<int64_t>{2, 2, 2, 0}));
}

TEST_F(MonthlyCardsTest, PurchasesAreCountedPerGoods) {
    std::vector<int32_t> bought;
    players->on_goods_purched.Add([&](int32_t id) { bought.push_back(id); });
    EXPECT_EQ(players->GetPurchasedCount(7), 0);
    players->PurchaseGoods(7);
    players->PurchaseGoods(7);
    EXPECT_EQ(players->GetPurchasedCount(7), 2);
    // The event carries the goods id, once per purchase, and not the running count.
    EXPECT_EQ(bought, (std::vector<int32_t>{7, 7}));
}

// A purchase is counted through the purchase rules in the kept record, and the model's map
// follows: both agree after it, also for goods the record already counted.
TEST_F(MonthlyCardsTest, APurchaseLeavesTheModelAndTheKeptRecordAgreeing) {
    auto record = Record();
    auto counted = std::make_shared<SprotoType::player::PurchasedRecord>();
    counted->goods_id(9);
    counted->purchase_count(3);
    // Keyed by goods id and set before Load, so that the loaded model starts from 3 for goods 9.
    record->mutable_personal().mutable_purchased_records()[9] = counted;
    Load(record);
    EXPECT_EQ(players->GetPurchasedCount(9), 3);
    players->PurchaseGoods(9);
    players->PurchaseGoods(7);
    const SprotoType::player::Personal& kept = *players->m_player->playerData->personal();
    // Goods 9 continues from the record, 3 + 1 = 4; goods 7 had no entry and starts at 1.
    for (auto [goods, count] : {std::pair<int32_t, int32_t>{9, 4}, {7, 1}}) {
        EXPECT_EQ(players->GetPurchasedCount(goods), count) << goods;
        EXPECT_EQ(commerce::PurchaseCount(kept, goods), count) << goods;
        // Fatal, because at() on the next line would throw for a missing key.
        ASSERT_TRUE(players->m_player->m_purchaseRecords.contains(goods)) << goods;
        EXPECT_EQ(players->m_player->m_purchaseRecords.at(goods), count) << goods;
    }
    EXPECT_EQ(kept.purchased_records().at(7)->goods_id(), 7);
}

// A model built without a record gets one for its purchases, so the count is read back.
TEST_F(MonthlyCardsTest, APurchaseOnAModelWithoutARecordIsStillCounted) {
    players->m_player = std::make_unique<PlayerModel>();
    players->PurchaseGoods(7);
    ASSERT_NE(players->m_player->playerData, nullptr);
    EXPECT_EQ(players->GetPurchasedCount(7), 1);
    EXPECT_EQ(players->m_player->m_purchaseRecords.at(7), 1);
}

TEST_F(MonthlyCardsTest, TheDailyRewardStoresTheCardCreditsItsItemsAndKeepsItsChestsForTheChestScreen) {
    Cards({{1, 5}});
    int changes = 0;
    players->on_monthly_card_change.Add([&] { ++changes; });
    SprotoType::ReceiveMonthlyCard::response reply;
    // A code other than 0 leaves the manager untouched: no event and no items.
    reply.code(1);
    players->SC_ReceiveMonthlyCard(reply);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(items->GetItemCount(5), 0);

    reply.code(0);
    auto card = std::make_shared<Card>();
    // The id selects the map entry to replace, which takes card kCardGoods from state 1 with 5
    // days to state 2 with 4.
    card->id(kCardGoods);
    card->state(2);
    card->left_count(4);
    reply.monthly_card_info(card);
    auto gems = std::make_shared<SprotoType::player::Item>();
    gems->id(5);
    gems->count(10);
    reply.mutable_items().push_back(gems);
    auto chest = std::make_shared<SprotoType::player::Chest>();
    chest->id(9);
    auto inside = std::make_shared<SprotoType::player::Item>();
    inside->id(5);
    inside->count(3);
    chest->mutable_items().push_back(inside);
    reply.mutable_chests().push_back(chest);
    players->SC_ReceiveMonthlyCard(reply);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(players->m_player->monthlyCardDict->at(kCardGoods)->state(), 2);
    EXPECT_EQ(players->m_player->monthlyCardDict->at(kCardGoods)->left_count(), 4);
    // Crediting the chest as well would make this 13, the 10 from the reply plus the 3 inside.
    EXPECT_EQ(items->GetItemCount(5), 10) << "the chest's contents wait for the chest screen's OK";
    ChestHelper* helper = kit.root()->GetComponent<ChestHelper>();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->chests.size(), 1u);
    EXPECT_EQ(helper->chests[0].items, (std::vector<ItemModel>{{5, 3}}));
}

TEST_F(MonthlyCardsTest, AGiftPushIsIgnoredBeforeTheLoadAndWithoutItsOffer) {
    int packages = 0;
    players->on_package_change.Add([&] { ++packages; });
    SprotoType::IntroduceGiftNotify::request push;
    players->SC_IntroduceGiftNotify(push);
    EXPECT_EQ(packages, 0);
    auto gift = std::make_shared<SprotoType::player::IntroduceGift>();
    gift->group_id(1);
    push.introduce_info(gift);
    players->SC_IntroduceGiftNotify(push);
    EXPECT_EQ(packages, 1);
    // The same push that counted a moment ago is now dropped, so the missing model is the sole
    // cause.
    players->m_player = nullptr;
    players->SC_IntroduceGiftNotify(push);
    EXPECT_EQ(packages, 1);
}

TEST_F(MonthlyCardsTest, AnExchangeCodeReplyShowsItsTipAndHidesTheWaitingOverlay) {
    kit.SetTexts(
        {{"Cdkey_Tips_OK", "Redeemed"}, {"Cdkey_Tips_Error", "Unknown code"}, {"Cdkey_Tips_Repeat", "Already used"}});
    engine::GameObject* waiting = engine::GameObject::Create("Waiting");
    kit.ui().m_obj_waiting = waiting;
    struct Case {
        int64_t code;
        std::vector<std::string> tips;
    };
    const std::vector<Case> cases = {
        {0, {"Redeemed"}}, {1, {"Unknown code"}}, {3, {"Unknown code"}}, {4, {"Already used"}}, {5, {}}, {-1, {}}};
    for (const Case& c : cases) {
        // Tips left from the previous case would be read again by RedTips. Entries can be null,
        // and the list is cleared afterwards because it still points at the destroyed lines.
        for (auto& line : tipsController->m_list_tips)
            if (line) engine::Object::DestroyImmediate(line->gameObject());
        tipsController->m_list_tips.clear();
        // Switched on again for each case, so the hidden overlay is the work of this reply,
        // including codes 5 and -1, which show no tip.
        kit.ui().SetActiveWaiting(true);
        SprotoType::ExchangeCode::response reply;
        reply.code(c.code);
        players->SCExchangeCode(reply);
        EXPECT_EQ(RedTips(), c.tips) << c.code;
        EXPECT_FALSE(waiting->activeSelf()) << c.code;
    }
    // The UI must let go of the overlay before it is destroyed, or it would keep a pointer to a
    // dead object.
    kit.ui().m_obj_waiting = nullptr;
    engine::Object::DestroyImmediate(waiting);
}

}  // namespace
