#pragma once
// The developer package's settings file: the review accounts' check string and the access codes
// of the hidden gate. They are kept out of the code so that no program carries them; only the
// developer package ships the file, and the release program neither reads nor packages it.
//
//     {"ReviewCheckString": "<16 lower-case letters>", "AccessCodes": ["<code>", ...]}
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace devscenes {

struct DeveloperSettings {
    std::string reviewCheckString;
    std::vector<std::string> accessCodes;
};

// The file's name in the package folder.
inline constexpr std::string_view kDeveloperSettingsFile = "DeveloperSettings.json";

// Reads and checks the file at `path`; the error names the file and says what is wrong.
base::Result<DeveloperSettings> ReadDeveloperSettings(const std::string& path);
// The package's file (kDeveloperSettingsFile in the streaming-assets folder), read afresh at each
// call; a missing or bad one logs one error line naming it and the reason.
base::Result<DeveloperSettings> LoadDeveloperSettings();

}  // namespace devscenes
