// The outside services' pattern on a service of the test's own: its interface, the recording
// default, a scripted double answering on the main thread, from the main thread or another.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkService.h"

namespace {

// A sign-in service as a bridge issue writes one: the operations the client calls, nothing more.
class SignInSdk {
public:
    virtual ~SignInSdk() = default;
    virtual void Init(const std::string& appKey) = 0;
    virtual void SignIn(std::function<void(bool)> done) = 0;
    static SignInSdk& Recording();
};

// The default: one trace line per call, the key never written, the failure path's answer.
class RecordingSignIn final : public SignInSdk {
public:
    void Init(const std::string& appKey) override { sdk::SdkCall("SignInSdk.Init", {sdk::KeyGiven(appKey)}); }
    void SignIn(std::function<void(bool)> done) override {
        sdk::SdkCall("SignInSdk.SignIn");
        SdkScript::OnMainThread([done] { done(false); });
    }
};

SignInSdk& SignInSdk::Recording() {
    static RecordingSignIn recording;
    return recording;
}

// The double: what the test scripts, delivered as the service delivers it.
class ScriptedSignIn final : public SignInSdk {
public:
    void Init(const std::string&) override {}
    void SignIn(std::function<void(bool)> done) override {
        const bool answer = script.Take("SignIn", false);
        SdkScript::OnMainThread([done, answer] { done(answer); });
    }
    SdkScript script;
};

class SdkPatternTest : public ::testing::Test {
protected:
    void Frame() {
        clock->Advance(0.1);
        eng.RunFrame();
    }
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
};

TEST_F(SdkPatternTest, TheRecordingDefaultWritesOneLinePerCallNoKeyAndAnswersTheFailurePath) {
    SdkTrace trace;
    SignInSdk& sdk = SdkService<SignInSdk>::Get();
    sdk.Init("app-key-31337");
    std::vector<bool> answers;
    sdk.SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"SignInSdk.Init(key given)", "SignInSdk.SignIn()"}));
    EXPECT_TRUE(answers.empty()) << "an answer never arrives inside the call";
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(SdkPatternTest, AnAnswerScriptedOnAnotherThreadReachesItsCallbackOnTheMainThread) {
    ScriptedSignIn scripted;
    {
        SdkService<SignInSdk>::Install use(scripted);
        ASSERT_EQ(&SdkService<SignInSdk>::Get(), &scripted);
        std::vector<bool> answers;
        std::thread::id answeredOn;
        // The SDK's own thread scripts the answer and calls back, as a service answering off the
        // main thread does.
        scripted.script.OnOtherThread([&] {
            scripted.script.Answer("SignIn", true);
            SdkService<SignInSdk>::Get().SignIn([&](bool ok) {
                answers.push_back(ok);
                answeredOn = std::this_thread::get_id();
            });
        });
        scripted.script.Join();
        EXPECT_TRUE(answers.empty());
        Frame();
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
        // The script ran out: the failure path again.
        SdkService<SignInSdk>::Get().SignIn([&](bool ok) { answers.push_back(ok); });
        Frame();
        EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    }
    EXPECT_NE(&SdkService<SignInSdk>::Get(), &scripted) << "the installation ends with its scope";
}

TEST_F(SdkPatternTest, AScriptedFailureIsThrownByTheCallThatTakesIt) {
    SdkScript script;
    script.Fail("Query", std::runtime_error("offline"));
    script.Answer("Query", std::string("second"));
    EXPECT_THROW(script.Take("Query", std::string()), std::runtime_error);
    EXPECT_EQ(script.Take("Query", std::string()), "second");
    EXPECT_EQ(script.Take("Query", std::string("none")), "none");
}

// What a listener object of an SDK receives: its answer as a named message, sent from the SDK's
// thread, runs on the main thread against the object.
struct Listener : engine::MonoBehaviour {
    std::vector<std::string> got;
    std::thread::id thread;
    void onLoginSuccess(const std::string& text) {
        got.push_back(text);
        thread = std::this_thread::get_id();
    }
};

TEST_F(SdkPatternTest, AMessageOfTheSdksThreadReachesTheListenerObjectOnTheMainThread) {
    engine::Messages::Register<Listener>("onLoginSuccess", &Listener::onLoginSuccess);
    auto* listener = engine::GameObject::Create("PartnerListener")->AddComponent<Listener>();
    SdkScript script;
    for (int i = 0; i < 4; ++i)
        script.OnOtherThread([i] { engine::Messages::Post("PartnerListener", "onLoginSuccess", std::to_string(i)); });
    script.Join();
    Frame();
    ASSERT_EQ(listener->got.size(), 4u);
    EXPECT_EQ(listener->thread, std::this_thread::get_id());
}

}  // namespace
