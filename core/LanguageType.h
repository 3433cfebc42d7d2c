/*
 * Numbers the languages from 1 to 15 without gaps, so that one range test tells a listed value and
 * the value less one is its place in the table of names.
 */
#pragma once
// The languages of the client's texts.
#include <array>
#include <cstdint>
#include <string_view>

enum class LanguageType : int32_t {
    en = 1,
    cn = 2,
    ru = 3,
    de = 4,
    fr = 5,
    es = 6,
    pt = 7,
    it = 8,
    nl = 9,
    tr = 10,
    ja = 11,
    ko = 12,
    th = 13,
    tw = 14,
    hk = 15,
};

inline constexpr bool IsLanguageType(int32_t value) { return value >= 1 && value <= 15; }

// The enumeration name ("en"); "" for a value outside the list.
inline constexpr std::string_view LanguageName(LanguageType language) {
    // The names stand in the order of the enumerators: tw is 14 and reads kNames[13].
    constexpr std::array<std::string_view, 15> kNames = {"en", "cn", "ru", "de", "fr", "es", "pt", "it",
                                                         "nl", "tr", "ja", "ko", "th", "tw", "hk"};
    const auto value = static_cast<int32_t>(language);
    return IsLanguageType(value) ? kNames[static_cast<size_t>(value - 1)] : std::string_view();
}
