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

#include "services/analytics/AnalyticsServices.h"
#include "services/channel/AggregatorSdk.h"
#include "services/publisher/BrevikSdk.h"
#include "services/publisher/TavroSdk.h"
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
    // The game's server id in the first publisher's system (a short decimal text).
    static inline std::string PublisherServerId = "0";
    // The base address (scheme, host, port) of the first publisher's pay endpoint, which receives
    // each new order.
    static inline std::string PayEndpoint = "https://pay.example.invalid";
    // The application's package id, per channel.
    static std::string PackageId(int32_t channel);
    // The game's id in the partner store app of the aggregator's sub-channel 994.
    static inline std::string PartnerStoreGameId = "0";
    // The second publisher's log-in SDK: the game's app id (four decimal digits) and app key (32
    // lower-case hexadecimal digits, a secret: written nowhere, only whether it was given).
    static inline std::string Appid = "0000";
    static inline std::string Appkey = "00000000000000000000000000000000";
    // The game's store app ids on Android and on iOS (the log-in request's flow record).
    static inline std::string AndAppId = "com.example.towerclient.channel10";
    static inline std::string IosAppId = "0000000000";
    // The activity's method that registers the second publisher's listener object (the SDK's name).
    static inline std::string TavroListenerMethod = "SetTavroGameObjectName";
    // The customer-service web gate: its address (a page "gate.php") and its token (15 ASCII
    // letters and digits).
    static inline std::string CustomerServiceGate = "https://service.example.invalid/gate.php";
    static inline std::string CustomerServiceToken = "000000000000000";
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

// The first publisher's SDK (channels 8 and 9): services/publisher/BrevikSdk.h.

// The second publisher's SDK (channels 10 and 11): services/publisher/TavroSdk.h.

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
    // A purchase the channel was asked to pay (order, product, amount, currency, virtual amount,
    // payment type) and a custom event with its text map.
    static void OnChargeRequest(std::string_view orderId, std::string_view productId, double amount,
                                std::string_view currency, double virtualAmount, std::string_view paymentType);
    static void OnEvent(std::string_view eventId, const analytics::TextMap& values);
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
    using RoleInfo = channel::RoleRecord;
    static void CreateRole(const RoleInfo& role);
    // The role's update after an account level-up, with the same fields.
    static void UpdateRole(const RoleInfo& role);
    // Opens the aggregator's customer-service centre for the role.
    static void enterYunKeFuCenter(const RoleInfo& role);
    // Whether the channel has an exit dialog of its own (the back key leaves the quit to it), and its exit.
    static bool IsExitDialog();
    static void Exit();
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
// The same after the restart that the server's error notice asks for, the aggregator's channels
// (4 to 7) logging "222222222222" first.
void AfterErrorNoticeRestart(int32_t channel);
}  // namespace channelsdk
