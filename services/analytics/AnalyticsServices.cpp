/*
 * Implements the recording defaults of the three analytics services: each call is turned into text
 * and written to the trace, and nothing is returned. Numbers, flags and parameter maps become text
 * through Number, Flag and MapText first. Keys go through KeyGiven, while receipts, signatures and
 * tokens are replaced by fixed text, and a new method with such an argument has to do the same.
 * The recorders hold no state, so their calls need no order.
 */
#include "services/analytics/AnalyticsServices.h"

#include <string>

#include "base/Format.h"

namespace analytics {

namespace {

std::string Number(double value) { return base::Format("{0}", value); }
// Lower case, unlike ads::TrueFalse, which writes "True" and "False".
std::string Flag(bool on) { return on ? "true" : "false"; }

class RecordingGameAnalytics final : public GameAnalyticsSdk {
public:
    void Initialize() override { sdk::SdkCall("GameAnalytics.Initialize"); }
    void NewDesignEvent(std::string_view eventId) override { sdk::SdkCall("GameAnalytics.NewDesignEvent", {eventId}); }
    void SetCustomId(std::string_view userId) override { sdk::SdkCall("GameAnalytics.SetCustomId", {userId}); }
    void NewBusinessEventGooglePlay(std::string_view currency, int32_t amount, std::string_view itemType,
                                    std::string_view itemId, std::string_view cartType, std::string_view,
                                    std::string_view) override {
        const std::string count = std::to_string(amount);
        // The receipt and the signature are unnamed parameters, so the body cannot use them;
        // kHidden holds their places and the line still shows seven arguments.
        sdk::SdkCall("GameAnalytics.NewBusinessEventGooglePlay",
                     {currency, count, itemType, itemId, cartType, sdk::kHidden, sdk::kHidden});
    }
};

class RecordingMobileAnalytics final : public MobileAnalyticsSdk {
public:
    void Start(std::string_view appId, std::string_view channelId) override {
        sdk::SdkCall("MobileAnalytics.Start", {sdk::KeyGiven(appId), channelId});
    }
    void SetAccount(std::string_view accountId, std::string_view accountName, std::string_view gameServer,
                    int64_t level) override {
        // The string made by to_string lives until the end of the full call expression, so a view
        // of it inside the braces stays valid while SdkCall runs.
        sdk::SdkCall("MobileAnalytics.SetAccount", {accountId, accountName, gameServer, std::to_string(level)});
    }
    void OnMissionBegin(std::string_view missionId) override {
        sdk::SdkCall("MobileAnalytics.OnMissionBegin", {missionId});
    }
    void OnMissionCompleted(std::string_view missionId) override {
        sdk::SdkCall("MobileAnalytics.OnMissionCompleted", {missionId});
    }
    void OnMissionFailed(std::string_view missionId, std::string_view cause) override {
        sdk::SdkCall("MobileAnalytics.OnMissionFailed", {missionId, cause});
    }
    void OnPurchase(std::string_view item, int32_t number, double price) override {
        sdk::SdkCall("MobileAnalytics.OnPurchase", {item, std::to_string(number), Number(price)});
    }
    void OnUse(std::string_view item, int32_t number) override {
        sdk::SdkCall("MobileAnalytics.OnUse", {item, std::to_string(number)});
    }
    void OnReward(int64_t amount, std::string_view reason) override {
        sdk::SdkCall("MobileAnalytics.OnReward", {std::to_string(amount), reason});
    }
    void OnChargeRequest(std::string_view orderId, std::string_view productId, double amount, std::string_view currency,
                         double virtualAmount, std::string_view paymentType) override {
        sdk::SdkCall("MobileAnalytics.OnChargeRequest",
                     {orderId, productId, Number(amount), currency, Number(virtualAmount), paymentType});
    }
    void OnEvent(std::string_view eventId, const TextMap& values) override {
        sdk::SdkCall("MobileAnalytics.OnEvent", {eventId, MapText(values)});
    }
};

class RecordingAppsFlyer final : public AppsFlyerSdk {
public:
    void setAppsFlyerKey(std::string_view key) override {
        sdk::SdkCall("AppsFlyer.setAppsFlyerKey", {sdk::KeyGiven(key)});
    }
    void setAppID(std::string_view appId) override { sdk::SdkCall("AppsFlyer.setAppID", {appId}); }
    void init(std::string_view key, std::string_view callbackObject) override {
        sdk::SdkCall("AppsFlyer.init", {sdk::KeyGiven(key), callbackObject});
    }
    // Writes the fixed words "device id" in place of the value, which is ignored.
    void setAndroidIdData(std::string_view) override { sdk::SdkCall("AppsFlyer.setAndroidIdData", {"device id"}); }
    void getConversionData() override { sdk::SdkCall("AppsFlyer.getConversionData"); }
    void setCollectAndroidID(bool on) override { sdk::SdkCall("AppsFlyer.setCollectAndroidID", {Flag(on)}); }
    void setCollectIMEI(bool on) override { sdk::SdkCall("AppsFlyer.setCollectIMEI", {Flag(on)}); }
    void trackRichEvent(std::string_view eventName, const TextMap& values) override {
        // Recorded under the name trackEvent, with the map nested in the event's own brackets:
        // event "buy" with a=1 and b=2 gives "AppsFlyer.trackEvent(buy(a=1,b=2))".
        SdkTrace::Add("AppsFlyer.trackEvent(" + std::string(eventName) + "(" + MapText(values) + "))");
    }
    void setCustomerUserId(std::string_view id) override { sdk::SdkCall("AppsFlyer.setCustomerUserId", {id}); }
    void updateServerUninstallToken(std::string_view) override {
        sdk::SdkCall("AppsFlyer.updateServerUninstallToken", {sdk::kHidden});
    }
};

}  // namespace

std::string MapText(const TextMap& values) {
    std::string text;
    for (const auto& [key, value] : values) {
        // The text is non-empty after the first pair even if its key and value are empty, since
        // "=" is added each time, so a comma comes before each pair but the first. An empty map
        // gives an empty text.
        if (!text.empty()) text += ",";
        text += key + "=" + value;
    }
    return text;
}

GameAnalyticsSdk& GameAnalyticsSdk::Recording() {
    // A function-local static is built on the first call, once even with several threads, and
    // lives until the process exits, so callers may keep the reference. The two functions below
    // work the same way.
    static RecordingGameAnalytics recording;
    return recording;
}
MobileAnalyticsSdk& MobileAnalyticsSdk::Recording() {
    static RecordingMobileAnalytics recording;
    return recording;
}
AppsFlyerSdk& AppsFlyerSdk::Recording() {
    static RecordingAppsFlyer recording;
    return recording;
}

}  // namespace analytics
