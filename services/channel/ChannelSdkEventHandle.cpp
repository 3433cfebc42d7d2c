/*
 * Turns the text messages of the channel SDK into client actions. RegisterMessages ties each
 * message name to a method, Start gives the SDK the name of the listener object, and from then on
 * the SDK's reports drive the code. User and payment texts are read by channel::UserRecordOf and
 * channel::PayResultOf before use. Some methods answer with a new SDK request whose outcome comes
 * back as another message, such as a log-out that ends in onLogoutSuccess. An account switch must
 * reach the device save before the level is reloaded.
 */
#include "services/channel/ChannelSdkEventHandle.h"

#include <nlohmann/json.hpp>

#include "commerce/PaymentSystem.h"
#include "config/CommonRules.h"
#include "core/ClientRoot.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/Messages.h"
#include "engine/SystemInfo.h"
#include "net/login/AccountSystem.h"
#include "services/ChannelSdks.h"
#include "services/SdkEventHandles.h"
#include "services/channel/AggregatorSdk.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkService.h"

namespace {

channel::AggregatorSdk& Sdk() { return SdkService<channel::AggregatorSdk>::Get(); }

void Log(const std::string& line) { AliyunOssController::LogContext(line); }

// Both ends count: 4 and 7 are aggregator channels, 3 and 8 are not. Start and the account switch
// rely on this test before they turn to the SDK.
bool AggregatorChannel() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    return channel >= 4 && channel <= 7;
}

std::string SubChannel() { return std::to_string(ChannelAggregatorSdk::ChannelNumber); }

void HideWaiting() {
    if (UIManager::Instance) UIManager::Instance->SetActivePurchaseWaiting(false);
}

void LogPay(const char* label, const channel::PayResult& pay) {
    Log(label + pay.orderId + ", cpOrderId: " + pay.cpOrderId + " ,extraParam" + pay.extraParam);
}

// A JSON member as text: a text as it stands, anything else as the reader prints it.
std::string TextOf(const nlohmann::ordered_json& value) {
    // Printing a text with dump() would keep its JSON quotes, so the text "USD" is taken bare,
    // while the number 4.99 becomes "4.99".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void ChannelSdkEventHandle::RegisterMessages() {
    using H = ChannelSdkEventHandle;
    // The text must match the message name the SDK sends, letter for letter; renaming a method
    // alone changes nothing for the SDK, renaming the text cuts the report off.
    engine::Messages::Register<H>("onInitSuccess", &H::onInitSuccess);
    engine::Messages::Register<H>("onInitFailed", &H::onInitFailed);
    engine::Messages::Register<H>("onLoginSuccess", &H::onLoginSuccess);
    engine::Messages::Register<H>("onSwitchAccountSuccess", &H::onSwitchAccountSuccess);
    engine::Messages::Register<H>("onLoginFailed", &H::onLoginFailed);
    engine::Messages::Register<H>("onLogoutSuccess", &H::onLogoutSuccess);
    engine::Messages::Register<H>("onSucceed", &H::onSucceed);
    engine::Messages::Register<H>("onFailed", &H::onFailed);
    engine::Messages::Register<H>("onPaySuccess", &H::onPaySuccess);
    engine::Messages::Register<H>("onPayFailed", &H::onPayFailed);
    engine::Messages::Register<H>("onPayCancel", &H::onPayCancel);
    engine::Messages::Register<H>("onExitSuccess", &H::onExitSuccess);
}

void ChannelSdkEventHandle::Awake() {
    if (!mInstance) mInstance = this;
}

void ChannelSdkEventHandle::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a later duplicate leaves the
    // first one reachable.
    if (mInstance == this) mInstance = nullptr;
}

void ChannelSdkEventHandle::Start() {
    if (AggregatorChannel()) Sdk().SetListener(std::string(channel::kListenerObject));
}

void ChannelSdkEventHandle::onInitSuccess(const std::string&) { Log("初始化成功"); }

void ChannelSdkEventHandle::onInitFailed(const std::string& message) {
    // On other platforms the report ends here, with neither a log line nor a new attempt.
    if (engine::SystemInfo::Current().platform != engine::RuntimePlatform::Android) return;
    Log("Andorid初始化失败" + message);
    // The SDK answers the new attempt through this callback again: no loop of ours.
    Sdk().InitAgain();
}

void ChannelSdkEventHandle::onLoginSuccess(const std::string& text) {
    const channel::UserRecord user = channel::UserRecordOf(text);
    Log(SubChannel() + "userId" + Sdk().CurrentUserId() + "config:" + Sdk().ConfigValue("tdAndroid"));
    Log("onLoginSuccessuid: " + user.userId + " ,username: " + user.userName + ", msg: " + user.message);
    // The log-in goes on only while an AccountSystem exists; without one the report leaves nothing
    // but its log lines.
    if (AccountSystem::Instance) AccountSystem::Instance->LoginKelpraAccount({user.userId, user.userName, user.token});
}

void ChannelSdkEventHandle::onLoginFailed(const std::string& message) {
    Log("onLoginFailed errMsg:" + message);
    Sdk().Login();
}

void ChannelSdkEventHandle::onSwitchAccountSuccess(const std::string& text) {
    const channel::UserRecord user = channel::UserRecordOf(text);
    Log("onSwitchAccountSuccessuid: " + user.userId + " ,username: " + user.userName + ", msg: " + user.message);
    if (SaveManager* save = SaveManager::Instance) {
        SettingDevice& device = save->m_device;
        // The flag and the three account fields belong together and are written by one SaveDevice
        // call, ahead of the reload or log-out below, so the new account is already stored when
        // the level starts again.
        device.AccountSwitch = 1;
        device.SwitchUid = user.userId;
        device.SwitchName = user.userName;
        // Sealed by the device save (SwitchToken is one of its protected fields).
        device.SwitchToken = user.token;
        save->SaveDevice();
    }
    if (!AggregatorChannel()) return;
    Log("Marlock.getInstance().channelType() " + SubChannel());
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    // With no config loaded, common is null and the log-out path is taken. That path reaches
    // ReloadLevel too, but only once the SDK reports the log-out to onLogoutSuccess.
    if (common && table::CommonRules::RestartsOnAccountSwitch(*common, ChannelAggregatorSdk::ChannelNumber))
        ClientRoot::ReloadLevel();
    else
        Sdk().Logout();
}

void ChannelSdkEventHandle::onLogoutSuccess(const std::string&) {
    Log("onLogoutSuccess");
    ClientRoot::ReloadLevel();
}

void ChannelSdkEventHandle::onSucceed(const std::string& result) {
    Log("onSucceed" + result);
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so is caught by the check below.
    const nlohmann::ordered_json reply = nlohmann::ordered_json::parse(result, nullptr, false);
    if (!reply.is_object()) {
        Log("onSucceed: the goods-info reply is not a JSON object");
        return;
    }
    // Products are taken in the order of the reply. One without both members ends the whole loop:
    // if the second of three is incomplete, the first stays stored and the third is not read.
    for (const auto& [productId, value] : reply.items()) {
        Log("&&&&&" + productId);
        if (!value.is_object() || !value.contains("currencyCode") || !value.contains("price")) {
            Log("onSucceed: the goods info of " + productId + " holds no currencyCode and price");
            return;
        }
        // The currency code and price are joined with no space: "USD" and 4.99 give "USD4.99".
        const LocalizeProductInfo info{productId, TextOf(value["currencyCode"]) + TextOf(value["price"])};
        Log("item:  " + productId + "pinfo.ProductId   " + info.ProductId + "pinfo.Price  " + info.Price);
        // The first price stored for a product stands, so a repeated goods-info reply does not
        // update it.
        if (PaymentSystem::LocalProductInfo.contains(productId)) {
            Log("重复的配置商品ID" + productId);
            continue;
        }
        PaymentSystem::LocalProductInfo.emplace(productId, info);
    }
}

void ChannelSdkEventHandle::onFailed(const std::string& result) { Log("onFailed" + result); }

void ChannelSdkEventHandle::onPaySuccess(const std::string& text) {
    LogPay("onPaySuccessorderId: ", channel::PayResultOf(text));
    // A success only logs and takes the waiting display down; no goods are granted here. The
    // failed and cancelled reports must take it down as well, since each payment ends in just one
    // of these methods.
    HideWaiting();
}

void ChannelSdkEventHandle::onPayFailed(const std::string& text) {
    const channel::PayResult pay = channel::PayResultOf(text);
    LogPay("onPayFailedorderId: ", pay);
    // The event carries the order's extraParam rather than its order id.
    MobileAnalytics::OnEvent("payfail", {{"onPayFailed", pay.extraParam}});
    HideWaiting();
}

void ChannelSdkEventHandle::onPayCancel(const std::string& text) {
    const channel::PayResult pay = channel::PayResultOf(text);
    LogPay("onPayCancelorderId: ", pay);
    MobileAnalytics::OnEvent("paycancel", {{"onPayCancel", pay.extraParam}});
    HideWaiting();
}

void ChannelSdkEventHandle::onExitSuccess(const std::string&) {
    Log("onExitSuccess");
    Sdk().ExitGame();
}
