#pragma once
// The free-energy button of the buy-energy panel: counts down to the next watch window, shows
// itself once the window has begun and, on a click, asks for the advert's energy at once
// (immediate mode) or leaves the request with the ads component for a reward video's reward
// (video mode). The server's reply (PlayerSystem's 1412 answer) resets it through the panel's
// view, open or not. On the panel's root object, so it runs while the panel is open.
#include <cstdint>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

class AdsButton : public engine::MonoBehaviour {
public:
    AdsButton() = default;
    AdsButton(const AdsButton&) = default;

    engine::Slot<engine::Button> Button_AdsPlay{this, "ButtonAds"};
    engine::Slot<engine::GameObject> Obj_Ads{this, "ButtonAds/Obj_Ads"};
    int32_t TypeId = 0;
    int32_t StartTime = 0;
    int32_t EndTime = 0;
    engine::Slot<engine::Text> Text_RefreshTime{this, "AdsRefreshTime"};
    bool AdsReady = false;
    bool SymbolOnce = false;
    float CountDownTime = 0;
    engine::Slot<engine::GameObject> Obj_Button{this, "ButtonAds"};
    engine::Slot<engine::Text> Text_ReplaceWord{this, "ButtonAds/Caption"};
    bool OnceSymbol = false;
    bool isWatching = false;
    bool isWaiting = false;

    void InitButtonData(int32_t startTime, int32_t endTime);
    void OnClickButtonAdsPlay();
    void GetEnergy();
    void ReduceCDByPropID() {}
    void ReduceCDByTechID() {}
    void AddAiUseTime() {}
    // The panel's switch-off on a channel without video polling in video mode: no per-frame work
    // and the button hidden.
    void SwitchOff();

    // The countdown text and the caption beside the panel's ButtonAds.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnEnable() override { OnceSymbol = false; }
    void OnDisable() override { OnceSymbol = false; }
    void Update() override;

private:
    void ShowCountdown();
};
