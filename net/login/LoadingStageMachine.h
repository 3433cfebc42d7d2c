#pragma once
// The start-up stage machine, from Begin to Finished: server configuration, data version, the
// HTTP version check, the hot update, bundles, script, texts and tables, the server choice, the
// connection, the version-check message, the log-in, the player load, the panels' registration
// and the entry into the game. Stages run as routines of this component (1, 4 to 7, 12), of the
// login manager (2, 3, 8) or of the account manager (9, 10); each moves the machine on when its
// work is done and stays in its stage on a failure.
//
// It has no widgets: the loading panel (net/panels/LoadingController) shows it through
// `LoadingView`, which the application root installs, and hands it the player's presses. It lives
// on an object of its own that survives the client's restarts ("LoadingStages"), so that what a
// restart keeps (the stage it is set back to, the number of starts, a server jump's address) is
// this instance's.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/LoadingStage.h"
#include "core/ui/PanelViews.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "net/StartupReaders.h"

// What the machine shows; the loading panel implements it.
class LoadingView {
public:
    virtual ~LoadingView() = default;
    // A new start: the panel shows, with the client version and neither the enter-game button nor
    // a log-in choice.
    virtual void ShowStart() = 0;
    // The stage the machine has just entered.
    virtual void ShowStage(LoadingStage stage) = 0;
    virtual void ShowEnterButton(bool shown) = 0;
    // The start-up is over: the panel closes and hides.
    virtual void CloseLoading() = 0;
};

// The main screen's chapter markers, which the guides wait for at the entry into the game. The
// main screen registers itself while it lives; without it nothing is waited for.
class LoadingMainScreenView {
public:
    virtual ~LoadingMainScreenView() = default;
    virtual bool LoadedIcon() const = 0;
};

class LoadingStageMachine : public engine::MonoBehaviour {
public:
    static inline LoadingStageMachine* Instance = nullptr;
    static constexpr const char* kObjectName = "LoadingStages";

    // The live machine's stage; Begin without one.
    static LoadingStage CurrentStage() { return Instance ? Instance->m_current_stage : LoadingStage::Begin; }
    // A live machine short of Finished: the client is (re)entering the game, and the screens that
    // stay over a restart take no presses, since the entry is about to open its own.
    static bool Entering() { return Instance && Instance->m_current_stage != LoadingStage::Finished; }
    // Moves the live machine on; nothing without one.
    static void Next(LoadingStage next) {
        if (Instance) Instance->NextStage(next);
    }
    // The live machine, made on its own object (kept through restarts) when there is none.
    static LoadingStageMachine& Find();

    LoadingStage m_current_stage = LoadingStage::Begin;
    // The ads switch (off at start).
    bool AdsStatus = false;
    // Run switches of ours: a fixed game server instead of the server choice (tests, the run
    // command), and the enter-game press made at once when the server choice begins.
    std::optional<HostPort> ServerOverride;
    bool AutoEnterGame = false;
    // The log-in screen's permission checks, which its own feature installs; the press goes on
    // only once they pass. Empty: nothing to check (headless, no permission bridge).
    std::function<bool()> PermissionsGranted;
    // The version-check address a server jump moves to; the restart that follows the jump clears
    // the check address, so the jump's target is kept here and taken once at the next check.
    std::string KeptJumpUrl;
    // How often StartLoading ran on this machine.
    int32_t m_startCount = 0;
    // The step of the wait for the main screen's chapter markers at entry into the game.
    float LoadedIconStep = 3.5f;
    // Raised for every stage the machine enters, Begin included (the run command prints them).
    engine::Event<LoadingStage> onStageEntered;

    // The loading panel, offered by it while it lives.
    PanelView<LoadingView> m_view;
    LoadingView* view() const { return m_view.get(); }
    PanelView<LoadingMainScreenView> m_mainScreen;

    // A start of the client: Begin, then the first stage; the "uipanel" scene is loaded beside
    // and the panels registered from the next frame on.
    void StartLoading();
    // Leaves the current stage for `next` and starts its work (virtual for the tests' drivers).
    virtual void NextStage(LoadingStage next);
    // The enter-game press of the server choice.
    void OnclickEnterGame();
    // The hidden ads switch: on becomes off and off on; returns the new state.
    bool ToggleAds();
    // The log-in stage's result: 0 goes on to the player load; the account manager handles a
    // refusal itself.
    void OnLoginResult(int32_t result);
    // The server of the choice: the ServerList rows of the channel and client version (every
    // Servers row when none), the saved server when listed, else the first.
    void LoadServers();

protected:
    void Awake() override;
    void OnDestroy() override;
    // Watches the stages that wait for a game server's reply: a reply that does not decode will not
    // come again, so the player is told at once and offered the stage again.
    void Update() override;

private:
    engine::Routine RegisterPanels();
    engine::Routine ConnectRoutine();
    engine::Routine ChannelPostRoutine();
    engine::Routine EnterGameRoutine();
    void LoadUIPanel();
    void Finish();
    void LoadResources();
    void EnterStage(LoadingStage stage);

    // The undecoded replies already seen, by tag and in all, and of which connection.
    uint64_t m_faultSerial = 0;
    std::map<int32_t, uint64_t> m_faultsSeen;
    std::optional<uint64_t> m_faultsTotal;
};
