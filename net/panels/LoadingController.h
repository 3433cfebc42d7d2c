#pragma once
// The loading panel (Loading, "UIRoot/SortedPanel/Loading"): the client version, the stage, the
// hot update's progress, the enter-game and hidden ads buttons, the notch switch and the channel
// log-in groups. It shows the start-up stage machine (net/login/LoadingStageMachine.h), which the
// application root hands it to, and passes the player's presses on to the machine, the account
// manager and the publishers' SDKs.
#include <cstdint>
#include <string_view>

#include "core/LoadingStage.h"
#include "core/ui/UIController.h"
#include "net/login/AccountViews.h"
#include "net/login/LoadingStageMachine.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
class UINode;
}  // namespace engine

class LoadingController : public UIController, public LoadingView, public AccountLoginView {
public:
    // The panel's place.
    static constexpr std::string_view kPath = "UIRoot/SortedPanel/Loading";

    engine::Text* m_text_version = nullptr;
    engine::Text* m_text_stage = nullptr;
    engine::Text* m_text_progress = nullptr;
    engine::Button* m_button_enter = nullptr;
    engine::Button* m_button_hide_ads = nullptr;
    engine::Toggle* m_toggle_fringe = nullptr;
    engine::GameObject* Obj_Tavro = nullptr;
    engine::GameObject* Obj_Japan = nullptr;
    engine::GameObject* Obj_BrevikLogin = nullptr;
    engine::Button* m_button_tavro_guest = nullptr;
    engine::Button* m_button_dorvel = nullptr;
    engine::Button* m_button_brevik_enter = nullptr;
    engine::Button* m_button_brevik_login = nullptr;
    engine::InputField* m_input_brevik_account = nullptr;
    engine::InputField* m_input_brevik_pwd = nullptr;
    engine::Button* m_button_brevik_confirm = nullptr;
    int32_t m_hide_ads_count = 0;

    // The machine this panel shows (the application root sets it, and the machine's view).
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
    void ShowJapanChoices() override;
    // Obj_Tavro: the guest and the partner log-in buttons.
    void OnClickTavroGuest();
    void OnClickDorvelEnterGame();
    // Obj_Japan: the publisher's enter-game and log-in buttons; Obj_BrevikLogin's confirm.
    void OnClickBrevikEnterGame();
    void OnClickButtonBrevikLogin();
    void OnClickBrevikLoginConfirm();

    // The panel's layout (the template registered for Loading).
    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshTexts();

    LoadingStageMachine* m_machine = nullptr;
};
