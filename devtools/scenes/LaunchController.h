#pragma once
// The "launch" scene's component: the developer picks the channel, edits the client version and
// sets the version-check and tutorial switches; Start puts them into Setting, remembers them in
// the preference store ("ip": the option index, "version": the version text) and goes on to
// "main". The fields are set by the scene.
#include <cstdint>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class Toggle;
}  // namespace engine

class LaunchController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view kIpKey = "ip";
    static constexpr std::string_view kVersionKey = "version";

    engine::InputField* VersionInput = nullptr;
    // Read by nothing.
    engine::Toggle* OfflineToggle = nullptr;
    // On: the loading stages skip the version checks and the hot update.
    engine::Toggle* LocalConfigToggle = nullptr;
    // On: the tutorial runs.
    engine::Toggle* GuideToggle = nullptr;
    // Hidden at start and read by nothing.
    engine::Toggle* BundleToggle = nullptr;
    engine::Button* StartButton = nullptr;
    // Option texts are names of ChannelType values.
    engine::Dropdown* IPInput = nullptr;

    void OnClickStart();

protected:
    void Awake() override;

private:
    bool m_started = false;
};
