/*
 * Runs the rating prompt from the star buttons to the follow-up view. OpenView shows the prompt
 * with submit disabled, ShowStar records and saves the choice and enables submit, and OnClickSubit
 * swaps the prompt for one of two follow-up views by comparing StarNumber with kStoreStars. The
 * follow-up's buttons close it, and on some channels go on to a store page, the partner's app or
 * the service centre. DownView and UpView choose the platform's pair of views, so the rest of the
 * flow is shared by iPhone and other platforms.
 */
#include "screens/main/RateViewPanel.h"

#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/XCopyStr.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "screens/common/ServiceRole.h"
#include "screens/heroes/ScreenParts.h"
#include "services/ChannelSdks.h"

using screenparts::SetShown;

namespace {

bool OnIPhone() { return engine::SystemInfo::Current().platform == engine::RuntimePlatform::IPhonePlayer; }

// Channel 4 on the aggregator's partner sub-channel.
bool PartnerChannel() {
    return Setting::ChannelType == ChannelType::Kelpra_Android &&
           ChannelAggregatorSdk::ChannelNumber == RateViewPanel::kPartnerSubChannel;
}

// The store page of the build's channel; empty (logged) for a channel without its row.
std::string RateLink() {
    const table::Config* config = ResManager::Config.get();
    const auto channel = static_cast<int32_t>(Setting::ChannelType);
    const table::InternetDefine* row = config ? config->GetInternetByid(channel) : nullptr;
    if (!row) {
        base::LogWarning("RateViewPanel: channel " + std::to_string(channel) + " has no Internet row: no RateLink");
        return {};
    }
    return row->RateLink;
}

// Lets Awake bind each button in one line. A button whose slot is empty is skipped, and the
// listener is registered under the owner's Life.
void Bind(engine::Button* button, engine::Component* owner, void (RateViewPanel::*action)(), RateViewPanel* view) {
    if (button) button->onClick.AddListener([view, action] { (view->*action)(); }, owner->Life());
}

}  // namespace

void RateViewPanel::Build(engine::UINode& root) {
    root.Stretch().Active(false);
    engine::UINode prompt = root.Image("Rate").Stretch().Tint({0, 0, 0, 0.6f});
    engine::UINode stars = prompt.Child("Stars");
    stars.Size(600, 120).Pos(0, 60);
    for (int32_t i = 1; i <= 5; ++i) {
        engine::UINode star = stars.Button("Star" + std::to_string(i), "star_grey");
        // Spaces the stars 120 apart around the centre: star 1 lands at -240, star 3 at 0 and star
        // 5 at 240.
        star.Size(100, 100).Pos(static_cast<float>(-240 + 120 * (i - 1)), 0);
        star.Image("Light", "star_light").Size(100, 100).Raycast(false).Active(false);
    }
    prompt.Button("ButtonSubmit", "btn_yellow", "UI_Rate_Submit").Size(240, 90).Pos(130, -120);
    prompt.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(240, 90).Pos(-130, -120);
    // The follow-up views start inactive, unlike the prompt, which is active under a hidden root.
    // OnClickSubit turns on the one it needs.
    const auto followUp = [&root](const char* name) {
        return root.Image(name).Stretch().Tint({0, 0, 0, 0.6f}).Active(false);
    };
    followUp("AndRateUp4").Button("ButtonOK", "btn_yellow", "UI_Rate_Now").Size(240, 90).Pos(0, -120);
    engine::UINode down = followUp("AndRateDown4");
    down.Button("ButtonOK", "btn_yellow", "Common_Button_Yes").Size(240, 90).Pos(130, -120);
    // Shares its position with ButtonOK on purpose of layout: Awake shows exactly one of the two,
    // depending on the channel.
    down.Button("ButtonOKTaptap", "btn_yellow", "UI_Rate_Service").Size(240, 90).Pos(130, -120);
    down.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(240, 90).Pos(-130, -120);
    followUp("IosRateUp4");
    followUp("IosRateDown4");
}

void RateViewPanel::Awake() {
    Bind(Button_Star1, this, &RateViewPanel::OnClickStar1, this);
    Bind(Button_Star2, this, &RateViewPanel::OnClickStar2, this);
    Bind(Button_Star3, this, &RateViewPanel::OnClickStar3, this);
    Bind(Button_Star4, this, &RateViewPanel::OnClickStar4, this);
    Bind(Button_Star5, this, &RateViewPanel::OnClickStar5, this);
    Bind(Button_Submit, this, &RateViewPanel::OnClickSubit, this);
    Bind(Button_Cancel, this, &RateViewPanel::OnClickCancel, this);
    Bind(Button_AndRateUp4_OK, this, &RateViewPanel::OnClickStarUp4OK, this);
    Bind(Button_AndRateDown4_OK, this, &RateViewPanel::OnClickStarDown4OK, this);
    Bind(Button_AndRateDown4_OKTaptap, this, &RateViewPanel::OnClickStarDown4OKTaptap, this);
    Bind(Button_AndRateDown4_Cancel, this, &RateViewPanel::OnClickStarDown4Canel, this);
    StarObjList.clear();
    for (engine::Button* star :
         {Button_Star1.get(), Button_Star2.get(), Button_Star3.get(), Button_Star4.get(), Button_Star5.get()}) {
        engine::Transform* light = star ? star->transform()->Find("Light") : nullptr;
        // A star without its light still takes a place in the list. Skipping it would shift the
        // later entries, and LightStars relies on index i belonging to star i + 1.
        StarObjList.push_back(light ? light->gameObject() : nullptr);
    }
    // This tests the channel alone, while PartnerChannel also tests the sub-channel. On another
    // sub-channel the player therefore sees the service button, but pressing it just closes the
    // view.
    const bool partnerStore = Setting::ChannelType == ChannelType::Kelpra_Android;
    SetShown(Button_AndRateDown4_OK.get(), !partnerStore);
    SetShown(Button_AndRateDown4_OKTaptap.get(), partnerStore);
}

void RateViewPanel::LightStars(int32_t count) {
    // Lights the first count stars and darkens the rest: 3 lights indices 0, 1 and 2, and 0 lights
    // none.
    for (size_t i = 0; i < StarObjList.size(); ++i) SetShown(StarObjList[i], static_cast<int32_t>(i) < count);
}

void RateViewPanel::OpenView() {
    // The view wakes (and binds its buttons) the first time it is shown.
    gameObject()->SetActive(true);
    if (Button_Submit) {
        // Submit stays disabled until a star is pressed in this showing, even when the remembered
        // rating is already lit. StarNumber is not loaded from the save, so without this a submit
        // could act on a number that doesn't match the lit stars.
        Button_Submit->SetInteractable(false);
        if (UIManager::Instance)
            UIManager::Instance->GrayTo(Button_Submit->gameObject()->GetComponent<engine::Image>());
    }
    SetShown(Obj_Rate.get(), true);
    LightStars(SaveManager::Instance ? SaveManager::Instance->m_device.RateStar : 0);
}

void RateViewPanel::ShowStar(int32_t number) {
    if (Button_Submit) {
        Button_Submit->SetInteractable(true);
        if (UIManager::Instance)
            UIManager::Instance->GrayBack(Button_Submit->gameObject()->GetComponent<engine::Image>());
    }
    LightStars(number);
    StarNumber = number;
    if (SaveManager::Instance) {
        // The rating is saved at each press of a star, not at submit, so cancelling afterwards
        // still leaves it remembered for the next OpenView.
        SaveManager::Instance->m_device.RateStar = number;
        SaveManager::Instance->SaveDevice();
    }
}

// Hides the prompt but leaves the root active; OpenView shows the prompt again.
void RateViewPanel::OnClickCancel() { SetShown(Obj_Rate.get(), false); }

engine::GameObject* RateViewPanel::DownView() const {
    return OnIPhone() ? Obj_Ios_Rate_Down4.get() : Obj_And_Rate_Down4.get();
}

engine::GameObject* RateViewPanel::UpView() const {
    return OnIPhone() ? Obj_Ios_Rate_Up4.get() : Obj_And_Rate_Up4.get();
}

void RateViewPanel::OnClickSubit() {
    SetShown(Obj_Rate.get(), false);
    // Three stars open the lower follow-up, four open the one that leads to the store.
    SetShown(StarNumber < kStoreStars ? DownView() : UpView(), true);
}

// Hides both views of the running platform, whichever was open. The other platform's pair starts
// hidden and is never shown by OnClickSubit.
void RateViewPanel::HideRateView() {
    SetShown(DownView(), false);
    SetShown(UpView(), false);
}

void RateViewPanel::OnClickStarUp4OK() {
    HideRateView();
    const std::string link = RateLink();
    base::LogInfo("RateLink: " + link);
    // The partner's app is preferred when it is installed. Otherwise, even on the partner
    // sub-channel, the flow falls through to the channel's web link.
    if (PartnerChannel() && XCopyStr::IsTaptapInstalled()) {
        XCopyStr::OpenApp(SdkSettings::PartnerStoreGameId);
        return;
    }
    // A channel without its store page opens nothing.
    if (!link.empty()) engine::Application::OpenURL(link);
}

void RateViewPanel::OnClickStarDown4OKTaptap() {
    HideRateView();
    // On every other channel a low rating leads nowhere beyond the thank-you view.
    if (!PartnerChannel()) return;
    ChannelAggregatorSdk::enterYunKeFuCenter(servicerole::Current());
}
