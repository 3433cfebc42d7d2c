#include "core/XCopyStr.h"

#include "engine/SystemInfo.h"

namespace {
AndroidBridge* g_bridge = nullptr;
}

void XCopyStr::SetBridge(AndroidBridge* bridge) { g_bridge = bridge; }

AndroidBridge* XCopyStr::Bridge() { return g_bridge; }

void XCopyStr::CopyText(std::string_view text) {
    if (g_bridge) g_bridge->CallActivity("copyTextToClipboard", {std::string(text)});
}

bool XCopyStr::JoinQQ(std::string_view /*groupNumber*/, std::string_view groupKey) {
    if (engine::SystemInfo::Current().platform != engine::RuntimePlatform::Android || !g_bridge) return false;
    return g_bridge->CallStaticBool("com.corvane.lib.ShareUtil", "joinQQGroup", {std::string(groupKey)});
}
