/*
 * Turns language and platform values into names and holds the one process-wide set of device
 * facts. A value without a name comes back as its decimal number, so an integer cast to either
 * enumeration still gives printable text.
 */
#include "engine/SystemInfo.h"

#include <array>
#include <string>

namespace engine {

std::string SystemLanguageName(SystemLanguage language) {
    static constexpr std::array<std::string_view, kSystemLanguageCount> kNames = {
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Unknown",
    };
    const auto index = static_cast<int32_t>(language);
    // kNames is indexed by the enumerator's value, so its order must follow SystemLanguage. The
    // check keeps 43 or -1 from reading outside the array and returns "43" or "-1".
    if (index < 0 || index >= kSystemLanguageCount) return std::to_string(index);
    return std::string(kNames[static_cast<size_t>(index)]);
}

std::string RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    }
    return std::to_string(static_cast<int32_t>(platform));
}

SystemInfo& SystemInfo::Current() {
    // Built on the first call and shared from then on: a write through the returned reference is
    // seen by later readers.
    static SystemInfo facts;
    return facts;
}

}  // namespace engine
