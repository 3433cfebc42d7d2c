/*
 * Turns a chosen account id into an account file and starts the main scene. The presets call
 * EnterGame directly, while typed text first passes through OnClickEnter and ReadAccountId.
 * EnterGame loads the settings, seals the check string, writes the file and only then starts the
 * load, stopping at the first step that fails.
 */
#include "devtools/scenes/LaunchIdController.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "core/ProtectedText.h"
#include "core/XFile.h"
#include "devtools/scenes/DeveloperSettings.h"
#include "devtools/scenes/LauncherScenes.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// The account file the account loader takes for server 100 when that server has none.
constexpr std::string_view kAccountFile = "AccountInfo.data";
// The member the loader opens the sealed check string under.
constexpr std::string_view kCheckStringField = "CheckString";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int32_t> LaunchIdController::ReadAccountId(std::string_view typed) {
    while (!typed.empty() && IsBlank(typed.front())) typed.remove_prefix(1);
    while (!typed.empty() && IsBlank(typed.back())) typed.remove_suffix(1);
    // One sign at most: from_chars takes a '-' itself, the '+' is dropped here.
    const bool plus = !typed.empty() && typed.front() == '+';
    if (plus) typed.remove_prefix(1);
    // "+-7" has to be refused here: with the '+' dropped, from_chars would read it as -7.
    if (typed.empty() || typed.front() == '+' || (plus && typed.front() == '-')) return std::nullopt;
    int32_t value = 0;
    const char* end = typed.data() + typed.size();
    auto [at, ec] = std::from_chars(typed.data(), end, value);
    // Both tests are needed: "2147483648" gives a range error, while "12a" reads 12 without an
    // error but stops before the end. " +42 " has been cut to "42" by now and gives 42.
    if (ec != std::errc() || at != end) return std::nullopt;
    return value;
}

void LaunchIdController::Start() {
    auto bind = [this](engine::Button* button, int32_t id) {
        // The id is captured by value, since bind's parameters are gone by the time of the click.
        if (button) button->onClick.AddListener([this, id] { EnterGame(id); }, Life());
    };
    bind(m_button_basic, 1);
    bind(m_button_intermediate, 2);
    bind(m_button_high, 3);
    if (m_button_enter) m_button_enter->onClick.AddListener([this] { OnClickEnter(); }, Life());
}

void LaunchIdController::OnClickEnter() {
    if (m_entered) return;
    // A missing input field counts as empty text and so ends in the input error.
    const std::optional<int32_t> id = ReadAccountId(m_input ? m_input->text() : std::string());
    if (!id) {
        if (m_text_tips) m_text_tips->SetText(std::string(kInputError));
        return;
    }
    EnterGame(*id);
}

void LaunchIdController::EnterGame(int32_t account_id) {
    // Tested here too, because the presets do not pass through OnClickEnter.
    if (m_entered) return;
    // The check string lives in the developer package only; without it there is no review log-in.
    base::Result<devscenes::DeveloperSettings> settings = devscenes::LoadDeveloperSettings();
    if (!settings) return;
    base::Result<std::string> sealed = ProtectedText::Protect(settings->reviewCheckString, kCheckStringField);
    if (!sealed) {
        base::LogError("launch_id: the account's check string cannot be protected: " + sealed.Error());
        return;
    }
    nlohmann::ordered_json json;
    // ordered_json keeps the order of insertion, so UserId comes first in the file.
    json["UserId"] = account_id;
    json[std::string(kCheckStringField)] = std::move(sealed).Value();
    if (base::Status written = XFile::CreatePersisitentFile(kAccountFile, json.dump()); !written) {
        base::LogError("launch_id: " + std::string(kAccountFile) + " cannot be written: " + written.Error());
        return;
    }
    // Set only once the file is written, so any earlier failure leaves the buttons usable for
    // another try.
    m_entered = true;
    StartCoroutine(devscenes::LoadMainScene(devscenes::kLaunchIdScene));
}
