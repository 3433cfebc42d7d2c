/*
 * Reads a small JSON settings file and accepts it whole or not at all. ReadDeveloperSettings
 * checks the size, the JSON form and then each member, and returns at the first failure with its
 * reason. LoadDeveloperSettings supplies the package path and logs that reason before handing the
 * same result to its caller.
 */
#include "devtools/scenes/DeveloperSettings.h"

#include <nlohmann/json.hpp>

#include "base/FileRead.h"
#include "base/Log.h"
#include "engine/Paths.h"

namespace devscenes {
namespace {

// The settings file is a few lines; anything larger is not one.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

bool IsReviewCheckString(std::string_view text) {
    if (text.size() != 16) return false;
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    return true;
}

}  // namespace

base::Result<DeveloperSettings> ReadDeveloperSettings(const std::string& path) {
    using R = base::Result<DeveloperSettings>;
    auto fail = [&](const std::string& why) { return R::Fail(path + ": " + why); };
    base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(path, kMaxSettingsBytes);
    if (!bytes) return R::Fail(bytes.Error());
    // The last argument turns parse exceptions off: broken text gives a discarded value, which the
    // next line tests.
    const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    DeveloperSettings settings;
    auto check = json.find("ReviewCheckString");
    if (check == json.end() || !check->is_string()) return fail("\"ReviewCheckString\" is no text");
    settings.reviewCheckString = check->get<std::string>();
    if (!IsReviewCheckString(settings.reviewCheckString))
        return fail("\"ReviewCheckString\" is not 16 lower-case letters");
    auto codes = json.find("AccessCodes");
    if (codes == json.end() || !codes->is_array()) return fail("\"AccessCodes\" is no list");
    for (const nlohmann::json& code : *codes) {
        // One bad entry refuses the whole file, while an empty list never enters the loop and is
        // accepted.
        if (!code.is_string() || code.get<std::string>().empty())
            return fail("\"AccessCodes\" holds a non-text or an empty text");
        settings.accessCodes.push_back(code.get<std::string>());
    }
    return settings;
}

base::Result<DeveloperSettings> LoadDeveloperSettings() {
    const std::string path = engine::Paths::StreamingAssetsPath() + "/" + std::string(kDeveloperSettingsFile);
    base::Result<DeveloperSettings> settings = ReadDeveloperSettings(path);
    // The caller receives an error that is already logged, so it can simply stop, as
    // LaunchIdController::EnterGame does.
    if (!settings) base::LogError("developer settings unavailable: " + settings.Error());
    return settings;
}

}  // namespace devscenes
