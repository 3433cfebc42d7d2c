/*
 * Turns ad SDK events into log lines, statistics and the pending reward action on channels 5 and
 * 7. Start registers the component and calls InitSdk, which binds most handlers through Bind
 * before it starts the SDK. When a video ends, given runs Action_AdsButton through GetReward,
 * while closed and abandoned clear it. So given has to come before closed for the action to run.
 */
#include "services/ads/AdsController.h"

#include "core/Setting.h"
#include "engine/LifeToken.h"
#include "player/PlayerSystemParts.h"
#include "services/DataAnalytics.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkService.h"

namespace {

ads::AdSdk& Sdk() { return SdkService<ads::AdSdk>::Get(); }
void Log(const std::string& line) { AliyunOssController::LogContext(line); }

// Reports one ad statistic, or nothing while no DataAnalytics exists; the ids sent below are 3 for
// a click, 4 for a reward given and 5 for an abandoned video.
void Statistic(int32_t id) {
    if (DataAnalytics::Instance) DataAnalytics::Instance->AdsStatistic(id);
}

bool AdsChannel() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    return channel == 5 || channel == 7;
}

// The load handlers need no component.
void actionForRewardLoadSuccess(const ads::AdReport& r) {
    Log("===> actionForRewardLoadSuccess Callback at: " + r.placeId);
    Log("激励视频加载成功回调===>" + r.placeId + r.message);
}
void actionForRewardLoadFail(const ads::AdReport& r) {
    Log("===> actionForRewardLoadFail Callback at: " + r.placeId);
    Log("激励视频加载失败回调===>" + r.placeId + r.message);
}

}  // namespace

void AdsController::Start() {
    if (!AdsChannel()) return;
    Log("AdsController Start");
    if (!Instance) Instance = this;
    InitSdk();
}

void AdsController::OnDestroy() {
    // Clears the pointer only if it is this component's own, so the end of an unregistered
    // component leaves the registered one reachable.
    if (Instance == this) Instance = nullptr;
}

void AdsController::Bind(ads::AdEvent event, void (AdsController::*handler)(const ads::AdReport&)) {
    // The SDK keeps the handler past this component's end: it reaches the component only while
    // it lives.
    engine::Ref<AdsController> self(this);
    // Once the component is gone, Get yields null and the event is dropped; the slot stays filled
    // until another SetHandler replaces it.
    Sdk().SetHandler(ads::SlotSet::Second, event, [self, handler](const ads::AdReport& r) {
        if (AdsController* live = self.Get()) (live->*handler)(r);
    });
}

void AdsController::InitSdk() {
    Log("AdsController InitSdk");
    Log(std::string("AdsController InitSdk 2 ") + ads::TrueFalse(inited));
    // The flag belongs to the component, so a new component binds its own handlers over those of
    // its predecessor. A repeated call on the same component skips the binding but still runs the
    // lines after this block.
    if (!inited) {
        Log("init ad sdk.");
        using E = ads::AdEvent;
        // Bound before Start(0), so an event raised during the start already finds its handler.
        Bind(E::InitFinish, &AdsController::actionForSdkInitFinish);
        Bind(E::RewardOpen, &AdsController::actionForSdkRewardDidOpen);
        Bind(E::RewardClick, &AdsController::actionForSdkRewardDidClick);
        Bind(E::RewardClose, &AdsController::actionForSdkRewardDidClose);
        Bind(E::RewardGiven, &AdsController::actionForSdkRewardDidGiven);
        Bind(E::RewardAbandon, &AdsController::actionForSdkRewardDidAbandon);
        Bind(E::ExitAdShow, &AdsController::actionForSdkExitAdDidShow);
        Bind(E::ExitAdClick, &AdsController::actionForSdkExitAdDidClick);
        Bind(E::ExitAdClickMore, &AdsController::actionForSdkExitAdDidClickMore);
        Bind(E::ExitAdOnExit, &AdsController::actionForSdkExitAdOnExit);
        Bind(E::ExitAdOnCancel, &AdsController::actionForSdkExitAdDidOnCancel);
    }
    inited = true;
    isInitSDK = true;
    Sdk().Start(0);
    Sdk().SetHandler(ads::SlotSet::Second, ads::AdEvent::RewardLoadSuccess, actionForRewardLoadSuccess);
    Sdk().SetHandler(ads::SlotSet::Second, ads::AdEvent::RewardLoadFail, actionForRewardLoadFail);
}

void AdsController::GetReward() {
    Log(ads::TrueFalse(!Action_AdsButton));
    // An empty std::function throws when called, so the check covers a reward given with nothing
    // pending.
    if (Action_AdsButton) Action_AdsButton();
}

void AdsController::actionForSdkInitFinish(const ads::AdReport& r) {
    Log(std::string("===> actionForSdkInitFinish Callback r: ") + ads::TrueFalse(r.result) + ", msg: " + r.message);
}
void AdsController::actionForSdkRewardDidOpen(const ads::AdReport& r) {
    Log("===> 激励视屏打开: " + r.placeId + "msg:" + r.message);
}
void AdsController::actionForSdkRewardDidClick(const ads::AdReport& r) {
    Log("===> 激励视屏被点击: " + r.placeId + "msg:" + r.message);
    Statistic(3);
}
void AdsController::actionForSdkRewardDidClose(const ads::AdReport& r) {
    Log("===> 激励视屏被关闭: " + r.placeId + "msg:" + r.message);
    Action_AdsButton = nullptr;
}
void AdsController::actionForSdkRewardDidGiven(const ads::AdReport& r) {
    Log("===> 激励视屏奖励发放: " + r.placeId + "msg:" + r.message);
    GetReward();
    // Sent even when no action was pending, as GetReward returns normally then.
    Statistic(4);
}
void AdsController::actionForSdkRewardDidAbandon(const ads::AdReport& r) {
    Log("===> 激励视屏奖励发放失败时或发放条件不成立: " + r.placeId + "msg:" + r.message);
    Action_AdsButton = nullptr;
    playersystem::TipsRed("Common_AD_Tips_Error");
    Statistic(5);
}
void AdsController::actionForSdkExitAdDidShow(const ads::AdReport&) { Log("===> 退出广告显示出来"); }
void AdsController::actionForSdkExitAdDidClick(const ads::AdReport&) { Log("===> 退出广告点击回调"); }
void AdsController::actionForSdkExitAdDidClickMore(const ads::AdReport&) { Log("===> 退出广告点击更多的回调"); }
void AdsController::actionForSdkExitAdOnExit(const ads::AdReport&) { Log("===> 退出广告退出回调"); }
void AdsController::actionForSdkExitAdDidOnCancel(const ads::AdReport&) { Log("===> 退出广告取消回调"); }
