#pragma once
// The ads component on the application root (added and removed by the enter-game press,
// GameApp::AddAdsController / RemoveAdsController): on channels 5 and 7 it starts the ad SDK,
// fills the SDK's second slot set, reports the ad statistics, and on reward given runs the
// reward action the watch-ad button left with it. It grants nothing itself. Inert elsewhere.
#include <functional>

#include "engine/Component.h"
#include "services/ads/AdSdk.h"

class AdsController : public engine::MonoBehaviour {
public:
    // The registered live component, or none: set at a start on 5 or 7 when no live one is
    // registered, cleared when that component is destroyed (never left pointing at a gone one).
    static inline AdsController* Instance = nullptr;

    bool inited = false;
    bool isInitSDK = false;
    // The pending reward action: set by the watch-ad button, cleared by closed and abandoned, run
    // (and kept) by reward given.
    std::function<void()> Action_AdsButton;

    void InitSdk();
    // Logs whether no action is pending ("True") or one is ("False"), then runs it.
    void GetReward();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Bind(ads::AdEvent event, void (AdsController::*handler)(const ads::AdReport&));
    void actionForSdkInitFinish(const ads::AdReport& r);
    void actionForSdkRewardDidOpen(const ads::AdReport& r);
    void actionForSdkRewardDidClick(const ads::AdReport& r);
    void actionForSdkRewardDidClose(const ads::AdReport& r);
    void actionForSdkRewardDidGiven(const ads::AdReport& r);
    void actionForSdkRewardDidAbandon(const ads::AdReport& r);
    void actionForSdkExitAdDidShow(const ads::AdReport& r);
    void actionForSdkExitAdDidClick(const ads::AdReport& r);
    void actionForSdkExitAdDidClickMore(const ads::AdReport& r);
    void actionForSdkExitAdOnExit(const ads::AdReport& r);
    void actionForSdkExitAdDidOnCancel(const ads::AdReport& r);
};
