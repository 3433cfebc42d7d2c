#pragma once
// Touch gestures over the touches a driver feeds (engine/Touch.h), recognised once per frame in
// real (unscaled) time:
//   TouchStart        a finger went down
//   TouchDown         every frame a finger stays down (after its start frame)
//   TouchUp           a finger went up (or was cancelled)
//   SimpleTap         up within tapTime of its start, never moved past swipeThreshold
//   DoubleTap         a second simple tap within doubleTapTime of the first, near it
//   SwipeStart/Swipe/SwipeEnd  one finger moved past swipeThreshold; Swipe every frame it moves
//   DragStart/Drag/DragEnd     the same for a finger that went down on a collider of the
//                     settings' dragLayers (the main camera's ray), instead of the swipe events
//   Pinch / Twist     two fingers down: the change of their distance / of their angle, per frame
//   OverUIElement     every frame a finger is down over a UI element that takes rays
//   UIElementTouchUp  a finger went up over such an element
// Each event carries a Gesture record. UI hits come from the UI ray cast of the event system
// (engine/ui/EventSystem.h), topmost first.
#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Vector2.h"

namespace engine {

class GameObject;

enum class SwipeDirection : int32_t { None = 0, Left, Right, Up, Down, Other };

struct Gesture {
    int32_t fingerIndex = 0;
    int32_t touchCount = 0;  // fingers down when the event was raised
    Vector2 startPosition;   // where the finger went down
    Vector2 position;        // now (the middle of the two fingers for pinch and twist)
    Vector2 deltaPosition;   // movement since the last frame
    float actionTime = 0;    // real seconds since the finger went down
    float deltaTime = 0;     // real seconds since the last frame
    SwipeDirection swipe = SwipeDirection::None;
    float swipeLength = 0;  // pixels from the start
    Vector2 swipeVector;    // position - startPosition
    float deltaPinch = 0;   // change of the fingers' distance this frame (pinch)
    float twistAngle = 0;   // change of the fingers' angle this frame, degrees (twist)
    float twoFingerDistance = 0;
    bool isOverGui = false;
    GameObject* pickedObject = nullptr;     // drags: the collider's object the finger went down on
    GameObject* pickedUIElement = nullptr;  // the topmost UI element under the position
    std::vector<GameObject*> uiElements;    // every UI element under the position, topmost first
};

class Gestures {
public:
    // Settings of the running engine's recogniser (pixels and real seconds).
    struct Settings {
        float swipeThreshold = 15;
        float tapTime = 0.5f;
        float doubleTapTime = 0.3f;
        float doubleTapDistance = 40;
        float minPinchLength = 0;
        float minTwistAngle = 0;
        // Layers whose colliders turn a swipe into a drag (none: every move is a swipe).
        int32_t dragLayers = 0;
    };
    static Settings& settings();

    static Event<const Gesture&>& On_TouchStart();
    static Event<const Gesture&>& On_TouchDown();
    static Event<const Gesture&>& On_TouchUp();
    static Event<const Gesture&>& On_SimpleTap();
    static Event<const Gesture&>& On_DoubleTap();
    static Event<const Gesture&>& On_SwipeStart();
    static Event<const Gesture&>& On_Swipe();
    static Event<const Gesture&>& On_SwipeEnd();
    static Event<const Gesture&>& On_DragStart();
    static Event<const Gesture&>& On_Drag();
    static Event<const Gesture&>& On_DragEnd();
    static Event<const Gesture&>& On_Pinch();
    static Event<const Gesture&>& On_Twist();
    static Event<const Gesture&>& On_OverUIElement();
    static Event<const Gesture&>& On_UIElementTouchUp();

    // Fingers down now.
    static int32_t touchCount();
};

}  // namespace engine
