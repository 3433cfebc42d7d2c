// What a purchase reports to the analytics services, on the payment system's own records (Shop
// rows built in code): the server's paid notice per channel, the charge request of a purchase on
// the mobile analytics channels, and the store sale's business event.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "commerce/StorePurchaseBridge.h"
#include "config/ConfigFixture.h"
#include "core/ChannelType.h"
#include "core/CoreFixture.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/shop.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/StoreSdk.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkTrace.h"
#include "support/SecrecyCheck.h"
#include "tests/commerce/CommerceTestNames.h"

namespace {

using commercetest::Strings;

// Runs the payment system with its analytics and store parts on a small Shop table, without a
// server. Tests call Pay or hand in a paid notice, then read the event lists, the SDK trace or the
// client log.
class PaymentReportsTest : public CoreTest {
protected:
    PaymentReportsTest() {
        // The log controller and the store keep static state that outlives a test, so both are
        // reset here and again in the destructor.
        AliyunOssController::ResetState();
        StoreSdk::Reset();
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            t.Common.emplace_back();
            // Adds one Shop row whose store ids follow from its id: 2032 is sold as "p2032" and,
            // on iOS, as "ios2032". The reference r is used only until the next row is added,
            // since growing the table can move its rows.
            auto row = [&](int32_t id, table::GoodsType type, int32_t price, int32_t kelpra, std::string af) {
                table::ShopDefine& r = t.Shop.emplace_back();
                r.id = id;
                r.GoodsType = type;
                r.Name = "goods_" + std::to_string(id) + "_name";
                r.PriceType = 4;
                r.PriceValue = price;
                r.KelpraValue = kelpra;
                r.AF_data = std::move(af);
                r.ProductId = "p" + std::to_string(id);
                r.IosId = "ios" + std::to_string(id);
            };
            row(201, table::GoodsType::FirstRecharge, 6, 6, "af_first_purchase");
            row(2030, table::GoodsType::MonthlyCard, 30, 30, "af_monthly_card_crystal");
            row(2031, table::GoodsType::MonthlyCard, 30, 30, "af_monthly_card_resource");
            // The only row whose two prices differ, 30 and 25, so a report shows which of them it
            // used.
            row(2032, table::GoodsType::MonthlyCard, 30, 25, "af_monthly_card_purplecoin");
            row(401, table::GoodsType::CommonGoods, 6, 6, "");
        });
        analytics = Add<DataAnalytics>();
        flyer = Add<AppsFlyerHandle>();
        Add<StorePurchaseBridge>();
        payments = Add<PaymentSystem>();
        Tick();
    }
    ~PaymentReportsTest() override {
        StoreSdk::Reset();
        AliyunOssController::ResetState();
    }

    // Has the pending log written out first, then reads the whole file. Binary mode keeps line
    // ends as written, because a test searches for a text ending in "\n". If the file cannot be
    // opened the result is empty.
    std::string ClientLog() {
        AliyunOssController::ProcessLog();
        std::ifstream in(persistent.Path() + "/" + AliyunOssController::LogFileName(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Keeps the lines that start with the prefix, in their order; rfind from position 0 can match
    // only at the start.
    Strings TraceOf(const std::string& prefix) const {
        Strings lines;
        for (const std::string& line : trace.Lines())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    SdkTrace trace;
    DataAnalytics* analytics = nullptr;
    AppsFlyerHandle* flyer = nullptr;
    PaymentSystem* payments = nullptr;
};

// Builds the expected purchase event. In af_revenue stands the row's AF_data text, not an amount,
// so row 401, which has none, gives "af_revenue=,".
std::string Purchase(int32_t id, const char* type, const char* revenue) {
    return "af_purchase(paytime=1,af_revenue=" + std::string(revenue) + ",af_content_type=" + type +
           ",af_content_id=" + std::to_string(id) + ",af_currency=USD)";
}

// Each case sets a channel, sends one paid notice and compares both event lists. Aggregator
// channels report one pay point; publisher channels report a purchase event, plus the row's own
// event if it is the first purchase and the row names one. A code other than 0 reports nothing on
// either kind.
TEST_F(PaymentReportsTest, APaidNoticeReportsThePayPointOrThePurchaseEventsOfItsChannel) {
    struct Case {
        const char* what;
        ChannelType channel;
        int64_t code;
        const char* product;
        bool first;
        Strings design, flyer;
    };
    const Case cases[] = {
        {"the own channel reports nothing", ChannelType::Lan, 0, "p201", true, {}, {}},
        {"an aggregator channel: the pay point",
         ChannelType::Kelpra_Android,
         0,
         "p2031",
         true,
         {"KpPayPoint:Price:30ProductId:p2031OrderNum:o-7"},
         {}},
        {"the last aggregator channel",
         ChannelType::KelpraHTM_Ios,
         0,
         "p401",
         false,
         {"KpPayPoint:Price:30ProductId:p401OrderNum:o-7"},
         {}},
        {"a refused order reports nothing", ChannelType::Kelpra_Android, 3, "p2031", true, {}, {}},
        {"the first purchase's own event",
         ChannelType::Japan_Android,
         0,
         "p201",
         true,
         {},
         {Purchase(201, "FirstRecharge", "af_first_purchase"), "af_first_purchase"}},
        {"a card by its iOS id, bought first",
         ChannelType::Tavro_Ios,
         0,
         "ios2032",
         true,
         {},
         {Purchase(2032, "MonthlyCard", "af_monthly_card_purplecoin"), "af_monthly_card_purplecoin"}},
        {"a card bought before",
         ChannelType::Japan_Ios,
         0,
         "p2030",
         false,
         {},
         {Purchase(2030, "MonthlyCard", "af_monthly_card_crystal")}},
        {"goods without an event of their own",
         ChannelType::Tavro_Android,
         0,
         "p401",
         true,
         {},
         {Purchase(401, "CommonGoods", "")}},
        {"a product no row sells", ChannelType::Japan_Android, 0, "p999", true, {}, {}},
        {"a refused order on a publisher channel", ChannelType::Japan_Android, 1, "p201", true, {}, {}},
    };
    // The player must exist before the first notice, since each accepted product is noted on it.
    // The list follows first appearance and takes in products without a report too: p201 from the
    // own channel and p999, which no row sells.
    PlayerSystem* players = Add<PlayerSystem>();
    players->m_player = std::make_unique<PlayerModel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setting::ChannelType = c.channel;
        // Both event lists and the flyer's dictionary are emptied, so a case sees only what its
        // own notice caused.
        analytics->events.clear();
        flyer->events.clear();
        flyer->DeviceAFDic.clear();
        // The payment is 30 in every case, although row 401 costs 6. The expected "Price:30" for
        // p401 therefore shows that the pay point takes the amount from the notice and not from
        // the Shop row.
        SprotoType::PayInfoNotify::request notice(
            {.code = c.code, .product_id = c.product, .order = "o-7", .payment = 30, .is_first = c.first});
        payments->SC_OnPayNotify(notice);
        EXPECT_EQ(analytics->events, c.design);
        EXPECT_EQ(flyer->events, c.flyer);
    }
    // Every product a notice with code 0 named is bought, once.
    EXPECT_EQ(players->m_player->AlreadyBuyProductIdList,
              (Strings{"p201", "p2031", "p401", "ios2032", "p2030", "p999"}));
    // Read once after all cases, so it holds the lines of every notice. The code and the product
    // id are written without a space between them, as in "response0res.product_idp2031".
    const std::string log = ClientLog();
    EXPECT_NE(log.find(" Kelpra_PayInfoNotify.response0res.product_idp2031\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Kelpra_PayInfoNotify.response3"), std::string::npos) << "a refused order logs nothing";
}

TEST_F(PaymentReportsTest, APurchaseOnTheMobileAnalyticsChannelsReportsItsChargeRequestAndStartPay) {
    // This number turns up as a key of the startPay event, "17=渠道调用".
    ChannelAggregatorSdk::ChannelNumber = 17;
    // The charge request's order id ends in the game time, so a fixed time makes the whole text
    // predictable: 0_p2032_1700000000.
    GameTime::SetGameSystemTime(1700000000);
    struct Case {
        ChannelType channel;
        Strings reports;
    };
    // Of row 2032 the report carries 25, the KelpraValue, as the amount in CNY, and 30, the
    // PriceValue, after it. On iOS the product is named by its IosId even though Pay is called
    // with "p2032". The last channel listed reports nothing.
    const Case cases[] = {
        {ChannelType::Kelpra_Android,
         {"MobileAnalytics.OnChargeRequest(0_p2032_1700000000, p2032, 25, CNY, 30, Kelpra)",
          "MobileAnalytics.OnEvent(startPay, goods_2032_name=商品名字,17=渠道调用)"}},
        {ChannelType::Kelpra_Ios,
         {"MobileAnalytics.OnChargeRequest(0_ios2032_1700000000, ios2032, 25, CNY, 30, Kelpra)",
          "MobileAnalytics.OnEvent(startPay, goods_2032_name=商品名字,17=渠道调用)"}},
        {ChannelType::KelpraHTM_Android, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        Setting::ChannelType = c.channel;
        trace.Clear();
        // Cancelled in the store: the request is reported all the same, and the purchase closes.
        StoreSdk::ScriptOutcomes({StoreSdk::Outcome::Cancelled});
        // The reports are checked before the next Tick, so they must be made inside Pay and cannot
        // depend on how the store answers. The purchase is still open at that point, and the Tick
        // delivers the cancellation that closes it, which lets the next case start a new one.
        payments->Pay("p2032", nullptr);
        ASSERT_TRUE(payments->Purchasing());
        EXPECT_EQ(TraceOf("MobileAnalytics."), c.reports);
        Tick();
        ASSERT_FALSE(payments->Purchasing());
    }
    // The publisher's channel asks its own server for the order: no report, and no store either.
    Setting::ChannelType = ChannelType::Japan_Android;
    trace.Clear();
    payments->Pay("p2032", nullptr);
    // The purchase stays open while it waits for an order, which never arrives in this test.
    EXPECT_TRUE(payments->Purchasing());
    EXPECT_TRUE(TraceOf("MobileAnalytics.").empty());
    EXPECT_TRUE(TraceOf("Store.").empty());
    // The number is static and the fixture does not reset it, so the test puts it back for those
    // that follow.
    ChannelAggregatorSdk::ChannelNumber = 0;
}

TEST_F(PaymentReportsTest, AStoreSaleIsOneBusinessEventWithTheStoresPriceAndItsReceiptKeptSecret) {
    // Currency and price differ from the Shop row's price of 6, so the event below shows that it
    // takes the store's values.
    StoreSdk::SetProduct("p201", StoreProduct{"EUR", 0.99, "Consumable"});
    payments->Pay("p201", nullptr);
    Tick();
    Tick();
    const std::vector<StoreOrder> sold = StoreSdk::Unfinished();
    ASSERT_EQ(sold.size(), 1u) << "no server here: the order stays unfinished";
    // The check is given the receipt and the signature of this very order, the two values that
    // appear as *** in the event.
    testsupport::SecrecyCheck secrecy({sold[0].receipt, sold[0].signature});
    const Strings business = TraceOf("GameAnalytics.NewBusinessEventGooglePlay(");
    // 0.99 is 99 cents; no campaign level passed counts as 1.
    EXPECT_EQ(business, Strings{"GameAnalytics.NewBusinessEventGooglePlay(EUR, 99, Consumable, p201, 1, ***, ***)"});
    // An order presented again (after a player load) is no new sale.
    for (const StoreOrder& order : StoreSdk::Unfinished()) payments->OnStorePaid(order);
    // The count is still 1 after the same order went through OnStorePaid again.
    EXPECT_EQ(TraceOf("GameAnalytics.NewBusinessEventGooglePlay(").size(), 1u);
    // The trace lines are added to the check by hand, and Leaks is given the folder of stored
    // files, so neither place may contain the receipt or the signature.
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(persistent.Path()), Strings{});
}

}  // namespace
