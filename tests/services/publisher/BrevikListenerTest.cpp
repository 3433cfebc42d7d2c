// The first publisher's listener: its nine entry points reached by name, the log-in answer's
// account read from JSON (the SDK's own key spelling, other kinds of values, null), its log line
// without the token, and texts that are not a JSON object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "services/publisher/BrevikListener.h"

namespace {

using brevik::BrevikUserInfo;

// Keeps every typed operation as "<operation>(<argument>)"; an account as its four read fields.
struct RecordingListener : brevik::BrevikListener {
    // Entries stand in the order the operations ran. The tests clear the list before each delivery
    // and compare it whole, so an extra call or a wrong operation fails.
    std::vector<std::string> calls;
    // Filled by the two account operations alone, in the order of their entries in calls. Index 0
    // is therefore the first account since both lists were last cleared.
    std::vector<BrevikUserInfo> accounts;
    // The entry holds the fixed word "account" in place of the fields, so calls can be compared
    // with the entry point's name while the fields are checked one by one from accounts.
    void Account(const char* op, BrevikUserInfo info) {
        calls.push_back(std::string(op) + "(account)");
        accounts.push_back(std::move(info));
    }
    void onLoginSuccess(BrevikUserInfo info) override { Account("onLoginSuccess", std::move(info)); }
    // Takes no text, so "wrong password" sent to this entry point shows up as plain
    // "onLoginFail()".
    void onLoginFail() override { calls.push_back("onLoginFail()"); }
    void onLoginSuccessDirect(BrevikUserInfo info) override { Account("onLoginSuccessDirect", std::move(info)); }
    void onLoginFailDirected(const std::string& m) override { calls.push_back("onLoginFailDirected(" + m + ")"); }
    void onChangePwdSuccess(const std::string& m) override { calls.push_back("onChangePwdSuccess(" + m + ")"); }
    void onChangePwdFail(const std::string& m) override { calls.push_back("onChangePwdFail(" + m + ")"); }
    void onOrderIdback(const std::string& m) override { calls.push_back("onOrderIdback(" + m + ")"); }
    void onPaySuccess(const std::string& m) override { calls.push_back("onPaySuccess(" + m + ")"); }
    void onPayFail(const std::string& m) override { calls.push_back("onPayFail(" + m + ")"); }
};

// Each test gets its own engine, log and listener object. The object's name is the address that
// Send delivers to, so the name in the constructor and the one in Send must stay the same.
class BrevikListenerTest : public ::testing::Test {
protected:
    // The entry points are registered before any test sends to them by name. The registration runs
    // again for each test, so it has to bear being repeated within one process.
    BrevikListenerTest() {
        brevik::BrevikListener::RegisterMessages();
        listener = engine::GameObject::Create("PublisherListener")->AddComponent<RecordingListener>();
    }
    // The object owns the listener, so the object is destroyed and the pointer is never deleted.
    // This body runs before the members go, while the engine still exists.
    ~BrevikListenerTest() override { engine::Object::DestroyImmediate(listener->gameObject()); }

    // Delivers at once: the tests read the recorded calls straight afterwards without running a
    // frame. The result is passed back, and 1 is expected where the one listener took the message.
    int32_t Send(const char* entryPoint, const std::string& text) {
        return engine::Messages::Deliver("PublisherListener", entryPoint, text);
    }

    // Declared first so that it exists before the constructor's body creates the object, and is
    // destroyed after the other members.
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    base::LogCapture log;
    RecordingListener* listener = nullptr;
};

// Five texts go through both log-in entry points, ten deliveries in all, since both must read and
// log the account alike.
TEST_F(BrevikListenerTest, ALogInAnswerFillsTheAccountFromTheSdksKeysAndLogsItWithoutTheToken) {
    // The account's order is not the log line's: the line puts the user name before the uid. It
    // also has no separators, so {"userId":"77"} ends in "userInfo.userName" + "" + "userInfo.uid"
    // + "77".
    const struct {
        const char* text;
        BrevikUserInfo account;  // accountType, uid, userName, token
        const char* line;
    } cases[] = {
        {R"({"userId":"77"})", {"", "77", "", "", ""}, "userInfo.accountType:userInfo.userNameuserInfo.uid77"},
        {R"({"accoutType":"type.google","userName":"Ann","userId":"5","token":"tk-secret-1"})",
         {"type.google", "5", "Ann", "tk-secret-1", ""},
         "userInfo.accountType:type.googleuserInfo.userNameAnnuserInfo.uid5"},
        // The correctly spelt key is not the SDK's.
        {R"({"accountType":"type.vk","userId":"1","extra":"x"})",
         {"", "1", "", "", ""},
         "userInfo.accountType:userInfo.userNameuserInfo.uid1"},
        // Other kinds in their text form, null as nothing.
        {R"({"userId":12345,"token":null,"userName":true,"accoutType":{"k":[1,2]}})",
         {R"({"k":[1,2]})", "12345", "true", "", ""},
         R"(userInfo.accountType:{"k":[1,2]}userInfo.userNametrueuserInfo.uid12345)"},
        {"{}", {}, "userInfo.accountType:userInfo.userNameuserInfo.uid"},
    };
    for (const char* entryPoint : {"onLoginSuccess", "onLoginSuccessDirect"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(entryPoint) + " " + c.text);
            // Calls and accounts are cleared together, otherwise accounts[0] below would still be
            // the first case's account.
            listener->calls.clear();
            listener->accounts.clear();
            log.Clear();
            EXPECT_EQ(Send(entryPoint, c.text), 1);
            // Has to be an ASSERT: with no call recorded, reading accounts[0] would go past the
            // end of an empty vector.
            ASSERT_EQ(listener->calls, std::vector<std::string>{std::string(entryPoint) + "(account)"});
            const BrevikUserInfo& got = listener->accounts[0];
            EXPECT_EQ(got.accountType, c.account.accountType);
            EXPECT_EQ(got.uid, c.account.uid);
            EXPECT_EQ(got.userName, c.account.userName);
            EXPECT_EQ(got.token, c.account.token);
            // None of the texts fills this field, so it must stay empty whatever else was read.
            EXPECT_TRUE(got.Destoken.empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text, c.line);
            EXPECT_FALSE(log.Contains("tk-secret"));
        }
}

// An answer that cannot be read as an object must end in one error line and no typed operation,
// neither a success with empty fields nor a failure.
TEST_F(BrevikListenerTest, AnAnswerThatIsNotAJsonObjectRaisesNothingAndItsErrorHoldsNoneOfItsText) {
    // 1e999999 is far beyond a double's range, about 1.8e308. It sits in a member the account does
    // not read, yet the whole answer is refused, userId included. The array and the string are
    // valid JSON, so their reason names the kind found.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"tk-secret-22", "not JSON"},
        {R"({"userId":"1","token":"tk-secret-23")", "not JSON"},
        {R"(["tk-secret-24"])", "not a JSON object but array"},
        {R"("tk-secret-25")", "not a JSON object but string"},
        {"", "not JSON"},
        {R"({"userId":"tk-secret-26","acme":1e999999})", "not JSON (a number out of range)"},
    };
    for (const char* entryPoint : {"onLoginSuccess", "onLoginSuccessDirect"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(entryPoint) + " " + c.text);
            listener->calls.clear();
            log.Clear();
            EXPECT_NO_THROW(Send(entryPoint, c.text));
            EXPECT_TRUE(listener->calls.empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            // Copied, so the line stays valid whether or not Lines() returns a temporary.
            const base::LogCapture::Line line = log.Lines()[0];
            EXPECT_EQ(line.level, base::LogLevel::Error);
            // Searching backwards from position 0 can match just at the start, so a result of 0
            // means "begins with". For the first text the prefix is
            // "BrevikListener.onLoginSuccess: the answer is not JSON"; what follows it is left
            // open.
            EXPECT_EQ(line.text.rfind(std::string("BrevikListener.") + entryPoint + ": the answer is " + c.reason, 0),
                      0u)
                << line.text;
            EXPECT_FALSE(log.Contains("tk-secret"));
        }
}

// Seven entry points are covered here; the two account ones have their own tests. The name
// received and the operation called often differ, as with onOrderId and onOrderIdback, so each row
// holds both.
TEST_F(BrevikListenerTest, TheOtherEntryPointsPassTheirTextOnAndOnlyTheLogInFailuresWriteALine) {
    const struct {
        const char* entryPoint;
        const char* text;
        const char* call;
        bool logs;
    } cases[] = {
        {"onLoginFail", "wrong password", "onLoginFail()", true},
        {"onLoginFailDirect", "AidNil", "onLoginFailDirected(AidNil)", true},
        {"onChangePwdS", "pw-new", "onChangePwdSuccess(pw-new)", false},
        {"onChangePwdF", "", "onChangePwdFail()", false},
        {"onOrderId", "ord-7", "onOrderIdback(ord-7)", false},
        {"onOrderId", "", "onOrderIdback()", false},
        {"onPaySucceed", "ok", "onPaySuccess(ok)", false},
        {"onPayFailed", "", "onPayFail()", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entryPoint) + " " + c.text);
        listener->calls.clear();
        log.Clear();
        EXPECT_EQ(Send(c.entryPoint, c.text), 1);
        EXPECT_EQ(listener->calls, std::vector<std::string>{c.call});
        // Lines of every level are gathered and compared as a whole list, so an unexpected line
        // after a password change or a payment fails the row as well.
        std::vector<std::string> lines;
        for (const base::LogCapture::Line& l : log.Lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.logs ? std::vector<std::string>{"Sdk回调：BrevicSdk登录失败"} : std::vector<std::string>{});
    }
}

}  // namespace
