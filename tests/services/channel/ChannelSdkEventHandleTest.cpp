// The channel aggregator's listener over the account manager's fixture: its registration, the
// log-in and the account switch with their restarts, the payment results, the exit, and the
// goods-info reply's local prices with the price lookup and the query after a player load.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "services/ServicesApp.h"
#include "services/channel/ChannelSdkEventHandle.h"
#include "services/log/AliyunOssController.h"
#include "support/RecordingRoot.h"
#include "support/SecrecyCheck.h"
#include "tests/config/ConfigFixture.h"
#include "tests/net/login/AccountSupport.h"
#include "tests/services/channel/AggregatorDouble.h"

namespace {

using channeltest::AggregatorDouble;

// Scripted SDK reports are posted by name to the listener's object, delivered by one frame, and
// judged by what they leave behind: the double's ordered calls, the requests sent to the server,
// the saved device data, the restart count and the client log. The tests share process-wide state
// (channel type, sub-channel number, platform, config tables, local prices), which the fixture
// sets before a test body runs and a test may then change. A listener has to exist before its
// first report, and the log has to be processed before it is read.
constexpr int32_t kListedSubChannel = 31;
// Has to differ from kListedSubChannel: this one is absent from NotCallLogoutChannelIds, so an
// account switch on it takes the other branch.
constexpr int32_t kSubChannel = 17;

// The double is a member, so it is already installed when the constructor body runs and still
// installed when the destructor body removes the listener. The save folder, the panel kit and the
// message sink come from the account fixture, which outlives both.
class ChannelListenerTest : public accounttest::AccountFixture {
protected:
    ChannelListenerTest() {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            // The one setting that decides whether an account switch restarts at once: 31 is
            // listed, 17 is not.
            t.Common.emplace_back().NotCallLogoutChannelIds = {kListedSubChannel};
            for (auto [id, product, ios, priceType] :
                 {std::tuple{1, "gem.small", "ios.gem.small", 4}, std::tuple{2, "gem", "ios.gem", 4},
                  std::tuple{3, "gem.large", "ios.gem.large", 4}, std::tuple{4, "pack.gold", "ios.pack.gold", 1}}) {
                // Rows 1 to 3 have price type 4 and row 4 has type 1. The product gem is also the
                // beginning of gem.small. The price query test relies on both differences, since
                // it expects neither gem nor pack.gold in the query.
                table::ShopDefine& row = t.Shop.emplace_back();
                row.id = id;
                row.ProductId = product;
                row.IosId = ios;
                row.PriceType = priceType;
                // The row id inside the price tells which row a fallback price came from: "$3" can
                // only be gem.large.
                row.ShowPrice = "$" + std::to_string(id);
            }
        });
        // The map is static and an entry already there wins over a later one, so prices left from
        // another test would hide the ones under test.
        PaymentSystem::LocalProductInfo.clear();
        ChannelAggregatorSdk::ChannelNumber = kSubChannel;
        Setting::ChannelType = ChannelType::KelpraHTM_Android;
        engine::SystemInfo::Current().platform = engine::RuntimePlatform::Android;
        ChannelSdkEventHandle::RegisterMessages();
    }
    ~ChannelListenerTest() override {
        // Immediate destruction also resets Ins(), so the listener of the next test can become the
        // first instance again. It happens here, while the SDK double and the kit are still alive.
        if (listenerObject) engine::Object::DestroyImmediate(listenerObject);
        PaymentSystem::LocalProductInfo.clear();
        ResManager::Config = nullptr;
        engine::SystemInfo::Current().platform = engine::RuntimePlatform::LinuxPlayer;
    }

    // The game scene's listener object, started by a frame.
    ChannelSdkEventHandle* AddListener() {
        // Reports are addressed by object name, so the object must carry exactly kListenerObject
        // or no report would find it.
        listenerObject = engine::GameObject::Create(std::string(channel::kListenerObject));
        auto* listener = listenerObject->AddComponent<ChannelSdkEventHandle>();
        kit.Step();
        return listener;
    }
    // Posting alone delivers nothing; the frame stepped here does. On return the listener has
    // handled the report and its effects can be checked.
    void Report(const std::string& callback, const std::string& text) {
        AggregatorDouble::Report(callback, text);
        kit.Step();
    }
    // The client-log file as written so far.
    std::string ClientLog() {
        // Runs before the file is opened, so that the lines it writes are part of the text
        // returned.
        AliyunOssController::ProcessLog();
        // Binary mode leaves line ends as they were written, which the patterns ending in a
        // newline depend on. A missing file simply gives an empty text. The file grows through a
        // test, so the result also holds the lines of earlier reports.
        std::ifstream in(saves.Path() + "/" + AliyunOssController::LogFileName(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Counts matches that do not overlap, as the search resumes behind each match: "X" in "aXbX"
    // is found at 1, then from 2 at 3, which gives 2. The part must not be empty, since the search
    // moves on by its length.
    static size_t CountOf(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    AggregatorDouble sdk;
    testsupport::RecordingRoot root;
    // Null while no listener exists. A test that destroys the object itself has to reset this, or
    // the destructor would destroy it a second time.
    engine::GameObject* listenerObject = nullptr;
};

TEST_F(ChannelListenerTest, RegistersOnlyOnTheAggregatorChannelsAndTheFirstInstanceStays) {
    const struct {
        ChannelType channel;
        bool registers;
    } cases[] = {{ChannelType::Lan, false},           {ChannelType::HXLA, false},
                 {ChannelType::Kelpra_Android, true}, {ChannelType::KelpraHTM_Android, true},
                 {ChannelType::Kelpra_Ios, true},     {ChannelType::KelpraHTM_Ios, true},
                 {ChannelType::Japan_Android, false}, {ChannelType::Japan_Ios, false},
                 {ChannelType::Tavro_Android, false}, {ChannelType::Tavro_Ios, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        // Each channel starts with an empty record, since the double lives through all ten rounds.
        sdk.calls.clear();
        Setting::ChannelType = c.channel;
        ChannelSdkEventHandle* first = AddListener();
        EXPECT_EQ(ChannelSdkEventHandle::Ins(), first);
        engine::GameObject* second = engine::GameObject::Create("other");
        second->AddComponent<ChannelSdkEventHandle>();
        kit.Step();
        EXPECT_EQ(ChannelSdkEventHandle::Ins(), first) << "a later instance does not replace the first";
        engine::Object::DestroyImmediate(second);
        // Two equal entries on a registering channel: the later instance registers too, and by the
        // fixed listener name although its own object is called "other".
        EXPECT_EQ(sdk.calls, c.registers ? std::vector<std::string>(2, "SetListener:ChannelSdkEventHandle")
                                         : std::vector<std::string>{});
        engine::Object::DestroyImmediate(listenerObject);
        listenerObject = nullptr;
        // Without this reset the next round's listener would count as a later instance and the
        // check against Ins() would fail.
        EXPECT_EQ(ChannelSdkEventHandle::Ins(), nullptr);
    }
}

TEST_F(ChannelListenerTest, ALogInSuccessSignsInWithTheSubChannelAndNeverWritesTheToken) {
    testsupport::SecrecyCheck secrecy({"kelpra-token-8812"});
    AddListener();
    // The id and the configuration value are read back from the SDK, not from the report, so they
    // have to be set before it. They appear in the log line as 17, u-1 and td-7.
    sdk.userId = "u-1";
    sdk.config = "td-7";
    Report("onLoginSuccess", channel::ToText({"u-1", "Ann", "kelpra-token-8812", ""}));
    const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].account_type(), 3);
    EXPECT_EQ(logins[0].account_id(), "u-1");
    EXPECT_EQ(logins[0].token(), "kelpra-token-8812");
    EXPECT_EQ(logins[0].channel_id(), kSubChannel);
    EXPECT_EQ(sdk.calls, std::vector<std::string>({"SetListener:ChannelSdkEventHandle", "ShowToolBar"}));
    const std::string log = ClientLog();
    // The leading space and the closing newline pin the whole message, so extra text at either end
    // would fail the check.
    EXPECT_TRUE(Holds(log, " 17userIdu-1config:td-7\n")) << log;
    EXPECT_TRUE(Holds(log, " onLoginSuccessuid: u-1 ,username: Ann, msg: \n")) << log;
    // Searched after ClientLog() has written the log, so the scan of the save folder covers that
    // file too.
    EXPECT_EQ(secrecy.Leaks(saves.Path()), std::vector<std::string>{});

    // A failure logs and opens the log-in again.
    sdk.calls.clear();
    Report("onLoginFailed", "net down");
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"Login"});
    EXPECT_TRUE(Holds(ClientLog(), " onLoginFailed errMsg:net down\n"));
}

// The listed sub-channel restarts on the switch and again on the log-out report, so the count goes
// 1, 2. The other one asks the SDK to log out and waits for its answer, so the count goes 0, 1.
TEST_F(ChannelListenerTest, ASwitchRestartsAtOnceOnAListedSubChannelElseWhenTheSdkLogsOut) {
    for (int32_t subChannel : {kListedSubChannel, kSubChannel}) {
        SCOPED_TRACE(subChannel);
        const bool listed = subChannel == kListedSubChannel;
        ChannelAggregatorSdk::ChannelNumber = subChannel;
        testsupport::SecrecyCheck secrecy({"switch-token-4471"});
        // Both rounds share one listener; a second one would not become the instance.
        if (!listenerObject) AddListener();
        sdk.calls.clear();
        root.restarts = 0;
        Report("onSwitchAccountSuccess", channel::ToText({"u-2", "Bo", "switch-token-4471", "ok"}));
        EXPECT_EQ(save->m_device.AccountSwitch, 1);
        EXPECT_EQ(save->m_device.SwitchUid, "u-2");
        EXPECT_EQ(save->m_device.SwitchName, "Bo");
        EXPECT_FALSE(Holds(FileText("Device.data"), "switch-token-4471")) << "the token is kept sealed";
        // An absent file could also pass the check above, so its existence is checked as well.
        EXPECT_TRUE(FileExists("Device.data"));
        EXPECT_EQ(root.restarts, listed ? 1 : 0);
        EXPECT_EQ(sdk.calls, listed ? std::vector<std::string>{} : std::vector<std::string>{"Logout"});
        Report("onLogoutSuccess", "");
        EXPECT_EQ(root.restarts, listed ? 2 : 1) << "the SDK's log-out restarts in either case";
        const std::string log = ClientLog();
        EXPECT_TRUE(Holds(log, " onSwitchAccountSuccessuid: u-2 ,username: Bo, msg: ok\n"));
        EXPECT_TRUE(Holds(log, " Marlock.getInstance().channelType() " + std::to_string(subChannel) + "\n"));

        // The restart's log-in stage signs in with the switched account without the SDK's screen.
        kit.sink().sent.clear();
        sdk.calls.clear();
        StartLogin();
        const auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].account_id(), "u-2");
        EXPECT_EQ(logins[0].token(), "switch-token-4471");
        // The switch is used up by one log-in; a flag left at 1 would be taken for another switch
        // at the next start.
        EXPECT_EQ(save->m_device.AccountSwitch, 0);
        // No Login entry here means that the SDK's own screen stayed closed.
        EXPECT_EQ(sdk.calls, std::vector<std::string>{"ShowToolBar"});
        secrecy.AddLines(bridges.trace.Lines(), "SdkTrace");
        EXPECT_EQ(secrecy.Leaks(saves.Path()), std::vector<std::string>{});
    }
}

TEST_F(ChannelListenerTest, PayResultsHideTheOverlayAndReportCancelsAndFailures) {
    AddListener();
    engine::GameObject* overlay = kit.ui().m_obj_waiting2;
    // The kit may come without the overlay. One is then put in place, because the listener's
    // effect on it is what is checked.
    if (!overlay) overlay = kit.ui().m_obj_waiting2 = engine::GameObject::Create("PurchaseWaiting");
    const struct {
        const char* callback;
        const char* label;
        std::vector<std::string> events;
    } cases[] = {
        {"onPaySuccess", "onPaySuccessorderId: ", {}},
        {"onPayCancel", "onPayCancelorderId: ", {"MobileAnalytics.OnEvent(paycancel, onPayCancel=x-9)"}},
        {"onPayFailed", "onPayFailedorderId: ", {"MobileAnalytics.OnEvent(payfail, onPayFailed=x-9)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        bridges.Clear();
        // Shown again for each case, so that finding it hidden afterwards is the work of this
        // report.
        kit.ui().SetActivePurchaseWaiting(true);
        Report(c.callback, channel::ToText(channel::PayResult{"o-1", "cp-2", "x-9"}));
        std::vector<std::string> events;
        // The trace holds the calls of several bridges; keeping the analytics lines alone lets a
        // success be checked as sending no event.
        for (const std::string& line : bridges.trace.Lines())
            if (line.rfind("MobileAnalytics.", 0) == 0) events.push_back(line);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_TRUE(Holds(ClientLog(), std::string(" ") + c.label + "o-1, cpOrderId: cp-2 ,extraParamx-9\n"));
    }
    Report("onExitSuccess", "");
    EXPECT_EQ(sdk.calls.back(), "ExitGame");
}

TEST_F(ChannelListenerTest, AnInitFailureIsAskedAgainOnAndroidOnlyAndSuccessIsLogged) {
    AddListener();
    sdk.calls.clear();
    Report("onInitFailed", "no net");
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"InitAgain"});
    EXPECT_TRUE(Holds(ClientLog(), " Andorid初始化失败no net\n"));
    // The platform alone changes and the channel type stays an Android one, so it is the platform
    // that decides whether a failure is retried and logged.
    engine::SystemInfo::Current().platform = engine::RuntimePlatform::IPhonePlayer;
    sdk.calls.clear();
    Report("onInitFailed", "ios fail");
    Report("onInitSuccess", "");
    EXPECT_EQ(sdk.calls, std::vector<std::string>{});
    const std::string log = ClientLog();
    EXPECT_FALSE(Holds(log, "ios fail"));
    EXPECT_TRUE(Holds(log, " 初始化成功\n"));
}

TEST_F(ChannelListenerTest, TheGoodsInfoReplyFillsTheLocalPricesOnceAndStopsAtABadMember) {
    AddListener();
    // One price is a text and the other a number, and both are joined to the currency code: "USD"
    // and "0.99" give USD0.99, "JPY" and 120 give JPY120.
    const std::string reply =
        R"({"gem.small":{"currencyCode":"USD","price":"0.99","title":"x"},"ios.gem":{"currencyCode":"JPY","price":120}})";
    Report("onSucceed", reply);
    ASSERT_EQ(PaymentSystem::LocalProductInfo.size(), 2u);
    EXPECT_EQ(PaymentSystem::LocalProductInfo.at("gem.small").Price, "USD0.99");
    EXPECT_EQ(PaymentSystem::LocalProductInfo.at("ios.gem").Price, "JPY120");
    std::string log = ClientLog();
    EXPECT_TRUE(Holds(log, " onSucceed" + reply + "\n")) << "the reply stands whole, braces included";
    EXPECT_TRUE(Holds(log, " &&&&&gem.small\n"));
    EXPECT_TRUE(Holds(log, " item:  gem.smallpinfo.ProductId   gem.smallpinfo.Price  USD0.99\n"));

    Report("onSucceed",
           R"({"gem.small":{"currencyCode":"EUR","price":"1"},"ios.gem":{"currencyCode":"EUR","price":"2"}})");
    EXPECT_EQ(PaymentSystem::LocalProductInfo.at("gem.small").Price, "USD0.99") << "the first entry stays";
    // One line for each of the two repeated products; the first reply, which met an empty map,
    // added none.
    EXPECT_EQ(CountOf(ClientLog(), "重复的配置商品ID"), 2u);

    Report(
        "onSucceed",
        R"({"a.1":{"currencyCode":"USD","price":"1"},"a.2":{"currencyCode":"USD"},"a.3":{"currencyCode":"USD","price":"3"}})");
    EXPECT_TRUE(PaymentSystem::LocalProductInfo.contains("a.1"));
    EXPECT_FALSE(PaymentSystem::LocalProductInfo.contains("a.2"));
    EXPECT_FALSE(PaymentSystem::LocalProductInfo.contains("a.3")) << "a member without a price stops the walk";
    Report("onSucceed", "not json {");
    Report("onFailed", "timeout");
    // The three are gem.small, ios.gem and a.1: neither the unreadable reply nor the failure
    // report adds or removes an entry.
    EXPECT_EQ(PaymentSystem::LocalProductInfo.size(), 3u);
    EXPECT_TRUE(Holds(ClientLog(), " onFailedtimeout\n"));
}

TEST_F(ChannelListenerTest, ThePriceQueryGoesOutOnFiveAndSevenAndTheLookupTakesTheLocalPriceFirst) {
    auto* payment = kit.root()->AddComponent<PaymentSystem>();
    // The component needs a frame to start before the player-loaded event is raised by hand below.
    kit.Step();
    // Android asks by ProductId and iOS by IosId. A null query means that the channel sends none.
    const struct {
        ChannelType channel;
        const char* query;
    } cases[] = {{ChannelType::KelpraHTM_Android, "QueryGoodsInfo:gem.small,gem.large"},
                 {ChannelType::KelpraHTM_Ios, "QueryGoodsInfo:ios.gem.small,ios.gem.large"},
                 {ChannelType::Kelpra_Android, nullptr},
                 {ChannelType::Kelpra_Ios, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        Setting::ChannelType = c.channel;
        sdk.calls.clear();
        player->m_on_player_loaded();
        EXPECT_EQ(sdk.calls, c.query ? std::vector<std::string>{c.query} : std::vector<std::string>{});
    }
    EXPECT_TRUE(Holds(ClientLog(), " goodsInfogem.small,gem.large\n"));
    // Nothing came back on 4 and 6: the shop rows' own prices.
    EXPECT_EQ(payment->GetLocalPriceByProducId("gem.small"), "$1");
    // One price is stored under a ProductId and the other under an IosId, so the lookup has to try
    // both names of a row.
    PaymentSystem::LocalProductInfo["gem.small"] = {"gem.small", "USD0.99"};
    PaymentSystem::LocalProductInfo["ios.gem.large"] = {"ios.gem.large", "USD9.99"};
    for (ChannelType channel : {ChannelType::Lan, ChannelType::HXLA, ChannelType::Kelpra_Ios}) {
        Setting::ChannelType = channel;
        const bool local = channel != ChannelType::HXLA;
        EXPECT_EQ(payment->GetLocalPriceByProducId("gem.small"), local ? "USD0.99" : "$1");
        EXPECT_EQ(payment->GetLocalPriceByProducId("gem.large"), local ? "USD9.99" : "$3") << "by the row's IosId";
        // Neither gem nor ios.gem has a local price, and the entry for gem.small is not taken for
        // it, so row 2 gives "$2" on all three channels.
        EXPECT_EQ(payment->GetLocalPriceByProducId("gem"), "$2");
    }
}

}  // namespace
