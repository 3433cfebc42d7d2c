#pragma once
// The distribution channel of a build: it picks the SDKs, the server partition, the log-in path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ChannelType : int32_t {
    Lan = 1,
    HXLA = 3,
    Kelpra_Android = 4,
    KelpraHTM_Android = 5,
    Kelpra_Ios = 6,
    KelpraHTM_Ios = 7,
    Japan_Android = 8,
    Japan_Ios = 9,
    Tavro_Android = 10,
    Tavro_Ios = 11,
};

// The value's name as the build knows it ("Kelpra_Android"); the number as text for a value
// outside the list. The log upload's folder and the channel reports use it.
inline std::string ChannelTypeName(ChannelType channel) {
    switch (channel) {
        case ChannelType::Lan: return "Lan";
        case ChannelType::HXLA: return "HXLA";
        case ChannelType::Kelpra_Android: return "Kelpra_Android";
        case ChannelType::KelpraHTM_Android: return "KelpraHTM_Android";
        case ChannelType::Kelpra_Ios: return "Kelpra_Ios";
        case ChannelType::KelpraHTM_Ios: return "KelpraHTM_Ios";
        case ChannelType::Japan_Android: return "Japan_Android";
        case ChannelType::Japan_Ios: return "Japan_Ios";
        case ChannelType::Tavro_Android: return "Tavro_Android";
        case ChannelType::Tavro_Ios: return "Tavro_Ios";
    }
    return std::to_string(static_cast<int32_t>(channel));
}

// The value a build's name stands for, read exactly (letter case included); none for a text that
// names no value (a number is no name).
inline std::optional<ChannelType> ChannelTypeFromName(std::string_view name) {
    for (int32_t v = 1; v <= static_cast<int32_t>(ChannelType::Tavro_Ios); ++v) {
        const auto channel = static_cast<ChannelType>(v);
        const std::string known = ChannelTypeName(channel);
        if (!known.empty() && known.front() >= 'A' && known == name) return channel;
    }
    return std::nullopt;
}
