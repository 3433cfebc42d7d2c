// The device a headless client talks to: the application's utility class and the activity answer
// as a phone without the partner apps would, each call one trace line, keys never written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "services/android/AndroidDevice.h"
#include "services/android/AndroidProxyUtils.h"
#include "services/sdk/SdkTrace.h"

namespace {

TEST(RecordingDeviceTest, TheUtilityClassAndTheActivityAnswerWithoutAnErrorAndRecordEachCall) {
    ASSERT_EQ(&android::Device::Current(), &android::Device::Recording());
    base::LogCapture log;
    SdkTrace trace;
    const std::string util(android::kShareUtilClass);
    EXPECT_FALSE(AndroidProxyUtils::CallDirectly<bool>(util, "isTaptapInstalled"));
    EXPECT_FALSE(AndroidProxyUtils::CallStaticDirectly<bool>(util, "joinQQGroup", {std::string("qq-key-5521")}));
    EXPECT_EQ(AndroidProxyUtils::CallStaticDirectly<std::optional<std::string>>(util, "GetClipContent"), "");
    AndroidProxyUtils::CallStaticDirectly(util, "openApp", {std::string("store-id")});
    AndroidProxyUtils::CallStatic(util, "ShareText", {std::string("Join me")});
    // Before the posted share, which runs on the UI thread.
    AndroidProxyUtils::CallActivityFuncDirectly("copyTextToClipboard", {std::string("123")});
    EXPECT_EQ(android::Device::Current().RunUiThread(), 1);
    const std::string activity = android::Describe(AndroidProxyUtils::CurrentActivity());
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                                 util + ".isTaptapInstalled()",
                                 util + ".joinQQGroup(key given)",
                                 util + ".GetClipContent()",
                                 util + ".openApp(store-id)",
                                 "Activity.copyTextToClipboard(123)",
                                 util + ".ShareText(Join me)",
                             }));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_EQ(activity.rfind(std::string(android::kActivityClass) + "#", 0), 0u);
}

}  // namespace
