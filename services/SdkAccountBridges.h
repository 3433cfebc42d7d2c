#pragma once
// The account system's bridges (net/AccountBridges.h) over this library's SDK stand-ins and
// managers: FBManager, GPManager, GCManager, the aggregator and the second publisher's SDKs, the
// publishers' listeners, AppsFlyerHandle, DataAnalytics and NotificationManager. A manager that is
// not there answers as the inert bridge does (a failed sign-in, empty ids).
#include "net/AccountBridges.h"

class SdkAccountBridges : public AccountBridges {
public:
    void FBLogin(std::function<void(bool)> done) override;
    void FBLogout() override;
    std::string FBUserId() override;
    std::string FBAccessToken() override;
    void GPLogin(std::function<void(bool)> done) override;
    void GPLogout() override;
    std::string GPUserId() override;
    std::string GPUserToken() override;
    void GCLogin(std::function<void(bool)> done) override;
    std::string GCUserId() override;
    std::string GCUserToken() override;
    void KelpraLogin() override;
    int32_t KelpraSubChannel() override;
    void KelpraShowToolBar() override;
    void TavroLogin() override;
    void TavroLoginSuccess(const std::string& uid) override;
    std::string TavroDeviceId() override;
    std::string TavroCountry() override;
    Tavro::TavroUserInfo TavroStoredAccount() override;
    brevik::BrevikUserInfo BrevikStoredAccount() override;
    void AddAppsflyEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> values) override;
    void CS_GetDeviceAfDic() override;
    void OnNewAccount(const std::string& uid) override;
    std::string PushToken() override;
    void LoadFriends() override;
    void AddBindTaskPoint() override;
};
