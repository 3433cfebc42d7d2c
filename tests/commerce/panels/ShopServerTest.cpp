// Real-money purchases and the shop on a whole client booted against the local test server (the
// sample player, channel 1, the store stand-in): cells pressed as a finger would, the orders read
// as they reach the server, replies delayed, corrupted or withheld across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessClient.h"
#include "commerce/PaymentSystem.h"
#include "commerce/panels/ChestController.h"
#include "commerce/panels/MarketShopIcon.h"
#include "commerce/panels/ShopController.h"
#include "commerce/panels/ShopTestParts.h"
#include "core/ChannelType.h"
#include "core/ClientRoot.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoPack.h"
#include "protocol/meta/shop.h"
#include "protocol/player/markets.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/StoreSdk.h"
#include "support/screens/ScreenKit.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenKit;

// Tag under which the tests count, delay, withhold and answer the PayProduct exchange, so one
// constant ties the server's controls to its request log.
constexpr int kPay = SprotoType::PayProduct::Tag;
// The sample's real-money goods 401: 300 crystals, doubled on its first purchase, and chest 503.
constexpr const char* kCell401 = "Shop/Pages/Crystal/Group3/Goods/Goods401";

// Each test gets its own booted client. The usual shape is to read the balances, press a cell,
// step frames until a condition holds, then compare with the earlier balances. Checks placed
// straight after a press, before any stepping, pin down what must happen inside the press itself.
class ShopServerTest : public ::testing::Test {
protected:
    // StoreSdk is reached through static calls, so its state outlives a fixture. The constructor
    // body runs before SetUp boots the client, and the destructor body runs while trace and kit
    // are still alive.
    ShopServerTest() { StoreSdk::Reset(); }
    ~ShopServerTest() override { StoreSdk::Reset(); }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // kit and tips without checking them again.
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        tips = UIManager::Instance->Tips->GetComponent<TipsController>();
        ASSERT_NE(tips, nullptr);
    }

    // ASSERT_NE returns from the enclosing function, so this helper has to stay void. The step
    // after opening gives the page a frame before cells are pressed.
    void OpenShop(ShopToggle page) {
        ASSERT_NE(kit.Open(UIPanel::Shop, {page}), nullptr);
        kit.Step();
    }
    // The client's own count. StoredCrystals reads the server's record instead, so comparing both
    // shows whether the two sides credited the same amount.
    int32_t Crystals() { return ItemSystem::Instance->GetItemCount(ItemId::Crystal); }
    int64_t StoredCrystals() {
        const std::optional<SprotoType::player::Player> player =
            kit.game().PlayerOf(AccountSystem::Instance->m_user_id);
        // With no stored record the result is -1, a value that no real balance would match.
        return player ? player->basic()->items().at(static_cast<int32_t>(ItemId::Crystal))->count() : -1;
    }
    // The red tips shown since the mark.
    std::vector<std::string> RedTipsSince(size_t mark) { return shoptest::RedTipsSince(*tips, mark); }
    // Counts whole trace lines, not substrings, so an order number that merely starts with this
    // one is not counted. The count covers everything traced so far, not just the last purchase.
    size_t Finishes(const std::string& order) {
        const std::vector<std::string> lines = trace.Lines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), "Store.Finish(" + order + ")"));
    }
    // Cuts the value out of the logged request text. For "order_id:A17;" the match is at 0, the
    // value starts at 9 and the semicolon is at 12, so 12 - 0 - 9 = 3 characters give "A17". A
    // text without the field gives an empty string, which the purchase test rejects before using
    // the order.
    std::string OrderOf(const server::TestGameServer::Request& request) {
        const size_t at = request.text.find("order_id:");
        return at == std::string::npos ? "" : request.text.substr(at + 9, request.text.find(';', at) - at - 9);
    }

    // Declared before kit, so it is built before the client and destroyed after it. Moving it
    // below kit would leave the client alive while no trace exists.
    SdkTrace trace;
    ScreenKit kit;
    // Borrowed from the UI, not owned, and valid only once SetUp has booted the client.
    TipsController* tips = nullptr;
};

TEST_F(ShopServerTest, ARealMoneyCellCreditsTheServedItemsOnceOpensItsChestAndFinishesTheOrder) {
    OpenShop(ShopToggle::Crystal);
    // Both balances are read before the press because the checks below compare differences,
    // whatever the sample player starts with.
    const int32_t crystals = Crystals();
    const int64_t stored = StoredCrystals();
    ASSERT_TRUE(kit.IsActive(std::string(kCell401) + "/Double")) << "never bought: the first purchase doubles";
    EXPECT_EQ(kit.TextOf(std::string(kCell401) + "/Price/Value"), "$0.99");

    ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
    // No frame has been stepped yet, so the purchase must open within the press itself.
    EXPECT_TRUE(PaymentSystem::Instance->Purchasing());
    EXPECT_TRUE(UIManager::Instance->m_obj_waiting->activeSelf()) << "from the store's start to the reply";
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));

    const auto orders = kit.RequestsOf(kPay);
    ASSERT_EQ(orders.size(), 1u);
    const std::string order = OrderOf(orders[0]);
    EXPECT_FALSE(order.empty()) << orders[0].text;
    EXPECT_NE(orders[0].text.find("product_id:sample.goods.401;"), std::string::npos) << orders[0].text;
    EXPECT_NE(orders[0].text.find("receipt:***;"), std::string::npos) << "the receipt is secret: " << orders[0].text;
    EXPECT_FALSE(UIManager::Instance->m_obj_waiting->activeSelf());
    // Goods 401 gives 300 crystals and the first purchase doubles them, hence 600. The stored
    // balance must move by the same 600, which would expose a credit made on one side alone.
    EXPECT_EQ(Crystals(), crystals + 600);
    EXPECT_EQ(StoredCrystals(), stored + 600);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Chest));
    auto* chest = UIManager::Instance->GetUI<ChestController>(UIPanel::Chest);
    ASSERT_TRUE(chest && chest->curChestData);
    EXPECT_EQ(chest->curChestData->id, 503);
    // The purchase has used up the first-time doubling, so the mark must leave the cell without
    // the shop being reopened.
    EXPECT_FALSE(kit.IsActive(std::string(kCell401) + "/Double"));
    EXPECT_TRUE(StoreSdk::Unfinished().empty());
    // Exactly one finish: none would leave the order open at the store, and two would mean the
    // reply was handled twice.
    EXPECT_EQ(Finishes(order), 1u);
}

TEST_F(ShopServerTest, AStorePurchaseThatIsNotPaidSendsNothingAndCallsNothing) {
    OpenShop(ShopToggle::Crystal);
    for (StoreSdk::Outcome outcome : {StoreSdk::Outcome::Cancelled, StoreSdk::Outcome::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // The outcome has to be scripted before the press, since the press starts the store
        // purchase.
        StoreSdk::ScriptOutcomes({outcome});
        const int32_t crystals = Crystals();
        ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
        ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
        // Purchasing has already ended here. The extra frames give a stray request, chest or
        // credit time to show up before the checks that nothing happened.
        kit.Step(5);
        EXPECT_TRUE(kit.RequestsOf(kPay).empty());
        EXPECT_FALSE(UIManager::Instance->m_obj_waiting->activeSelf());
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
        EXPECT_EQ(Crystals(), crystals);
        // An unpaid attempt must not use up the first-purchase doubling.
        EXPECT_TRUE(kit.IsActive(std::string(kCell401) + "/Double"));
    }
    // Nothing was left open: a second Pay while one is open would be dropped, this one is not.
    PaymentSystem::Instance->Pay("sample.goods.402", nullptr);
    EXPECT_TRUE(PaymentSystem::Instance->Purchasing());
    // The loop above already pressed the 401 cell twice, so the trace may hold purchase lines for
    // it. Counting starts at this mark to see just the call that follows.
    const size_t mark = trace.Lines().size();
    // The callback fails the test if it ever runs. A dropped Pay must not be remembered and
    // answered when the open purchase ends.
    PaymentSystem::Instance->Pay("sample.goods.401", [](const SprotoType::PayProduct::response&) { FAIL(); });
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(std::count(lines.begin() + static_cast<long>(mark), lines.end(), "Store.Purchase(sample.goods.401)"), 0);
    // Lets the open 402 purchase run to its end, which also gives the dropped callback its chance
    // to fire wrongly.
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
}

TEST_F(ShopServerTest, WithoutTheStoreTheCellSaysCanNotPay) {
    OpenShop(ShopToggle::Crystal);
    // Switched off after the shop is open, so the cell is still there to press and the refusal
    // comes from the press.
    PaymentSystem::Instance->m_can_purchase = false;
    const size_t mark = tips->m_list_tips.size();
    ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
    // Comparing the whole list also rules out a second tip for the same press.
    EXPECT_EQ(RedTipsSince(mark), std::vector<std::string>{"CanNotPay"});
    EXPECT_FALSE(PaymentSystem::Instance->Purchasing());
}

TEST_F(ShopServerTest, AReplyLatePastTheLimitMeansTwoSendsTwoRepliesAndOneCredit) {
    // The 1 s limit is shorter than the 1.5 s reply delay set below, so the order is sent again
    // before its first reply arrives. Raising the limit above the delay would remove the second
    // send this test is about.
    PaymentSystem::Instance->ResendSeconds = 1.0;
    OpenShop(ShopToggle::Crystal);
    const int32_t crystals = Crystals();
    kit.game().DelayTag(kPay, 1500ms);
    ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(kPay).size() == 2; }));
    // Sent again once; a longer limit from now on keeps it at that while both replies travel.
    PaymentSystem::Instance->ResendSeconds = 1000.0;
    const auto orders = kit.RequestsOf(kPay);
    const std::string order = OrderOf(orders[0]);
    EXPECT_EQ(OrderOf(orders[1]), order) << "the same order again";
    // Both replies finish the order at the store, so two finishes are expected here while the
    // crystals go up by 600 once. Finishing may repeat for one order; crediting may not.
    ASSERT_TRUE(kit.StepUntil([&] { return Finishes(order) == 2; })) << "both replies arrive";
    EXPECT_EQ(kit.RequestsOf(kPay).size(), 2u);
    EXPECT_EQ(Crystals(), crystals + 600);
    EXPECT_TRUE(StoreSdk::Unfinished().empty());
    EXPECT_TRUE(PaymentSystem::Instance->PendingOrders().empty());
}

TEST_F(ShopServerTest, ACorruptReplyCreditsNothingUntilTheOrderIsAnsweredAgain) {
    PaymentSystem::Instance->ResendSeconds = 1.0;
    // The first reply's body does not decode (its request is answered, the record lost); later
    // requests get the real answer.
    server::TestGameServer& game = kit.game();
    // Fetched before the handler is replaced, so that the replacement can still call the server's
    // real answer.
    const auto real = game.AnswerOf<SprotoType::PayProduct>();
    ASSERT_TRUE(real);
    // Held through a shared pointer so that copies of the handler count the same calls.
    auto calls = std::make_shared<int>(0);
    game.Answer<SprotoType::PayProduct>(
        [&game, real, calls](const server::Request& request, const SprotoType::PayProduct::request& in) {
            // Called on the first request too, so the server processes the order even though the
            // client cannot read that reply.
            SprotoType::PayProduct::response reply = real(request, in);
            if ((*calls)++ == 0) {
                SprotoType::package header;
                // The header repeats the request's tag and session so that the client ties the
                // broken payload to the waiting request.
                header.type(request.tag);
                header.session(request.session);
                // A good header, then a body that claims more fields than it holds.
                std::vector<uint8_t> plain(header.EncodedSize());
                header.EncodeTo(plain.data());
                plain.insert(plain.end(), {0x07, 0xff, 0xff, 0xff, 0x01});
                game.raw().SendPayload(request.sid, sproto::Pack(plain), request.tag, request.session);
            }
            // On the first call the readable reply still goes out behind the broken one, under the
            // same session. The checks below expect no credit from it either, as that session has
            // been answered.
            return reply;
        });
    OpenShop(ShopToggle::Crystal);
    const int32_t crystals = Crystals();
    ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(kPay).size() == 1; }));
    kit.Step(5);
    EXPECT_EQ(Crystals(), crystals);
    // The purchase stays open after the unreadable reply. That is what lets the resend limit of 1
    // s send the order again, which the next wait depends on.
    EXPECT_TRUE(PaymentSystem::Instance->Purchasing());
    ASSERT_EQ(StoreSdk::Unfinished().size(), 1u) << "the store keeps it until a reply came";

    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
    EXPECT_EQ(kit.RequestsOf(kPay).size(), 2u);
    EXPECT_EQ(Crystals(), crystals + 600);
    // Thirty more frames would reveal a late second credit from any reply still on its way.
    kit.Step(30);
    EXPECT_EQ(Crystals(), crystals + 600);
    EXPECT_TRUE(StoreSdk::Unfinished().empty());
}

TEST_F(ShopServerTest, AnOrderWhoseReplyNeverCameIsPresentedAgainAfterARestartAndCreditedOnce) {
    OpenShop(ShopToggle::Crystal);
    const int32_t crystals = Crystals();
    // Set before the press, so the reply cannot slip through before the hold is in place.
    kit.game().WithholdTag(kPay);
    ASSERT_TRUE(kit.Click(std::string(kCell401) + "/BuyButton"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(kPay).size() == 1; }));
    const std::string order = OrderOf(kit.RequestsOf(kPay)[0]);
    kit.Step(3);
    EXPECT_EQ(Crystals(), crystals);

    // The first boot already left the stage at Finished, so the stage alone would end the wait
    // below at once. A start count above this value shows that the machine has really begun a new
    // load.
    const int32_t starts = kit.client().Machine().m_startCount;
    ClientRoot::ReloadLevel();
    // The held reply goes to the connection the restart dropped.
    kit.game().ReleaseTag(kPay);
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            // Pressed on every pass because the load can stop at the enter button until somebody
            // presses it.
            kit.client().PressEnterIfShown();
            return kit.client().Machine().m_startCount > starts &&
                   kit.client().Machine().m_current_stage == LoadingStage::Finished;
        },
        30s));
    // The load carried the credit.
    EXPECT_EQ(Crystals(), crystals + 600);
    // The restarted client gets its balance from the load, and may present the open order later.
    // Waiting for the store's list to empty ensures that this second exchange is over before the
    // requests are counted.
    ASSERT_TRUE(kit.StepUntil([&] { return StoreSdk::Unfinished().empty(); }));
    const auto orders = kit.RequestsOf(kPay);
    // One request from before the restart and one after it, both with the same order number.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(OrderOf(orders[1]), order);
    const auto replies = kit.AnswersOf(kPay);
    ASSERT_FALSE(replies.empty());
    // For an order already credited the server answers without items. The balance therefore stays
    // at +600 and no chest opens, unlike on a first reply.
    EXPECT_EQ(replies.back().text.find("items"), std::string::npos) << "no reward: " << replies.back().text;
    kit.Step(5);
    EXPECT_EQ(Crystals(), crystals + 600);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
}

TEST_F(ShopServerTest, ARefreshThroughItsRequestAndThePushRefillsTheMarket) {
    // A reference to the loaded player, kept for the whole test. The checks on BlackShopList below
    // need the push to change this same object.
    PlayerModel& player = *PlayerSystem::Instance->m_player;
    OpenShop(ShopToggle::BlackShop);
    auto* shop = UIManager::Instance->GetUI<ShopController>(UIPanel::Shop);
    ASSERT_EQ(shop->BlackShopIconList.size(), 2u);
    EXPECT_EQ(shop->BlackShopIconList[0]->m_row_id, 1);
    EXPECT_EQ(shop->BlackShopIconList[1]->m_row_id, 3);

    // The sample script's cost: 0 for the day's first refresh, 20 for the second.
    struct Case {
        int32_t done, cost;
    };
    for (const Case c : {Case{0, 0}, Case{1, 20}}) {
        SCOPED_TRACE(c.done);
        // Set directly on the client's player, so that each price can be seen without making real
        // refreshes.
        player.BlackShopAlreadyRefNum = c.done;
        ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/ButtonRefresh"));
        auto* dialog = UIManager::Instance->GetUI<WinTwoButtonController>(UIPanel::WinTwoButton);
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
        ASSERT_TRUE(dialog->args.item);
        EXPECT_EQ(dialog->args.type, 4);
        EXPECT_EQ(dialog->args.item->m_count, c.cost);
        EXPECT_EQ(dialog->args.number, player.BlackShopRefLeftNumber);
        // Closed without confirming, so nothing is spent and the next case has to open the dialog
        // with its own cost.
        UIManager::Close(UIPanel::WinTwoButton);
    }

    const int32_t crystals = Crystals();
    // The loop left BlackShopAlreadyRefNum at 1, so this refresh is the second of the day and
    // costs 20.
    ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/ButtonRefresh"));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_EQ(Crystals(), crystals - 20) << "spent before the request";
    // The server having sent the push does not mean the client has applied it, so the list is
    // checked as well. Its size is no sign of change, with two rows before and after; the first
    // row going from 1 to 3 is.
    ASSERT_TRUE(kit.StepUntil([&] {
        return !kit.AnswersOf(SprotoType::NoticeBlackMarketRefresh::Tag).empty() && player.BlackShopList.size() == 2 &&
               player.BlackShopList[0].BlackShopId == 3;
    }));
    // The data has changed; the icons get one more frame to follow it.
    kit.Step();
    EXPECT_EQ(shop->BlackShopIconList[0]->m_row_id, 3);
    EXPECT_EQ(shop->BlackShopIconList[1]->m_row_id, 1);
    EXPECT_EQ(Crystals(), crystals - 20);

    // Too few crystals: nothing spent or sent, and the crystal dialog only once the refresh
    // dialog has been gone 0.3 s.
    ItemSystem::Instance->UseItem(ItemId::Crystal, Crystals(), false);
    // Set again after the real refresh so that the cost is 20. A free refresh would succeed even
    // with no crystals.
    player.BlackShopAlreadyRefNum = 1;
    // The successful refresh above is already in the log, so "nothing sent" means this count stays
    // the same.
    const size_t refreshes = kit.RequestsOf(SprotoType::HandleRefreshBlackMarket::Tag).size();
    ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/ButtonRefresh"));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // Both dialogs use the same panel, so it must be seen closed in between. Four steps have to
    // fall short of 0.3 s and seven have to pass it; a different step length in the kit would need
    // different counts here.
    kit.Step(4);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    kit.Step(3);
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Not enough crystals.");
    EXPECT_EQ(kit.RequestsOf(SprotoType::HandleRefreshBlackMarket::Tag).size(), refreshes);
    EXPECT_EQ(Crystals(), 0);
}

TEST_F(ShopServerTest, ARefusedRefreshGivesTheCrystalsBackAndLeavesTheMarketAsItWas) {
    PlayerModel& player = *PlayerSystem::Instance->m_player;
    // Replaces the server's answer with code 1 alone. The refresh is refused after the client has
    // already taken the crystals.
    kit.game().Answer<SprotoType::HandleRefreshBlackMarket>(
        [](const server::Request&, const SprotoType::HandleRefreshBlackMarket::request&) {
            SprotoType::HandleRefreshBlackMarket::response refusal;
            refusal.code(1);
            return refusal;
        });
    OpenShop(ShopToggle::BlackShop);
    auto* shop = UIManager::Instance->GetUI<ShopController>(UIPanel::Shop);
    player.BlackShopAlreadyRefNum = 1;  // the sample script's 20 crystals
    const int32_t crystals = Crystals();
    // With fewer than 20 crystals the press would take the too-few-crystals path and never reach
    // the refusal.
    ASSERT_GE(crystals, 20);
    ASSERT_TRUE(kit.Click("Shop/Pages/BlackShop/ButtonRefresh"));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    EXPECT_EQ(Crystals(), crystals - 20) << "spent before the request";
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::HandleRefreshBlackMarket::Tag, 1));
    // The wait above covers the server's side only; the client gives the crystals back when it
    // handles the reply.
    ASSERT_TRUE(kit.StepUntil([&] { return Crystals() == crystals; })) << "given back on the refusal";
    // A few extra frames would show a second refund.
    kit.Step(3);
    EXPECT_EQ(Crystals(), crystals) << "once";
    EXPECT_EQ(shop->BlackShopIconList[0]->m_row_id, 1);
    EXPECT_EQ(shop->BlackShopIconList[1]->m_row_id, 3);
}

// The server's paid notice after a credit reaches the channel's reports: on 10 (a store channel
// with the attribution SDK; 8 and 9 pay through the publisher's order) the purchase event
// and, for the account's first purchase of the card, the card's once-only event; on 4 the pay
// point with the notice's payment and order. Every store sale is one business event.
TEST_F(ShopServerTest, ThePaidNoticeAfterACreditReachesTheChannelsReports) {
    ASSERT_NE(AppsFlyerHandle::Instance, nullptr);
    ASSERT_NE(DataAnalytics::Instance, nullptr);
    constexpr int kNotice = SprotoType::PayInfoNotify::Tag;
    const std::string purchase =
        "af_purchase(paytime=1,af_revenue=af_monthly_card_resource,af_content_type=MonthlyCard,af_content_id=2031,"
        "af_currency=USD)";
    struct Case {
        const char* what;
        ChannelType channel;
        std::vector<std::string> flyer;
        bool payPoint;
    };
    // The order matters: the first case makes the account's first purchase of the card, and that
    // makes the second case a repeat in the server's notice.
    const Case cases[] = {
        {"the first card of its kind", ChannelType::Tavro_Android, {purchase, "af_monthly_card_resource"}, false},
        // The component forgot it; the server's notice says the account bought it before.
        {"the same card again", ChannelType::Tavro_Android, {purchase}, false},
        {"an aggregator channel", ChannelType::Kelpra_Android, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Chosen before Pay, so the purchase and its reports both run under this channel.
        Setting::ChannelType = c.channel;
        AppsFlyerHandle::Instance->events.clear();
        AppsFlyerHandle::Instance->DeviceAFDic.clear();
        DataAnalytics::Instance->events.clear();
        // Notices pile up in the log over the cases, so each case waits for one more than were
        // there before it.
        const size_t notices = kit.AnswersOf(kNotice).size();
        PaymentSystem::Instance->Pay("sample.goods.2031", nullptr);
        ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }));
        // The paid notice is a message of its own, so the end of the purchase does not prove that
        // it has been sent.
        ASSERT_TRUE(kit.StepUntilAnswered(kNotice, notices + 1));
        const std::string text = kit.AnswersOf(kNotice).back().text;
        const size_t at = text.find("order:");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string order = text.substr(at + 6, text.find(';', at) - at - 6);
        if (c.payPoint) {
            // The parts are joined without separators, so an order B7 ends the line with
            // "OrderNum:B7".
            const std::string point = "KpPayPoint:Price:30ProductId:sample.goods.2031OrderNum:" + order;
            ASSERT_TRUE(kit.StepUntil([&] {
                const auto& events = DataAnalytics::Instance->events;
                return std::find(events.begin(), events.end(), point) != events.end();
            }));
        } else {
            // Waits for the expected number of events, then steps once more so that an extra one
            // would make the exact comparison below fail.
            ASSERT_TRUE(kit.StepUntil([&] { return AppsFlyerHandle::Instance->events.size() >= c.flyer.size(); }));
            kit.Step();
        }
        EXPECT_EQ(AppsFlyerHandle::Instance->events, c.flyer);
    }
    const std::vector<std::string> lines = trace.Lines();
    // A starts-with test, since the rest of the line differs by purchase. All three cases must
    // match, whatever their channel.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind(
                                           "GameAnalytics.NewBusinessEventGooglePlay(USD, 0, Consumable, "
                                           "sample.goods.2031, ",
                                           0) == 0;
                            }),
              3);
    // Checked by its start and its end because what stands between them is left open. Only the
    // Kelpra_Android case may produce such a line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("MobileAnalytics.OnChargeRequest(", 0) == 0 &&
                                       line.find(", sample.goods.2031, 30, CNY, 30, Kelpra)") != std::string::npos;
                            }),
              1)
        << "only the aggregator's purchase";
    // Setting::ChannelType is static, so the last case's channel would otherwise carry over into
    // later tests of the same process.
    Setting::ChannelType = ChannelType::Lan;
}

}  // namespace
