#pragma once
// A finger on the screen: presses, holds, drags, taps on world objects and typing, all through
// the touches the frame loop hands to the UI event system and the gesture recogniser (Touch.h),
// so that whatever the ray cast finds topmost takes the touch, as on a phone. The tests' kits and
// the client's play mode drive the screen with it; a subclass says how a frame passes (StepFrame)
// and where a path is looked for (Find).
//
// A press by path touches the centre of the object's rectangle: a covered or inactive widget takes
// none. A world object is tapped at its collider's centre as the lowest camera that sees it draws
// it (WorldTaps.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Vector2.h"

namespace engine {

class GameObject;

class Finger {
public:
    virtual ~Finger() = default;

    // Frames of `seconds` each (default 50 ms) / whole seconds in such frames.
    void Step(int32_t frames = 1, double seconds = 0.05);
    void StepSeconds(double seconds, double frame = 0.05);

    // Press and release at the object's centre, then one frame. True when the ray cast found the
    // object (or something inside it) topmost there.
    bool Click(std::string_view path);
    bool Click(GameObject& object);
    void ClickAt(Vector2 screen);
    // Down, the seconds in frames of 50 ms, up.
    bool Hold(std::string_view path, float seconds);
    // Down at the centre, moved by `delta` in `steps` frames, up.
    bool Drag(std::string_view path, Vector2 delta, int32_t steps = 5);
    // The same from a screen point (a world behind the screens, as the campaign map).
    void DragAt(Vector2 at, Vector2 delta, int32_t steps = 5);
    // From a point to another as a card is dragged: down, a first move just past the drag
    // threshold (short of a swipe), then `frames` moves along the way, up, and the frame that hands
    // out the lift (unless `liftFrame` is false: the caller's next frame does).
    void DragBetween(Vector2 from, Vector2 to, int32_t frames = 4, bool liftFrame = true);
    // Taps the world object that a camera shows and a tap's ray reaches, by its name, the end of
    // its path or a name on its path (FindTap, WorldTaps.h); false, with nothing touched, for none.
    bool TapObject(std::string_view name);
    // Focuses the input field at the path and types the text. The characters taken.
    int32_t Type(std::string_view path, std::string_view text);
    int32_t Type(GameObject& object, std::string_view text);
    void BackKey();

    // The object at the path, inactive ones too (nullptr: none). By default a path from a root
    // object of the scenes ("UIRoot/UIpanel/Shop").
    virtual GameObject* Find(std::string_view path) const;
    Vector2 ScreenCenter(std::string_view path) const;
    Vector2 ScreenCenter(const GameObject& object) const;
    // The topmost object the UI ray cast finds at a screen point (nullptr: none).
    GameObject* TopAt(Vector2 screen) const;
    // Whether a press at the object's centre would reach it: active, and topmost there (itself or
    // something inside it).
    bool Reaches(const GameObject& object) const;
    std::string TextOf(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    int32_t SiblingIndex(std::string_view path) const;

protected:
    // One frame of `seconds` on the driver's clock.
    virtual void StepFrame(double seconds) = 0;

private:
    GameObject* Require(std::string_view path) const;
};

// The screen point of the centre of an object's rectangle (std::out_of_range without one).
Vector2 ScreenCenterOf(const GameObject& object);

}  // namespace engine
