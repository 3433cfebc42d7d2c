#pragma once
// Keys as the frame loop sees them. Headless, a key press or release comes from a driver (a test,
// the developer console) and holds for exactly the next frame. Escape is the phone's back key;
// Alpha0 to Alpha9 are the number keys of the keyboard's main row.
#include "engine/Vector3.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Escape = 27,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
};

class Input {
public:
    // True during the frame that follows a PressKey.
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    // True during the frame that follows a ReleaseKey.
    static bool GetKeyUp(KeyCode key);
    static void ReleaseKey(KeyCode key);
};

// The phone's gyroscope, headless: a driver says whether the phone has one and sets the gravity
// vector it reads (units of g in device axes). Per engine.
class Gyroscope {
public:
    static bool supported();
    static bool enabled();
    static void SetEnabled(bool on);
    // The gravity vector; (0, 0, 0) while switched off or without one.
    static Vector3 gravity();
    // The driver's side.
    static void SetSupported(bool has);
    static void SetGravity(Vector3 g);
};

}  // namespace engine
