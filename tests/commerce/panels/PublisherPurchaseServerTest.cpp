// A purchase on the first publisher's channel (8) of a whole client booted against the local test
// server: the server makes the order (1601), its reply reaches the publisher's SDK order with the
// shop row's product texts and the server's payload, the SDK's order id posts the order to the pay
// endpoint on the server's web side, which takes it for paid and tells the client (305), and the
// order presented with the payload as its receipt (301) credits the goods once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "player/ItemSystem.h"
#include "protocol/meta/shop.h"
#include "server/PayOrders.h"
#include "server/TestWebServer.h"
#include "services/ChannelSdks.h"
#include "services/publisher/BrevikEventHandle.h"
#include "support/PublisherDouble.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

class PublisherPurchaseServerTest : public ::testing::Test {
protected:
    PublisherPurchaseServerTest() { Setting::CloseGuide = true; }
    ~PublisherPurchaseServerTest() override {
        Setting::ChannelType = ChannelType::Lan;
        SdkSettings::PayEndpoint = previousEndpoint;
    }

    std::vector<testsupport::PublisherDouble::Call> CallsOf(const std::string& method) const {
        std::vector<testsupport::PublisherDouble::Call> calls;
        for (const auto& call : publisher.Calls())
            if (call.method == method) calls.push_back(call);
        return calls;
    }
    static std::vector<std::string> Texts(const android::Args& args) {
        std::vector<std::string> texts;
        for (const android::Value& arg : args) texts.push_back(std::get<std::string>(arg));
        return texts;
    }

    // Before the client: the publisher's bridge reads the device's activity when it is made.
    testsupport::PublisherDouble publisher;
    ScreenKit kit;
    std::string previousEndpoint = SdkSettings::PayEndpoint;
};

TEST_F(PublisherPurchaseServerTest, APurchaseReachesThePublishersOrderAndThePaidOrderCreditsTheGoodsOnce) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    Setting::ChannelType = ChannelType::Japan_Android;
    // The handler registers at its start on channels 8 and 9: as it would have.
    ASSERT_NE(BrevikEventHandle::Ins(), nullptr);
    brevik::BrevikSdk::GetInstance().SetListener(BrevikEventHandle::Ins());
    server::ServePayEndpoint(kit.web(), kit.game());
    SdkSettings::PayEndpoint = kit.web().BaseUrl();
    publisher.Script("CreateOrder", "onOrderId", "77");
    publisher.Script("PaymentAboard", "onPaySucceed", "paid");

    const table::ShopDefine* row = ResManager::Config->GetShopByid(3001);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(PaymentSystem::Instance->m_can_purchase);
    const int32_t crystals = ItemSystem::Instance->GetItemCount(1);
    // No screen waits: the payment system presents the reward itself.
    PaymentSystem::Instance->Pay(row->ProductId, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return !PaymentSystem::Instance->Purchasing(); }, std::chrono::seconds(10)));

    const auto asked = kit.RequestsOf(SprotoType::CreatePayOrder::Tag);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("product_id:" + row->ProductId + ";"), std::string::npos) << asked[0].text;
    const auto orders = CallsOf("CreateOrder");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(
        Texts(orders[0].args),
        (std::vector<std::string>{row->ProductId, std::to_string(row->PriceValue), Corvane::UILocalize::Get(row->Name),
                                  std::to_string(row->PriceType), std::to_string(row->Cumulative)}));
    ASSERT_EQ(CallsOf("PaymentAboard").size(), 1u);
    EXPECT_EQ(Texts(CallsOf("PaymentAboard")[0].args), std::vector<std::string>{"77"});

    // The paid order, presented with the server's payload, credited once.
    const auto presented = kit.RequestsOf(SprotoType::PayProduct::Tag);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_NE(presented[0].text.find("order_id:brevik:77;"), std::string::npos) << presented[0].text;
    ASSERT_EQ(kit.AnswersOf(SprotoType::PayProduct::Tag).size(), 1u);
    EXPECT_NE(kit.AnswersOf(SprotoType::PayProduct::Tag)[0].text.find("code:0;"), std::string::npos);
    EXPECT_EQ(ItemSystem::Instance->GetItemCount(1), crystals + 200);
    const auto stored = kit.game().PlayerOf(kit.game().UidOf(asked[0].sid));
    ASSERT_TRUE(stored && stored->personal());
    EXPECT_NE(stored->personal()->purchased_product_id().find(row->ProductId),
              stored->personal()->purchased_product_id().end())
        << "the stored record has the product bought";
}

}  // namespace
