#pragma once
// Process-wide build and run switches. Every process starts from the defaults below; nothing here
// is saved. The launcher scene and the developer console flip the developer switches at run time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ChannelType.h"
#include "core/LanguageType.h"

class Setting {
public:
    static inline ::ChannelType ChannelType = ::ChannelType::Tavro_Android;
    static inline bool NoCheckVersion = false;
    static inline bool SkipPve = false;
    static inline bool CanOpenAI = false;
    static inline bool IsAIStart = false;
    static inline bool ISAIRandomCreat = false;
    static inline bool CloseGuide = false;
    static inline bool LoadByCode = false;
    static inline bool GuideLocal = false;
    // Cache behind HttpCheckVersionUrl; empty means nothing cached.
    static inline std::string httpCheckVersionUrl;
    static inline std::string ClientAddress;
    // Our default game server address: the local machine.
    static inline std::string ServerId = "127.0.0.1";
    static inline int32_t ServerPort = 9320;
    // Where channels 8 to 11 post their channel for the game server's "host:port".
    static inline std::string ChannelPostUrl = "http://127.0.0.1:9380/channel";
    static inline std::string ClientVersion = "1.0.1.26";
    static inline std::string DataVersion;
    static inline std::string repVersion = "0";
    static inline ::LanguageType Language = ::LanguageType::en;
    // A run switch: the device language of a first start instead of the device's rule.
    static inline std::optional<::LanguageType> FirstStartLanguage;
    static inline int32_t AppointTowerID = 0;
    // The folder of the packaged data files, as the client program was told it ("--data").
    static inline std::string DataFolder;
    // The service that answers the caller's public address as plain text, asked once a run by
    // the main screen; empty: no report.
    static inline std::string ExternalAddressUrl;

    static constexpr std::string_view ConfigLuaFileName = "ClientConfig.lua";
    static constexpr int32_t HideTime = 77760000;  // 900 days: longer counts as permanent
    static constexpr int32_t MaxWeaponLevel = 20;
    static constexpr float PveMapDistance = 90.0f;
    static constexpr int32_t SeasonEndWarning = 120;

    // The version-check address of the current channel's server partition (the resource
    // manager's server configuration), looked up on the first read and cached. With no partition
    // (or no resource manager) it is empty and nothing is cached, so a later read looks again.
    static std::string HttpCheckVersionUrl();
    // Writing an empty text clears the cache: the next read looks the partition up again.
    static void SetHttpCheckVersionUrl(std::string value);
    // The resource manager's data list's replay version when there is one and it is not empty,
    // else repVersion.
    static std::string RepVersion();

    // Every field back to its default (tests and tools).
    static void ResetDefaults();
};
