// The monthly cards on a whole client booted against the local test server (the sample player:
// card 1's goods 2030 ready with 20 days, card 2's goods 2031 never bought, card 3's goods 2032
// without a record, PvP chest groove 3 locked; the store stand-in): the shop's card cells pressed
// as a finger would, the purchase (301) and the collection (134) read as they reach the server,
// and the main screen's badge.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "commerce/PurchaseRules.h"
#include "commerce/ShopToggle.h"
#include "commerce/panels/MonthlyCard.h"
#include "commerce/panels/ShopTestParts.h"
#include "core/GameTime.h"
#include "core/ui/EffectWidgets.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/shop.h"
#include "pvp/GrooveRules.h"
#include "pvp/PvpSystem.h"
#include "services/StoreSdk.h"
#include "services/sdk/SdkTrace.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;
using Card = SprotoType::player::MonthlyCard;

// The kit files requests and answers under the same tag, so the tests can count what was asked
// against what was answered.
constexpr int kCollect = SprotoType::ReceiveMonthlyCard::Tag;
constexpr const char* kCard1 = "Shop/Pages/Card/Card1";  // goods 2030, daily collection
constexpr const char* kCard2 = "Shop/Pages/Card/Card2";  // goods 2031, no daily collection
constexpr const char* kCard3 = "Shop/Pages/Card/Card3";  // goods 2032, daily collection

// Joins a cell and a part into the path the kit takes: kCard1 with "ReceiveButton" gives
// "Shop/Pages/Card/Card1/ReceiveButton". The three cells share their part names.
std::string CellPart(const char* cell, const char* part) { return std::string(cell) + "/" + part; }

// Each test gets a newly booted client with the shop open on its card tab. Tests change state
// either through the server, by pressing a button, or on the client alone, with Put; CardOf reads
// the client's record and StoredCard the server's.
class MonthlyCardServerTest : public ::testing::Test {
protected:
    // The store's state is static and outlives the fixture, so it is reset before the boot and
    // again in the destructor, ahead of the next test.
    MonthlyCardServerTest() { StoreSdk::Reset(); }
    ~MonthlyCardServerTest() override { StoreSdk::Reset(); }
    // A fatal failure here keeps the test body from running. The boot comes first because
    // UIManager::Instance is read right after it, and the last step gives the opened shop a frame
    // before its cells are looked at.
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        tips = UIManager::Instance->Tips->GetComponent<TipsController>();
        ASSERT_NE(tips, nullptr);
        ASSERT_NE(kit.Open(UIPanel::Shop, {ShopToggle::Card}), nullptr);
        kit.Step();
    }

    // The client's live map, by reference: a write here is what the cells read next. It needs the
    // booted player.
    MonthlyCardMap& Cards() { return *PlayerSystem::Instance->m_player->monthlyCardDict; }
    // Uses find and not operator[], which would insert an empty entry and make an absent record
    // look present.
    std::shared_ptr<Card> CardOf(int64_t goods) {
        auto it = Cards().find(goods);
        return it == Cards().end() ? nullptr : it->second;
    }
    // The server's copy of the record, for the user logged in now. Null means that the player, the
    // personal data or the record is absent, so callers assert before they dereference. The
    // returned shared pointer stays valid after the local player is gone.
    std::shared_ptr<Card> StoredCard(int64_t goods) {
        const std::optional<SprotoType::player::Player> player =
            kit.game().PlayerOf(AccountSystem::Instance->m_user_id);
        if (!player || !player->personal()) return nullptr;
        const auto& cards = player->personal()->monthly_card_info();
        auto it = cards.find(goods);
        return it == cards.end() ? nullptr : it->second;
    }
    // Replaces the client's record without telling the server. A new object goes into the map, so
    // a pointer taken from CardOf earlier still shows the old values.
    void Put(int64_t goods, int64_t state, int64_t get_ts, int64_t left) {
        auto card = std::make_shared<Card>();
        card->id(goods);
        card->state(state);
        card->get_ts(get_ts);
        card->left_count(left);
        Cards()[goods] = card;
        // Writing to the map notifies nobody; the event has to be raised by hand for listeners to
        // redraw.
        PlayerSystem::Instance->on_monthly_card_change.Raise();
    }
    // Which of the three state groups a cell shows.
    std::string Group(const char* cell) {
        // Exactly one group should show. None gives an empty string, and a second one adds a "+"
        // to the first name, as in "BeforePurch+", so either case fails a comparison with a single
        // group name. A group that is not found counts as not shown.
        std::string shown;
        for (const char* group : {"BeforePurch", "BeforeReceive", "AfterReceive"})
            if (kit.Find(CellPart(cell, group)) && kit.IsActive(CellPart(cell, group)))
                shown += shown.empty() ? group : "+";
        return shown;
    }
    // Looks at card 1's button only. The grey material is one shared object, so comparing pointers
    // is enough; the null check keeps a missing material from matching a missing grey one.
    bool ReceiveGrey() {
        auto* image = kit.Find(CellPart(kCard1, "ReceiveButton"))->GetComponent<engine::Image>();
        return image->material && image->material == UIManager::Instance->m_material_gray;
    }

    // Declared before the kit, so it is there before the client is made and goes after it.
    SdkTrace trace;
    ScreenKit kit;
    TipsController* tips = nullptr;
};

// Follows card 3 from no record to bought, collected and refused, comparing the client's record,
// the screen and the server's copy on the way.
TEST_F(MonthlyCardServerTest, ABoughtCardGetsTheServedRecordAndIsCollectedOnceADay) {
    EXPECT_EQ(CardOf(2032), nullptr) << "the sample player holds no record of card 3";
    EXPECT_EQ(Group(kCard3), "BeforePurch");
    EXPECT_EQ(kit.TextOf(CellPart(kCard3, "BeforePurch/BuyButton/Price")), "$4.99");

    ASSERT_TRUE(kit.Click(CellPart(kCard3, "BeforePurch/BuyButton")));
    // The store and the server answer over later frames, so the record is read only once the
    // purchase is no longer under way.
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
    ASSERT_EQ(kit.RequestsOf(SprotoType::PayProduct::Tag).size(), 1u);
    ASSERT_NE(CardOf(2032), nullptr);
    EXPECT_EQ(CardOf(2032)->state(), commerce::kCardReady);
    EXPECT_EQ(CardOf(2032)->left_count(), 30);
    EXPECT_EQ(Group(kCard3), "BeforeReceive");
    EXPECT_EQ(kit.TextOf(CellPart(kCard3, "DaysLeft")), "30 days of rewards left");
    EXPECT_TRUE(kit.IsActive(CellPart(kCard3, "Items/ItemIcon"))) << "card 3's daily reward: one item";
    // Presses land as a finger's would, so the Chest panel has to be out of the way before the
    // cell is pressed again.
    UIManager::Close(UIPanel::Chest);
    kit.Step();

    // Counted after the purchase, so items the purchase itself brought do not blur the 50 that the
    // collection adds.
    const int32_t held = ItemSystem::Instance->GetItemCount(8);
    ASSERT_TRUE(kit.Click(CellPart(kCard3, "ReceiveButton")));
    ASSERT_TRUE(kit.StepUntilAnswered(kCollect, 1));
    // The answer's arrival and the record's change are waited for separately, so the checks do not
    // rely on both falling in one frame.
    ASSERT_TRUE(kit.StepUntil([&] { return CardOf(2032)->state() == commerce::kCardCollected; }));
    const auto asks = kit.RequestsOf(kCollect);
    ASSERT_EQ(asks.size(), 1u);
    // The request names the product and not the goods number. The closing semicolon makes the
    // match exact: 20321 would not pass for 2032.
    EXPECT_NE(asks[0].text.find("product_id:sample.goods.2032;"), std::string::npos) << asks[0].text;
    EXPECT_EQ(Group(kCard3), "AfterReceive");
    EXPECT_GT(CardOf(2032)->get_ts(), GameTime::GameSystemTime()) << "the next reward is tomorrow's";
    ASSERT_NE(StoredCard(2032), nullptr);
    EXPECT_EQ(StoredCard(2032)->state(), commerce::kCardCollected);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(8), held + 50);

    // A collected card's button asks nothing; the server refuses a second collection that day.
    UIManager::Close(UIPanel::Chest);
    kit.Step();
    // The press itself must land, so the silence that follows is the button's own doing. Three
    // frames leave room for a stray request to show up.
    ASSERT_TRUE(kit.Click(CellPart(kCard3, "ReceiveButton")));
    kit.Step(3);
    EXPECT_EQ(kit.RequestsOf(kCollect).size(), 1u);
    // Sent past the button, because the client would not ask again and the server's own refusal
    // would go untested.
    SprotoType::ReceiveMonthlyCard::request again;
    again.product_id("sample.goods.2032");
    NetManager::Instance->SendToServer(&again, kCollect);
    ASSERT_TRUE(kit.StepUntilAnswered(kCollect, 2));
    // Index 1 is the second answer, which the wait above guarantees. "code:1;" with its semicolon
    // does not match a code such as 10.
    EXPECT_NE(kit.AnswersOf(kCollect)[1].text.find("code:1;"), std::string::npos) << kit.AnswersOf(kCollect)[1].text;
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(8), held + 50);
    EXPECT_EQ(CardOf(2032)->state(), commerce::kCardCollected);
}

// Runs on client records and the clock alone: Put sets each starting state, and no collection
// request may leave the client.
TEST_F(MonthlyCardServerTest, ACollectedCardCountsDownTurnsReadyByItselfAndExpiresAtTheDayChange) {
    EXPECT_EQ(Group(kCard1), "BeforeReceive") << "the sample's card 1 is ready";
    EXPECT_FALSE(ReceiveGrey());
    const int32_t now = GameTime::GameSystemTime();
    Put(2030, commerce::kCardCollected, now + 3, 1);
    EXPECT_EQ(Group(kCard1), "AfterReceive");
    EXPECT_TRUE(ReceiveGrey());
    kit.Step(1, 0.5);
    EXPECT_TRUE(kit.IsActive(CellPart(kCard1, "ReceiveButton/LeftTime")));
    EXPECT_FALSE(kit.TextOf(CellPart(kCard1, "ReceiveButton/LeftTime")).empty());

    // The half-second frame above and these eight make 4.5 s, which is past the 3 s after which
    // the card is due.
    kit.Step(8, 0.5);
    EXPECT_EQ(CardOf(2030)->state(), commerce::kCardReady) << "due: ready again on screen";
    EXPECT_EQ(Group(kCard1), "BeforeReceive");
    EXPECT_FALSE(ReceiveGrey());
    EXPECT_FALSE(kit.IsActive(CellPart(kCard1, "ReceiveButton/LeftTime")));
    EXPECT_TRUE(kit.RequestsOf(kCollect).empty()) << "the server is not told";

    // The last day goes at the day change: the card can be bought again, at its price.
    Put(2030, commerce::kCardCollected, GameTime::GameSystemTime() + 1000, 1);
    // Called directly instead of waiting for the date to change. The record is 1000 s from due, so
    // the change to inactive comes from this call and not from the countdown; with one day left,
    // nothing remains.
    PlayerSystem::Instance->MonthlyCardCrossDay();
    EXPECT_EQ(CardOf(2030)->state(), commerce::kCardInactive);
    EXPECT_EQ(Group(kCard1), "BeforePurch");
    EXPECT_EQ(kit.TextOf(CellPart(kCard1, "BeforePurch/BuyButton/Price")), "$4.99");
}

TEST_F(MonthlyCardServerTest, BuyIsRefusedOnABoughtCardAndWithoutTheStore) {
    // Earlier tips stay in the list, so only those added after this mark are compared.
    const size_t mark = tips->m_list_tips.size();
    kit.Find(CellPart(kCard1, "BeforePurch"))->SetActive(true);  // a finger cannot reach it otherwise
    ASSERT_TRUE(kit.Click(CellPart(kCard1, "BeforePurch/BuyButton")));
    EXPECT_FALSE(PaymentSystem::Instance->Purchasing()) << "card 1 is active";
    // Card 3 has no record, so the refusal for an active card cannot apply and the store is the
    // only reason left.
    PaymentSystem::Instance->m_can_purchase = false;
    ASSERT_TRUE(kit.Click(CellPart(kCard3, "BeforePurch/BuyButton")));
    EXPECT_FALSE(PaymentSystem::Instance->Purchasing());
    // One tip for two presses: the refusal on the active card adds no red tip.
    EXPECT_EQ(shoptest::RedTipsSince(*tips, mark), std::vector<std::string>{"CanNotPay"});
}

// Hands replies straight to the cell, so codes and records can be combined freely without the
// store or the server.
TEST_F(MonthlyCardServerTest, TheCardWithoutCollectionDrawsFromTheReplysRecord) {
    auto* cell = kit.Find(kCard2)->GetComponent<MonthlyCardTimes>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Group(kCard2), "BeforePurch");
    EXPECT_EQ(kit.TextOf(CellPart(kCard2, "BeforePurch/BuyButton/Price")), "$4.99");

    auto served = std::make_shared<Card>();
    served->id(2031);
    served->state(commerce::kCardReady);
    // Seven days, unlike the 30 a real purchase brings, shows that the number comes from this
    // reply.
    served->left_count(7);
    struct Case {
        const char* name;
        int64_t code;
        bool withRecord;
        const char* group;
        int64_t left;
    };
    // The order matters: each case starts from what the one before left. The last expects 7
    // because the second drew it, and the first expects 0 although its reply carries 7, since a
    // nonzero code is refused before the record is used.
    const Case cases[] = {
        {"a refusal changes nothing", 1, true, "BeforePurch", 0},
        {"code 0: the server's record is drawn", 0, true, "AfterReceive", 7},
        {"a reply without a record keeps the old", 0, false, "AfterReceive", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SprotoType::PayProduct::response reply;
        reply.code(c.code);
        reply.product_id("sample.goods.2031");
        // Each reply gets its own copy, so a change made to a drawn record cannot reach the next
        // case.
        if (c.withRecord) reply.monthly_card_info(std::make_shared<Card>(*served));
        cell->OnPayed(reply);
        UIManager::Close(UIPanel::Chest);
        EXPECT_EQ(Group(kCard2), c.group);
        EXPECT_EQ(cell->LeftDay(), c.left);
    }
    // The wording differs from card 3's "days of rewards left", as this card has no daily
    // collection.
    EXPECT_EQ(kit.TextOf(CellPart(kCard2, "DaysLeft")), "7 days left");
}

// Buys the same card twice, the second time with its cell destroyed on the way, to show that the
// record, the groove and the items do not depend on the cell.
TEST_F(MonthlyCardServerTest, TheCardsGroovesOpenWhetherItsCellWaitsOrIsGone) {
    // Base count 2; card 2 (goods 2031) adds one groove: groove 3, locked in the sample.
    ASSERT_NE(PvpSystem::Instance->TreasureBoxDic, nullptr);
    auto& grooves = *PvpSystem::Instance->TreasureBoxDic;
    ASSERT_NE(grooves.find(3), grooves.end());
    // The same groove object is read after each purchase, so the status has to change in place.
    auto groove3 = grooves.find(3)->second;
    ASSERT_EQ(groove3->status(), pvp::kGrooveLocked);
    struct Case {
        const char* name;
        bool cellGone;  // the cell goes while the store and the server answer
    };
    // The destroyed cell is not built again, so that case has to come last.
    for (const Case c : {Case{"the cell waits", false}, Case{"the cell is gone", true}}) {
        SCOPED_TRACE(c.name);
        // Undoes the previous round: an active card would refuse the purchase, and an open groove
        // would prove nothing.
        Put(2031, commerce::kCardInactive, 0, 0);
        groove3->status(pvp::kGrooveLocked);
        const int32_t gems = ItemSystem::Instance->GetItemCount(5);
        const size_t replies = kit.AnswersOf(SprotoType::PayProduct::Tag).size();
        ASSERT_TRUE(kit.Click(CellPart(kCard2, "BeforePurch/BuyButton")));
        ASSERT_TRUE(PaymentSystem::Instance->Purchasing());
        // Destroyed only after the purchase is known to be under way, so the reply comes back to a
        // client without the cell.
        if (c.cellGone) engine::Object::Destroy(kit.Find(kCard2));
        ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
        kit.Step();
        EXPECT_EQ(kit.AnswersOf(SprotoType::PayProduct::Tag).size(), replies + 1);
        ASSERT_NE(CardOf(2031), nullptr);
        EXPECT_EQ(CardOf(2031)->state(), commerce::kCardReady);
        EXPECT_EQ(CardOf(2031)->left_count(), 30);
        EXPECT_EQ(groove3->status(), pvp::kGrooveOpen) << "the groove the card adds, open at once";
        EXPECT_EQ(ItemSystem::Instance->GetItemCount(5), gems + 20000) << "the served items, credited";
        UIManager::Close(UIPanel::Chest);
        kit.Step();
    }
}

// Builds the badge by itself under the UI root and checks its three icons, the delay of its
// refresh and its jump to the shop.
TEST_F(MonthlyCardServerTest, TheBadgeGreysInactiveCardsGleamsActiveOnesAndLooksEveryTenthFrame) {
    // SetUp left the shop open; with it closed, the press at the end shows that the badge opens
    // it.
    UIManager::Close(UIPanel::Shop);
    // The package's gloss material (the sample ships none).
    engine::Resources::Add(SpriteBlink::kMaterialPath, std::make_shared<engine::TextAsset>("SpriteBlink", ""));
    engine::UINode node = engine::UINode(kit.Find("UIRoot/UIpanel")).Child("CardBadge");
    MonthlyCardStatus::Build(node);
    auto* badge = node.Get<MonthlyCardStatus>();
    // Fatal, because the checks below index the icons up to 2.
    ASSERT_EQ(badge->Icons.size(), 3u);
    // Icons in card order 1, 3, 2: goods 2030 active, 2032 absent, 2031 inactive.
    auto grey = [&](size_t i) { return badge->Icons[i]->material == UIManager::Instance->m_material_gray; };
    // An icon gleams when it carries the material of its own blink. The null check keeps two
    // missing materials from counting as a match.
    auto gleams = [&](size_t i) {
        return badge->Icons[i]->material && badge->Icons[i]->material == badge->sbList[i]->material;
    };
    EXPECT_TRUE(gleams(0));
    EXPECT_TRUE(grey(1));
    EXPECT_TRUE(grey(2));

    Put(2031, commerce::kCardReady, 0, 30);
    int frames = 0;
    // Where the badge stands in its ten-frame cycle is unknown here, so the change may take 1 to
    // 10 frames. The limit of 20 ends the loop if it never comes.
    while (!gleams(2) && frames < 20) {
        kit.Step();
        ++frames;
    }
    EXPECT_TRUE(gleams(2));
    // The loop tests the icon before its first step, so a refresh made by the event itself would
    // leave the count at 0.
    EXPECT_GE(frames, 1) << "not on the event: on the next tenth frame";
    EXPECT_LE(frames, 10);

    ASSERT_TRUE(kit.Click("CardBadge"));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_TRUE(kit.IsActive("Shop/Pages/Card"));
}

}  // namespace
