// The engine's platform bridge as the client installs it: core's clipboard and chat-group calls
// reach the Android device through the call bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "core/XCopyStr.h"
#include "engine/SystemInfo.h"
#include "services/ServicesApp.h"
#include "services/android/AndroidDevice.h"

namespace {

using android::Args;
using android::Object;
using android::Value;

// The Java side is replaced by lambdas that record their arguments in the fixture, so a test can
// see what crossed the bridge without a device.
class PlatformBridgeTest : public ::testing::Test {
protected:
    PlatformBridgeTest() {
        // The shared system info is reset before registration, so the bridge seen by a test comes
        // from this registration and not from an earlier test.
        engine::SystemInfo::Reset();
        servicesapp::RegisterComponents();
        device.Define(std::string(android::kActivityClass)).methods["copyTextToClipboard"] =
            [this](const Object&, const Args& args) -> Value {
            copied = args;
            return {};
        };
        // The lambda reads joins at call time, so a test can change the answer between two calls
        // without defining the method again.
        device.Define(std::string(android::kShareUtilClass)).staticMethods["joinQQGroup"] =
            [this](const Object&, const Args& args) -> Value {
            keys.push_back(std::get<std::string>(args.at(0)));
            return joins;
        };
        activity = device.StartActivity();
    }
    ~PlatformBridgeTest() override { engine::SystemInfo::Reset(); }

    android::Device device;
    SdkService<android::Device>::Install use{device};
    Object activity;
    Args copied;
    std::vector<std::string> keys;
    bool joins = true;
};

TEST_F(PlatformBridgeTest, CopyTextReachesTheActivityWithTheActivityAndTheText) {
    ASSERT_NE(engine::SystemInfo::Current().android, nullptr);
    XCopyStr::CopyText("123");
    // A fatal check, because the lines below index both arguments.
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(std::get<Object>(copied[0]), activity);
    EXPECT_EQ(std::get<std::string>(copied[1]), "123");
}

TEST_F(PlatformBridgeTest, JoinQQAnswersTheUtilityClassOnAndroidAndFalseElsewhere) {
    base::LogCapture log;
    EXPECT_TRUE(XCopyStr::JoinQQ("50001", "group-key"));
    joins = false;
    EXPECT_FALSE(XCopyStr::JoinQQ("50001", "group-key"));
    // The utility method gets the group key as its first argument. A false answer still counts as
    // a request, so the key is listed twice.
    EXPECT_EQ(keys, (std::vector<std::string>{"group-key", "group-key"}));
    joins = true;
    // The bridge stays installed and just the platform value changes, so the refusal must come
    // from the platform check. The destructor's reset undoes the change.
    engine::SystemInfo::Current().platform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_FALSE(XCopyStr::JoinQQ("50001", "group-key"));
    EXPECT_EQ(keys.size(), 2u) << "not asked off Android";
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
