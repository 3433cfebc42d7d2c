#pragma once
// The clipboard and chat-group calls that go through the Android platform bridge
// (engine/AndroidBridge.h); without one both calls do nothing (JoinQQ answers false).
#include <string>
#include <string_view>
#include <vector>

class XCopyStr {
public:
    // "copyTextToClipboard" of the activity with the text.
    static void CopyText(std::string_view text);
    // On Android only: "joinQQGroup" of "com.corvane.lib.ShareUtil" with the group key.
    static bool JoinQQ(std::string_view groupNumber, std::string_view groupKey);
};
