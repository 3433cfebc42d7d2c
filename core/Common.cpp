#include "core/Common.h"

#include <string_view>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "core/Setting.h"
#include "engine/SystemInfo.h"

namespace {

LanguageType ChannelDefault(ChannelType channel) {
    switch (channel) {
        case ChannelType::KelpraHTM_Android:
        case ChannelType::KelpraHTM_Ios: return LanguageType::hk;
        case ChannelType::Japan_Android:
        case ChannelType::Japan_Ios: return LanguageType::ja;
        case ChannelType::Lan:
        case ChannelType::Kelpra_Android:
        case ChannelType::Kelpra_Ios:
        case ChannelType::Tavro_Android:
        case ChannelType::Tavro_Ios: return LanguageType::cn;
        default: return LanguageType::en;
    }
}

}  // namespace

LanguageType Common::GetDefaultByOmbrelLanguage() {
    using engine::SystemLanguage;
    const SystemLanguage language = engine::SystemInfo::Current().systemLanguage;
    base::LogInfo("系统语言:" + engine::SystemLanguageName(language));
    const auto value = static_cast<int32_t>(language);
    if (value < 0 || value >= engine::kSystemLanguageCount) return LanguageType::en;
    switch (language) {
        case SystemLanguage::Czech:
        case SystemLanguage::Danish:
        case SystemLanguage::Polish:
        case SystemLanguage::Romanian: return LanguageType::en;
        default: return ChannelDefault(Setting::ChannelType);
    }
}

LanguageType Common::GetDefaultByLanguageCode() {
    base::LogInfo("LanguageType codeStr" + PublisherLanguageCode);
    const std::string code = base::AsciiLower(PublisherLanguageCode);
    for (std::string_view latin : {"en", "es", "fr", "it", "nl", "pt", "ru", "de", "tr", "th"})
        if (code.starts_with(latin)) return LanguageType::en;
    if (code.starts_with("ja")) return LanguageType::ja;
    if (code.starts_with("ko")) return LanguageType::en;
    if (!code.starts_with("zh")) return LanguageType::en;
    if (code == "zh-hans" || code == "zh-cn" || code.find("zh-hans") != std::string::npos) return LanguageType::cn;
    if (code == "zh-hant" || code == "zh-tw" || code.find("zh-hant") != std::string::npos) return LanguageType::hk;
    if (code == "zh-hk") return LanguageType::hk;
    return LanguageType::tw;
}

LanguageType Common::GetDefaultLanguage() {
    if (Setting::ChannelType == ChannelType::Tavro_Android || Setting::ChannelType == ChannelType::Tavro_Ios)
        return GetDefaultByLanguageCode();
    return GetDefaultByOmbrelLanguage();
}
