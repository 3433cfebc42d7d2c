// The second publisher's facade, forwarder and Android bridge on a scripted activity: the method,
// kind and argument order of each operation, the data SDK's channel ids, the app key that reaches
// the SDK and no line, the listener's registration, and a device without an activity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/Log.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "services/ChannelSdks.h"
#include "services/publisher/TavroListener.h"
#include "services/publisher/TavroSdk.h"
#include "services/sdk/SdkTrace.h"
#include "support/PublisherDouble.h"

namespace {

using Tavro::TavroSdk;
using testsupport::PublisherDouble;

// Its callbacks do nothing, because the tests check only which name gets registered, not what a
// listener does with an answer.
struct QuietTavroListener : Tavro::TavroListener {
    void onLoginSuccess(Tavro::TavroUserInfo) override {}
    void onLoginFail() override {}
    void onBindSuccess(Tavro::TavroUserInfo) override {}
    void onBindFail() override {}
};

// std::get throws when an argument holds another type, so an operation that began to send a number
// instead of text would fail its test here.
std::vector<std::string> TavroArgs(const PublisherDouble::Call& call) {
    std::vector<std::string> out;
    for (const android::Value& v : call.args) out.push_back(std::get<std::string>(v));
    return out;
}

// Keeps only the error lines, in logged order, so a test can compare the whole list. Lines of
// other levels, such as "gameObject is TavroEventHandle", drop out and do not disturb the
// comparison.
std::vector<std::string> Errors(const base::LogCapture& log) {
    std::vector<std::string> out;
    for (const base::LogCapture::Line& l : log.Lines())
        if (l.level == base::LogLevel::Error) out.push_back(l.text);
    return out;
}

// The channel, the id and the key are static settings shared by the process. They are set before
// each test body and replaced after it, so no test depends on the one that ran before.
class TavroSdkTest : public ::testing::Test {
protected:
    // The initialiser saves the channel before the body overwrites it; assigning previous inside
    // the body after the change would lose the old value.
    TavroSdkTest() : previous(Setting::ChannelType) {
        Setting::ChannelType = ChannelType::Tavro_Android;
        SdkSettings::Appid = "4821";
        SdkSettings::Appkey = "0123456789abcdef0123456789abcdef";
    }
    ~TavroSdkTest() override {
        Setting::ChannelType = previous;
        SdkSettings::Appid = "0000";
        SdkSettings::Appkey = "00000000000000000000000000000000";
    }
    ChannelType previous;
    // The facade is one instance for the whole process, so anything it keeps outlives a test,
    // unlike the fixture's own members.
    TavroSdk& facade = TavroSdk::GetInstance();
};

TEST_F(TavroSdkTest, EachOperationCallsItsMethodOfItsKindWithItsArgumentsInOrder) {
    PublisherDouble sdk;
    sdk.Answers("GetDeviceID", "dev-77");
    sdk.Answers("GetCountry", "zh-TW");
    sdk.Answers("GetLanguage", "zh-Hant-TW");
    SdkTrace trace;
    base::LogCapture log;
    // One operation: run performs the facade call, and the other fields say what must arrive at
    // the device. The facade's name and the method can differ, as with InitLoginSdk and InitSdk,
    // so both are kept.
    struct Row {
        const char* name;
        std::function<void()> run;
        std::string method;
        bool isStatic;
        std::vector<std::string> args;
    };
    // Declared before the rows because their lambdas capture it by reference. The three queries
    // overwrite it in turn.
    std::string answer;
    const Row rows[] = {
        {"InitLoginSdk",
         [&] { facade.InitLoginSdk(); },
         "InitSdk",
         false,
         {"4821", "0123456789abcdef0123456789abcdef"}},
        {"Login", [&] { facade.Login(); }, "Login", false, {}},
        {"Bind", [&] { facade.Bind(); }, "Bind", false, {}},
        {"InitDataSdk", [&] { facade.InitDataSdk(); }, "Tavro_InitData", false, {"NL-vevk", "googleplay|googleplay"}},
        {"LoginSuccess", [&] { facade.LoginSuccess("tv-1"); }, "Tavro_PlatFormLogin", false, {"tv-1"}},
        {"CreateRole",
         [&] { facade.CreateRole("tv-1", "3", "4242", "7", "Ann"); },
         "Tavro_CreateRole",
         false,
         {"tv-1", "3", "4242", "7", "Ann"}},
        {"EnterGame",
         [&] { facade.EnterGame("tv-1", "3", "4242", "7", "1", "Ann"); },
         "Tavro_EnterGame",
         false,
         {"tv-1", "3", "4242", "7", "1", "Ann"}},
        // The vip and the role name stop at the forwarder.
        {"RoleLevelUp",
         [&] { facade.RoleLevelUp("tv-1", "3", "4242", "8", "1", "Ann"); },
         "Tavro_LevelUp",
         false,
         {"tv-1", "3", "4242", "8"}},
        // Extra ninth, currency tenth: the reverse of the facade's order.
        {"PayCharge",
         [&] { facade.PayCharge("3", "4242", "8", "ord-5", "4.99", "Gems", "60", "1", "USD", "E1"); },
         "Tavro_PayCharge",
         false,
         {"3", "4242", "8", "ord-5", "4.99", "Gems", "60", "1", "E1", "USD"}},
        {"GetDeviceID", [&] { answer = facade.GetDeviceID(); }, "GetDeviceID", true, {}},
        {"GetCountry", [&] { answer = facade.GetCountry(); }, "GetCountry", true, {}},
        {"GetLanguageCode", [&] { answer = facade.GetLanguageCode(); }, "GetLanguage", true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the calls of the row before, so the count of one below belongs to this row. The
        // scripted answers survive it, as the checks after the loop rely on them.
        sdk.Clear();
        row.run();
        const std::vector<PublisherDouble::Call> calls = sdk.Calls();
        // An assertion rather than an expectation: calls[0] must exist before it is read. A
        // failure here ends the test, and the remaining rows do not run.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, row.method);
        EXPECT_EQ(calls[0].isStatic, row.isStatic);
        EXPECT_EQ(TavroArgs(calls[0]), row.args);
    }
    // The queries' texts come back unchanged (the last row's is the language).
    EXPECT_EQ(answer, "zh-Hant-TW");
    // Asked again because answer now holds only the language; the earlier rows' texts were
    // overwritten.
    EXPECT_EQ(facade.GetDeviceID(), "dev-77");
    EXPECT_EQ(facade.GetCountry(), "zh-TW");
    // The app key reached the SDK and nothing else.
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
    // The search text is 16 characters and the key is that text twice, so a line carrying only
    // half of the key would be caught too.
    for (const std::string& line : trace.Lines()) EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    EXPECT_TRUE(Errors(log).empty());
}

TEST_F(TavroSdkTest, TheDataSdkTakesTheChannelsIdOnItsChannelsAndNothingElsewhere) {
    const struct {
        ChannelType channel;
        std::vector<std::string> args;  // empty: no call
    } cases[] = {
        {ChannelType::Tavro_Android, {"NL-vevk", "googleplay|googleplay"}},
        {ChannelType::Tavro_Ios, {"NL-vevk", "appstore|appstore"}},
        {ChannelType::Lan, {}},
        {ChannelType::Japan_Android, {}},
    };
    // The same facade serves every case while the channel changes between them, so InitDataSdk has
    // to read the setting on each call. A value remembered from the first case would fail from the
    // second on.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        PublisherDouble sdk;
        Setting::ChannelType = c.channel;
        facade.InitDataSdk();
        if (c.args.empty()) {
            EXPECT_TRUE(sdk.Calls().empty());
            continue;
        }
        // Comparing the whole list proves there was exactly one call, which makes index 0 below
        // valid.
        ASSERT_EQ(sdk.Methods(), std::vector<std::string>{"Tavro_InitData"});
        EXPECT_EQ(TavroArgs(sdk.Calls()[0]), c.args);
    }
}

TEST_F(TavroSdkTest, TheRootsStartUpInitialisesBothSdksOnItsChannelsBeforeTheAttribution) {
    for (int32_t channel : {10, 11, 1, 8}) {
        SCOPED_TRACE(channel);
        PublisherDouble sdk;
        // The channel goes in twice, as the setting and as the argument, and the two must agree as
        // they do at start-up.
        Setting::ChannelType = static_cast<ChannelType>(channel);
        channelsdk::InitChannelSdks(channel);
        std::vector<std::string> tavro;
        // Start-up may call other methods on the same device, so only these two are kept. Their
        // order is kept as well: InitSdk must come before Tavro_InitData.
        for (const std::string& m : sdk.Methods())
            if (m == "InitSdk" || m == "Tavro_InitData") tavro.push_back(m);
        EXPECT_EQ(tavro, (channel == 10 || channel == 11 ? std::vector<std::string>{"InitSdk", "Tavro_InitData"}
                                                         : std::vector<std::string>{}));
    }
}

TEST_F(TavroSdkTest, TheListenerIsRegisteredByItsObjectsNameThroughTheSettingsMethod) {
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    PublisherDouble sdk;
    base::LogCapture log;
    engine::GameObject* holder = engine::GameObject::Create("TavroEventHandle");
    facade.SetListener(holder->AddComponent<QuietTavroListener>());
    EXPECT_TRUE(log.Contains("gameObject is TavroEventHandle"));
    ASSERT_EQ(sdk.Calls().size(), 1u);
    // Compared with the setting rather than with a literal, so the method's name can change in one
    // place. What travels is the holder's name, not a pointer to the component.
    EXPECT_EQ(sdk.Calls()[0].method, SdkSettings::TavroListenerMethod);
    EXPECT_EQ(TavroArgs(sdk.Calls()[0]), std::vector<std::string>{"TavroEventHandle"});
    EXPECT_EQ(sdk.Listener(), "TavroEventHandle");
    sdk.Clear();
    log.Clear();
    // Without a listener there is no object to name: one error is logged and the device is not
    // called.
    facade.SetListener(nullptr);
    EXPECT_EQ(Errors(log), std::vector<std::string>{"set BrevikListener error, listener is null"});
    EXPECT_TRUE(sdk.Calls().empty());
    engine::Object::DestroyImmediate(holder);
}

TEST_F(TavroSdkTest, WithoutAnActivityEachOperationLogsOneErrorAndCallsNothingAndEveryRegistrationSaysSo) {
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    PublisherDouble sdk(false);
    // Scripted although it must not be returned: the empty answer checked later then proves that
    // the query stopped early, not that nothing was scripted.
    sdk.Answers("GetCountry", "US");
    base::LogCapture log;
    std::string answer = "unset";
    // The method serves twice, as the trace and as the start of the expected error. InitLoginSdk,
    // for example, must log "InitSdk error, current activity is null", with the platform's name
    // and not the facade's.
    const struct {
        const char* method;
        std::function<void()> run;
    } rows[] = {
        {"InitSdk", [&] { facade.InitLoginSdk(); }},
        {"Login", [&] { facade.Login(); }},
        {"Bind", [&] { facade.Bind(); }},
        {"Tavro_InitData", [&] { facade.InitDataSdk(); }},
        {"Tavro_LevelUp", [&] { facade.RoleLevelUp("a", "1", "2", "3", "1", "n"); }},
        {"GetCountry", [&] { answer = facade.GetCountry(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        log.Clear();
        EXPECT_NO_THROW(row.run());
        EXPECT_EQ(Errors(log), std::vector<std::string>{std::string(row.method) + " error, current activity is null"});
    }
    // The text began as "unset", so an empty one shows that the query did return and gave its
    // failure answer.
    EXPECT_EQ(answer, "");
    // The activity that starts later is never read: each registration logs its own error.
    sdk.device.StartActivity();
    engine::GameObject* holder = engine::GameObject::Create("TavroEventHandle");
    auto* listener = holder->AddComponent<QuietTavroListener>();
    // Two attempts show that the error is repeated, not logged once and then swallowed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.Clear();
        facade.SetListener(listener);
        EXPECT_TRUE(log.Contains("gameObject is TavroEventHandle"));
        EXPECT_EQ(Errors(log), std::vector<std::string>{"setListener error, current activity is null"});
    }
    EXPECT_TRUE(sdk.Calls().empty());
    // The log is cleared in each round, so the two lines are those of the last attempt: the
    // object's name and the error.
    EXPECT_EQ(log.Lines().size(), 2u);
    engine::Object::DestroyImmediate(holder);
}

TEST_F(TavroSdkTest, APlatformFailureIsOneErrorLineAndNeverReachesTheCaller) {
    PublisherDouble sdk;
    // The first kind of failure: the method exists but throws a Java exception when called.
    sdk.device.Define(std::string(android::kActivityClass)).methods["Tavro_EnterGame"] =
        [](const android::Object&, const android::Args&) -> android::Value {
        throw android::Failure("java.lang.IllegalStateException", "not initialised");
    };
    // The second kind: the static method is gone, so the call has nothing to run.
    sdk.device.Define(std::string(android::kActivityClass)).staticMethods.erase("GetDeviceID");
    base::LogCapture log;
    EXPECT_NO_THROW(facade.EnterGame("tv-1", "3", "4242", "7", "1", "Ann"));
    std::string id = "unset";
    EXPECT_NO_THROW(id = facade.GetDeviceID());
    EXPECT_EQ(id, "");
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 tests for a prefix, so more text may follow the message. For
    // GetDeviceID only the part before the detail is fixed.
    EXPECT_EQ(errors[0].rfind("Tavro_EnterGame error: java.lang.IllegalStateException: not initialised", 0), 0u);
    EXPECT_EQ(errors[1].rfind("GetDeviceID error: ", 0), 0u);
}

// No double is installed here, so the calls reach the default device, which writes trace lines and
// has no answers; GetCountry therefore returns an empty text yet still leaves its line.
TEST_F(TavroSdkTest, TheRecordingDeviceTracesEveryCallWithoutTheAppKey) {
    SdkTrace trace;
    facade.InitLoginSdk();
    facade.Login();
    facade.RoleLevelUp("tv-1", "3", "4242", "8", "1", "Ann");
    EXPECT_EQ(facade.GetCountry(), "");
    EXPECT_EQ(trace.Lines(),
              (std::vector<std::string>{"TavroSdk.InitSdk(4821, key given)", "TavroSdk.Login()",
                                        "TavroSdk.Tavro_LevelUp(tv-1, 3, 4242, 8)", "TavroSdk.GetCountry()"}));
}

}  // namespace
