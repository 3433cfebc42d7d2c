#pragma once
// The second publisher's SDK (channels 10 and 11), an Android library reached through three plain
// singletons: the facade `TavroSdk` (the only entry point for the rest of the client), the
// forwarder `TavroImp` (passes every call on; `RoleLevelUp` drops the vip and the role name) and
// the Android bridge `TavroOmbrelSupportAndroid` (calls the SDK's methods by name on the activity
// it read once when it was made: instance methods, and static ones of the activity's class for the
// three queries). The SDK answers by named messages to the listener's object (TavroListener.h).
// The app key reaches the SDK and never a log line.
//
// The facade calls whatever the channel; its callers test the channel, except `InitDataSdk`,
// whose channel id depends on it. The bridge belongs to the device it read its activity from: a
// test that installs another device (services/android/AndroidDevice.h) gets a new bridge, as a new
// process would.
#include <string>
#include <string_view>

#include "services/android/AndroidJava.h"

namespace Tavro {

class TavroListener;

// The Android bridge. Without an activity an operation writes one error line and calls nothing
// (a query gives the empty text); a failure the platform raises is one error line too, so that no
// caller (the root's creation among them) is stopped by the SDK.
class TavroOmbrelSupportAndroid {
public:
    static TavroOmbrelSupportAndroid& getInstance();

    void SetListener(TavroListener* listener);
    void Init(const std::string& appid, const std::string& appkey);
    void Login();
    void Bind();
    void InitData(const std::string& appid, const std::string& channelId);
    void LoginSuccess(const std::string& account);
    void CreateRole(const std::string& account, const std::string& serverId, const std::string& roleId,
                    const std::string& level, const std::string& roleName);
    void EnterGame(const std::string& account, const std::string& serverId, const std::string& roleId,
                   const std::string& level, const std::string& vip, const std::string& roleName);
    void RoleLvUp(const std::string& account, const std::string& serverId, const std::string& roleId,
                  const std::string& level);
    void Pay(const std::string& serverId, const std::string& roleId, const std::string& level,
             const std::string& orderId, const std::string& payFee, const std::string& productName,
             const std::string& goldNum, const std::string& vip, const std::string& extra, const std::string& currency);
    std::string GetDeviceID();
    std::string GetCountry();
    std::string GetLanguage();

    // The activity read when the bridge was made (null when there was none).
    android::Object ao;

private:
    void Call(std::string_view method, android::Args args);
    std::string Query(std::string_view method);
};

// The forwarder.
class TavroImp {
public:
    static TavroImp& getInstance();

    void SetListener(TavroListener* listener);
    void Init(const std::string& appid, const std::string& appkey);
    void Login();
    void Bind();
    void DataInit(const std::string& appid, const std::string& channelId);
    void LoginSuccess(const std::string& account);
    void CreateRole(const std::string& account, const std::string& serverId, const std::string& roleId,
                    const std::string& level, const std::string& roleName);
    void EnterGame(const std::string& account, const std::string& serverId, const std::string& roleId,
                   const std::string& level, const std::string& vip, const std::string& roleName);
    // The vip and the role name go no further.
    void RoleLevelUp(const std::string& account, const std::string& serverId, const std::string& roleId,
                     const std::string& level, const std::string& vip, const std::string& roleName);
    void PayCharge(const std::string& serverId, const std::string& roleId, const std::string& level,
                   const std::string& orderId, const std::string& payFee, const std::string& productName,
                   const std::string& goldNum, const std::string& vip, const std::string& currency,
                   const std::string& extra);
    std::string GetDeviceID();
    std::string GetCountry();
    std::string GetLanguage();
};

// The facade. The log-in SDK's app id and app key, the store app ids and the name of the
// activity's listener-registration method are settings (SdkSettings, services/ChannelSdks.h).
class TavroSdk {
public:
    // The data SDK's game code and the channel ids of channels 10 and 11 (the store name twice).
    static constexpr std::string_view AppidData = "NL-vevk";
    static constexpr std::string_view ChannelIdAnd = "googleplay|googleplay";
    static constexpr std::string_view ChannelIdIos = "appstore|appstore";

    static TavroSdk& GetInstance();

    // Registers the listener's object as the receiver of the SDK's answers.
    void SetListener(TavroListener* listener);
    // "InitSdk" with the app id and the app key.
    void InitLoginSdk();
    // "Tavro_InitData" with the game code and the channel's id; nothing off channels 10 and 11.
    void InitDataSdk();
    // Opens the SDK's log-in; its answer reaches the listener.
    void Login();
    // Opens the SDK's log-in to bind the current game account; its answer reaches the listener.
    void Bind();
    // Tells the SDK that the game server accepted its account.
    void LoginSuccess(std::string_view account);
    // The role reports: a new role, the entry into the game, a new account level.
    void CreateRole(std::string_view account, std::string_view serverId, std::string_view roleId,
                    std::string_view level, std::string_view roleName);
    void EnterGame(std::string_view account, std::string_view serverId, std::string_view roleId, std::string_view level,
                   std::string_view vip, std::string_view roleName);
    void RoleLevelUp(std::string_view account, std::string_view serverId, std::string_view roleId,
                     std::string_view level, std::string_view vip, std::string_view roleName);
    // A payment report (no caller yet).
    void PayCharge(std::string_view serverId, std::string_view roleId, std::string_view level, std::string_view orderId,
                   std::string_view payFee, std::string_view productName, std::string_view goldNum,
                   std::string_view vip, std::string_view currency, std::string_view extra);
    // What the SDK reports of the device, unchanged ("" without an activity).
    std::string GetDeviceID();
    std::string GetCountry();
    std::string GetLanguageCode();
};

// Furnishes the platform's recording default (android::Device::Recording) with the SDK's methods,
// each call one SdkTrace line "TavroSdk.<method>(arguments)", the app key written "key given"; the
// queries answer the empty text. The bridge does it when it is made on that device; again is
// harmless.
void FurnishRecording();

}  // namespace Tavro
