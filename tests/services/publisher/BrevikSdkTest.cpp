// The first publisher's facade, forwarder and Android bridge on a scripted activity: the method
// each operation calls with its arguments in order, the log lines (never a password), the
// listener's registration, the start-up and restart steps of channels 8 and 9, and a device
// without an activity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "services/ChannelSdks.h"
#include "services/publisher/BrevikListener.h"
#include "services/publisher/BrevikSdk.h"
#include "support/PublisherDouble.h"

namespace {

using brevik::BrevikSdk;
using testsupport::PublisherDouble;

// A listener that takes every answer and does nothing with it.
struct QuietListener : brevik::BrevikListener {
    // All nine operations are overridden so that the class can be created as a component. The
    // tests using it look at the registration alone, and no answer is sent to it.
    void onLoginSuccess(brevik::BrevikUserInfo) override {}
    void onLoginFail() override {}
    void onLoginSuccessDirect(brevik::BrevikUserInfo) override {}
    void onLoginFailDirected(const std::string&) override {}
    void onChangePwdSuccess(const std::string&) override {}
    void onChangePwdFail(const std::string&) override {}
    void onOrderIdback(const std::string&) override {}
    void onPaySuccess(const std::string&) override {}
    void onPayFail(const std::string&) override {}
};

// The arguments as the platform received them: texts as they are, a boolean as "bool:<value>".
std::vector<std::string> BrevikArgs(const PublisherDouble::Call& call) {
    // std::get throws for a value that is neither a boolean nor a string, so an argument sent as a
    // number ends the test instead of passing unnoticed. The "bool:" prefix keeps the boolean
    // false apart from the text "false".
    std::vector<std::string> out;
    for (const android::Value& v : call.args)
        out.push_back(std::holds_alternative<bool>(v) ? std::string("bool:") + (std::get<bool>(v) ? "true" : "false")
                                                      : std::get<std::string>(v));
    return out;
}

// Leaves out the other levels, so an empty result says nothing about errors; tests that expect
// those look at the log itself.
std::vector<std::string> InfoLines(const base::LogCapture& log) {
    std::vector<std::string> out;
    for (const base::LogCapture::Line& l : log.Lines())
        if (l.level == base::LogLevel::Info) out.push_back(l.text);
    return out;
}

// One table drives the whole facade: each row runs one operation, then compares its Info lines,
// the SDK method and the arguments with what the row expects.
TEST(BrevikSdkTest, EachOperationCallsItsSdkMethodWithItsArgumentsInOrderAfterItsLogLine) {
    // Made before the facade is used, so the scripted activity is already there when the first
    // operation looks for one.
    PublisherDouble sdk;
    base::LogCapture log;
    BrevikSdk& facade = BrevikSdk::GetInstance();
    // The operations take different parameters, so each is wrapped in a function without any; the
    // lambdas capture the facade by reference and run later, inside the loop.
    struct Row {
        const char* name;
        std::function<void()> run;
        std::string line;    // "" for none
        std::string method;  // "" for no SDK call
        std::vector<std::string> args;
    };
    // Enumeration values reach the SDK as their names, such as "GOOGLE_JAPAN", not as numbers.
    // CreateOrder takes six texts but passes on five: "payload-1" stays behind, and its line shows
    // none of them. The two float view operations and ExitGame write their line and call nothing.
    const Row rows[] = {
        {"SetSandBox", [&] { facade.SetSandBox(false); }, "", "SetSandBox", {"bool:false"}},
        {"SetVersion",
         [&] { facade.SetVersion(brevik::BillingVersion::GOOGLE_JAPAN); },
         "",
         "SetVersion",
         {"GOOGLE_JAPAN"}},
        {"SetVersion 13",
         [&] { facade.SetVersion(brevik::BillingVersion::GOOGLE_LINE_JAPAN); },
         "",
         "SetVersion",
         {"GOOGLE_LINE_JAPAN"}},
        {"SetLanguage",
         [&] { facade.SetLanguage(brevik::BillingLanguage::JAPANESE); },
         "",
         "SetLanguage",
         {"JAPANESE"}},
        {"SetLanguage 14",
         [&] { facade.SetLanguage(brevik::BillingLanguage::PORTUGUESE); },
         "",
         "SetLanguage",
         {"PORTUGUESE"}},
        {"SetGameId", [&] { facade.SetGameId("2071"); }, "", "SetGameId", {"2071"}},
        {"SetServerId", [&] { facade.SetServerId("15"); }, "", "SetServerId", {"15"}},
        {"SetLoginForm", [&] { facade.SetLoginForm(); }, "", "SetLoginForm", {}},
        {"Login", [&] { facade.Login("ranger", "pw-5521"); }, "Brevik call login", "Login", {"ranger", "pw-5521"}},
        {"LoginDirect", [&] { facade.LoginDirect(); }, "Brevik call LoginDirect", "LoginDirect", {}},
        {"LoginSuccess", [&] { facade.LoginSuccess(); }, "Brevik login success", "LoginSuccess", {}},
        {"SetAccountId", [&] { facade.SetAccountId("a-9"); }, "Brevik setAccountIda-9", "SetAccountId", {"a-9"}},
        // The same SDK method as SetLoginForm: there is no "SendLoginForm" on the SDK.
        {"SendLoginForm", [&] { facade.SendLoginForm(); }, "Brevik sendloginform", "SetLoginForm", {}},
        {"LoginFail", [&] { facade.LoginFail(); }, "brevik loginFail", "LoginFail", {}},
        {"UserCenterFloatViewShow", [&] { facade.UserCenterFloatViewShow(); }, "brevik centerfloatshow", "", {}},
        {"UserCenterFloatViewDismiss",
         [&] { facade.UserCenterFloatViewDismiss(); },
         "brevik centerfloatdismiss",
         "",
         {}},
        {"ExitGame", [&] { facade.ExitGame(); }, "brevik ExitGame:", "", {}},
        {"VisitorsModelChangePassWords",
         [&] { facade.VisitorsModelChangePassWords("pw-new-8"); },
         "brevik VisitorsModelChangePassWords:",
         "VisitorsModelChangePassWords",
         {"pw-new-8"}},
        {"CreateOrder",
         [&] { facade.CreateOrder("gem.small", "480", "Gems", "4", "60", "payload-1"); },
         "CreateOrder:",
         "CreateOrder",
         {"gem.small", "480", "Gems", "4", "60"}},
        {"PaymentAboard", [&] { facade.PaymentAboard("ord-3"); }, "PaymentAboard:ord-3", "PaymentAboard", {"ord-3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The double and the log are shared by all rows, so both are emptied first; otherwise the
        // count of one call below would include the rows before.
        sdk.Clear();
        log.Clear();
        row.run();
        // The list is compared exactly, which also keeps arguments out: Login with "pw-5521" must
        // leave "Brevik call login" and nothing more. A row without a line expects an empty list,
        // not an empty text.
        EXPECT_EQ(InfoLines(log), row.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.line});
        const std::vector<PublisherDouble::Call> calls = sdk.Calls();
        // A row without a method is finished here, because there is no calls[0] to look at.
        if (row.method.empty()) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // Stops the test when there is no call, since the next two checks read calls[0]; a second
        // call fails too.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, row.method);
        EXPECT_EQ(BrevikArgs(calls[0]), row.args);
    }
    // The passwords reached the SDK and no line.
    EXPECT_FALSE(log.Contains("pw-"));
}

// The SDK is given a name, not a pointer, because its answers come back as messages addressed to a
// game object by name.
TEST(BrevikSdkTest, TheListenerIsRegisteredByItsObjectsNameWhichTheBridgeLogs) {
    // Game objects need an engine, which the facade's other operations in the first test do
    // without.
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    PublisherDouble sdk;
    base::LogCapture log;
    // The holder's name is the text expected both in the log and as the SDK's argument. It owns
    // the listener added to it.
    engine::GameObject* holder = engine::GameObject::Create("BrevikEventHandle");
    auto* listener = holder->AddComponent<QuietListener>();
    BrevikSdk::GetInstance().SetListener(listener);
    EXPECT_TRUE(log.Contains("gameObject is BrevikEventHandle"));
    // Registration is a single call, and the count is asserted before the first one is read.
    ASSERT_EQ(sdk.Calls().size(), 1u);
    EXPECT_EQ(sdk.Calls()[0].method, "SetOmbrelGameObjectName");
    EXPECT_EQ(BrevikArgs(sdk.Calls()[0]), std::vector<std::string>{"BrevikEventHandle"});
    // No listener: one error line, nothing called.
    sdk.Clear();
    // Drops the lines of the successful registration, so that the count of one below belongs to
    // the null listener alone.
    log.Clear();
    BrevikSdk::GetInstance().SetListener(nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "set BrevikListener error, listener is null");
    EXPECT_TRUE(sdk.Calls().empty());
    // Destroyed by hand while the engine, a local of this test, still exists.
    engine::Object::DestroyImmediate(holder);
}

// Runs start-up and then restart for each channel. The methods are compared in order, so moving
// SetVersion before SetGameId, for example, would fail.
TEST(BrevikSdkTest, TheStartUpSetsUpTheSdkOnItsChannelsOnlyAndARestartTellsItNothing) {
    const struct {
        int32_t channel;
        std::vector<std::string> calls;
    } cases[] = {
        {8, {"SetSandBox", "SetLanguage", "SetGameId", "SetVersion"}},
        {9, {"SetSandBox", "SetLanguage", "SetGameId", "SetVersion"}},
        {1, {}},
        // The second publisher's own.
        {10, {"InitSdk", "Tavro_InitData"}},
    };
    // A value of its own shows that the game id sent to the SDK is read from the settings at
    // start-up: channels 8 and 9 must pass "3107".
    SdkSettings::PublisherGameId = "3107";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // A new double for each channel, so the list of methods starts empty and holds this
        // channel's start-up alone.
        PublisherDouble sdk;
        channelsdk::InitChannelSdks(c.channel);
        EXPECT_EQ(sdk.Methods(), c.calls);
        // Channel 10 makes SDK calls too, but they belong to the other publisher, so the argument
        // and log checks depend on the channel number and not on whether calls were expected.
        const bool publisher = c.channel == 8 || c.channel == 9;
        if (publisher) {
            // The indexes follow the order in the table: sandbox, language, game id, version.
            const std::vector<PublisherDouble::Call> calls = sdk.Calls();
            EXPECT_EQ(BrevikArgs(calls[0]), std::vector<std::string>{"bool:false"});
            EXPECT_EQ(BrevikArgs(calls[1]), std::vector<std::string>{"JAPANESE"});
            EXPECT_EQ(BrevikArgs(calls[2]), std::vector<std::string>{"3107"});
            EXPECT_EQ(BrevikArgs(calls[3]), std::vector<std::string>{"GOOGLE_JAPAN"});
        }
        // After a restart: the two log lines, and the SDK hears nothing.
        sdk.Clear();
        // Capturing begins after the start-up, so its lines cannot mix with those of the restart.
        base::LogCapture log;
        channelsdk::AfterRestart(c.channel);
        EXPECT_TRUE(sdk.Calls().empty());
        const std::vector<std::string> lines = {"brevik centerfloatdismiss", "brevik ExitGame:"};
        // These are the lines of UserCenterFloatViewDismiss and ExitGame, in that order; neither
        // has an SDK method behind it. On channels 1 and 10 the restart must write no Info line.
        EXPECT_EQ(InfoLines(log), publisher ? lines : std::vector<std::string>{});
    }
    // The setting is global to the process, so it is set back lest later tests see "3107".
    SdkSettings::PublisherGameId = "0";
}

// A missing activity must not throw or stop the game: each operation reports it under its own SDK
// method's name and returns.
TEST(BrevikSdkTest, WithoutAnActivityEveryOperationLogsOneErrorAndCallsNothing) {
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    // The argument false makes a device with no current activity; one is started further down.
    PublisherDouble sdk(false);
    base::LogCapture log;
    BrevikSdk& facade = BrevikSdk::GetInstance();
    // The method is the first word of the expected error line. The rows cover operations with a
    // boolean, with texts and with no arguments.
    const struct {
        const char* method;
        std::function<void()> run;
    } rows[] = {
        {"SetSandBox", [&] { facade.SetSandBox(false); }},     {"SetGameId", [&] { facade.SetGameId("1"); }},
        {"Login", [&] { facade.Login("a", "pw-1"); }},         {"LoginSuccess", [&] { facade.LoginSuccess(); }},
        {"PaymentAboard", [&] { facade.PaymentAboard("o"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.method);
        log.Clear();
        EXPECT_NO_THROW(row.run());
        // Errors are gathered apart because Login and others still write their Info line before
        // the bridge finds no activity. The exact comparison also keeps arguments out, such as the
        // "pw-1" given to Login.
        std::vector<std::string> errors;
        for (const base::LogCapture::Line& l : log.Lines())
            if (l.level == base::LogLevel::Error) errors.push_back(l.text);
        EXPECT_EQ(errors, std::vector<std::string>{std::string(row.method) + " error, current activity is null"});
    }
    // The activity that starts later is not read again: the bridge keeps what it read at first.
    sdk.device.StartActivity();
    // Removes the errors from the table, so the one found next comes from the call made after the
    // activity started.
    log.Clear();
    facade.LoginDirect();
    EXPECT_TRUE(log.Contains("LoginDirect error, current activity is null"));
    // The double has not been cleared since it was made, so this covers every operation so far,
    // not just LoginDirect.
    EXPECT_TRUE(sdk.Calls().empty());
    // The listener's registration logs its own line.
    engine::GameObject* holder = engine::GameObject::Create("Listener");
    log.Clear();
    facade.SetListener(holder->AddComponent<QuietListener>());
    // The name is logged even though the registration then fails. The error says "setListener"
    // with a small s, unlike the method names in the rows above, so a search for "SetListener
    // error" would miss it.
    EXPECT_TRUE(log.Contains("gameObject is Listener"));
    EXPECT_TRUE(log.Contains("setListener error, current activity is null"));
    engine::Object::DestroyImmediate(holder);
}

}  // namespace
