/*
 * Restores the last launch choices into the controls and, on Start, turns the controls into global
 * settings and loads the main scene. OnClickStart checks the chosen option first, then writes
 * Setting, then the preferences, and only then starts the load, so the settings are in place
 * before it begins.
 */
#include "devtools/scenes/LaunchController.h"

#include <string>

#include "base/Log.h"
#include "base/TextEscape.h"
#include "core/ChannelType.h"
#include "core/Common.h"
#include "core/Setting.h"
#include "devtools/scenes/LauncherScenes.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

void LaunchController::Awake() {
    engine::Preferences& prefs = engine::Preferences::Shared();
    if (IPInput) {
        // An index stored by a build with a longer list would point past this one's.
        int32_t index = prefs.GetInt(kIpKey, 0);
        // With ten options the valid indices are 0 to 9: a stored 10 or -1 becomes 0.
        if (index < 0 || index >= static_cast<int32_t>(IPInput->options.size())) index = 0;
        IPInput->SetValueWithoutNotify(index);
    }
    const std::string built = Setting::ClientVersion;
    std::string version = prefs.GetString(kVersionKey, built);
    // With nothing stored, version already equals built. A true answer here replaces the stored
    // text with the built-in one.
    if (Common::CompareVersion(version, built)) version = built;
    if (VersionInput) VersionInput->SetTextWithoutNotify(version);
    if (StartButton) StartButton->onClick.AddListener([this] { OnClickStart(); }, Life());
    if (BundleToggle) BundleToggle->gameObject()->SetActive(false);
}

void LaunchController::OnClickStart() {
    if (m_started || !IPInput || !VersionInput) return;
    const int32_t index = IPInput->value();
    const std::string name =
        index >= 0 && index < static_cast<int32_t>(IPInput->options.size()) ? IPInput->options[index].text : "";
    const std::optional<ChannelType> channel = ChannelTypeFromName(name);
    if (!channel) {
        // Nothing is set and the button stays, so another option can be chosen.
        base::LogError("launch: the option " + base::QuoteText(name) + " names no channel type");
        return;
    }
    Setting::ChannelType = *channel;
    Setting::ClientVersion = VersionInput->text();
    Setting::NoCheckVersion = LocalConfigToggle && LocalConfigToggle->isOn();
    // Inverted: the toggle says the guide is on, the setting says it is closed. A missing toggle
    // counts as off, so the guide is closed.
    Setting::CloseGuide = !(GuideToggle && GuideToggle->isOn());
    engine::Preferences& prefs = engine::Preferences::Shared();
    prefs.SetInt(kIpKey, index);
    prefs.SetString(kVersionKey, VersionInput->text());
    // A failed save costs only the remembered choices; the launch goes on.
    if (engine::FileStatus saved = prefs.Save(); !saved)
        base::LogError("launch: the choices are not remembered: " + saved.Error());
    // Set after the refusals above, so a refused click can be repeated, while a click after this
    // one cannot start a second load.
    m_started = true;
    StartCoroutine(devscenes::LoadMainScene(devscenes::kLaunchScene));
    if (StartButton) StartButton->gameObject()->SetActive(false);
}
