#pragma once
// The first publisher's answer handler (channels 8 and 9): one long-lived scene component, added
// once per process by the game scene (servicesapp::AddSceneListeners) and kept across restarts.
// It registers itself with the SDK when it starts, turns a publisher log-in into the game log-in
// (keeping the account in BV_UserInfo and, for a direct log-in, on the device), reports a guest
// password change to the settings panel, the device and the game server, posts each new order to
// the pay endpoint (SdkSettings::PayEndpoint + "/pay/create_order.php") before it starts the
// payment, and shows every result as a red tip. The token and the passwords never reach a log line.
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "engine/WebForm.h"
#include "services/publisher/BrevikListener.h"

// The settings panel's password result page, which the panel implements and offers to the account
// system by declaration; the handler wakes the panel (open or not) and reaches the page there.
class PasswordResultView {
public:
    virtual ~PasswordResultView() = default;
    // Hides the new-password page and shows the result page with the account and the password.
    virtual void ShowPasswordResult(const std::string& uid, const std::string& pwd) = 0;
};

class BrevikEventHandle : public brevik::BrevikListener {
public:
    // The first handler made; a later one is not the instance (and answers go to the first's
    // object, the one made first of that name).
    static inline BrevikEventHandle* mInstance = nullptr;
    static BrevikEventHandle* Ins() { return mInstance; }

    // The pending order's post, kept by BrevikSdk::CreateOrder; run with each order id reported.
    std::function<void(const std::string&)> payLoadAction;
    // The account of the last successful log-in.
    brevik::BrevikUserInfo BV_UserInfo;
    // The countdown of the repeating "Sdk return aid nil" tip, and whether it runs (for good, once
    // a direct log-in failed with "AidNil").
    float TimeShowTips = 2.0f;
    bool AidNill = false;

    using brevik::BrevikListener::onLoginFail;
    using brevik::BrevikListener::onLoginSuccess;
    using brevik::BrevikListener::onLoginSuccessDirect;
    void onLoginSuccess(brevik::BrevikUserInfo userInfo) override;
    void onLoginFail() override;
    void onLoginSuccessDirect(brevik::BrevikUserInfo userInfo) override;
    void onLoginFailDirected(const std::string& msg) override;
    void onChangePwdSuccess(const std::string& msg) override;
    void onChangePwdFail(const std::string& msg) override;
    void onOrderIdback(const std::string& orderId) override;
    void onPaySuccess(const std::string& msg) override;
    void onPayFail(const std::string& msg) override;

    // Writes the text to the log; nothing else (no client code calls it).
    void PayLoadBack(const std::string& s);
    // Starts the post of the order form to the pay endpoint, as a routine of this component.
    void SendPost(const engine::WebForm& tempform);
    // The post: one request; once it completed without a transport error, "errorMsg:" and the reply.
    engine::Routine SendPost(std::string url, engine::WebForm form);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
