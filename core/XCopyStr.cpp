/*
 * Forwards clipboard, chat-group and store requests to Java code through the Android bridge.
 * CopyText needs only a bridge and calls the activity, while the others also require the Android
 * platform and call static methods of one helper class. Without what they need, they do nothing or
 * return false or an empty text.
 */
#include "core/XCopyStr.h"

#include <string>

#include "engine/AndroidBridge.h"
#include "engine/SystemInfo.h"

void XCopyStr::CopyText(std::string_view text) {
    if (engine::AndroidBridge* bridge = engine::SystemInfo::Current().android)
        bridge->CallActivity("copyTextToClipboard", {std::string(text)});
}

namespace {

constexpr const char* kShareUtil = "com.corvane.lib.ShareUtil";

// Null also when a bridge is set on another platform, so callers need just one test.
engine::AndroidBridge* AndroidOnly() {
    const engine::SystemInfo& device = engine::SystemInfo::Current();
    return device.platform == engine::RuntimePlatform::Android ? device.android : nullptr;
}

}  // namespace

bool XCopyStr::IsTaptapInstalled() {
    engine::AndroidBridge* bridge = AndroidOnly();
    return bridge && bridge->CallStaticBool(kShareUtil, "isTaptapInstalled", {});
}

void XCopyStr::OpenApp(std::string_view storeGameId) {
    if (engine::AndroidBridge* bridge = AndroidOnly())
        bridge->CallStatic(kShareUtil, "openApp", {std::string(storeGameId)});
}

// The group number is ignored; only the key is passed on.
bool XCopyStr::JoinQQ(std::string_view /*groupNumber*/, std::string_view groupKey) {
    engine::AndroidBridge* bridge = engine::SystemInfo::Current().android;
    if (engine::SystemInfo::Current().platform != engine::RuntimePlatform::Android || !bridge) return false;
    return bridge->CallStaticBool(kShareUtil, "joinQQGroup", {std::string(groupKey)});
}

std::string XCopyStr::GetClipContent() {
    engine::AndroidBridge* bridge = AndroidOnly();
    return bridge ? bridge->CallStaticText(kShareUtil, "GetClipContent", {}) : std::string();
}
