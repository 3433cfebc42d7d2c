#pragma once
// The application's notices and settings: pause, focus and quit, and the target frame rate.
// Components also get them as OnApplicationPause, OnApplicationFocus and OnApplicationQuit.
#include <cstdint>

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

    static Event<bool>& pauseChanged();
    static Event<bool>& focusChanged();
    static Event<>& quitting();
};

}  // namespace engine
