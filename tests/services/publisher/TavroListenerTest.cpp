// The second publisher's listener: its four entry points reached by name, the success texts' account
// read from JSON (a number in decimal, null empty, a bind success never taking "bind"), the log
// lines without the token, the failure lines before the failure calls, and texts that are not a
// JSON object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "services/publisher/TavroListener.h"

namespace {

using Tavro::TavroUserInfo;

// Keeps every typed operation, and the log lines written before it.
struct RecordingTavroListener : Tavro::TavroListener {
    // Borrowed from the fixture, which sets it before the first message. While it is null, Call
    // counts zero lines.
    base::LogCapture* log = nullptr;
    std::vector<std::string> calls;
    std::vector<TavroUserInfo> accounts;
    // Overwritten by each call, so it belongs to the latest one. A value of 1 means the listener
    // had already written its line when the operation ran.
    size_t linesBefore = 0;
    // The count is taken inside the operation because the order of line and call could not be told
    // from the log afterwards.
    void Call(const char* op) {
        calls.push_back(op);
        linesBefore = log ? log->Lines().size() : 0;
    }
    void onLoginSuccess(TavroUserInfo info) override {
        Call("onLoginSuccess");
        accounts.push_back(std::move(info));
    }
    void onLoginFail() override { Call("onLoginFail"); }
    void onBindSuccess(TavroUserInfo info) override {
        Call("onBindSuccess");
        accounts.push_back(std::move(info));
    }
    void onBindFail() override { Call("onBindFail"); }
};

// The recorder looks into this fixture's log during a call, so the log must outlive the listener.
// The destructor sees to that by destroying the listener's object before any member goes.
class TavroListenerTest : public ::testing::Test {
protected:
    TavroListenerTest() {
        Tavro::TavroListener::RegisterMessages();
        listener = engine::GameObject::Create("TavroListener")->AddComponent<RecordingTavroListener>();
        listener->log = &log;
    }
    ~TavroListenerTest() override { engine::Object::DestroyImmediate(listener->gameObject()); }

    // Clears the records itself, so each delivery starts from nothing and the tests need no
    // clearing of their own. Delivery is immediate, and the result is 1 where the listener took
    // the message.
    int32_t Send(const char* entryPoint, const std::string& text) {
        listener->calls.clear();
        listener->accounts.clear();
        log.Clear();
        return engine::Messages::Deliver("TavroListener", entryPoint, text);
    }
    // Takes the texts of all levels, so comparing the list also rules out additional errors or
    // warnings.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const base::LogCapture::Line& l : log.Lines()) out.push_back(l.text);
        return out;
    }

    // Must come before the listener's creation in the constructor's body, and as the first member
    // it is the last to be destroyed.
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    base::LogCapture log;
    RecordingTavroListener* listener = nullptr;
};

// Each row gives one success text, the three fields it must produce and the single line it must
// log. The token never belongs to that line.
TEST_F(TavroListenerTest, ASuccessTextFillsTheAccountAndLogsItWithoutTheToken) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: read as one, it would come out as
    // 9007199254740992. The uid must therefore be taken as an integer. In the last row the account
    // keeps the real line break, while the log shows it as \x0A.
    const struct {
        const char* entryPoint;
        const char* text;
        TavroUserInfo account;  // uid, token, bind
        const char* line;
    } cases[] = {
        {"onLoginSuccess",
         R"({"userId":"tv-1","token":"tk-secret-1","bind":"Bind"})",
         {"tv-1", "tk-secret-1", "Bind"},
         "userInfo.uidtv-1 userInfo.bind Bind"},
        // A number in decimal, no "bind": an empty bind.
        {"onLoginSuccess",
         R"({"userId":123,"token":"tk-secret-2"})",
         {"123", "tk-secret-2", ""},
         "userInfo.uid123 userInfo.bind "},
        // Null gives the empty field; other kinds their JSON text.
        {"onLoginSuccess",
         R"({"userId":null,"token":"tk-secret-3","bind":true})",
         {"", "tk-secret-3", "true"},
         "userInfo.uid userInfo.bind true"},
        {"onLoginSuccess", "{}", {}, "userInfo.uid userInfo.bind "},
        // A bind success never takes "bind".
        {"onBindSuccess",
         R"({"userId":"tv-2","token":"tk-secret-4","bind":"Bind"})",
         {"tv-2", "tk-secret-4", ""},
         "userInfo.uidtv-2"},
        {"onBindSuccess",
         R"({"userId":9007199254740993,"token":null})",
         {"9007199254740993", "", ""},
         "userInfo.uid9007199254740993"},
        // An outside text cannot write lines of its own.
        {"onBindSuccess", "{\"userId\":\"a\\nb\"}", {"a\nb", "", ""}, "userInfo.uida\\x0Ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entryPoint) + " " + c.text);
        EXPECT_EQ(Send(c.entryPoint, c.text), 1);
        // Asserted because the account is read from index 0 next, which exists only if the
        // operation ran.
        ASSERT_EQ(listener->calls, std::vector<std::string>{c.entryPoint});
        const TavroUserInfo& got = listener->accounts[0];
        EXPECT_EQ(got.uid, c.account.uid);
        EXPECT_EQ(got.token, c.account.token);
        EXPECT_EQ(got.bind, c.account.bind);
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(listener->linesBefore, 1u) << "the line comes before the call";
        EXPECT_FALSE(log.Contains("tk-secret"));
    }
}

// Both success entry points refuse such a text before any account is made: no operation runs, and
// the single line is an error.
TEST_F(TavroListenerTest, ASuccessTextThatIsNotAJsonObjectRaisesNothingAndItsErrorNamesOnlyTheReason) {
    // The overflowing number stands in "n", a member the account does not use, and still the whole
    // text is refused. A negative one is treated like a positive one.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"tk-secret-22", "not JSON"},
        {R"({"userId":"1","token":"tk-secret-23")", "not JSON"},
        {R"(["tk-secret-24"])", "not a JSON object but array"},
        {"", "not JSON"},
        {R"({"token":"tk-secret-26","n":-1e999999})", "not JSON (a number out of range)"},
    };
    for (const char* entryPoint : {"onLoginSuccess", "onBindSuccess"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(entryPoint) + " " + c.text);
            EXPECT_NO_THROW(Send(entryPoint, c.text));
            // Neither kind of operation may run: the refusal does not turn into a failure call
            // such as onLoginFail.
            EXPECT_TRUE(listener->calls.empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            const base::LogCapture::Line line = log.Lines()[0];
            EXPECT_EQ(line.level, base::LogLevel::Error);
            // A match at position 0 means the line begins with the entry point and the reason, as
            // in "TavroListener.onBindSuccess: the answer is not JSON". The rest of the line is
            // open, apart from the token check below.
            EXPECT_EQ(line.text.rfind(std::string("TavroListener.") + entryPoint + ": the answer is " + c.reason, 0),
                      0u)
                << line.text;
            EXPECT_FALSE(log.Contains("tk-secret"));
        }
}

// The failure texts are not parsed. An empty text, plain words, a JSON object and two bytes that
// are not valid UTF-8 all have the same outcome for each entry point.
TEST_F(TavroListenerTest, AnyFailureTextGivesItsLineThenTheFailureCall) {
    const struct {
        const char* entryPoint;
        const char* call;
        const char* line;
    } kinds[] = {
        {"onLoginFail", "onLoginFail", "Sdk回调：BrevicSdk登录失败"},
        {"onBindFail", "onBindFail", "Sdk回调：BrevicSdk绑定失败"},
    };
    for (const auto& k : kinds)
        for (const char* text : {"", "cancelled", R"({"userId":"x"})", "\xff\xfe"}) {
            SCOPED_TRACE(std::string(k.entryPoint) + " " + text);
            EXPECT_EQ(Send(k.entryPoint, text), 1);
            EXPECT_EQ(listener->calls, std::vector<std::string>{k.call});
            // The expected line is fixed for each entry point, so nothing of the received text may
            // appear in it.
            EXPECT_EQ(Lines(), std::vector<std::string>{k.line});
            EXPECT_EQ(listener->linesBefore, 1u);
        }
}

}  // namespace
