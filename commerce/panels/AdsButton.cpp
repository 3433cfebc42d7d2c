/*
 * Shows a button once a start time has passed and turns a click into an energy request, in a mode
 * read from the config's ADGetRewardImmediately. Update sets what is visible from the player's
 * start time and, on two channels, from the readiness of the reward video. A click runs through
 * OnClickButtonAdsPlay to GetEnergy, which calls the player system at once or leaves that call
 * with the ads controller. InitButtonData has to supply StartTime before the countdown text means
 * anything.
 */
#include "commerce/panels/AdsButton.h"

#include <functional>
#include <string>

#include "base/Log.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "engine/Time.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "services/ads/AdSdk.h"
#include "services/ads/AdsController.h"
#include "services/sdk/SdkService.h"

namespace {

int32_t Immediately() {
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    return common ? common->ADGetRewardImmediately : 0;
}

// With no player the start is 0, which counts as already passed.
int32_t AdsStart() {
    const PlayerModel* player = accessors::LoadedPlayer();
    return player ? player->m_ads_start_time : 0;
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A free function that captures no button, so the ads controller can hold it after the panel is
// gone.
void WatchAdsAddEnergy() {
    base::LogInfo("GetEnergy()");
    if (PlayerSystem::Instance) PlayerSystem::Instance->WatchAdsAddEnergy();
}

}  // namespace

void AdsButton::Build(engine::UINode& root) {
    root.Text("AdsRefreshTime").Size(200, 40).Pos(150, -110).Raycast(false);
    root.Find("ButtonAds").Text("Caption").Size(180, 60).Raycast(false);
    root.Add<AdsButton>();
}

void AdsButton::Awake() {
    isWatching = false;
    if (Button_AdsPlay) Button_AdsPlay->onClick.AddListener([this] { OnClickButtonAdsPlay(); }, Life());
    Show(Obj_Ads.get(), Immediately() == 1);
    // From 0 the first frame's deltaTime takes the timer below zero, so the video is polled at
    // once instead of a second later.
    CountDownTime = 0;
}

// The text counts to StartTime as last given to InitButtonData, while the callers test the
// player's own start time. With StartTime 1000 and a clock of 940, TimeShow gets 60.
void AdsButton::ShowCountdown() {
    if (Text_RefreshTime) {
        Text_RefreshTime->SetText(Common::TimeShow(StartTime - GameTime::GameSystemTime()));
        Text_RefreshTime->gameObject()->SetActive(true);
    }
    Show(Obj_Button.get(), false);
}

void AdsButton::Update() {
    const int32_t channel = static_cast<int32_t>(Setting::ChannelType);
    // A: the video's readiness, once a second, where the ads component starts the SDK.
    if (channel == 5 || channel == 7) {
        CountDownTime -= engine::Time::deltaTime();
        if (CountDownTime < 0) {
            CountDownTime = 1;
            AdsReady = SdkService<ads::AdSdk>::Get().IsRewardVideoReady();
            base::LogInfo(std::string("AdsButton video ready: ") + ads::TrueFalse(AdsReady));
            Show(Obj_Ads.get(), AdsReady);
            if (AdsReady) {
                if (AdsStart() > GameTime::GameSystemTime()) {
                    ShowCountdown();
                } else if (!isWatching) {
                    // isWatching lets this reveal run once, so a later poll does not bring back
                    // the button a click has hidden.
                    Show(Obj_Button.get(), true);
                    if (Text_RefreshTime) Text_RefreshTime->gameObject()->SetActive(false);
                    isWatching = true;
                }
            } else {
                Show(Obj_Button.get(), false);
            }
        }
    }
    // B: immediate mode follows the start time on every frame, after A.
    if (Immediately() == 1) {
        if (AdsStart() > GameTime::GameSystemTime()) {
            ShowCountdown();
        } else {
            Show(Obj_Button.get(), true);
            if (Text_RefreshTime) Text_RefreshTime->gameObject()->SetActive(false);
        }
    }
}

void AdsButton::OnClickButtonAdsPlay() {
    if (isWaiting) return;
    isWaiting = true;
    const int32_t start = AdsStart();
    const int32_t now = GameTime::GameSystemTime();
    if (start < now) {
        // In immediate mode Update shows the button again on the next frame, so isWaiting is what
        // stops a second request, not the hiding.
        Show(Obj_Button.get(), false);
        base::LogInfo("点击广告播放按钮");
        if (Immediately() == 0 && AdsReady) SdkService<ads::AdSdk>::Get().ShowRewardVideo("BlackShop");
        GetEnergy();
    } else {
        // Stays waiting: only the reply clears it.
        base::LogError("time error" + std::to_string(start) + "time:" + std::to_string(now));
    }
}

void AdsButton::GetEnergy() {
    // Any nonzero value requests at once here, whereas Update and the caption test for exactly 1.
    if (Immediately() != 0) {
        WatchAdsAddEnergy();
        return;
    }
    if (!AdsController::Instance) {
        base::LogWarning("AdsButton: no ads component is registered; the reward action is not kept");
        return;
    }
    // The same action on every click: it replaces a pending one.
    AdsController::Instance->Action_AdsButton = WatchAdsAddEnergy;
}

void AdsButton::InitButtonData(int32_t startTime, int32_t endTime) {
    StartTime = startTime;
    EndTime = endTime;
    if (Text_ReplaceWord)
        Text_ReplaceWord->SetText(
            Corvane::UILocalize::Get(Immediately() == 1 ? "UI_Crystal_Get1" : "Common_AD_Button"));
}

void AdsButton::SwitchOff() {
    SetEnabled(false);
    Show(Obj_Button.get(), false);
}
