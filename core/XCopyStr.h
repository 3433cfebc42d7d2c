#pragma once
// The clipboard and chat-group calls that go through the Android platform bridge. The bridge
// is the platform's, one per process; until the services layer installs it, both calls do
// nothing (JoinQQ answers false).
#include <string>
#include <string_view>
#include <vector>

// What the client asks of the Android side.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // A method of the current activity, given the activity and the arguments.
    virtual void CallActivity(std::string_view method, const std::vector<std::string>& args) = 0;
    // A static method of a platform class answering a bool.
    virtual bool CallStaticBool(std::string_view className, std::string_view method,
                                const std::vector<std::string>& args) = 0;
};

class XCopyStr {
public:
    // nullptr removes it. The bridge must outlive its installation.
    static void SetBridge(AndroidBridge* bridge);
    static AndroidBridge* Bridge();

    // "copyTextToClipboard" of the activity with the text.
    static void CopyText(std::string_view text);
    // On Android only: "joinQQGroup" of "com.corvane.lib.ShareUtil" with the group key.
    static bool JoinQQ(std::string_view groupNumber, std::string_view groupKey);
};
