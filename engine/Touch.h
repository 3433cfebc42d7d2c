#pragma once
// Touches, fed by a driver (a test, the developer console, a replay). What the driver queues is
// handed to the engine's services at the start of the next frame (engine/Service.h) in the order
// queued: the UI event system turns them into pointer events, the gesture recogniser into taps,
// swipes, pinches and twists. A finger down and up queued before one frame is a press and a
// release in that frame.
#include <cstdint>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct TouchEvent {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

class Touches {
public:
    static void Down(Vector2 position, int32_t fingerId = 0);
    static void Move(Vector2 position, int32_t fingerId = 0);
    static void Up(Vector2 position, int32_t fingerId = 0);
    static void Cancel(int32_t fingerId = 0);
    // Fingers down after the last frame's touches were handed out, in the order they went down.
    static int32_t touchCount();
    // The index-th finger down (its id and latest position); a default touch out of range.
    static TouchEvent GetTouch(int32_t index);
    // Touches queued and not yet handed out.
    static const std::vector<TouchEvent>& pending();
    // With multi-touch off only one finger is heard at a time: a finger that goes down while
    // another is down is dropped, with all it does, until it lifts (as a phone's own switch
    // drops it). On by default; per engine.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
};

}  // namespace engine
