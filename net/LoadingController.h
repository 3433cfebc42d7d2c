#pragma once
// The loading panel (Loading, "UIRoot/SortedPanel/Loading"): the client version, the stage, the
// hot update's progress, the enter-game and hidden ads buttons, the notch switch and the channel
// log-in groups; and the start-up stage machine from Begin to Finished. Stages run as routines of
// this component (1, 4 to 7, 12), of the login manager (2, 3, 8) or of the account manager (9,
// 10); each moves the machine on when its work is done and stays in its stage on a failure.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/GameApp.h"
#include "core/LoadingStage.h"
#include "core/ui/UIController.h"
#include "net/AccountBridges.h"
#include "net/LoadingState.h"
#include "net/StartupReaders.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
class UINode;
}  // namespace engine

class LoadingController : public UIController,
                          public GameAppLoading,
                          public LoadingStageDriver,
                          public AccountLoginView {
public:
    // The stage the machine stands at (shared with the managers through net/LoadingState.h).
    static inline LoadingStage& m_current_stage = LoadingState::m_current_stage;
    // The ads switch (off at start).
    static inline bool AdsStatus = false;
    // Run switches of ours: a fixed game server instead of the server choice (tests, the run
    // command), and the enter-game press made at once when the server choice begins.
    static inline std::optional<HostPort> ServerOverride;
    static inline bool AutoEnterGame = false;
    // The log-in screen's permission checks, which its own issue installs; the press goes on only
    // once they pass. Empty: nothing to check (headless, no permission bridge).
    static inline std::function<bool()> PermissionsGranted;
    // Told every stage the machine enters, Begin included (the run command prints them).
    static inline std::function<void(LoadingStage)> StageEntered;
    // How often StartLoading ran since the program started.
    static inline int32_t s_startCount = 0;
    // The step of the wait for the main screen's chapter markers at entry into the game.
    static inline float LoadedIconStep = 3.5f;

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

    void StartLoading() override;
    void NextStage(LoadingStage next) override;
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
    // The log-in stage's result: 0 goes on to the player load; the account manager handles a
    // refusal itself.
    void OnLoginResult(int32_t result);
    // The server of the choice: the ServerList rows of the channel and client version (every
    // Servers row when none), the saved server when listed, else the first.
    void LoadServers();

    // The panel's layout (the template registered for Loading).
    static void Build(engine::UINode& root);
    // Installs the application root's stage hooks over m_current_stage.
    static void InstallHooks();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RegisterPanels();
    engine::Routine ConnectRoutine();
    engine::Routine ChannelPostRoutine();
    engine::Routine EnterGameRoutine();
    void LoadUIPanel();
    void Finish();
    void LoadResources();
    void RefreshTexts();
};

// The login notice panel (LoginNotice, "UIRoot/SortedPanel/LoginNotice"): the notices the login
// manager fetched, one after another; the close button closes it.
class LoginNoticeController : public UIController {
public:
    engine::Text* m_text_title = nullptr;
    engine::Text* m_text_content = nullptr;
    engine::Button* m_button_close = nullptr;

    static void Build(engine::UINode& root);

protected:
    void Awake() override;
    void OnEnable() override;
};
