/*
 * Draws the start-up state and turns presses into log-in calls. Build creates the children the
 * slots look up, Awake wires them, and Show supplies the stage machine, which is read again on
 * each Update and may be null. The Show and Hide methods switch whole button groups, while the
 * OnClick methods pass control on to the machine, AccountSystem or a publisher's SDK. The channel
 * number decides which log-ins appear or react, and SaveManager's device record carries the Brevik
 * account from one press to the next.
 */
#include "net/panels/LoadingController.h"

#include <cstdio>

#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "net/login/AccountSystem.h"
#include "player/Accessors.h"
#include "services/ChannelSdks.h"
#include "services/SdkEventHandles.h"

namespace {

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

}  // namespace

// Each name, joined with its parent's, must equal a slot path in the header: ButtonGP under
// Obj_Tavro is found as Obj_Tavro/ButtonGP. The enter button and the three groups start inactive
// until a Show call or a press turns them on.
void LoadingController::Build(engine::UINode& root) {
    root.Text("Version", "", 24).Pos(-800, -500);
    root.Text("Stage", "", 24).Pos(0, -440);
    root.Text("Progress", "", 24).Pos(0, -480);
    root.Button("ButtonEnterGame", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, -300).Active(false);
    // Invisible, in a corner: only someone who knows of it taps it.
    root.Button("ButtonHideAds").Size(120, 120).Pos(880, 460).Tint({0, 0, 0, 0});
    root.Toggle("ToggleFringe").Size(80, 80).Pos(880, -460);
    engine::UINode tavro = root.Child("Obj_Tavro").Active(false);
    tavro.Button("ButtonGuest", "btn_yellow", "UI_Guest").Size(360, 110).Pos(0, 0);
    tavro.Button("ButtonDorvel", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, -140);
    tavro.Button("ButtonGP", "btn_yellow", "UI_GooglePlay").Size(360, 110).Pos(0, -280);
    // Shares its place with ButtonGP, since ShowTavroChoices turns on at most one of the two.
    tavro.Button("ButtonGC", "btn_yellow", "UI_GameCenter").Size(360, 110).Pos(0, -280);
    engine::UINode japan = root.Child("Obj_Japan").Active(false);
    japan.Button("ButtonEnter", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, 0);
    japan.Button("ButtonLogin", "btn_yellow", "UI_Login").Size(360, 110).Pos(0, -140);
    japan.Button("ButtonDirectLogin", "btn_yellow", "UI_Guest").Size(360, 110).Pos(0, -280);
    engine::UINode brevik = root.Child("Obj_BrevikLogin").Active(false);
    brevik.Input("InputAccount").Size(600, 80).Pos(0, 80);
    brevik.Input("InputPassword").Size(600, 80).Pos(0, -20);
    brevik.Button("ButtonConfirm", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -140);
}

void LoadingController::Awake() {
    if (m_button_enter) m_button_enter->onClick.AddListener([this] { OnclickEnterGame(); }, Life());
    if (m_button_hide_ads) m_button_hide_ads->onClick.AddListener([this] { OnClickHideAdsButton(); }, Life());
    if (m_button_tavro_guest) m_button_tavro_guest->onClick.AddListener([this] { OnClickTavroGuest(); }, Life());
    if (m_button_dorvel) m_button_dorvel->onClick.AddListener([this] { OnClickDorvelEnterGame(); }, Life());
    if (m_button_brevik_enter) m_button_brevik_enter->onClick.AddListener([this] { OnClickBrevikEnterGame(); }, Life());
    if (m_button_brevik_login)
        m_button_brevik_login->onClick.AddListener([this] { OnClickButtonBrevikLogin(); }, Life());
    if (m_button_brevik_direct) m_button_brevik_direct->onClick.AddListener([this] { OnClickDirectLogin(); }, Life());
    if (m_button_brevik_confirm)
        m_button_brevik_confirm->onClick.AddListener([this] { OnClickBrevikLoginConfirm(); }, Life());
    if (m_button_gp) m_button_gp->onClick.AddListener([this] { OnClickGP(); }, Life());
    if (m_button_gc) m_button_gc->onClick.AddListener([this] { OnClickGC(); }, Life());
    if (m_toggle_fringe) {
        // The saved value goes in without notifying and before the listener is added, so opening
        // the panel does not write the device record.
        if (SaveManager::Instance) m_toggle_fringe->SetIsOnWithoutNotify(SaveManager::Instance->m_device.IsFringe);
        m_toggle_fringe->onValueChanged.AddListener(
            [](bool on) {
                if (!SaveManager::Instance) return;
                SaveManager::Instance->m_device.IsFringe = on;
                SaveManager::Instance->SaveDevice();
            },
            Life());
    }
}

// The pointer is kept but not owned, so the machine must outlive its use here. With null the stage
// reads as Begin and the enter button does nothing.
void LoadingController::Show(LoadingStageMachine* machine) { m_machine = machine; }

void LoadingController::Update() { RefreshTexts(); }

void LoadingController::RefreshTexts() {
    if (m_text_stage) {
        const LoadingStage stage = m_machine ? m_machine->m_current_stage : LoadingStage::Begin;
        m_text_stage->SetText(std::to_string(static_cast<int32_t>(stage)) + " " + std::string(LoadingStageName(stage)));
    }
    if (!m_text_progress) return;
    const ResManager* res = ResManager::Instance;
    // A total below 1 leaves nothing to divide by, so the line is blanked. Otherwise 1 of 3 gives
    // 33.33, without a percent sign.
    if (!res || res->update_number_total < 1) {
        m_text_progress->SetText("");
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f",
                  static_cast<double>(res->update_number) / static_cast<double>(res->update_number_total) * 100.0);
    m_text_progress->SetText(buffer);
}

void LoadingController::ShowStart() {
    gameObject()->SetActive(true);
    if (m_text_version) m_text_version->SetText(Setting::ClientVersion);
    ShowEnterButton(false);
    for (engine::GameObject* group : {Obj_Tavro.get(), Obj_Japan.get(), Obj_BrevikLogin.get()})
        if (group) group->SetActive(false);
}

// The argument is unused: the text comes from the machine's m_current_stage, so that field has to
// be set before this call, or the old stage stays until the next Update.
void LoadingController::ShowStage(LoadingStage) { RefreshTexts(); }

void LoadingController::ShowEnterButton(bool shown) {
    if (m_button_enter) m_button_enter->gameObject()->SetActive(shown);
}

void LoadingController::CloseLoading() {
    if (UIManager::Instance) UIManager::Close(this);
    // Hides the panel even when there is no panel manager to close it.
    gameObject()->SetActive(false);
}

void LoadingController::OnclickEnterGame() {
    if (m_machine) m_machine->OnclickEnterGame();
}

void LoadingController::OnClickHideAdsButton() {
    // Nine presses do nothing; the tenth switches the ads and restarts the count. The increment
    // comes before the machine test, so presses made without a machine count too, and once ten are
    // reached the first press with a machine switches at once.
    if (++m_hide_ads_count < 10 || !m_machine) return;
    m_hide_ads_count = 0;
    const bool on = m_machine->ToggleAds();
    accessors::TipsRedText(on ? "AD On" : "AD Off");
}

void LoadingController::ShowTavroChoices() {
    if (Obj_Tavro) Obj_Tavro->SetActive(true);
    const int32_t channel = ChannelNumber();
    // On a channel other than 10 and 11 both buttons are off, leaving the guest and Dorvel
    // buttons.
    if (m_button_gp) m_button_gp->gameObject()->SetActive(channel == 10);
    if (m_button_gc) m_button_gc->gameObject()->SetActive(channel == 11);
}

void LoadingController::HideTavroChoices() {
    if (Obj_Tavro) Obj_Tavro->SetActive(false);
}

void LoadingController::OnClickGP() {
    // Hidden before the log-in starts, so that choices shown again from within that call would
    // stay visible.
    if (Obj_Tavro) Obj_Tavro->SetActive(false);
    if (AccountSystem::Instance) AccountSystem::Instance->LoginGooglePlay();
}

void LoadingController::OnClickGC() {
    if (Obj_Tavro) Obj_Tavro->SetActive(false);
    if (AccountSystem::Instance) AccountSystem::Instance->LoginGameCenter();
}

void LoadingController::ShowJapanChoices() {
    if (Obj_Japan) Obj_Japan->SetActive(true);
}

void LoadingController::HideJapanChoices() {
    if (Obj_Japan) Obj_Japan->SetActive(false);
}

void LoadingController::ShowBrevikLogin() {
    if (Obj_BrevikLogin) Obj_BrevikLogin->SetActive(true);
}

void LoadingController::OnClickTavroGuest() {
    if (Obj_Tavro) Obj_Tavro->SetActive(false);
    if (AccountSystem::Instance) AccountSystem::Instance->LoginLocalTavroAccount();
}

// Unlike the guest and game-services buttons, this one leaves the group on screen, and on channels
// other than 10 and 11 it only logs.
void LoadingController::OnClickDorvelEnterGame() {
    engine::Debug::Log("OnClickDorvelEnterGame");
    const int32_t channel = ChannelNumber();
    if (channel == 10 || channel == 11) Tavro::TavroSdk::GetInstance().Login();
}

void LoadingController::OnClickBrevikEnterGame() {
    if (Obj_Japan) Obj_Japan->SetActive(false);
    if (!AccountSystem::Instance) return;
    // Without an event handle an empty user record is passed, so the account manager is called
    // either way.
    AccountSystem::Instance->LoginBrevikJPAccount(BrevikEventHandle::Ins() ? BrevikEventHandle::Ins()->BV_UserInfo
                                                                           : brevik::BrevikUserInfo{});
}

void LoadingController::OnClickButtonBrevikLogin() {
    const SettingDevice* device = SaveManager::Instance ? &SaveManager::Instance->m_device : nullptr;
    if (!device || device->BrevikAccount.empty()) {
        // A first visit: the account and password form.
        if (Obj_BrevikLogin) Obj_BrevikLogin->SetActive(true);
        return;
    }
    // Reached with a stored account. The stored name and password are used only when IsChangePwd
    // is set; otherwise the SDK logs in without them.
    if (!device->IsChangePwd)
        brevik::BrevikSdk::GetInstance().LoginDirect();
    else
        brevik::BrevikSdk::GetInstance().Login(device->BrevikAccount, device->BrevikPwd);
}

void LoadingController::OnClickDirectLogin() {
    const int32_t channel = ChannelNumber();
    if (channel == 8 || channel == 9) brevik::BrevikSdk::GetInstance().LoginDirect();
}

void LoadingController::OnClickBrevikLoginConfirm() {
    if (!SaveManager::Instance || !m_input_brevik_account || !m_input_brevik_pwd) return;
    SettingDevice& device = SaveManager::Instance->m_device;
    // Kept for this start only: the publisher's answer decides whether they are saved.
    device.BrevikAccount = m_input_brevik_account->text();
    // Both values are now in the device record, so after a non-empty account the next press on
    // ButtonLogin goes to the SDK instead of opening the form.
    device.BrevikPwd = m_input_brevik_pwd->text();
    brevik::BrevikSdk::GetInstance().Login(device.BrevikAccount, device.BrevikPwd);
}
