/*
 * Connects the advertising SDK's events to the log and to the caller waiting for a reward. init
 * installs one handler per event on the first slot set, nearly all of which only write log lines.
 * showRewardAd stores the caller's callback, and the reward-given or reward-abandoned handler
 * later calls it with true or false. The callback sits in one shared slot, so only the latest
 * request can be answered.
 */
#include "services/ads/ADController.h"

#include "core/ClientKept.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkService.h"

namespace {

ads::AdSdk& Sdk() { return SdkService<ads::AdSdk>::Get(); }
void Log(const std::string& line) { AliyunOssController::LogContext(line); }

// "===> <name> Callback at: <place id>", the line most handlers write.
ads::AdHandler At(const char* name, const char* second = nullptr) {
    // Captures the bare pointers, not copies of the text, so the arguments must outlive the
    // handler; string literals do. For place "p1" the second line is the given prefix followed by
    // p1.
    return [name, second](const ads::AdReport& r) {
        Log(std::string("===> ") + name + " Callback at: " + r.placeId);
        if (second) Log(second + r.placeId);
    };
}

// The exit ad's handlers get a message only, which they do not log.
ads::AdHandler Plain(const char* name) {
    // Ignores the report altogether, so these lines carry no place id.
    return [name](const ads::AdReport&) { Log(std::string("===> ") + name + " Callback"); };
}

ads::AdHandler Outcome(const char* name, bool given) {
    return [name, given](const ads::AdReport& r) {
        Log(std::string("===> ") + name + " Callback at: " + r.placeId);
        // The slot is read when the event arrives, not when the handler is installed, so it finds
        // the callback of the latest showRewardAd. It may be empty, hence the test. The call does
        // not clear it.
        if (const auto& cb = ADController::adResultCallBack()) cb(given);
    };
}

ads::AdHandler Load(const char* name, const char* second) {
    return [name, second](const ads::AdReport& r) {
        Log(std::string("===> ") + name + " Callback at: " + r.placeId);
        // Place id and message follow each other with no separator: "p1" and "timeout" end the
        // line as "p1timeout".
        Log(second + r.placeId + r.message);
    };
}

// A type of its own gives the callback its own ClientKept instantiation, apart from other kept
// state.
struct RewardOutcome {
    ADController::adDelegate callback;
};

}  // namespace

ADController::adDelegate& ADController::adResultCallBack() { return ClientKept<RewardOutcome>().callback; }

void ADController::init() {
    using E = ads::AdEvent;
    constexpr ads::SlotSet kSet = ads::SlotSet::First;
    ads::AdSdk& sdk = Sdk();
    // Writes the result twice, once under the event's name and once as a readable line.
    sdk.SetHandler(kSet, E::InitFinish, [](const ads::AdReport& r) {
        const std::string result = ads::TrueFalse(r.result);
        Log("===> actionForSdkInitFinish Callback r: " + result + ", msg: " + r.message);
        Log("初始化回调===>" + result + ", msg: " + r.message);
    });
    sdk.SetHandler(kSet, E::InterstitialClick, At("actionForInterstitialDidClick"));
    sdk.SetHandler(kSet, E::InterstitialClose, At("actionForInterstitialDidClose"));
    sdk.SetHandler(kSet, E::InterstitialShow, At("actionForInterstitialDidShow", "展示插屏===>"));
    sdk.SetHandler(kSet, E::BannerShow, At("actionForSdkBannerDidShow", "展示Banner===>"));
    sdk.SetHandler(kSet, E::BannerClick, At("actionForSdkBannerDidClick"));
    sdk.SetHandler(kSet, E::BannerRemove, At("actionForSdkBannerRemove"));
    sdk.SetHandler(kSet, E::RewardOpen, At("actionForSdkRewardDidOpen", "展示激励视频===>"));
    sdk.SetHandler(kSet, E::RewardClick, At("actionForSdkRewardDidClick"));
    sdk.SetHandler(kSet, E::RewardClose, At("actionForSdkRewardDidClose"));
    // Given and abandoned are the only two events that reach the caller; closing the video is
    // merely logged.
    sdk.SetHandler(kSet, E::RewardGiven, Outcome("actionForSdkRewardDidGiven", true));
    sdk.SetHandler(kSet, E::RewardAbandon, Outcome("actionForSdkRewardDidAbandon", false));
    sdk.SetHandler(kSet, E::ExitAdShow, Plain("actionForSdkExitAdDidShow"));
    sdk.SetHandler(kSet, E::ExitAdClick, Plain("actionForSdkExitAdDidClick"));
    sdk.SetHandler(kSet, E::ExitAdClickMore, Plain("actionForSdkExitAdDidClickMore"));
    sdk.SetHandler(kSet, E::ExitAdOnExit, Plain("actionForSdkExitAdOnExit"));
    sdk.SetHandler(kSet, E::ExitAdOnCancel, Plain("actionForSdkExitAdDidOnCancel"));
    // The handlers above are in place before the start, so an event raised during it already finds
    // them. The two load handlers are installed after it.
    sdk.Start(2);
    sdk.SetHandler(kSet, E::RewardLoadSuccess, Load("actionForRewardLoadSuccess", "激励视频加载成功回调===>"));
    sdk.SetHandler(kSet, E::RewardLoadFail, Load("actionForRewardLoadFail", "激励视频加载失败回调===>"));
}

void ADController::showRewardAd(const std::string& cpCustomId, adDelegate cb) {
    // Stored before the ad is shown, so an outcome reported during the show call already reaches
    // this callback.
    adResultCallBack() = std::move(cb);
    // When no video is ready, only a log line is written and cb is not called here. A caller that
    // needs an answer has to ask isReady first.
    if (Sdk().IsRewardVideoReady())
        Sdk().ShowRewardVideo(cpCustomId);
    else
        Log("ad not ready!");
}

bool ADController::isReady() { return Sdk().IsRewardVideoReady(); }
