#pragma once
// The application's notices and settings: pause, focus and quit, and the target frame rate.
// Components also get them as OnApplicationPause, OnApplicationFocus and OnApplicationQuit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace engine {

class Application {
public:
    // Frames per second the loop keeps to; -1 (the default) runs as fast as it can.
    static int32_t targetFrameRate();
    static void SetTargetFrameRate(int32_t fps);
    static bool isFocused();
    static bool isPaused();
    static bool isPlaying();
    // Ends the frame loop after the current frame.
    static void Quit();
    static bool quitRequested();

    // The phone's URL opener. Only http and https addresses are opened (texts with links arrive by
    // download or in mail, so a "javascript:" or "file:" address is refused and logged); headless an
    // opened address is recorded. False when refused.
    static bool OpenURL(std::string_view url);
    // An http or https address with a host and no blanks or control characters (what OpenURL
    // opens; the in-app web views take the same).
    static bool IsWebAddress(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    // The mail program with a "mailto:" link: the only other scheme opened, and only when the rest
    // is printable ASCII without blanks or the characters a link never holds as they stand (every
    // text in it escaped, so no header or recipient can be slipped in). Recorded with the opened
    // addresses; false, logged, when refused.
    static bool OpenMailLink(std::string_view link);
    static bool IsMailLink(std::string_view link);

    static Event<bool>& pauseChanged();
    static Event<bool>& focusChanged();
    static Event<>& quitting();
};

}  // namespace engine
