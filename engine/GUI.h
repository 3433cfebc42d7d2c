#pragma once
// The immediate-mode overlay of the frame loop: a component draws in its OnGUI, which the loop
// calls once a frame after LateUpdate, on every started, enabled and active component. Headless,
// a drawn label is recorded: the labels of the latest overlay pass stay readable until the next
// pass begins (tests and tools read them).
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
};

}  // namespace engine
