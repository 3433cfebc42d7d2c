#pragma once
// The loading panel (Loading, "UIRoot/SortedPanel/Loading"): the client version, the stage, the
// hot update's progress, the enter-game and hidden ads buttons, the notch switch and the channel
// log-in groups; and the start-up stage machine from Begin to the log-in stage. Stages run as
// routines of this component (1, 4 to 7, 9) or of the login manager (2, 3, 8); each moves the
// machine on when its work is done and stays in its stage on a failure.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/GameApp.h"
#include "core/LoadingStage.h"
#include "core/ui/UIController.h"
#include "net/LoadingState.h"
#include "net/StartupReaders.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
class UINode;
}  // namespace engine

class LoadingController : public UIController, public GameAppLoading, public LoadingStageDriver {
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
    // How often StartLoading ran since the program started.
    static inline int32_t s_startCount = 0;

    engine::Text* m_text_version = nullptr;
    engine::Text* m_text_stage = nullptr;
    engine::Text* m_text_progress = nullptr;
    engine::Button* m_button_enter = nullptr;
    engine::Button* m_button_hide_ads = nullptr;
    engine::Toggle* m_toggle_fringe = nullptr;
    engine::GameObject* Obj_Tavro = nullptr;
    engine::GameObject* Obj_Japan = nullptr;
    engine::GameObject* Obj_BrevikLogin = nullptr;
    int32_t m_hide_ads_count = 0;

    void StartLoading() override;
    void NextStage(LoadingStage next) override;
    void OnclickEnterGame();
    void OnClickHideAdsButton();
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
