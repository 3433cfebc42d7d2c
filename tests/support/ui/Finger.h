#pragma once
// A finger on the client's UI, for the panel kit and the screens' kit: presses, holds, drags and
// typing through the UI ray cast, and the texts and states read back, on whatever engine runs. A
// kit says how a frame passes (StepFrame).
//
// Paths are searched from "UIRoot/UIpanel", "UIRoot/SortedPanel" and "UIRoot/Guide" (so
// "Shop/ButtonBuy"), or from the top when they start with "UIRoot/" (inactive objects are found
// too). A click, hold or drag by path presses the centre of the object's rectangle: whatever the
// ray cast finds topmost there takes the press, so a covered or inactive widget takes none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/UIPanel.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

namespace testsupport {

class Finger {
public:
    virtual ~Finger() = default;

    // Frames of `seconds` each (default 50 ms) / whole seconds in such frames.
    void Step(int32_t frames = 1, double seconds = 0.05);
    void StepSeconds(double seconds, double frame = 0.05);

    // Press and release at the object's centre, then one frame. True when the ray cast found the
    // object (or something inside it) topmost there.
    bool Click(std::string_view path);
    // The same on an object found otherwise (one of several copies of a template of one name).
    bool Click(engine::GameObject& object);
    void ClickAt(engine::Vector2 screen);
    // Down, the seconds in frames of 50 ms, up.
    bool Hold(std::string_view path, float seconds);
    // Down at the centre, moved by `delta` in `steps` frames, up.
    bool Drag(std::string_view path, engine::Vector2 delta, int32_t steps = 5);
    // The same from a screen point (a world behind the screens, as the campaign map).
    void DragAt(engine::Vector2 at, engine::Vector2 delta, int32_t steps = 5);
    // Focuses the input field at the path and types the text. The characters taken.
    int32_t Type(std::string_view path, std::string_view text);
    // The same on an input field found otherwise (a scene's own canvas).
    int32_t Type(engine::GameObject& object, std::string_view text);
    void BackKey();

    engine::GameObject* Find(std::string_view path) const;
    engine::Vector2 ScreenCenter(std::string_view path) const;
    engine::Vector2 ScreenCenter(const engine::GameObject& object) const;
    // The topmost object the UI ray cast finds at a screen point (nullptr: none).
    engine::GameObject* TopAt(engine::Vector2 screen) const;
    std::string TextOf(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    int32_t SiblingIndex(std::string_view path) const;
    // The panel manager's window stack.
    std::vector<UIPanel> Stack() const;

protected:
    // One frame of `seconds` on the kit's clock.
    virtual void StepFrame(double seconds) = 0;

private:
    engine::GameObject* Require(std::string_view path) const;
};

}  // namespace testsupport
