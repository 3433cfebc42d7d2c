#pragma once
// The channel aggregator's listener (channels 4 to 7): one long-lived scene component, added once
// per process by the game scene (servicesapp::AddSceneListeners) and kept across restarts, whose
// object the SDK's reports reach as messages, one entry point per callback. Each report becomes
// the client's reaction: the game log-in, the account switch and its restart, the payment
// results, the exit, and the goods-info reply's local prices. Every line goes to the client log.
#include <string>

#include "engine/Component.h"

class ChannelSdkEventHandle : public engine::MonoBehaviour {
public:
    // The first instance made; a later one is not the instance.
    static inline ChannelSdkEventHandle* mInstance = nullptr;
    static ChannelSdkEventHandle* Ins() { return mInstance; }

    // The message entry points, each taking the report's text (services/channel/AggregatorSdk.h),
    // in the listener base's order.
    virtual void onInitSuccess(const std::string& text);
    virtual void onInitFailed(const std::string& message);
    virtual void onLoginSuccess(const std::string& user);
    virtual void onSwitchAccountSuccess(const std::string& user);
    virtual void onLoginFailed(const std::string& message);
    virtual void onLogoutSuccess(const std::string& text);
    virtual void onSucceed(const std::string& result);
    virtual void onFailed(const std::string& result);
    virtual void onPaySuccess(const std::string& pay);
    virtual void onPayFailed(const std::string& pay);
    virtual void onPayCancel(const std::string& pay);
    virtual void onExitSuccess(const std::string& text);

    // Registers the entry points by name (again is harmless).
    static void RegisterMessages();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
