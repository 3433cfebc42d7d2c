/*
 * Forwards the static SDK calls to whichever service SdkService currently holds, and decides by
 * channel number which SDKs are started and which are told of a restart. The wrappers pass their
 * arguments on as they get them; the only state kept here is one flag for the game analytics
 * start. InitChannelSdks sets up the publisher's SDK first and then hands over to InitAttribution,
 * which can also be called alone. AfterErrorNoticeRestart runs through AfterRestart in the same
 * way. A channel outside a function's groups passes through without any call.
 */
#include "services/ChannelSdks.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/SystemInfo.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/channel/AggregatorSdk.h"
#include "services/sdk/SdkService.h"

namespace {

// Tells whether Initialize has run since the start or the last Reset. It is this file's own note
// and is not read back from the service.
bool g_analyticsInitialized = false;

// The service is looked up at each call and no reference is kept here between calls.
analytics::AppsFlyerSdk& Af() { return SdkService<analytics::AppsFlyerSdk>::Get(); }
analytics::MobileAnalyticsSdk& Mobile() { return SdkService<analytics::MobileAnalyticsSdk>::Get(); }

}  // namespace

// Channel 10 gives "com.example.towerclient.channel10", the same text as the default of
// SdkSettings::AndAppId.
std::string SdkSettings::PackageId(int32_t channel) {
    return "com.example.towerclient.channel" + std::to_string(channel);
}

void GameAnalytics::Initialize() {
    // Set before the service starts, so Initialized() already answers true to code that runs
    // during that start. A second call is not held back and starts the service again.
    g_analyticsInitialized = true;
    SdkService<analytics::GameAnalyticsSdk>::Get().Initialize();
}
bool GameAnalytics::Initialized() { return g_analyticsInitialized; }
// Clears only the flag; the service itself is not told.
void GameAnalytics::Reset() { g_analyticsInitialized = false; }

// The static calls keep their names for their callers; the service in use answers them.
void AppsFlyer::setAppsFlyerKey(std::string_view key) { Af().setAppsFlyerKey(key); }
void AppsFlyer::setAppID(std::string_view appId) { Af().setAppID(appId); }
void AppsFlyer::init(std::string_view key, std::string_view callbackObject) { Af().init(key, callbackObject); }
void AppsFlyer::setAndroidIdData(std::string_view androidId) { Af().setAndroidIdData(androidId); }
void AppsFlyer::setCollectAndroidID(bool on) { Af().setCollectAndroidID(on); }
void AppsFlyer::setCollectIMEI(bool on) { Af().setCollectIMEI(on); }
void AppsFlyer::setCustomerUserId(std::string_view id) { Af().setCustomerUserId(id); }

void MobileAnalytics::SetAccount(std::string_view accountId, std::string_view accountName, std::string_view gameServer,
                                 int64_t level) {
    Mobile().SetAccount(accountId, accountName, gameServer, level);
}
void MobileAnalytics::OnReward(int64_t amount, std::string_view reason) { Mobile().OnReward(amount, reason); }
void MobileAnalytics::OnPurchase(std::string_view item, int32_t number, double price) {
    Mobile().OnPurchase(item, number, price);
}
void MobileAnalytics::OnUse(std::string_view item, int32_t number) { Mobile().OnUse(item, number); }
void MobileAnalytics::OnMissionBegin(std::string_view missionId) { Mobile().OnMissionBegin(missionId); }
void MobileAnalytics::OnMissionCompleted(std::string_view missionId) { Mobile().OnMissionCompleted(missionId); }
void MobileAnalytics::OnMissionFailed(std::string_view missionId, std::string_view cause) {
    Mobile().OnMissionFailed(missionId, cause);
}
void MobileAnalytics::OnChargeRequest(std::string_view orderId, std::string_view productId, double amount,
                                      std::string_view currency, double virtualAmount, std::string_view paymentType) {
    Mobile().OnChargeRequest(orderId, productId, amount, currency, virtualAmount, paymentType);
}
void MobileAnalytics::OnEvent(std::string_view eventId, const analytics::TextMap& values) {
    Mobile().OnEvent(eventId, values);
}
void MobileAnalytics::Start(std::string_view appId, std::string_view channelId) { Mobile().Start(appId, channelId); }

// The calls the account roads make by these names reach the SDK in use (services/channel/).
void ChannelAggregatorSdk::Logout() { SdkService<channel::AggregatorSdk>::Get().Logout(); }
void ChannelAggregatorSdk::Login() { SdkService<channel::AggregatorSdk>::Get().Login(); }
void ChannelAggregatorSdk::ShowToolBar() { SdkService<channel::AggregatorSdk>::Get().ShowToolBar(); }
// RoleInfo is an alias of channel::RoleRecord, so the record goes through without conversion.
void ChannelAggregatorSdk::CreateRole(const RoleInfo& r) { SdkService<channel::AggregatorSdk>::Get().CreateRole(r); }
void ChannelAggregatorSdk::UpdateRole(const RoleInfo& r) { SdkService<channel::AggregatorSdk>::Get().UpdateRole(r); }
void ChannelAggregatorSdk::enterYunKeFuCenter(const RoleInfo& r) {
    SdkService<channel::AggregatorSdk>::Get().EnterYunKeFuCenter(r);
}
bool ChannelAggregatorSdk::IsExitDialog() { return SdkService<channel::AggregatorSdk>::Get().IsExitDialog(); }
void ChannelAggregatorSdk::Exit() { SdkService<channel::AggregatorSdk>::Get().Exit(); }

namespace channelsdk {

void InitChannelSdks(int32_t channel) {
    if (channel == 8 || channel == 9) {
        brevik::BrevikSdk& sdk = brevik::BrevikSdk::GetInstance();
        sdk.SetSandBox(false);
        sdk.SetLanguage(brevik::BillingLanguage::JAPANESE);
        // The setting is read at this moment, so a build that replaces the default has to assign
        // it before this call.
        sdk.SetGameId(SdkSettings::PublisherGameId);
        sdk.SetVersion(brevik::BillingVersion::GOOGLE_JAPAN);
    } else if (channel == 10 || channel == 11) {
        Tavro::TavroSdk::GetInstance().InitLoginSdk();
        Tavro::TavroSdk::GetInstance().InitDataSdk();
    }
    // Called for every channel, since InitAttribution does its own channel test. The conversion
    // data is not requested on this path.
    InitAttribution(channel, false);
}

void InitAttribution(int32_t channel, bool conversionData) {
    // A view into the static settings text, not a copy: the setting must not be reassigned while
    // this function runs.
    std::string_view key;
    if (channel == 8 || channel == 9)
        key = SdkSettings::AttributionKeyJapan;
    else if (channel == 10 || channel == 11)
        key = SdkSettings::AttributionKeyTavro;
    else
        return;
    AppsFlyer::setAppsFlyerKey(key);
    // PackageId returns a temporary string, so the view passed on is valid only until this
    // statement ends.
    AppsFlyer::setAppID(SdkSettings::PackageId(channel));
    AppsFlyer::init(key, "AppsFlyerTrackerCallbacks");
    AppsFlyer::setAndroidIdData(engine::SystemInfo::Current().deviceUniqueIdentifier);
    // Goes straight to the service because the AppsFlyer class has no wrapper for this request.
    if (conversionData) Af().getConversionData();
    // The device id was handed over explicitly above; the SDK's own collecting of the Android id
    // and the IMEI is switched off for both channel groups.
    AppsFlyer::setCollectAndroidID(false);
    AppsFlyer::setCollectIMEI(false);
}

void StartMobileAnalytics(int32_t channel) {
    // Narrower than the aggregator's group: 5 and 7 use the aggregator but not this service.
    if (channel != 4 && channel != 6) return;
    // The channel id is the aggregator's number, not the `channel` argument. Called before the
    // build has set it, this starts the service with "0".
    MobileAnalytics::Start(SdkSettings::MobileAnalyticsAppId, std::to_string(ChannelAggregatorSdk::ChannelNumber));
}

void AfterRestart(int32_t channel) {
    if (channel >= 4 && channel <= 7) {
        ChannelAggregatorSdk::Logout();
    } else if (channel == 8 || channel == 9) {
        brevik::BrevikSdk::GetInstance().UserCenterFloatViewDismiss();
        brevik::BrevikSdk::GetInstance().ExitGame();
    }
}

void AfterErrorNoticeRestart(int32_t channel) {
    if (channel >= 4 && channel <= 7) base::LogInfo("222222222222");
    // Runs for every channel, as AfterRestart picks the group itself; 10 and 11 fall through it
    // with no call.
    AfterRestart(channel);
}

}  // namespace channelsdk
