// The Android call bridge on a device of the test's own: the shared objects, the guards, the
// posted calls on the UI thread, the activity's cache, the calls with a result.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"
#include "services/android/AndroidDevice.h"
#include "services/android/AndroidProxyUtils.h"

namespace {

using android::Args;
using android::Device;
using android::Failure;
using android::Object;
using android::Value;

constexpr const char* kUtil = "com.example.Util";

class AndroidProxyUtilsTest : public ::testing::Test {
protected:
    AndroidProxyUtilsTest() {
        Device::Class& util = device.Define(kUtil);
        util.constructor = [this](const Args& args) { constructorArgs.push_back(args.size()); };
        util.methods["Echo"] = Recorder("Echo");
        util.methods["Yes"] = [](const Object&, const Args&) -> Value { return true; };
        util.methods["Throw"] = Thrower();
        util.staticMethods["Echo"] = Recorder("static Echo");
        util.staticMethods["Text"] = [](const Object&, const Args& args) -> Value {
            return args.empty() ? Value{} : args[0];
        };
        util.staticMethods["Throw"] = Thrower();
        Device::Class& player = device.Define(std::string(android::kActivityClass));
        player.methods["show"] = Recorder("show");
        player.methods["fail"] = Thrower();
        player.staticMethods["version"] = Recorder("version", std::string("14"));
        device.Define("com.example.Broken").constructible = false;
        activity = device.StartActivity();
    }

    Device::Method Recorder(std::string name, Value answer = {}) {
        return [this, name, answer](const Object& self, const Args& args) -> Value {
            std::string line = name;
            if (!self.IsNull()) line += " on " + self.ClassName();
            for (const Value& a : args) line += " " + android::Describe(a);
            calls.push_back(line);
            threads.push_back(std::this_thread::get_id());
            return answer;
        };
    }
    static Device::Method Thrower() {
        return [](const Object&, const Args&) -> Value {
            throw Failure("java.lang.IllegalStateException", "not now", "  at com.example.Util.Throw");
        };
    }
    size_t Lines(base::LogLevel level) const {
        size_t n = 0;
        for (const base::LogCapture::Line& l : log.Lines()) n += l.level == level;
        return n;
    }

    Device device;
    SdkService<Device>::Install use{device};
    base::LogCapture log;
    Object activity;
    std::vector<size_t> constructorArgs;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

TEST_F(AndroidProxyUtilsTest, OneSharedObjectPerExactClassNameMadeOnceWithoutArguments) {
    device.Define("com.example.util") = device.Define(kUtil);
    AndroidProxyUtils::CallDirectly(kUtil, "Echo", {std::string("a")});
    AndroidProxyUtils::CallDirectly(kUtil, "Echo", {std::string("b"), true});
    EXPECT_TRUE(AndroidProxyUtils::CallDirectly<bool>(kUtil, "Yes"));
    EXPECT_EQ(device.Constructed(kUtil), 1);
    EXPECT_EQ(constructorArgs, std::vector<size_t>{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"Echo on com.example.Util a", "Echo on com.example.Util b true"}));
    // Another letter case is another class name, so another object.
    AndroidProxyUtils::CallDirectly("com.example.util", "Echo");
    EXPECT_EQ(AndroidProxyUtils::SharedObjectCount(), 2u);
    EXPECT_EQ(constructorArgs, (std::vector<size_t>{0, 0}));
    // No class name: nothing at all, not even a line.
    AndroidProxyUtils::CallDirectly("", "Echo");
    AndroidProxyUtils::Call("", "Echo");
    EXPECT_FALSE(AndroidProxyUtils::CallDirectly<bool>("", "Yes"));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(device.PendingUiWork(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AndroidProxyUtilsTest, FailuresAreLoggedAtEveryCallAndNeverReachTheCaller) {
    // A class that cannot be made: one error per call, and it is never kept.
    for (int i = 0; i < 2; ++i) AndroidProxyUtils::CallDirectly("com.example.Broken", "Echo");
    EXPECT_EQ(Lines(base::LogLevel::Error), 2u);
    EXPECT_FALSE(AndroidProxyUtils::HasSharedObject("com.example.Broken"));
    // A class that does not exist, with a result: false, and logged again since nothing was kept.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(AndroidProxyUtils::CallDirectly<bool>("com.example.Missing", "Yes"));
    EXPECT_EQ(Lines(base::LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("java.lang.ClassNotFoundException: com.example.Missing"));
    // A method that throws, in each direct form: one error line with the kind, the message and
    // the trace, and the caller goes on.
    log.Clear();
    AndroidProxyUtils::CallDirectly(kUtil, "Throw");
    AndroidProxyUtils::CallStaticDirectly(kUtil, "Throw");
    AndroidProxyUtils::CallActivityFuncDirectly("fail");
    EXPECT_FALSE(AndroidProxyUtils::CallDirectly<bool>(kUtil, "Throw"));
    ASSERT_EQ(log.Lines().size(), 4u);
    for (const base::LogCapture::Line& l : log.Lines()) {
        EXPECT_EQ(l.level, base::LogLevel::Error);
        EXPECT_EQ(l.text, "java.lang.IllegalStateException: not now\n  at com.example.Util.Throw");
    }
    // The activity calls with a result warn with the message alone.
    log.Clear();
    EXPECT_TRUE(AndroidProxyUtils::CallActivityFuncDirectly<Object>("fail").IsNull());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, base::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "not now");
    // A result of another type than the one asked is a failure too.
    EXPECT_FALSE(AndroidProxyUtils::CallStaticDirectly<bool>(kUtil, "Text", {std::string("x")}));
    EXPECT_TRUE(log.Contains("java.lang.ClassCastException"));
}

TEST_F(AndroidProxyUtilsTest, PostedCallsRunLaterOnTheUiThreadWithTheirNameAndArguments) {
    AndroidProxyUtils::CallActivityFunc("show", {std::string("hello")});
    AndroidProxyUtils::CallActivityStaticFunc("version");
    AndroidProxyUtils::Call(kUtil, "Echo", {std::string("posted"), int32_t{3}});
    AndroidProxyUtils::CallStatic(kUtil, "Echo", {std::string("s")});
    AndroidProxyUtils::Call(kUtil, "Throw");
    AndroidProxyUtils::CallStatic(kUtil, "Nope");
    EXPECT_TRUE(calls.empty()) << "posting returns before the method runs";
    EXPECT_EQ(device.PendingUiWork(), 6u);
    EXPECT_EQ(device.OpenClassHandles(), 2) << "each posted static call holds its class handle";
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(device.RunUiThread(), 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"show on " + std::string(android::kActivityClass) + " hello", "version",
                                               "Echo on com.example.Util posted 3", "static Echo s"}));
    for (std::thread::id t : threads) EXPECT_NE(t, std::this_thread::get_id());
    // The two failures stopped on the UI thread, each logged as the guard would.
    EXPECT_EQ(Lines(base::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("java.lang.NoSuchMethodError: no static method Nope in com.example.Util"));
    EXPECT_FALSE(log.Contains("android UI thread: uncaught"));
    EXPECT_EQ(device.OpenClassHandles(), 0) << "released with their posted calls";
}

TEST_F(AndroidProxyUtilsTest, WhileTheActivityFieldIsEmptyEveryActivityReadLogsOneErrorAndPostsNothing) {
    // A fresh device whose activity has not started: nothing read yet.
    Device empty;
    SdkService<Device>::Install useEmpty(empty);
    empty.Define(kUtil) = device.Define(kUtil);
    empty.Define(std::string(android::kActivityClass)).methods["show"] = Recorder("show");
    AndroidProxyUtils::CallActivityFunc("show");
    AndroidProxyUtils::CallActivityStaticFunc("show");
    AndroidProxyUtils::CallActivityFuncDirectly("show");
    AndroidProxyUtils::CallActivityStaticFuncDirecty("show");
    AndroidProxyUtils::Call(kUtil, "Echo");
    AndroidProxyUtils::CallStatic(kUtil, "Echo");
    EXPECT_EQ(Lines(base::LogLevel::Error), 6u);
    EXPECT_EQ(empty.PendingUiWork(), 0u);
    EXPECT_EQ(empty.OpenClassHandles(), 0);
    EXPECT_TRUE(calls.empty());
    // The direct class calls do not read the activity.
    AndroidProxyUtils::CallDirectly(kUtil, "Echo");
    AndroidProxyUtils::CallStaticDirectly(kUtil, "Echo");
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(empty.Constructed(kUtil), 1);
    // With a result: the default and a warning.
    log.Clear();
    EXPECT_FALSE(AndroidProxyUtils::CallActivityFuncDirectly<bool>("show"));
    EXPECT_EQ(Lines(base::LogLevel::Warning), 1u);
    // The field is read again at the next use, and then kept.
    const Object started = empty.StartActivity();
    const int32_t opened = empty.ClassHandlesOpened();
    AndroidProxyUtils::CallActivityFuncDirectly("show");
    AndroidProxyUtils::CallActivityFuncDirectly("show");
    EXPECT_EQ(AndroidProxyUtils::CurrentActivity(), started);
    EXPECT_EQ(empty.ClassHandlesOpened(), opened + 1) << "one read of the player class";
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(AndroidProxyUtilsTest, StaticCallsWithATextHandItBackUnchangedAndOpenAHandlePerCall) {
    const std::string text = "  Copié #rid#42  ";
    const int32_t opened = device.ClassHandlesOpened();
    EXPECT_EQ(AndroidProxyUtils::CallStaticDirectly<std::optional<std::string>>(kUtil, "Text", {text}), text);
    EXPECT_EQ(AndroidProxyUtils::CallStaticDirectly<std::optional<std::string>>(kUtil, "Text"), std::nullopt)
        << "a method without a text gives none";
    EXPECT_EQ(AndroidProxyUtils::CallStaticDirectly<std::string>(kUtil, "Text"), "");
    EXPECT_EQ(device.ClassHandlesOpened(), opened + 3);
    EXPECT_EQ(device.OpenClassHandles(), 0);
    EXPECT_EQ(AndroidProxyUtils::CallActivityStaticFuncDirectly<std::string>("version"), "14");
    EXPECT_EQ(AndroidProxyUtils::CallActivityFuncDirectly<Object>("show"), Object());
    EXPECT_TRUE(log.Lines().empty());
}

// What a publisher's double does: its activity method answers the listener object by a named
// message, which arrives on the main thread at the frame after the request.
struct PartnerListener : engine::MonoBehaviour {
    std::vector<std::string> answers;
    void onLoginSuccess(const std::string& text) { answers.push_back(text); }
};

TEST_F(AndroidProxyUtilsTest, AScriptedActivityAnswersItsListenerByANamedMessageAfterTheRequest) {
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::Messages::Register<PartnerListener>("onLoginSuccess", &PartnerListener::onLoginSuccess);
    auto* listener = engine::GameObject::Create("PartnerListener")->AddComponent<PartnerListener>();
    device.Define(std::string(android::kActivityClass)).methods["Login"] = [](const Object&,
                                                                              const Args& args) -> Value {
        engine::Messages::Post(std::get<std::string>(args.at(0)), "onLoginSuccess", "{\"userId\":\"77\"}");
        return {};
    };
    AndroidProxyUtils::CallActivityFunc("Login", {std::string("PartnerListener")});
    device.RunUiThread();
    EXPECT_TRUE(listener->answers.empty());
    eng.RunFrame();
    EXPECT_EQ(listener->answers, std::vector<std::string>{"{\"userId\":\"77\"}"});
    const std::vector<Device::Call> calls = device.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "Login");
}

}  // namespace
