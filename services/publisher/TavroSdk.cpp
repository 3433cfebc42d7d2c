/*
 * Carries the second publisher's log-in, role and payment calls to its SDK on Android, and brings
 * three device texts back. A call goes from the facade, which takes string views and copies them,
 * through the forwarder to the bridge, which calls the activity's method by name. The bridge is
 * kept for one device and made anew for another. When that device is the recording one, its
 * activity class is first given methods that record these calls. Log-in and binding results do not
 * return here; they reach the object named in SetListener.
 */
#include "services/publisher/TavroSdk.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/Setting.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "services/ChannelSdks.h"
#include "services/android/AndroidDevice.h"
#include "services/publisher/TavroListener.h"

namespace Tavro {

// ---- the recording default ------------------------------------------------------------------------

void FurnishRecording() {
    // The flag makes this run once per process, so Login below is not wrapped a second time around
    // its own wrapper.
    static bool furnished = false;
    if (furnished) return;
    furnished = true;
    android::Device& device = android::Device::Recording();
    android::Device::Class& activity = device.Define(std::string(android::kActivityClass));
    using android::Device;
    // The same constant names the method in SetListener, so the recording follows whatever name it
    // holds.
    activity.methods[SdkSettings::TavroListenerMethod] =
        Device::Recorder("TavroSdk." + SdkSettings::TavroListenerMethod);
    activity.methods["InitSdk"] = Device::Recorder("TavroSdk.InitSdk", {}, 1);
    // These names have to match the texts passed to Call further down; an operation added to the
    // bridge needs its name here too, to be recorded.
    for (const char* method : {"Bind", "Tavro_InitData", "Tavro_PlatFormLogin", "Tavro_CreateRole", "Tavro_EnterGame",
                               "Tavro_LevelUp", "Tavro_PayCharge"})
        activity.methods[method] = Device::Recorder(std::string("TavroSdk.") + method);
    // Kept among the static methods because Query uses CallStatic, while the methods above are
    // reached through Call on the activity object.
    for (const char* query : {"GetDeviceID", "GetCountry", "GetLanguage"})
        activity.staticMethods[query] = Device::Recorder(std::string("TavroSdk.") + query, std::string());
    // Both publishers' SDKs have a "Login": the first's takes the account and its password, this
    // one's nothing, which tells them apart on the one activity.
    auto it = activity.methods.find("Login");
    // The present entry is copied before the assignment below replaces it. If there is none yet,
    // first is an empty function.
    Device::Method first = it == activity.methods.end() ? Device::Method() : it->second;
    Device::Method second = Device::Recorder("TavroSdk.Login");
    // Both functions are captured by copy, since the locals end before any call is made. Login
    // with no arguments goes to second; with an account and a password it goes to first, or to
    // second as well when first is empty.
    activity.methods["Login"] = [first, second](const android::Object& self, const android::Args& args) {
        return args.empty() || !first ? second(self, args) : first(self, args);
    };
}

// ---- the Android bridge ---------------------------------------------------------------------------

TavroOmbrelSupportAndroid& TavroOmbrelSupportAndroid::getInstance() {
    // The serial tells which device the bridge's activity came from; the bridge pointer is empty
    // before the first call.
    struct Kept {
        uint64_t device = 0;
        std::unique_ptr<TavroOmbrelSupportAndroid> bridge;
    };
    static Kept kept;
    android::Device& current = android::Device::Current();
    // True on the first call and after a change of device. The old bridge is destroyed when kept
    // is assigned, so references to it must not be stored.
    if (!kept.bridge || kept.device != current.Serial()) {
        // Compared by address, so another device's classes are left untouched. It has to come
        // before the activity is used, or the recording would lack this SDK's methods.
        if (&current == &android::Device::Recording()) FurnishRecording();
        auto bridge = std::make_unique<TavroOmbrelSupportAndroid>();
        // Read once: the bridge keeps this activity (or its absence) for the rest of the process.
        try {
            android::ClassHandle player(android::kPlayerClass);
            android::Value field = player.GetStatic("currentActivity");
            // A field that holds no object leaves ao as constructed. The activity is copied
            // because field ends with the try block.
            if (auto* activity = std::get_if<android::Object>(&field)) bridge->ao = *activity;
        } catch (const std::exception& e) {
            // After a failed read the bridge is kept without an activity, so each later operation
            // reports its absence instead of trying the read again.
            engine::Debug::LogError(std::string("TavroOmbrelSupportAndroid: the current activity cannot be read: ") +
                                    e.what());
        }
        kept = Kept{current.Serial(), std::move(bridge)};
    }
    return *kept.bridge;
}

// Serves the operations that expect no answer. A missing activity or a raised failure becomes an
// error line, and the caller goes on as if the call had been made.
void TavroOmbrelSupportAndroid::Call(std::string_view method, android::Args args) {
    if (ao.IsNull()) {
        engine::Debug::LogError(std::string(method) + " error, current activity is null");
        return;
    }
    try {
        ao.Call(method, args);
    } catch (const std::exception& e) {
        // The platform's description names the method and the failure, never the arguments.
        engine::Debug::LogError(std::string(method) + " error: " + e.what());
    }
}

// Asks a static method of the activity for a text. Empty is returned for a missing activity, a
// failure and an answer that is not a text; the last of these writes no line, so the caller cannot
// tell it from an answer that was really empty.
std::string TavroOmbrelSupportAndroid::Query(std::string_view method) {
    if (ao.IsNull()) {
        engine::Debug::LogError(std::string(method) + " error, current activity is null");
        return {};
    }
    try {
        android::Value answer = ao.CallStatic(method);
        // Returned as a copy, since text points into answer, which ends with this block.
        if (auto* text = std::get_if<std::string>(&answer)) return *text;
        return {};
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(method) + " error: " + e.what());
        return {};
    }
}

void TavroOmbrelSupportAndroid::SetListener(TavroListener* listener) {
    if (!listener) {
        engine::Debug::LogError("set BrevikListener error, listener is null");
        return;
    }
    // The object's name is what the SDK will send its answers to, so it has to be set before this
    // call. Without a game object the name is empty and is still sent.
    const std::string name = listener->gameObject() ? listener->gameObject()->name() : std::string();
    engine::Debug::Log("gameObject is " + name);
    // Tested ahead of Call so that the line speaks of setListener and not of the SDK's method
    // name.
    if (ao.IsNull()) {
        engine::Debug::LogError("setListener error, current activity is null");
        return;
    }
    Call(SdkSettings::TavroListenerMethod, {name});
}

// Both texts go to the SDK, and neither is added to the error line if the call fails.
void TavroOmbrelSupportAndroid::Init(const std::string& appid, const std::string& appkey) {
    Call("InitSdk", {appid, appkey});
}
void TavroOmbrelSupportAndroid::Login() { Call("Login", {}); }
void TavroOmbrelSupportAndroid::Bind() { Call("Bind", {}); }
void TavroOmbrelSupportAndroid::InitData(const std::string& appid, const std::string& channelId) {
    Call("Tavro_InitData", {appid, channelId});
}
// From here on the SDK's method names often differ from the C++ ones: LoginSuccess calls
// Tavro_PlatFormLogin and RoleLvUp calls Tavro_LevelUp. A search for a failing method should start
// from the text in the log line.
void TavroOmbrelSupportAndroid::LoginSuccess(const std::string& account) { Call("Tavro_PlatFormLogin", {account}); }
void TavroOmbrelSupportAndroid::CreateRole(const std::string& account, const std::string& serverId,
                                           const std::string& roleId, const std::string& level,
                                           const std::string& roleName) {
    Call("Tavro_CreateRole", {account, serverId, roleId, level, roleName});
}
void TavroOmbrelSupportAndroid::EnterGame(const std::string& account, const std::string& serverId,
                                          const std::string& roleId, const std::string& level, const std::string& vip,
                                          const std::string& roleName) {
    Call("Tavro_EnterGame", {account, serverId, roleId, level, vip, roleName});
}
void TavroOmbrelSupportAndroid::RoleLvUp(const std::string& account, const std::string& serverId,
                                         const std::string& roleId, const std::string& level) {
    Call("Tavro_LevelUp", {account, serverId, roleId, level});
}
// Here extra comes before currency, the reverse of the forwarder and the facade. The SDK receives
// the ten texts in this order, with extra ninth and currency tenth.
void TavroOmbrelSupportAndroid::Pay(const std::string& serverId, const std::string& roleId, const std::string& level,
                                    const std::string& orderId, const std::string& payFee,
                                    const std::string& productName, const std::string& goldNum, const std::string& vip,
                                    const std::string& extra, const std::string& currency) {
    Call("Tavro_PayCharge", {serverId, roleId, level, orderId, payFee, productName, goldNum, vip, extra, currency});
}
std::string TavroOmbrelSupportAndroid::GetDeviceID() { return Query("GetDeviceID"); }
std::string TavroOmbrelSupportAndroid::GetCountry() { return Query("GetCountry"); }
std::string TavroOmbrelSupportAndroid::GetLanguage() { return Query("GetLanguage"); }

// ---- the forwarder --------------------------------------------------------------------------------

TavroImp& TavroImp::getInstance() {
    static TavroImp imp;
    return imp;
}

namespace {
// Asked for on each call, because a change of device replaces the bridge and would leave a stored
// reference dangling.
TavroOmbrelSupportAndroid& Bridge() { return TavroOmbrelSupportAndroid::getInstance(); }
}  // namespace

void TavroImp::SetListener(TavroListener* listener) { Bridge().SetListener(listener); }
void TavroImp::Init(const std::string& appid, const std::string& appkey) { Bridge().Init(appid, appkey); }
void TavroImp::Login() { Bridge().Login(); }
void TavroImp::Bind() { Bridge().Bind(); }
void TavroImp::DataInit(const std::string& appid, const std::string& channelId) { Bridge().InitData(appid, channelId); }
void TavroImp::LoginSuccess(const std::string& account) { Bridge().LoginSuccess(account); }
void TavroImp::CreateRole(const std::string& account, const std::string& serverId, const std::string& roleId,
                          const std::string& level, const std::string& roleName) {
    Bridge().CreateRole(account, serverId, roleId, level, roleName);
}
void TavroImp::EnterGame(const std::string& account, const std::string& serverId, const std::string& roleId,
                         const std::string& level, const std::string& vip, const std::string& roleName) {
    Bridge().EnterGame(account, serverId, roleId, level, vip, roleName);
}
// The last two texts, vip and roleName in the facade, are accepted but not passed on: the SDK's
// level-up method is called with four arguments.
void TavroImp::RoleLevelUp(const std::string& account, const std::string& serverId, const std::string& roleId,
                           const std::string& level, const std::string&, const std::string&) {
    Bridge().RoleLvUp(account, serverId, roleId, level);
}
void TavroImp::PayCharge(const std::string& serverId, const std::string& roleId, const std::string& level,
                         const std::string& orderId, const std::string& payFee, const std::string& productName,
                         const std::string& goldNum, const std::string& vip, const std::string& currency,
                         const std::string& extra) {
    // The last two change places here to fit Pay. Called with currency "USD" and extra "x", it
    // passes "x" and then "USD". All ten are strings, so the compiler would not notice if the swap
    // were lost.
    Bridge().Pay(serverId, roleId, level, orderId, payFee, productName, goldNum, vip, extra, currency);
}
std::string TavroImp::GetDeviceID() { return Bridge().GetDeviceID(); }
std::string TavroImp::GetCountry() { return Bridge().GetCountry(); }
std::string TavroImp::GetLanguage() { return Bridge().GetLanguage(); }

// ---- the facade -----------------------------------------------------------------------------------

TavroSdk& TavroSdk::GetInstance() {
    static TavroSdk sdk;
    return sdk;
}

namespace {
TavroImp& Imp() { return TavroImp::getInstance(); }
// Copies a view into a string for the forwarder's parameters. The temporary lives until the end of
// the full call, long enough for the layers below, which take it by reference.
std::string S(std::string_view text) { return std::string(text); }
}  // namespace

void TavroSdk::SetListener(TavroListener* listener) { Imp().SetListener(listener); }
void TavroSdk::InitLoginSdk() { Imp().Init(SdkSettings::Appid, SdkSettings::Appkey); }

void TavroSdk::InitDataSdk() {
    const auto channel = static_cast<int32_t>(Setting::ChannelType);
    // The two channels share the app id and differ in the channel id: 10 sends ChannelIdAnd and 11
    // sends ChannelIdIos. On another channel nothing is called, so not even the bridge is made.
    if (channel == 10)
        Imp().DataInit(S(AppidData), S(ChannelIdAnd));
    else if (channel == 11)
        Imp().DataInit(S(AppidData), S(ChannelIdIos));
}

void TavroSdk::Login() { Imp().Login(); }
void TavroSdk::Bind() { Imp().Bind(); }
void TavroSdk::LoginSuccess(std::string_view account) { Imp().LoginSuccess(S(account)); }

void TavroSdk::CreateRole(std::string_view account, std::string_view serverId, std::string_view roleId,
                          std::string_view level, std::string_view roleName) {
    Imp().CreateRole(S(account), S(serverId), S(roleId), S(level), S(roleName));
}

void TavroSdk::EnterGame(std::string_view account, std::string_view serverId, std::string_view roleId,
                         std::string_view level, std::string_view vip, std::string_view roleName) {
    Imp().EnterGame(S(account), S(serverId), S(roleId), S(level), S(vip), S(roleName));
}

// Takes the same six texts as EnterGame, although the forwarder uses only the first four.
void TavroSdk::RoleLevelUp(std::string_view account, std::string_view serverId, std::string_view roleId,
                           std::string_view level, std::string_view vip, std::string_view roleName) {
    Imp().RoleLevelUp(S(account), S(serverId), S(roleId), S(level), S(vip), S(roleName));
}

// Callers give currency before extra; the forwarder reorders them for the SDK.
void TavroSdk::PayCharge(std::string_view serverId, std::string_view roleId, std::string_view level,
                         std::string_view orderId, std::string_view payFee, std::string_view productName,
                         std::string_view goldNum, std::string_view vip, std::string_view currency,
                         std::string_view extra) {
    Imp().PayCharge(S(serverId), S(roleId), S(level), S(orderId), S(payFee), S(productName), S(goldNum), S(vip),
                    S(currency), S(extra));
}

// These three come from Query, so an empty text can also mean that there was no activity or that
// the call failed.
std::string TavroSdk::GetDeviceID() { return Imp().GetDeviceID(); }
std::string TavroSdk::GetCountry() { return Imp().GetCountry(); }
std::string TavroSdk::GetLanguageCode() { return Imp().GetLanguage(); }

}  // namespace Tavro
