#pragma once
// The first publisher's SDK (channels 8 and 9), an Android library reached through three plain
// singletons: the facade `BrevikSdk` (the only entry point for the rest of the client: its log
// lines, the billing names, the pending order's payload), the forwarder `BrevikImp` (passes every
// call on unchanged) and the Android bridge `BrevikOmbrelSupportAndroid` (calls the SDK's methods
// by name on the activity it read once when it was made). The SDK answers by named messages to the
// listener's object (BrevikListener.h). Passwords reach the SDK and never a log line.
//
// The bridge belongs to the device it read its activity from: a test that installs another
// device (services/android/AndroidDevice.h) gets a new bridge, as a new process would.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/android/AndroidJava.h"

namespace brevik {

class BrevikListener;

// The billing versions the SDK knows; it receives the value's name. 5 to 7 are billing versions
// the client never passes (their names are ours).
enum class BillingVersion : int32_t {
    DEFAULT = 0,
    GOOGLE = 1,
    GOOGLE_RUSSIA = 2,
    GOOGLE_KOREA = 3,
    GOOGLE_JAPAN = 4,
    UNUSED_5 = 5,
    UNUSED_6 = 6,
    UNUSED_7 = 7,
    AMAZON = 8,
    YANDEX = 9,
    NAVER = 10,
    ONE_STORE = 11,
    KAKAO = 12,
    GOOGLE_LINE_JAPAN = 13,
};

// The billing languages; the SDK receives the value's name.
enum class BillingLanguage : int32_t {
    DEFAULT = 0,
    ARABIC = 1,
    ENGLISH = 2,
    FRENCH = 3,
    GERMAN = 4,
    INDONESIAN = 5,
    JAPANESE = 6,
    KOREAN = 7,
    RUSSIAN = 8,
    THAI = 9,
    TURKIC = 10,
    CHINESE_SIMPLIFIED = 11,
    CHINESE_TRADITIONAL = 12,
    SPANISH = 13,
    PORTUGUESE = 14,
};

// The value's name ("GOOGLE_JAPAN"); a number outside the list gives its decimal text.
std::string NameOf(BillingVersion version);
std::string NameOf(BillingLanguage language);

// The publisher's account kinds as it reports them. Nothing compares against them: the listener
// keeps the kind exactly as reported.
struct BrevikAccountType {
    static constexpr std::string_view TYPE_RANDOM = "type.random";
    static constexpr std::string_view TYPE_FACEBOOK = "type.facebook";
    static constexpr std::string_view TYPE_GOOGLE = "type.google";
    static constexpr std::string_view TYPE_AMAZON = "type.amazon";
    static constexpr std::string_view TYPE_VK = "type.vk";
};

// The Android bridge: each operation calls the SDK method of its name on the activity `ao`, with
// the arguments as one ordered list (texts, the sandbox flag as a boolean). Without an activity an
// operation writes one error line and calls nothing; a failure the platform raises is one error
// line too, so that no caller (the root's creation among them) is stopped by the SDK.
class BrevikOmbrelSupportAndroid {
public:
    static BrevikOmbrelSupportAndroid& getInstance();

    void SetListener(BrevikListener* listener);
    void SetSandBox(bool isUse);
    void SetVersion(const std::string& version);
    void SetLanguage(const std::string& language);
    void SetGameId(const std::string& gameId);
    void SetServerId(const std::string& serverId);
    void SetLoginForm();
    void Login(const std::string& account, const std::string& pwd);
    void LoginDirect();
    void LoginSuccess();
    void SetAccountId(const std::string& accountId);
    void LoginFail();
    void UserCenterFloatViewShow();
    void UserCenterFloatViewDismiss();
    void VisitorsModelChangePassWords(const std::string& pwd);
    void CreateOrder(const std::string& productId, const std::string& productPrice, const std::string& productName,
                     const std::string& productCurrency, const std::string& productPoint);
    void PaymentAboard(const std::string& orderId);

    // The activity read when the bridge was made (null when there was none).
    android::Object ao;

private:
    void Call(std::string_view method, android::Args args);
};

// The forwarder: every operation fetches the bridge and calls its operation of the same name.
class BrevikImp {
public:
    static BrevikImp& getInstance();

    void SetListener(BrevikListener* listener);
    void SetSandBox(bool isUse);
    void SetVersion(const std::string& version);
    void SetLanguage(const std::string& language);
    void SetGameId(const std::string& gameId);
    void SetServerId(const std::string& serverId);
    void SetLoginForm();
    void Login(const std::string& account, const std::string& pwd);
    void LoginDirect();
    void LoginSuccess();
    void SetAccountId(const std::string& accountId);
    void LoginFail();
    void UserCenterFloatViewShow();
    void UserCenterFloatViewDismiss();
    void VisitorsModelChangePassWords(const std::string& pwd);
    void CreateOrder(const std::string& productId, const std::string& productPrice, const std::string& productName,
                     const std::string& productCurrency, const std::string& productPoint);
    void PaymentAboard(const std::string& orderId);
};

// The facade.
class BrevikSdk {
public:
    static BrevikSdk& GetInstance();

    // Registers the listener's object as the receiver of the SDK's answers (the bridge logs).
    void SetListener(BrevikListener* listener);
    void SetSandBox(bool isUse);
    void SetVersion(BillingVersion version);
    void SetLanguage(BillingLanguage language);
    void SetGameId(const std::string& gameId);
    void SetServerId(const std::string& serverId);
    void SetLoginForm();
    // The log-in with an account and its password; the answer reaches the listener.
    void Login(const std::string& account, const std::string& pwd);
    // The direct log-in of a device whose password was never changed.
    void LoginDirect();
    // The game server's log-in result.
    void LoginSuccess();
    void SendLoginForm();
    void LoginFail();
    void SetAccountId(const std::string& accountId);
    // Log lines only: the SDK is told nothing.
    void UserCenterFloatViewShow();
    void UserCenterFloatViewDismiss();
    void ExitGame();
    void VisitorsModelChangePassWords(const std::string& pwd);
    // Asks the SDK for an order of the five product texts and keeps `payLoad` in the handler's
    // payLoadAction (replacing any kept before) until the SDK reports the order's id: then the
    // payload and "brevik:" + the id are posted to the pay endpoint.
    void CreateOrder(const std::string& productId, const std::string& productPrice, const std::string& productName,
                     const std::string& productCurrency, const std::string& productPoint, const std::string& payLoad);
    void PaymentAboard(const std::string& orderId);
};

}  // namespace brevik
