#pragma once
// Shared helpers of the client. So far: the default language of a first start.
#include <string>

#include "core/LanguageType.h"

class Common {
public:
    // The language code the second publisher's SDK reports for the device ("zh-Hant-TW", ...).
    // Its bridge sets it; until then it is empty.
    static inline std::string PublisherLanguageCode;

    // From the device's system language: Czech, Danish, Polish, Romanian and any value outside
    // the engine's list give en; every other language gives the channel's default (hk for
    // channels 5 and 7, ja for 8 and 9, cn for 1, 4, 6, 10 and 11, en for the rest).
    static LanguageType GetDefaultByOmbrelLanguage();
    // From the publisher's language code (channels 10 and 11).
    static LanguageType GetDefaultByLanguageCode();
    // The rule of the build's channel: by language code on channels 10 and 11, else by system
    // language.
    static LanguageType GetDefaultLanguage();
};
