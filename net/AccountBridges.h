#pragma once
// What the account system reaches above net/: the SDK bridges and the managers it calls
// (services/ installs the real ones), the player manager (player/ installs it), and the two screens
// it refreshes (the loading panel's log-in choices, the settings screen's bind buttons). net/
// includes none of their headers; each side implements its interface and installs it.
//
// Without an installed bridge the account system uses an inert one: every sign-in fails (Game
// Center's never answers), every id and token is empty, every call does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/LifeToken.h"

// The second publisher's account record (uid, token, bind), kept by its log-in listener.
namespace Tavro {
struct TavroUserInfo {
    std::string uid;
    std::string token;
    std::string bind;
};
}  // namespace Tavro

// The first publisher's account of a log-in answer.
namespace brevik {
struct BrevikUserInfo {
    std::string accountType;
    std::string uid;
    std::string userName;
    std::string token;
    std::string Destoken;
};
}  // namespace brevik

// The channel aggregator's user record of a log-in.
struct KelpraUserInfo {
    std::string userId;
    std::string userName;
    std::string token;
};

class AccountBridges {
public:
    virtual ~AccountBridges() = default;

    // Social network (FBManager).
    virtual void FBLogin(std::function<void(bool)> done) = 0;
    virtual void FBLogout() = 0;
    virtual std::string FBUserId() = 0;
    virtual std::string FBAccessToken() = 0;
    // Play Games (GPManager).
    virtual void GPLogin(std::function<void(bool)> done) = 0;
    virtual void GPLogout() = 0;
    virtual std::string GPUserId() = 0;
    virtual std::string GPUserToken() = 0;
    // Game Center (GCManager); its sign-in never answers on this platform.
    virtual void GCLogin(std::function<void(bool)> done) = 0;
    virtual std::string GCUserId() = 0;
    virtual std::string GCUserToken() = 0;
    // Channel aggregator SDK (channels 4 to 7).
    virtual void KelpraLogin() = 0;
    virtual int32_t KelpraSubChannel() = 0;
    virtual void KelpraShowToolBar() = 0;
    // Second publisher (channels 10 and 11): Tavro::TavroSdk and TavroEventHandle::Ins.
    virtual void TavroLogin() = 0;
    virtual void TavroLoginSuccess(const std::string& uid) = 0;
    virtual std::string TavroDeviceId() = 0;
    virtual std::string TavroCountry() = 0;
    virtual Tavro::TavroUserInfo TavroStoredAccount() = 0;
    // First publisher (channels 8 and 9): BrevikEventHandle::Ins's BV_UserInfo.
    virtual brevik::BrevikUserInfo BrevikStoredAccount() = 0;
    // Attribution (AppsFlyerHandle).
    virtual void AddAppsflyEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> values) = 0;
    virtual void CS_GetDeviceAfDic() = 0;
    // Analytics (DataAnalytics::OnNewAccount).
    virtual void OnNewAccount(const std::string& uid) = 0;
    // Push messaging: NotificationManager::Ins's m_token.
    virtual std::string PushToken() = 0;
    // The friend manager's list and the task points of a binding.
    virtual void LoadFriends() = 0;
    virtual void AddBindTaskPoint() = 0;
};

// The player manager's part of the log-in (player/ installs it).
class AccountPlayerSide {
public:
    virtual ~AccountPlayerSide() = default;
    // PlayerSystem.LoadPlayer: sends the player load; its reply ends in AccountSystem::OnLoadFinish.
    virtual void LoadPlayer() = 0;
    // PlayerSystem.CS_GetBindFriendInfo.
    virtual void CS_GetBindFriendInfo() = 0;
    // Subscribes to the player-loaded event; the handler is dropped once `owner` is gone.
    virtual void SubscribePlayerLoaded(std::function<void()> handler, base::LifeToken owner) = 0;
};

// The loading panel's log-in choice groups (it registers itself while it lives).
class AccountLoginView {
public:
    virtual ~AccountLoginView() = default;
    // Obj_Tavro: guest, partner log-in, Google, Game Center (channels 10 and 11).
    virtual void ShowTavroChoices() = 0;
    // Obj_Japan: the first publisher's log-in choices (channels 8 and 9).
    virtual void ShowJapanChoices() = 0;
};

// The settings screen's bind buttons (SettingController.RefreshBindButton; registered while open).
class AccountBindView {
public:
    virtual ~AccountBindView() = default;
    virtual void RefreshBindButton() = 0;
};
