#include "services/ChannelSdks.h"

#include "base/Format.h"
#include "engine/SystemInfo.h"
#include "services/channel/AggregatorSdk.h"
#include "services/sdk/SdkService.h"

namespace {

bool g_analyticsInitialized = false;

void InitAttribution(int32_t channel, std::string_view key) {
    AppsFlyer::setAppsFlyerKey(key);
    AppsFlyer::setAppID(SdkSettings::PackageId(channel));
    AppsFlyer::init(key, "AppsFlyerTrackerCallbacks");
    AppsFlyer::setAndroidIdData(engine::SystemInfo::Current().deviceUniqueIdentifier);
    AppsFlyer::setCollectAndroidID(false);
    AppsFlyer::setCollectIMEI(false);
}

}  // namespace

std::string SdkSettings::PackageId(int32_t channel) {
    return "com.example.towerclient.channel" + std::to_string(channel);
}

void GameAnalytics::Initialize() {
    g_analyticsInitialized = true;
    SdkTrace::Add("GameAnalytics.Initialize()");
}
bool GameAnalytics::Initialized() { return g_analyticsInitialized; }
void GameAnalytics::Reset() { g_analyticsInitialized = false; }

namespace brevik {
void BrevikSdk::SetSandBox(bool on) {
    SdkTrace::Add(std::string("BrevikSdk.SetSandBox(") + (on ? "true" : "false") + ")");
}
void BrevikSdk::SetLanguage(BillingLanguage language) {
    SdkTrace::Add(language == BillingLanguage::JAPANESE ? "BrevikSdk.SetLanguage(JAPANESE)"
                                                        : "BrevikSdk.SetLanguage(ENGLISH)");
}
void BrevikSdk::SetGameId(std::string_view gameId) {
    SdkTrace::Add("BrevikSdk.SetGameId(" + std::string(gameId) + ")");
}
void BrevikSdk::SetVersion(BillingVersion version) {
    SdkTrace::Add(version == BillingVersion::GOOGLE_JAPAN ? "BrevikSdk.SetVersion(GOOGLE_JAPAN)"
                                                          : "BrevikSdk.SetVersion(GOOGLE)");
}
void BrevikSdk::UserCenterFloatViewDismiss() { SdkTrace::Add("BrevikSdk.UserCenterFloatViewDismiss()"); }
void BrevikSdk::ExitGame() { SdkTrace::Add("BrevikSdk.ExitGame()"); }
void BrevikSdk::Login(std::string_view account, std::string_view) {
    SdkTrace::Add("BrevikSdk.Login(" + std::string(account) + ")");
}
void BrevikSdk::LoginDirect() { SdkTrace::Add("BrevikSdk.LoginDirect()"); }
}  // namespace brevik

namespace Tavro {
TavroSdk& TavroSdk::GetInstance() {
    static TavroSdk sdk;
    return sdk;
}
void TavroSdk::InitLoginSdk() { SdkTrace::Add("TavroSdk.InitLoginSdk()"); }
void TavroSdk::InitDataSdk() { SdkTrace::Add("TavroSdk.InitDataSdk()"); }
std::string TavroSdk::GetLanguageCode() const { return "en-US"; }
void TavroSdk::Login() { SdkTrace::Add("TavroSdk.Login()"); }
void TavroSdk::LoginSuccess(std::string_view uid) { SdkTrace::Add("TavroSdk.LoginSuccess(" + std::string(uid) + ")"); }
void TavroSdk::CreateRole(std::string_view account, std::string_view serverId, std::string_view roleId,
                          std::string_view level, std::string_view roleName) {
    SdkTrace::Add("TavroSdk.CreateRole(" + std::string(account) + ", " + std::string(serverId) + ", " +
                  std::string(roleId) + ", " + std::string(level) + ", " + std::string(roleName) + ")");
}
namespace {

std::string RoleCall(std::string_view call, std::string_view account, std::string_view serverId,
                     std::string_view roleId, std::string_view level, std::string_view vip, std::string_view roleName) {
    return "TavroSdk." + std::string(call) + "(" + std::string(account) + ", " + std::string(serverId) + ", " +
           std::string(roleId) + ", " + std::string(level) + ", " + std::string(vip) + ", " + std::string(roleName) +
           ")";
}

}  // namespace

void TavroSdk::EnterGame(std::string_view account, std::string_view serverId, std::string_view roleId,
                         std::string_view level, std::string_view vip, std::string_view roleName) {
    SdkTrace::Add(RoleCall("EnterGame", account, serverId, roleId, level, vip, roleName));
}
void TavroSdk::RoleLevelUp(std::string_view account, std::string_view serverId, std::string_view roleId,
                           std::string_view level, std::string_view vip, std::string_view roleName) {
    SdkTrace::Add(RoleCall("RoleLevelUp", account, serverId, roleId, level, vip, roleName));
}
}  // namespace Tavro

void AppsFlyer::setAppsFlyerKey(std::string_view key) {
    SdkTrace::Add("AppsFlyer.setAppsFlyerKey(" + sdk::KeyGiven(key) + ")");
}
void AppsFlyer::setAppID(std::string_view appId) { SdkTrace::Add("AppsFlyer.setAppID(" + std::string(appId) + ")"); }
void AppsFlyer::init(std::string_view key, std::string_view callbackObject) {
    SdkTrace::Add("AppsFlyer.init(" + sdk::KeyGiven(key) + ", " + std::string(callbackObject) + ")");
}
void AppsFlyer::setAndroidIdData(std::string_view) { SdkTrace::Add("AppsFlyer.setAndroidIdData(device id)"); }
void AppsFlyer::setCollectAndroidID(bool on) {
    SdkTrace::Add(std::string("AppsFlyer.setCollectAndroidID(") + (on ? "true" : "false") + ")");
}
void AppsFlyer::setCollectIMEI(bool on) {
    SdkTrace::Add(std::string("AppsFlyer.setCollectIMEI(") + (on ? "true" : "false") + ")");
}

void AppsFlyer::setCustomerUserId(std::string_view id) {
    SdkTrace::Add("AppsFlyer.setCustomerUserId(" + std::string(id) + ")");
}

void MobileAnalytics::SetAccount(std::string_view accountId, std::string_view accountName, std::string_view gameServer,
                                 int64_t level) {
    SdkTrace::Add("MobileAnalytics.SetAccount(" + std::string(accountId) + ", " + std::string(accountName) + ", " +
                  std::string(gameServer) + ", " + std::to_string(level) + ")");
}

void MobileAnalytics::OnReward(int64_t amount, std::string_view reason) {
    SdkTrace::Add("MobileAnalytics.OnReward(" + std::to_string(amount) + ", " + std::string(reason) + ")");
}

void MobileAnalytics::OnPurchase(std::string_view item, int32_t number, double price) {
    SdkTrace::Add("MobileAnalytics.OnPurchase(" + std::string(item) + ", " + std::to_string(number) + ", " +
                  base::Format("{0}", price) + ")");
}

void MobileAnalytics::OnUse(std::string_view item, int32_t number) {
    SdkTrace::Add("MobileAnalytics.OnUse(" + std::string(item) + ", " + std::to_string(number) + ")");
}

void MobileAnalytics::OnMissionBegin(std::string_view missionId) {
    SdkTrace::Add("MobileAnalytics.OnMissionBegin(" + std::string(missionId) + ")");
}
void MobileAnalytics::OnMissionCompleted(std::string_view missionId) {
    SdkTrace::Add("MobileAnalytics.OnMissionCompleted(" + std::string(missionId) + ")");
}
void MobileAnalytics::OnMissionFailed(std::string_view missionId, std::string_view cause) {
    SdkTrace::Add("MobileAnalytics.OnMissionFailed(" + std::string(missionId) + ", " + std::string(cause) + ")");
}

void MobileAnalytics::Start(std::string_view appId, std::string_view channelId) {
    SdkTrace::Add("MobileAnalytics.Start(" + sdk::KeyGiven(appId) + ", " + std::string(channelId) + ")");
}

// The calls the account roads make by these names reach the SDK in use (services/channel/).
void ChannelAggregatorSdk::Logout() { SdkService<channel::AggregatorSdk>::Get().Logout(); }
void ChannelAggregatorSdk::Login() { SdkService<channel::AggregatorSdk>::Get().Login(); }
void ChannelAggregatorSdk::ShowToolBar() { SdkService<channel::AggregatorSdk>::Get().ShowToolBar(); }
namespace {

std::string RoleText(const ChannelAggregatorSdk::RoleInfo& r) {
    return r.roleId + ", " + r.roleLevel + ", " + r.roleName + ", " + r.serverId + ", " + r.serverName + ", " +
           r.vipLevel + ", " + r.balance + ", " + r.createTime + ", " + r.partyName + ", " + r.gender + ", " + r.power +
           ", " + r.partyId + ", " + r.professionId + ", " + r.profession + ", " + r.partyRoleId + ", " +
           r.partyRoleName + ", " + r.friendList;
}

}  // namespace

void ChannelAggregatorSdk::CreateRole(const RoleInfo& r) {
    SdkTrace::Add("ChannelAggregatorSdk.CreateRole(" + RoleText(r) + ")");
}
void ChannelAggregatorSdk::UpdateRole(const RoleInfo& r) {
    SdkTrace::Add("ChannelAggregatorSdk.UpdateRole(" + RoleText(r) + ")");
}

namespace channelsdk {

void InitChannelSdks(int32_t channel) {
    if (channel == 8 || channel == 9) {
        brevik::BrevikSdk::SetSandBox(false);
        brevik::BrevikSdk::SetLanguage(brevik::BillingLanguage::JAPANESE);
        brevik::BrevikSdk::SetVersion(brevik::BillingVersion::GOOGLE_JAPAN);
        brevik::BrevikSdk::SetGameId(SdkSettings::PublisherGameId);
        InitAttribution(channel, SdkSettings::AttributionKeyJapan);
    } else if (channel == 10 || channel == 11) {
        Tavro::TavroSdk::GetInstance().InitLoginSdk();
        Tavro::TavroSdk::GetInstance().InitDataSdk();
        InitAttribution(channel, SdkSettings::AttributionKeyTavro);
    }
}

void StartMobileAnalytics(int32_t channel) {
    if (channel != 4 && channel != 6) return;
    MobileAnalytics::Start(SdkSettings::MobileAnalyticsAppId, std::to_string(ChannelAggregatorSdk::ChannelNumber));
}

void AfterRestart(int32_t channel) {
    if (channel >= 4 && channel <= 7) {
        ChannelAggregatorSdk::Logout();
    } else if (channel == 8 || channel == 9) {
        brevik::BrevikSdk::UserCenterFloatViewDismiss();
        brevik::BrevikSdk::ExitGame();
    }
}

}  // namespace channelsdk
