#pragma once
// The clipboard, chat-group and partner-store calls that go through the Android platform bridge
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
    // On Android only: whether the partner store app is installed ("isTaptapInstalled" of
    // "com.corvane.lib.ShareUtil"), and the game's page in it by the game's id there ("openApp").
    static bool IsTaptapInstalled();
    static void OpenApp(std::string_view storeGameId);
    // On Android only: the clipboard's text ("GetClipContent" of "com.corvane.lib.ShareUtil");
    // empty when it holds none, elsewhere, or without a bridge.
    static std::string GetClipContent();
};
