#pragma once
// The immediate-mode overlay of the frame loop: a component draws in its OnGUI, which the loop
// calls once a frame after LateUpdate, on every started, enabled and active component. Headless,
// a drawn label or button is recorded: the controls of the latest overlay pass stay readable until
// the next pass begins (tests and tools read them). A button is pressed by a driver, for the next
// pass.
#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

struct GUILabel {
    // Screen pixels from the top-left corner.
    Rect area;
    std::string text;
    bool operator==(const GUILabel&) const = default;
};

class GUI {
public:
    // Only within an overlay pass; outside one it is refused and nothing is recorded.
    static void Label(const Rect& area, std::string text);
    // The labels of the latest pass, in drawing order.
    static const std::vector<GUILabel>& Labels();

    // A button with the default layout: the pass's buttons stand one below the other from the
    // top-left corner, each kButtonHeight high and as wide as its text. True once, in the pass
    // after a driver's PressButton with the same text; false outside a pass.
    static bool Button(std::string text);
    // The buttons of the latest pass, in drawing order.
    static const std::vector<GUILabel>& Buttons();
    // The driver's side: the first button of the next pass that bears this text is pressed.
    static void PressButton(std::string text);

    static constexpr float kButtonHeight = 20;
    static constexpr float kButtonCharWidth = 8;
};

}  // namespace engine
