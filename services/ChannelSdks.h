#pragma once
// Inert stand-ins of the distribution channels' SDKs and of the analytics services the
// application root starts. None reaches a network or a platform: each call is written as one
// line, "Sdk.Call(arguments)", to the recorder a test installs (SdkTrace), so it can read what
// the client asked and in which order; without a recorder the calls are written nowhere. Keys
// and passwords are never written, only whether a key was given. Each of them moves onto the
// outside services' pattern (services/sdk/SdkService.h) with its feature, keeping its call names.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/sdk/SdkTrace.h"

// The values the channels' SDKs are started with. They are settings of the build; the defaults
// are our own place-holders, not any publisher's.
struct SdkSettings {
    // The attribution SDK's developer key of each channel group (22 letters and digits).
    static inline std::string AttributionKeyJapan = "0000000000000000000000";
    static inline std::string AttributionKeyTavro = "0000000000000000000000";
    // The mobile analytics service's app id (32 upper-case hexadecimal digits).
    static inline std::string MobileAnalyticsAppId = "00000000000000000000000000000000";
    // The game's id in the first publisher's system (a short decimal text).
    static inline std::string PublisherGameId = "0";
    // The application's package id, per channel.
    static std::string PackageId(int32_t channel);
    // The game's id in the partner store app of the aggregator's sub-channel 994.
    static inline std::string PartnerStoreGameId = "0";
    // The game services' leaderboard of the medal totals (an 18-character id).
    static inline std::string GoogleRankId = "000000000000000000";
};

// The game analytics service.
class GameAnalytics {
public:
    static void Initialize();
    static bool Initialized();
    static void Reset();
};

// The first publisher's SDK (channels 8 and 9).
namespace brevik {
enum class BillingLanguage : int32_t { ENGLISH = 0, JAPANESE = 1 };
enum class BillingVersion : int32_t { GOOGLE = 0, GOOGLE_JAPAN = 1 };
class BrevikSdk {
public:
    static void SetSandBox(bool on);
    static void SetLanguage(BillingLanguage language);
    static void SetGameId(std::string_view gameId);
    static void SetVersion(BillingVersion version);
    static void UserCenterFloatViewDismiss();
    static void ExitGame();
    // The log-in with the account and password the player gave (the password is never traced),
    // and the direct log-in of a device whose password was never changed. Their answers reach
    // the log-in listener (none headless).
    static void Login(std::string_view account, std::string_view password);
    static void LoginDirect();
};
}  // namespace brevik

// The second publisher's SDK (channels 10 and 11).
namespace Tavro {
class TavroSdk {
public:
    static TavroSdk& GetInstance();
    void InitLoginSdk();
    void InitDataSdk();
    // The device's language and region code as the SDK reports it.
    std::string GetLanguageCode() const;
    // Opens the SDK's log-in; its answer reaches the log-in listener (none headless).
    void Login();
    // Tells the SDK that the game server accepted its account.
    void LoginSuccess(std::string_view uid);
    // The device id and the country the SDK reports (deviceId, country: empty headless).
    std::string GetDeviceID() const { return deviceId; }
    std::string GetCountry() const { return country; }
    std::string deviceId;
    std::string country;
    // Reports a new role.
    void CreateRole(std::string_view account, std::string_view serverId, std::string_view roleId,
                    std::string_view level, std::string_view roleName);
    // Reports the entry into the game.
    void EnterGame(std::string_view account, std::string_view serverId, std::string_view roleId, std::string_view level,
                   std::string_view vip, std::string_view roleName);
    // Reports a new account level.
    void RoleLevelUp(std::string_view account, std::string_view serverId, std::string_view roleId,
                     std::string_view level, std::string_view vip, std::string_view roleName);
};
}  // namespace Tavro

// The attribution SDK.
class AppsFlyer {
public:
    static void setAppsFlyerKey(std::string_view key);
    static void setAppID(std::string_view appId);
    static void init(std::string_view key, std::string_view callbackObject);
    static void setAndroidIdData(std::string_view androidId);
    static void setCollectAndroidID(bool on);
    static void setCollectIMEI(bool on);
    static void setCustomerUserId(std::string_view id);
};

// The mobile analytics service (channels 4 and 6).
class MobileAnalytics {
public:
    static void Start(std::string_view appId, std::string_view channelId);
    // The player's account record: account id, name, game server, level.
    static void SetAccount(std::string_view accountId, std::string_view accountName, std::string_view gameServer,
                           int64_t level);
    // A virtual-currency reward, an item purchase and an item use.
    static void OnReward(int64_t amount, std::string_view reason);
    static void OnPurchase(std::string_view item, int32_t number, double price);
    static void OnUse(std::string_view item, int32_t number);
    // The campaign battle reports, by mission id (the check point id in decimal).
    static void OnMissionBegin(std::string_view missionId);
    static void OnMissionCompleted(std::string_view missionId);
    static void OnMissionFailed(std::string_view missionId, std::string_view cause);
};

// The channel-aggregator SDK (channels 4 to 7).
class ChannelAggregatorSdk {
public:
    // The aggregator's own channel number; set by the build, 0 until then.
    static inline int32_t ChannelNumber = 0;
    static void Logout();
    // Opens the aggregator's log-in; its answer reaches the aggregator's listener (none headless).
    static void Login();
    // Shows the floating toolbar at the middle left.
    static void ShowToolBar();
    // The role-creation report of a new account: the fields as the aggregator takes them (texts).
    struct RoleInfo {
        std::string roleId, roleLevel, roleName, serverId, serverName, vipLevel, balance, createTime;
        std::string partyName, gender, power, partyId, professionId, profession, partyRoleId, partyRoleName, friendList;
    };
    static void CreateRole(const RoleInfo& role);
    // The role's update after an account level-up, with the same fields.
    static void UpdateRole(const RoleInfo& role);
    // Opens the aggregator's customer-service centre for the role.
    static void enterYunKeFuCenter(const RoleInfo& role);
};

// The start-up steps of the channels' SDKs, as the application root runs them.
namespace channelsdk {
// Channels 8 and 9: the first publisher's settings; channels 10 and 11: the second publisher's
// log-in and data SDKs; then, on those four, the attribution SDK. Nothing on other channels.
void InitChannelSdks(int32_t channel);
// Channels 8 to 11: the attribution SDK with the channel group's key and package id, with the
// conversion-data request when `conversionData` (the attribution component's own start); nothing
// on other channels.
void InitAttribution(int32_t channel, bool conversionData);
// Channels 4 and 6: the mobile analytics service with the aggregator's channel number.
void StartMobileAnalytics(int32_t channel);
// After a client restart: channels 4 to 7 log out of the aggregator; 8 and 9 dismiss the
// publisher's floating button and report the exit.
void AfterRestart(int32_t channel);
}  // namespace channelsdk
