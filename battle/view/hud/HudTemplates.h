#pragma once
// The battle screen's HUD pages, their widgets and the pause panel as scene objects under the
// paths their slots name (the battle screen's template builds them).
namespace engine {
class UINode;
}

namespace battlehud {

// "PvE", "PvP", "ReplayPvE", "ReplayPvP" with their widgets, the door card "Door" and its marker.
void BuildPages(engine::UINode& root);
// The pause panel's buttons and icons on its node.
void BuildPause(engine::UINode& panel);

}  // namespace battlehud
