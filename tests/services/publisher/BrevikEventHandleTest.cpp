// The first publisher's handler over the account manager's fixture and a scripted SDK: its
// registration, the log-ins with what they keep and save, the failures' tips (the repeating one
// of "AidNil"), the password change, the payments, and the order post against a local HTTP server.
// The localised texts are not loaded here, so a tip of a key shows the key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProtectedText.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "engine/WebForm.h"
#include "services/ChannelSdks.h"
#include "services/publisher/BrevikEventHandle.h"
#include "services/publisher/BrevikSdk.h"
#include "support/LocalHttpServer.h"
#include "support/PublisherDouble.h"
#include "support/ui/TipsLine.h"
#include "tests/net/login/AccountSupport.h"

namespace {

using testsupport::PublisherDouble;

// The loading panel's two groups as the handler changes them.
struct LoadingGroups : AccountLoginView {
    // Starts as shown, so that a log-in which hides the choices can be seen as a change to false.
    bool japan = true;
    // A count and not a flag, so that a form shown twice for one failure would be noticed.
    int forms = 0;
    void ShowTavroChoices() override {}
    void ShowJapanChoices() override { japan = true; }
    void HideJapanChoices() override { japan = false; }
    void ShowBrevikLogin() override { ++forms; }
};

// Tests speak to the handler the way the SDK does: they script an answer to an SDK call or post a
// message to the object's name, then step a frame to deliver it. Effects are read from the
// handler's BV_UserInfo, the saved device data, the requests sent, the tips, the log and the two
// panel groups.
class BrevikHandlerTest : public accounttest::AccountFixture {
protected:
    BrevikHandlerTest() {
        // Makes the listener's entry points known to the message system, which the posts by name
        // in the tests depend on.
        brevik::BrevikListener::RegisterMessages();
        tipsController = testsupport::MakeTipsBar(kit);
        account->m_login_view.Set(&groups);
        // The handler registers with the SDK on the Japan channels, so this has to be set before a
        // handler is added.
        Setting::ChannelType = ChannelType::Japan_Android;
    }
    ~BrevikHandlerTest() override {
        // Handlers are destroyed in this body, while the SDK double, the log capture and the
        // groups they work with are still alive.
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
        // The order tests point this static endpoint at their local server; it is set back for
        // whatever runs next.
        SdkSettings::PayEndpoint = "https://pay.example.invalid";
    }

    // A handler on its object, started by a frame.
    BrevikEventHandle* AddHandler(const std::string& name = "BrevikEventHandle") {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Remembered for the destructor. A test that destroys the objects itself has to clear the
        // list too, or they would be destroyed twice.
        objects.push_back(go);
        auto* handler = go->AddComponent<BrevikEventHandle>();
        kit.Step();
        return handler;
    }
    // Gives the red tips made so far, in order, and not just the one showing, so tests can compare
    // the whole history or its growth.
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    static std::string Account(const char* uid, const char* token) {
        // The key "accoutType" is spelled the way the handler reads it; with another spelling the
        // account type would not arrive. The uid and token go in unescaped, so they must not
        // contain quotes or backslashes.
        return std::string(R"({"accoutType":"type.random","userName":"Ann","userId":")") + uid + R"(","token":")" +
               token + "\"}";
    }

    PublisherDouble sdk;
    base::LogCapture log;
    LoadingGroups groups;
    TipsController* tipsController = nullptr;
    std::vector<engine::GameObject*> objects;
};

TEST_F(BrevikHandlerTest, RegistersOnItsChannelsOnlyAndTheFirstHandlerKeepsReceiving) {
    const struct {
        ChannelType channel;
        bool registers;
    } cases[] = {{ChannelType::Japan_Android, true},
                 {ChannelType::Japan_Ios, true},
                 {ChannelType::Lan, false},
                 {ChannelType::Tavro_Android, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        Setting::ChannelType = c.channel;
        // The double and the capture last for the whole test, so both are emptied for each
        // channel.
        sdk.Clear();
        log.Clear();
        BrevikEventHandle* first = AddHandler();
        // The handler becomes the instance on every channel in the table; just the registration
        // with the SDK depends on the channel.
        EXPECT_EQ(BrevikEventHandle::Ins(), first);
        EXPECT_EQ(log.Contains("brevikSdk SetListener!!!"), c.registers);
        EXPECT_EQ(sdk.Methods(),
                  c.registers ? std::vector<std::string>{"SetOmbrelGameObjectName"} : std::vector<std::string>{});
        // A second handler of the same name is not the instance, and the SDK's answers reach the first.
        BrevikEventHandle* second = AddHandler();
        EXPECT_EQ(BrevikEventHandle::Ins(), first);
        // Both objects have this name, so the flag shows which of them the message reached.
        engine::Messages::Post("BrevikEventHandle", "onLoginFailDirect", "AidNil");
        kit.Step();
        EXPECT_TRUE(first->AidNill);
        EXPECT_FALSE(second->AidNill);
        for (engine::GameObject* o : objects) engine::Object::DestroyImmediate(o);
        objects.clear();
        // The instance has to be empty again, otherwise the next round's first handler would not
        // become it.
        EXPECT_EQ(BrevikEventHandle::Ins(), nullptr);
    }
}

TEST_F(BrevikHandlerTest, AnAccountLogInKeepsTheSavedPasswordADirectOneSavesTheSdksTokenProtected) {
    BrevikEventHandle* handler = AddHandler();
    // The account and password form saved them for this start; the SDK answers the log-in.
    save->m_device.BrevikAccount = "bv-71";
    save->m_device.BrevikPwd = "pw-form-71";
    // The scripted Login call answers with an onLoginSuccess message, which is handled in the next
    // frame.
    sdk.Script("Login", "onLoginSuccess", Account("bv-71", "tk-sdk-71"));
    brevik::BrevikSdk::GetInstance().Login("bv-71", "pw-form-71");
    kit.Step();
    EXPECT_FALSE(groups.japan);
    EXPECT_EQ(handler->BV_UserInfo.uid, "bv-71");
    EXPECT_EQ(handler->BV_UserInfo.accountType, "type.random");
    // On this path token keeps the password from the form and Destoken takes the SDK's token; the
    // log-in request below carries the SDK's token.
    EXPECT_EQ(handler->BV_UserInfo.token, "pw-form-71");
    EXPECT_EQ(handler->BV_UserInfo.Destoken, "tk-sdk-71");
    EXPECT_TRUE(log.Contains("BrevikAccount:bv-71"));
    auto logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].account_type(), 4);
    EXPECT_EQ(logins[0].account_id(), "bv-71");
    EXPECT_EQ(logins[0].token(), "tk-sdk-71");
    EXPECT_EQ(FileText(SaveManager::DeviceFileName).find("bv-71"), std::string::npos)
        << "an account log-in writes nothing to the device file";

    // A direct log-in: both tokens the SDK's, and the device file holds the id and the token sealed.
    groups.japan = true;
    sdk.Script("LoginDirect", "onLoginSuccessDirect", Account("bv-72", "tk-sdk-72"));
    brevik::BrevikSdk::GetInstance().LoginDirect();
    kit.Step();
    EXPECT_FALSE(groups.japan);
    EXPECT_EQ(handler->BV_UserInfo.uid, "bv-72");
    EXPECT_EQ(handler->BV_UserInfo.token, "tk-sdk-72");
    EXPECT_EQ(handler->BV_UserInfo.Destoken, "tk-sdk-72");
    EXPECT_TRUE(log.Contains("BrevikAccountDirect:bv-72"));
    logins = Sent<SprotoType::Login::request>(SprotoType::Login::Tag);
    // Sent returns all log-ins since the start of the test, so the direct one is the second.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].account_id(), "bv-72");
    EXPECT_EQ(logins[1].token(), "tk-sdk-72");
    const std::string file = FileText(SaveManager::DeviceFileName);
    EXPECT_NE(file.find("bv-72"), std::string::npos);
    // The id may be read in the file, the token may not appear there in plain text.
    EXPECT_EQ(file.find("tk-sdk-72"), std::string::npos);
    // Emptied in memory and read back, so the values checked next can come from nowhere but the
    // file, and the sealed token must open to the original.
    save->m_device = {};
    save->LoadDevice();
    EXPECT_EQ(save->m_device.BrevikAccount, "bv-72");
    EXPECT_EQ(save->m_device.BrevikPwd, "tk-sdk-72");
    // The shortened text covers both tokens, the one ending in 71 and the one ending in 72.
    EXPECT_FALSE(log.Contains("tk-sdk-7"));
    EXPECT_FALSE(log.Contains("pw-form-71"));
}

TEST_F(BrevikHandlerTest, FailuresShowTheirTipsAndAidNilRepeatsItsOwnEveryTwoSecondsOfFrameTime) {
    BrevikEventHandle* handler = AddHandler();
    // A refused account and password: the tip, and the form again.
    engine::Messages::Post("BrevikEventHandle", "onLoginFail", "bad");
    kit.Step();
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UI_LoginFailed2"});
    EXPECT_EQ(groups.forms, 1);
    // Any other direct failure: its tip once, the panel untouched.
    engine::Messages::Post("BrevikEventHandle", "onLoginFailDirect", "aidnil");
    kit.Step();
    // Five seconds would be enough for two repeats, so a repeat started by mistake would show.
    kit.StepSeconds(5);
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"UI_LoginFailed2", "UI_LoginFailed1"}));
    EXPECT_EQ(groups.forms, 1);
    EXPECT_TRUE(groups.japan);
    // "AidNil": the tip at once, then "Sdk return aid nil" at each 2 s of frame time, for good.
    engine::Messages::Post("BrevikEventHandle", "onLoginFailDirect", "AidNil");
    // One frame of zero length delivers the message and shows the first tip without moving the
    // repeat's clock.
    kit.Step(1, 0);
    const std::vector<std::string> before = RedTips();
    EXPECT_EQ(before.back(), "UI_LoginFailed1");
    EXPECT_TRUE(handler->AidNill);
    // Seven frames of 0.25 s reach 1.75 s, just short of the first repeat. The eighth reaches 2 s
    // exactly, as 0.25 adds up without rounding.
    kit.StepSeconds(1.75, 0.25);
    EXPECT_EQ(RedTips().size(), before.size());
    kit.StepSeconds(0.25, 0.25);
    EXPECT_EQ(RedTips().size(), before.size() + 1);
    EXPECT_EQ(RedTips().back(), "Sdk return aid nil");
    // A later successful log-in does not stop it.
    engine::Messages::Post("BrevikEventHandle", "onLoginSuccessDirect", Account("bv-9", "tk-9"));
    kit.StepSeconds(4, 0.25);
    std::vector<std::string> tips = RedTips();
    // One repeat at 2 s, then two more at 4 s and 6 s during these four seconds, make three.
    EXPECT_EQ(tips.size(), before.size() + 3);
    EXPECT_EQ(tips.back(), "Sdk return aid nil");
}

TEST_F(BrevikHandlerTest, APasswordChangeIsSavedSentAndKeptWithoutALineAndAFailureShowsTheSdksText) {
    BrevikEventHandle* handler = AddHandler();
    // The message brings the new password alone; the account name saved with it comes from this
    // uid.
    handler->BV_UserInfo.uid = "bv-30";
    engine::Messages::Post("BrevikEventHandle", "onChangePwdS", "pw-new-30");
    kit.Step();
    EXPECT_EQ(handler->BV_UserInfo.token, "pw-new-30");
    EXPECT_EQ(save->m_device.BrevikAccount, "bv-30");
    EXPECT_EQ(save->m_device.BrevikPwd, "pw-new-30");
    EXPECT_TRUE(save->m_device.IsChangePwd);
    EXPECT_EQ(FileText(SaveManager::DeviceFileName).find("pw-new-30"), std::string::npos);
    EXPECT_EQ(account->m_changeTokenCount, 1);
    EXPECT_EQ(account->tokenChange, "pw-new-30");
    EXPECT_EQ(SentCount(SprotoType::ChangePassword::Tag), 1u);
    // The line is logged without the password, which the next check confirms.
    EXPECT_TRUE(log.Contains("ChangePwdSuccess:"));
    EXPECT_FALSE(log.Contains("pw-new-30"));
    engine::Messages::Post("BrevikEventHandle", "onChangePwdF", "too short");
    kit.Step();
    EXPECT_TRUE(log.Contains("ChangePwdFail:too short"));
    // The SDK's text is itself the tip. It is the sole red tip of the test, so the successful
    // change before it showed none.
    EXPECT_EQ(RedTips(), std::vector<std::string>{"too short"});
}

TEST_F(BrevikHandlerTest, PaymentResultsShowTheirTipAndHideTheWaitingOverlayShownOrNot) {
    AddHandler();
    engine::GameObject* waiting = kit.Find("UIRoot/SortedPanel/Waiting2");
    ASSERT_NE(waiting, nullptr);
    const struct {
        const char* entryPoint;
        const char* text;
        bool shown;
        // The success tip leaves the SDK's text out, while the failure tip adds it after the
        // colon; with an empty text the colon stays at the end.
        const char* tip;
    } cases[] = {
        {"onPaySucceed", "done", true, "支付成功Key"},
        {"onPaySucceed", "done", false, "支付成功Key"},
        {"onPayFailed", "card refused", true, "支付失败:card refused"},
        {"onPayFailed", "", false, "支付失败:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entryPoint) + " " + c.text);
        // The overlay is set as shown or hidden before the message, and must be hidden after it in
        // both cases.
        kit.ui().SetActivePurchaseWaiting(c.shown);
        engine::Messages::Post("BrevikEventHandle", c.entryPoint, c.text);
        kit.Step();
        EXPECT_FALSE(waiting->activeSelf());
        EXPECT_EQ(RedTips().back(), c.tip);
    }
}

TEST_F(BrevikHandlerTest, WithoutAnActivityTheHandlerStillStartsAndEachSdkCallIsOneErrorLine) {
    // From here on this double, which has no activity, takes the place of the fixture's. It must
    // exist before the handler is added, since the handler calls the SDK when it starts.
    PublisherDouble bare(false);
    BrevikEventHandle* handler = AddHandler();
    EXPECT_EQ(BrevikEventHandle::Ins(), handler);
    EXPECT_TRUE(log.Contains("brevikSdk SetListener!!!"));
    EXPECT_TRUE(log.Contains("setListener error, current activity is null"));
    // Emptied so that the next error line has to come from the payment and not from the
    // registration.
    log.Clear();
    engine::Messages::Post("BrevikEventHandle", "onOrderId", "ord-x");
    kit.Step();
    EXPECT_TRUE(log.Contains("PaymentAboard error, current activity is null"));
    EXPECT_TRUE(bare.Calls().empty());
    // Neither double received a call: without an activity the call stops before it reaches the
    // SDK.
    EXPECT_TRUE(sdk.Calls().empty());
}

// The endpoint is set to the local server's base address, and the handler adds the path of the
// order script itself. A test first makes an order, which keeps its payload without posting, and
// then reports an id, which sends the post and starts the payment.
class BrevikOrderPostTest : public BrevikHandlerTest {
protected:
    BrevikOrderPostTest() {
        server.SetReply("/pay/create_order.php", testsupport::HttpReply::Text("ok-7"));
        SdkSettings::PayEndpoint = server.BaseUrl();
        handler = AddHandler();
    }
    void Order(const std::string& payload) {
        // Just the payload differs between the tests; the other arguments are fixed because the
        // post does not contain them.
        brevik::BrevikSdk::GetInstance().CreateOrder("gem.small", "480", "Gems", "4", "60", payload);
    }
    // The SDK reports the order id; the posts it starts are answered.
    void Report(const std::string& orderId, size_t postsBefore) {
        engine::Messages::Post("BrevikEventHandle", "onOrderId", orderId);
        kit.Step();
        // Waits for one more request than before and for a reply line in the log. Lines logged
        // earlier count too, so a caller that wants to check this reply's line has to clear the
        // log first. The wait's result is not checked here; the callers compare the counts.
        StepUntil([&] { return server.Requests().size() > postsBefore && log.Contains("errorMsg:"); });
    }
    std::vector<std::string> PaymentIds() const {
        std::vector<std::string> ids;
        // Collects the first argument of each PaymentAboard call, in call order, which is the
        // order id handed back to the SDK.
        for (const PublisherDouble::Call& c : sdk.Calls())
            if (c.method == "PaymentAboard") ids.push_back(std::get<std::string>(c.args.at(0)));
        return ids;
    }

    testsupport::LocalHttpServer server;
    BrevikEventHandle* handler = nullptr;
};

TEST_F(BrevikOrderPostTest, TheOrderIdPostsThePayloadAndTheIdInOrderThenStartsThePayment) {
    const struct {
        const char* id;
        const char* reply;
        const char* orderField;
        const char* line;
    } cases[] = {
        {"ord-1", "ok-7", "brevik:ord-1", "errorMsg:ok-7"},
        {"", "ok-7", "brevik:", "errorMsg:ok-7"},
        {"ord-2", "", "brevik:ord-2", "errorMsg:"},
        // The endpoint's reply is outside text: escaped in the line.
        {"ord-3", "two\nlines", "brevik:ord-3", "errorMsg:two\\x0Alines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        server.SetReply("/pay/create_order.php", testsupport::HttpReply::Text(c.reply));
        sdk.Clear();
        log.Clear();
        // The server's request list is not emptied between cases, so the new post is found by
        // counting from here.
        const size_t before = server.Requests().size();
        Order("payload-" + std::string(c.id));
        Report(c.id, before);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().path, "/pay/create_order.php");
        // An empty id still gives a field, "brevik:" with nothing after the colon, and the payment
        // below starts with the empty id.
        EXPECT_EQ(requests.back().FormFields(),
                  (testsupport::HttpFields{{"payload", "payload-" + std::string(c.id)}, {"orderId", c.orderField}}));
        EXPECT_EQ(PaymentIds(), std::vector<std::string>{c.id});
        std::vector<std::string> replies;
        // All reply lines are gathered, so a second line for one post would fail as well. An empty
        // reply still logs the bare "errorMsg:".
        for (const base::LogCapture::Line& l : log.Lines())
            if (l.text.starts_with("errorMsg:")) replies.push_back(l.text);
        EXPECT_EQ(replies, std::vector<std::string>{c.line});
    }
}

TEST_F(BrevikOrderPostTest, OnePendingPayloadTheLastOrdersAndNoneMeansNoPost) {
    // No order made yet: the id posts nothing and still starts the payment.
    engine::Messages::Post("BrevikEventHandle", "onOrderId", "ord-0");
    kit.Step();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(PaymentIds(), std::vector<std::string>{"ord-0"});
    // Two orders before their ids: both ids post the second payload.
    Order("payload-first");
    // Takes the place of the first payload, which is not posted at all.
    Order("payload-second");
    Report("ord-a", 0);
    // The payload is not used up by the first id, so this one posts it again under its own order
    // id.
    Report("ord-b", 1);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].FormFields(),
              (testsupport::HttpFields{{"payload", "payload-second"}, {"orderId", "brevik:ord-a"}}));
    EXPECT_EQ(requests[1].FormFields(),
              (testsupport::HttpFields{{"payload", "payload-second"}, {"orderId", "brevik:ord-b"}}));
    EXPECT_EQ(PaymentIds(), (std::vector<std::string>{"ord-0", "ord-a", "ord-b"}));
}

TEST_F(BrevikOrderPostTest, WithTheEndpointDownNothingIsLoggedAndThePaymentStillStarts) {
    // The endpoint still names the stopped server's address, so the connection fails.
    server.Stop();
    Order("payload-down");
    engine::Messages::Post("BrevikEventHandle", "onOrderId", "ord-down");
    kit.Step();
    // The payment starts within a single frame, so it does not wait for the post to finish.
    EXPECT_EQ(PaymentIds(), std::vector<std::string>{"ord-down"});
    // The post itself, run to its end.
    engine::WebForm form;
    form.AddField("payload", "payload-down");
    // The post started by the message gives the test nothing to wait on, so SendPost is run
    // directly and followed to its end.
    engine::Coroutine post =
        handler->StartCoroutine(handler->SendPost(SdkSettings::PayEndpoint + "/pay/create_order.php", form));
    ASSERT_TRUE(StepUntil([&] { return !post.IsRunning(); }));
    // A failed connection logs no reply line, unlike an empty reply from a working server.
    EXPECT_FALSE(log.Contains("errorMsg:"));
}

}  // namespace
