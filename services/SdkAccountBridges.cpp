/*
 * Gives the account system one face over the separate log-in, attribution and push components. A
 * call usually looks up the component's Instance at that moment, forwards to it, and falls back to
 * a failed sign-in, an empty value or no action when the component is absent. The aggregator and
 * the second publisher's SDK are called directly, without such a test. Stored publisher accounts
 * are read from the event handlers, which hold the result of an SDK log-in. The sign-in and event
 * methods defined at the top record their calls in SdkTrace.
 */
#include "services/SdkAccountBridges.h"

#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/NotificationManager.h"
#include "services/SdkEventHandles.h"

// Answers false before it returns, so a caller must be ready for its callback to run inside the
// call.
void FBManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("FBManager.Login()");
    if (done) done(false);
}
void FBManager::Logout() { SdkTrace::Add("FBManager.Logout()"); }
void GPManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("GPManager.Login()");
    if (done) done(false);
}
void GPManager::Logout() { SdkTrace::Add("GPManager.Logout()"); }
void GCManager::Login(std::function<void(bool)>) { SdkTrace::Add("GCManager.Login()"); }

// Builds one readable line from the event and uses it twice, for the trace and for the events
// list. An event without values is its bare name, with no brackets.
void AppsFlyerHandle::AddAppsflyEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string line = name;
    if (!values.empty()) {
        line += "(";
        // The comma goes before each pair but the first: name "buy" with the pairs id=7 and n=2
        // gives "buy(id=7,n=2)". Names and values are not escaped, so a comma inside a value looks
        // like a separator.
        for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i].first + "=" + values[i].second;
        line += ")";
    }
    SdkTrace::Add("AppsFlyer.trackEvent(" + line + ")");
    // Must come after the trace call, because the move leaves line without a dependable content.
    events.push_back(std::move(line));
}
void AppsFlyerHandle::CS_GetDeviceAfDic() { SdkTrace::Add("AppsFlyerHandle.CS_GetDeviceAfDic()"); }

// The callback is moved only in the branch that has a manager, so the other branch can still test
// and call it. A caller without a manager gets false at once instead of waiting.
void SdkAccountBridges::FBLogin(std::function<void(bool)> done) {
    if (FBManager::Instance)
        FBManager::Instance->Login(std::move(done));
    else if (done)
        done(false);
}
void SdkAccountBridges::FBLogout() {
    if (FBManager::Instance) FBManager::Instance->Logout();
}
// The empty string avoids a null dereference, but a caller can't tell a missing manager from an id
// that is itself empty.
std::string SdkAccountBridges::FBUserId() { return FBManager::Instance ? FBManager::Instance->m_user_id : std::string(); }
std::string SdkAccountBridges::FBAccessToken() {
    return FBManager::Instance ? FBManager::Instance->m_access_token : std::string();
}
// Follows the same rule as FBLogin: without a manager, a callback that is set gets false before
// the call returns.
void SdkAccountBridges::GPLogin(std::function<void(bool)> done) {
    if (GPManager::Instance)
        GPManager::Instance->Login(std::move(done));
    else if (done)
        done(false);
}
void SdkAccountBridges::GPLogout() {
    if (GPManager::Instance) GPManager::Instance->Logout();
}
std::string SdkAccountBridges::GPUserId() { return GPManager::Instance ? GPManager::Instance->UserId : std::string(); }
std::string SdkAccountBridges::GPUserToken() { return GPManager::Instance ? GPManager::Instance->UserToken : std::string(); }
void SdkAccountBridges::GCLogin(std::function<void(bool)> done) {
    if (GCManager::Instance) GCManager::Instance->Login(std::move(done));
}
std::string SdkAccountBridges::GCUserId() { return GCManager::Instance ? GCManager::Instance->UserId : std::string(); }
std::string SdkAccountBridges::GCUserToken() { return GCManager::Instance ? GCManager::Instance->UserToken : std::string(); }
void SdkAccountBridges::KelpraLogin() { ChannelAggregatorSdk::Login(); }
int32_t SdkAccountBridges::KelpraSubChannel() { return ChannelAggregatorSdk::ChannelNumber; }
void SdkAccountBridges::KelpraShowToolBar() { ChannelAggregatorSdk::ShowToolBar(); }
void SdkAccountBridges::TavroLogin() { Tavro::TavroSdk::GetInstance().Login(); }
void SdkAccountBridges::TavroLoginSuccess(const std::string& uid) { Tavro::TavroSdk::GetInstance().LoginSuccess(uid); }
std::string SdkAccountBridges::TavroDeviceId() { return Tavro::TavroSdk::GetInstance().GetDeviceID(); }
std::string SdkAccountBridges::TavroCountry() { return Tavro::TavroSdk::GetInstance().GetCountry(); }
Tavro::TavroUserInfo SdkAccountBridges::TavroStoredAccount() {
    // The record is returned by value, so the caller's copy does not follow a later log-in.
    // Without a handler it is a default-constructed record.
    return TavroEventHandle::Ins() ? TavroEventHandle::Ins()->Tavro_UserInfo : Tavro::TavroUserInfo{};
}
brevik::BrevikUserInfo SdkAccountBridges::BrevikStoredAccount() {
    return BrevikEventHandle::Ins() ? BrevikEventHandle::Ins()->BV_UserInfo : brevik::BrevikUserInfo{};
}
void SdkAccountBridges::AddAppsflyEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> values) {
    // Events sent before the handle exists are dropped, not queued for it.
    if (AppsFlyerHandle::Instance) AppsFlyerHandle::Instance->AddAppsflyEvent(name, values);
}
void SdkAccountBridges::CS_GetDeviceAfDic() {
    if (AppsFlyerHandle::Instance) AppsFlyerHandle::Instance->CS_GetDeviceAfDic();
}
void SdkAccountBridges::OnNewAccount(const std::string& uid) {
    // The new account is reported only if the analytics component already exists at this moment.
    if (DataAnalytics::Instance) DataAnalytics::Instance->OnNewAccount(uid);
}
std::string SdkAccountBridges::PushToken() {
    // An empty token means either no component or no token reported yet.
    return NotificationManager::Ins() ? NotificationManager::Ins()->m_token : std::string();
}
// The friend list's load and the task points of a binding come with those managers' features.
void SdkAccountBridges::LoadFriends() {}
void SdkAccountBridges::AddBindTaskPoint() {}
