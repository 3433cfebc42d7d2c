#pragma once
// The developer launcher scenes, which stand in front of the first scene "main":
// - "launch" (LaunchController): channel, client version and two switches, remembered in the
//   preference store;
// - "launch_id" (LaunchIdController): a test account id (typed, or one of three presets) written
//   as the local account file.
// Both end alike (LoadMainScene): "main" is loaded beside them and then they unload themselves.
// Only the developer program registers them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace devscenes {

inline constexpr std::string_view kLaunchScene = "launch";
inline constexpr std::string_view kLaunchIdScene = "launch_id";
inline constexpr std::string_view kMainScene = "main";

// The option texts of the launcher's channel list (names of ChannelType values).
const std::vector<std::string>& LauncherChannelOptions();

// Registers the scenes "launch" and "launch_id" with the running engine.
void RegisterLauncherScenes();
// The launcher scenes, and the test scenes' components by name (engine::ComponentRegistry), for
// the scenes that place them.
void RegisterDeveloperScenes();

// Loads "main" added to the loaded scenes and, once it is built, unloads `ownScene`. The engine's
// event system belongs to the engine, not to a scene, so it outlives both.
engine::Routine LoadMainScene(std::string_view ownScene);

}  // namespace devscenes
