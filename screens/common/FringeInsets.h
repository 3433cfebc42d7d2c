#pragma once
// The insets of screens with a notch, shared by the main screen (at each opening) and the
// settings' notch switch: the panels' container, the guide layer and the replay video move 90
// units inwards on both sides (or back to 0), and the guide's dark backdrop always reaches 300
// units beyond both sides. An object that is missing is skipped.
namespace engine {
class RectTransform;
}

namespace fringe {

inline constexpr float kInset = 90;
inline constexpr float kGuideBackdropReach = 300;
inline constexpr const char* kGuidePath = "UIRoot/Guide";
inline constexpr const char* kVideoPath = "ReplayVideoObj/ReplayVideoCanvas/VideoRoot/ObjVideoPlay";
inline constexpr const char* kBackdropPath = "UIRoot/Guide/BlackGround";

// `panels` is the container of every panel (the panel manager's root of auto-sorted panels).
void Apply(engine::RectTransform* panels, bool on);

}  // namespace fringe
