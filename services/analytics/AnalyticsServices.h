#pragma once
// The three outside analytics services the client reports to, on the outside services' pattern
// (services/README.md): the game analytics service (every channel), the mobile analytics service
// (channels 4 and 6) and the attribution SDK (channels 8 to 11, and whatever reaches the
// attribution component elsewhere). Each holds only the calls the client makes; the recording
// defaults write one SdkTrace line per call and answer nothing, since the client reads no result.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/sdk/SdkService.h"

namespace analytics {

// A text-to-text parameter map, in the order the caller built it.
using TextMap = std::vector<std::pair<std::string, std::string>>;

class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;
    static GameAnalyticsSdk& Recording();

    virtual void Initialize() = 0;
    virtual void NewDesignEvent(std::string_view eventId) = 0;
    virtual void SetCustomId(std::string_view userId) = 0;
    // A store purchase on Google Play; the receipt and its signature are secrets of the player's.
    virtual void NewBusinessEventGooglePlay(std::string_view currency, int32_t amount, std::string_view itemType,
                                            std::string_view itemId, std::string_view cartType,
                                            std::string_view receipt, std::string_view signature) = 0;
};

class MobileAnalyticsSdk {
public:
    virtual ~MobileAnalyticsSdk() = default;
    static MobileAnalyticsSdk& Recording();

    virtual void Start(std::string_view appId, std::string_view channelId) = 0;
    virtual void SetAccount(std::string_view accountId, std::string_view accountName, std::string_view gameServer,
                            int64_t level) = 0;
    virtual void OnMissionBegin(std::string_view missionId) = 0;
    virtual void OnMissionCompleted(std::string_view missionId) = 0;
    virtual void OnMissionFailed(std::string_view missionId, std::string_view cause) = 0;
    virtual void OnPurchase(std::string_view item, int32_t number, double price) = 0;
    virtual void OnUse(std::string_view item, int32_t number) = 0;
    virtual void OnReward(int64_t amount, std::string_view reason) = 0;
    virtual void OnChargeRequest(std::string_view orderId, std::string_view productId, double amount,
                                 std::string_view currency, double virtualAmount, std::string_view paymentType) = 0;
    virtual void OnEvent(std::string_view eventId, const TextMap& values) = 0;
};

class AppsFlyerSdk {
public:
    virtual ~AppsFlyerSdk() = default;
    static AppsFlyerSdk& Recording();

    virtual void setAppsFlyerKey(std::string_view key) = 0;
    virtual void setAppID(std::string_view appId) = 0;
    virtual void init(std::string_view key, std::string_view callbackObject) = 0;
    virtual void setAndroidIdData(std::string_view androidId) = 0;
    virtual void getConversionData() = 0;
    virtual void setCollectAndroidID(bool on) = 0;
    virtual void setCollectIMEI(bool on) = 0;
    virtual void trackRichEvent(std::string_view eventName, const TextMap& values) = 0;
    virtual void setCustomerUserId(std::string_view id) = 0;
    virtual void updateServerUninstallToken(std::string_view token) = 0;
};

// "k=v,k=v", as the trace lines write a parameter map.
std::string MapText(const TextMap& values);

}  // namespace analytics
