#pragma once
// Keys as the frame loop sees them. Headless, a key press comes from a driver (a test, the
// developer console) and is down for exactly the next frame. Escape is the phone's back key.
namespace engine {

enum class KeyCode { None = 0, Escape = 27 };

class Input {
public:
    // True during the frame that follows a PressKey.
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
};

}  // namespace engine
