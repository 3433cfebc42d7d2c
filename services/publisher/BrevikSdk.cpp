/*
 * Carries the client's log-in, account and order requests to the publisher's SDK on Android, and
 * turns the billing enums into the names it receives. A call goes from the facade through the
 * forwarder to the bridge, which calls a method by name on the activity object. Nothing comes back
 * as a return value: SetListener hands over the name of the listener's object, and answers arrive
 * there. Two things outlive a call: the kept bridge, tied to one device, and the pending payload,
 * which CreateOrder leaves in BrevikEventHandle until the order's id is known.
 */
#include "services/publisher/BrevikSdk.h"

#include <array>
#include <exception>
#include <memory>
#include <utility>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/WebForm.h"
#include "services/android/AndroidDevice.h"
#include "services/publisher/BrevikEventHandle.h"
#include "services/publisher/BrevikListener.h"

namespace brevik {

namespace {

// Indexed by the enum's number, so the order has to follow BillingVersion exactly: UNUSED_5 sits
// at index 5. The unused entries hold their places; without them the later names would move down
// and the SDK would be told another version. A new enumerator needs an entry here and a larger
// count.
constexpr std::array<std::string_view, 14> kVersionNames = {
    "DEFAULT",  "GOOGLE", "GOOGLE_RUSSIA", "GOOGLE_KOREA", "GOOGLE_JAPAN", "UNUSED_5", "UNUSED_6",
    "UNUSED_7", "AMAZON", "YANDEX",        "NAVER",        "ONE_STORE",    "KAKAO",    "GOOGLE_LINE_JAPAN",
};
// The same rule for BillingLanguage, with one entry more: 14 is PORTUGUESE here, while in the
// version table 14 is already past the end.
constexpr std::array<std::string_view, 15> kLanguageNames = {
    "DEFAULT",
    "ARABIC",
    "ENGLISH",
    "FRENCH",
    "GERMAN",
    "INDONESIAN",
    "JAPANESE",
    "KOREAN",
    "RUSSIAN",
    "THAI",
    "TURKIC",
    "CHINESE_SIMPLIFIED",
    "CHINESE_TRADITIONAL",
    "SPANISH",
    "PORTUGUESE",
};

// N is deduced from the table passed in, so the bound below follows each table's own size.
template <size_t N>
std::string Name(const std::array<std::string_view, N>& names, int32_t value) {
    // The sign is tested before the cast, since size_t would turn -1 into a huge number. With the
    // 14 version names, 13 gives the last name, 14 gives "14" and -1 gives "-1".
    if (value >= 0 && static_cast<size_t>(value) < N) return std::string(names[static_cast<size_t>(value)]);
    return std::to_string(value);
}

}  // namespace

// An enum with a fixed underlying type can hold any int32_t, so a value cast from a number outside
// the list is legal and ends in the decimal text.
std::string NameOf(BillingVersion version) { return Name(kVersionNames, static_cast<int32_t>(version)); }
std::string NameOf(BillingLanguage language) { return Name(kLanguageNames, static_cast<int32_t>(language)); }

// ---- the Android bridge ---------------------------------------------------------------------------

BrevikOmbrelSupportAndroid& BrevikOmbrelSupportAndroid::getInstance() {
    // The bridge together with the serial of the device its activity was read from; the pointer is
    // empty until the first call.
    struct Kept {
        uint64_t device = 0;
        std::unique_ptr<BrevikOmbrelSupportAndroid> bridge;
    };
    static Kept kept;
    const uint64_t device = android::Device::Current().Serial();
    // Makes a bridge on the first call and again when the current device's serial differs from the
    // kept one. The assignment below then destroys the old bridge, so a reference from an earlier
    // call must not be held across a change of device.
    if (!kept.bridge || kept.device != device) {
        auto bridge = std::make_unique<BrevikOmbrelSupportAndroid>();
        // Read once: the bridge keeps this activity for the rest of the process.
        try {
            android::ClassHandle player(android::kPlayerClass);
            android::Value field = player.GetStatic("currentActivity");
            // get_if gives null when the field holds something other than an object; ao then stays
            // as constructed. The activity is copied out because field ends with this block.
            if (auto* activity = std::get_if<android::Object>(&field)) bridge->ao = *activity;
        } catch (const std::exception& e) {
            // The failure ends here: the bridge is kept all the same, without an activity, and the
            // read is not tried again until the device changes.
            engine::Debug::LogError(std::string("BrevikOmbrelSupportAndroid: the current activity cannot be read: ") +
                                    e.what());
        }
        kept = Kept{device, std::move(bridge)};
    }
    return *kept.bridge;
}

// The one way from the operations below to the SDK. The method is chosen by its text at run time,
// so the compiler does not notice a misspelt name.
void BrevikOmbrelSupportAndroid::Call(std::string_view method, android::Args args) {
    if (ao.IsNull()) {
        engine::Debug::LogError(std::string(method) + " error, current activity is null");
        return;
    }
    try {
        ao.Call(method, args);
    } catch (const std::exception& e) {
        // The caller gets no sign of the failure beyond this line. It is built from the method
        // name and the exception's text; the arguments are not added, because Login and
        // VisitorsModelChangePassWords pass a password through here.
        engine::Debug::LogError(std::string(method) + " error: " + e.what());
    }
}

void BrevikOmbrelSupportAndroid::SetListener(BrevikListener* listener) {
    if (!listener) {
        engine::Debug::LogError("set BrevikListener error, listener is null");
        return;
    }
    // The SDK is given a name and not a pointer, so the name is what leads its answers to the
    // object. A listener without a game object gives an empty name, which is still sent.
    const std::string name = listener->gameObject() ? listener->gameObject()->name() : std::string();
    engine::Debug::Log("gameObject is " + name);
    // Call tests this too, but its line would name SetOmbrelGameObjectName; this one reports the
    // failure as setListener.
    if (ao.IsNull()) {
        engine::Debug::LogError("setListener error, current activity is null");
        return;
    }
    Call("SetOmbrelGameObjectName", {name});
}

// In these operations the braces build the ordered argument list, and the quoted text is the SDK's
// method name. Renaming the C++ method is free, while changing the text changes what is called.
void BrevikOmbrelSupportAndroid::SetSandBox(bool isUse) { Call("SetSandBox", {isUse}); }
void BrevikOmbrelSupportAndroid::SetVersion(const std::string& version) { Call("SetVersion", {version}); }
void BrevikOmbrelSupportAndroid::SetLanguage(const std::string& language) { Call("SetLanguage", {language}); }
void BrevikOmbrelSupportAndroid::SetGameId(const std::string& gameId) { Call("SetGameId", {gameId}); }
void BrevikOmbrelSupportAndroid::SetServerId(const std::string& serverId) { Call("SetServerId", {serverId}); }
void BrevikOmbrelSupportAndroid::SetLoginForm() { Call("SetLoginForm", {}); }
void BrevikOmbrelSupportAndroid::Login(const std::string& account, const std::string& pwd) {
    Call("Login", {account, pwd});
}
void BrevikOmbrelSupportAndroid::LoginDirect() { Call("LoginDirect", {}); }
void BrevikOmbrelSupportAndroid::LoginSuccess() { Call("LoginSuccess", {}); }
void BrevikOmbrelSupportAndroid::SetAccountId(const std::string& accountId) { Call("SetAccountId", {accountId}); }
void BrevikOmbrelSupportAndroid::LoginFail() { Call("LoginFail", {}); }
void BrevikOmbrelSupportAndroid::UserCenterFloatViewShow() { Call("UserCenterFloatViewShow", {}); }
void BrevikOmbrelSupportAndroid::UserCenterFloatViewDismiss() { Call("UserCenterFloatViewDismiss", {}); }
void BrevikOmbrelSupportAndroid::VisitorsModelChangePassWords(const std::string& pwd) {
    Call("VisitorsModelChangePassWords", {pwd});
}
// All five are texts, so the compiler cannot catch two that change places; the order has to stay
// the same through facade, forwarder and bridge.
void BrevikOmbrelSupportAndroid::CreateOrder(const std::string& productId, const std::string& productPrice,
                                             const std::string& productName, const std::string& productCurrency,
                                             const std::string& productPoint) {
    Call("CreateOrder", {productId, productPrice, productName, productCurrency, productPoint});
}
void BrevikOmbrelSupportAndroid::PaymentAboard(const std::string& orderId) { Call("PaymentAboard", {orderId}); }

// ---- the forwarder --------------------------------------------------------------------------------

BrevikImp& BrevikImp::getInstance() {
    // The forwarder has no data of its own, so one static object, made on first use, serves all
    // callers.
    static BrevikImp imp;
    return imp;
}

namespace {
// Fetched for each call and not stored, because getInstance may replace the bridge when the device
// changes.
BrevikOmbrelSupportAndroid& Bridge() { return BrevikOmbrelSupportAndroid::getInstance(); }
}  // namespace

void BrevikImp::SetListener(BrevikListener* listener) { Bridge().SetListener(listener); }
void BrevikImp::SetSandBox(bool isUse) { Bridge().SetSandBox(isUse); }
void BrevikImp::SetVersion(const std::string& version) { Bridge().SetVersion(version); }
void BrevikImp::SetLanguage(const std::string& language) { Bridge().SetLanguage(language); }
void BrevikImp::SetGameId(const std::string& gameId) { Bridge().SetGameId(gameId); }
void BrevikImp::SetServerId(const std::string& serverId) { Bridge().SetServerId(serverId); }
void BrevikImp::SetLoginForm() { Bridge().SetLoginForm(); }
void BrevikImp::Login(const std::string& account, const std::string& pwd) { Bridge().Login(account, pwd); }
void BrevikImp::LoginDirect() { Bridge().LoginDirect(); }
void BrevikImp::LoginSuccess() { Bridge().LoginSuccess(); }
void BrevikImp::SetAccountId(const std::string& accountId) { Bridge().SetAccountId(accountId); }
void BrevikImp::LoginFail() { Bridge().LoginFail(); }
void BrevikImp::UserCenterFloatViewShow() { Bridge().UserCenterFloatViewShow(); }
void BrevikImp::UserCenterFloatViewDismiss() { Bridge().UserCenterFloatViewDismiss(); }
void BrevikImp::VisitorsModelChangePassWords(const std::string& pwd) { Bridge().VisitorsModelChangePassWords(pwd); }
void BrevikImp::CreateOrder(const std::string& productId, const std::string& productPrice,
                            const std::string& productName, const std::string& productCurrency,
                            const std::string& productPoint) {
    Bridge().CreateOrder(productId, productPrice, productName, productCurrency, productPoint);
}
void BrevikImp::PaymentAboard(const std::string& orderId) { Bridge().PaymentAboard(orderId); }

// ---- the facade -----------------------------------------------------------------------------------

BrevikSdk& BrevikSdk::GetInstance() {
    static BrevikSdk sdk;
    return sdk;
}

namespace {
BrevikImp& Imp() { return BrevikImp::getInstance(); }
}  // namespace

void BrevikSdk::SetListener(BrevikListener* listener) { Imp().SetListener(listener); }
void BrevikSdk::SetSandBox(bool isUse) { Imp().SetSandBox(isUse); }
// The enum ends here: below the facade a version travels as text, so UNUSED_5 goes down as
// "UNUSED_5" and an unlisted 20 as "20".
void BrevikSdk::SetVersion(BillingVersion version) { Imp().SetVersion(NameOf(version)); }
void BrevikSdk::SetLanguage(BillingLanguage language) { Imp().SetLanguage(NameOf(language)); }
void BrevikSdk::SetGameId(const std::string& gameId) { Imp().SetGameId(gameId); }
void BrevikSdk::SetServerId(const std::string& serverId) { Imp().SetServerId(serverId); }
void BrevikSdk::SetLoginForm() { Imp().SetLoginForm(); }

void BrevikSdk::Login(const std::string& account, const std::string& pwd) {
    engine::Debug::Log("Brevik call login");
    Imp().Login(account, pwd);
}

void BrevikSdk::LoginDirect() {
    engine::Debug::Log("Brevik call LoginDirect");
    Imp().LoginDirect();
}

void BrevikSdk::LoginSuccess() {
    engine::Debug::Log("Brevik login success");
    Imp().LoginSuccess();
}

void BrevikSdk::SetAccountId(const std::string& accountId) {
    engine::Debug::Log("Brevik setAccountId" + accountId);
    Imp().SetAccountId(accountId);
}

// Reaches the same SDK method as SetLoginForm; the difference is the log line.
void BrevikSdk::SendLoginForm() {
    engine::Debug::Log("Brevik sendloginform");
    Imp().SetLoginForm();
}

void BrevikSdk::LoginFail() {
    engine::Debug::Log("brevik loginFail");
    Imp().LoginFail();
}

// The forwarder and the bridge have operations of these names, but the facade does not pass the
// two calls on to them.
void BrevikSdk::UserCenterFloatViewShow() { engine::Debug::Log("brevik centerfloatshow"); }
void BrevikSdk::UserCenterFloatViewDismiss() { engine::Debug::Log("brevik centerfloatdismiss"); }

// Fetching the forwarder at most creates its static object; the bridge is not asked for, so no
// activity is read and no SDK method is called.
void BrevikSdk::ExitGame() {
    engine::Debug::Log("brevik ExitGame:");
    (void)Imp();
}

void BrevikSdk::VisitorsModelChangePassWords(const std::string& pwd) {
    engine::Debug::Log("brevik VisitorsModelChangePassWords:");
    Imp().VisitorsModelChangePassWords(pwd);
}

void BrevikSdk::CreateOrder(const std::string& productId, const std::string& productPrice,
                            const std::string& productName, const std::string& productCurrency,
                            const std::string& productPoint, const std::string& payLoad) {
    engine::Debug::Log("CreateOrder:");
    // The payload is not among the texts sent; it waits on this side for the order's id. Without a
    // handler the order still goes out, but no payload is kept for it.
    Imp().CreateOrder(productId, productPrice, productName, productCurrency, productPoint);
    // One pending payload, the last order's: the SDK answers an order only with its id, so a
    // queue would pair every later order with the wrong payload once one order went unanswered.
    if (BrevikEventHandle* handler = BrevikEventHandle::mInstance)
        handler->payLoadAction = [payLoad](const std::string& orderId) {
            // Runs later, when the id is known, so payLoad is captured by copy: the caller's
            // string may be gone by then. An id of A1 is posted as "brevik:A1" beside the payload.
            engine::WebForm form;
            form.AddField("payload", payLoad);
            form.AddField("orderId", "brevik:" + orderId);
            // The handler is looked up when the answer comes and not captured, so the action holds
            // no pointer that could outlive it. With no instance the form is dropped.
            if (BrevikEventHandle* live = BrevikEventHandle::mInstance) live->SendPost(form);
        };
}

void BrevikSdk::PaymentAboard(const std::string& orderId) {
    engine::Debug::Log("PaymentAboard:" + orderId);
    Imp().PaymentAboard(orderId);
}

}  // namespace brevik
