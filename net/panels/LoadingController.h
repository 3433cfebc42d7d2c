#pragma once
// The loading panel (Loading, "UIRoot/SortedPanel/Loading"): the client version, the stage, the
// hot update's progress, the enter-game and hidden ads buttons, the notch switch and the channel
// log-in groups. It shows the start-up stage machine (net/login/LoadingStageMachine.h), which the
// application root hands it to, and passes the player's presses on to the machine, the account
// manager and the publishers' SDKs.
#include <cstdint>
#include <string_view>

#include "core/LoadingStage.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "net/login/AccountSystem.h"
#include "net/login/AccountViews.h"
#include "net/login/LoadingStageMachine.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
class UINode;
}  // namespace engine

class LoadingController : public UIController, public LoadingView, public AccountLoginView {
public:
    // The panel's place.
    static constexpr std::string_view kPath = "UIRoot/SortedPanel/Loading";

    engine::Slot<engine::Text> m_text_version{this, "Version"};
    engine::Slot<engine::Text> m_text_stage{this, "Stage"};
    engine::Slot<engine::Text> m_text_progress{this, "Progress"};
    engine::Slot<engine::Button> m_button_enter{this, "ButtonEnterGame"};
    engine::Slot<engine::Button> m_button_hide_ads{this, "ButtonHideAds"};
    engine::Slot<engine::Toggle> m_toggle_fringe{this, "ToggleFringe"};
    engine::Slot<engine::GameObject> Obj_Tavro{this, "Obj_Tavro"};
    engine::Slot<engine::GameObject> Obj_Japan{this, "Obj_Japan"};
    engine::Slot<engine::GameObject> Obj_BrevikLogin{this, "Obj_BrevikLogin"};
    engine::Slot<engine::Button> m_button_tavro_guest{this, "Obj_Tavro/ButtonGuest"};
    engine::Slot<engine::Button> m_button_dorvel{this, "Obj_Tavro/ButtonDorvel"};
    // The game services' log-ins: Play Games on channel 10, Game Center on 11.
    engine::Slot<engine::Button> m_button_gp{this, "Obj_Tavro/ButtonGP"};
    engine::Slot<engine::Button> m_button_gc{this, "Obj_Tavro/ButtonGC"};
    engine::Slot<engine::Button> m_button_brevik_enter{this, "Obj_Japan/ButtonEnter"};
    engine::Slot<engine::Button> m_button_brevik_login{this, "Obj_Japan/ButtonLogin"};
    engine::Slot<engine::Button> m_button_brevik_direct{this, "Obj_Japan/ButtonDirectLogin"};
    engine::Slot<engine::InputField> m_input_brevik_account{this, "Obj_BrevikLogin/InputAccount"};
    engine::Slot<engine::InputField> m_input_brevik_pwd{this, "Obj_BrevikLogin/InputPassword"};
    engine::Slot<engine::Button> m_button_brevik_confirm{this, "Obj_BrevikLogin/ButtonConfirm"};
    int32_t m_hide_ads_count = 0;

    // The machine whose stage this panel shows (the application root sets it).
    void Show(LoadingStageMachine* machine);

    // LoadingView
    void ShowStart() override;
    void ShowStage(LoadingStage stage) override;
    void ShowEnterButton(bool shown) override;
    void CloseLoading() override;

    void OnclickEnterGame();
    void OnClickHideAdsButton();
    // The log-in choices (the account manager shows them when a log-in needs the player).
    void ShowTavroChoices() override;
    void HideTavroChoices() override;
    void ShowJapanChoices() override;
    void HideJapanChoices() override;
    void ShowBrevikLogin() override;
    // Obj_Tavro: the guest and the partner log-in buttons.
    void OnClickTavroGuest();
    void OnClickDorvelEnterGame();
    // Obj_Tavro's game-services buttons: hide the choices and sign in; the result reaches the
    // stage's log-in callback.
    void OnClickGP();
    void OnClickGC();
    // Obj_Japan: the publisher's enter-game and log-in buttons; Obj_BrevikLogin's confirm.
    void OnClickBrevikEnterGame();
    void OnClickButtonBrevikLogin();
    // Obj_Japan's direct log-in (channels 8 and 9).
    void OnClickDirectLogin();
    void OnClickBrevikLoginConfirm();

    // The panel's layout (the template of Loading): the children its slots name.
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;

private:
    OffersView<&AccountSystem::m_login_view> m_offersLogin{this};
    OffersView<&LoadingStageMachine::m_view> m_offersStages{this};
    void RefreshTexts();

    LoadingStageMachine* m_machine = nullptr;
};
