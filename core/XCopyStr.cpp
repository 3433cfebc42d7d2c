#include "core/XCopyStr.h"

#include "engine/AndroidBridge.h"
#include "engine/SystemInfo.h"

void XCopyStr::CopyText(std::string_view text) {
    if (engine::AndroidBridge* bridge = engine::SystemInfo::Current().android)
        bridge->CallActivity("copyTextToClipboard", {std::string(text)});
}

bool XCopyStr::JoinQQ(std::string_view /*groupNumber*/, std::string_view groupKey) {
    engine::AndroidBridge* bridge = engine::SystemInfo::Current().android;
    if (engine::SystemInfo::Current().platform != engine::RuntimePlatform::Android || !bridge) return false;
    return bridge->CallStaticBool("com.corvane.lib.ShareUtil", "joinQQGroup", {std::string(groupKey)});
}
