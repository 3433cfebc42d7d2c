#pragma once
// The application root: the one component of the game scene's root object. Creating it creates
// every manager of the client on the same object, in one fixed order, by registered type name
// (the managers live in the libraries above core/, which register them). Afterwards it flushes
// the client log and regenerates energy once a frame, restarts the client after a long pause
// with unsent messages, and pauses a running campaign battle when the application is paused.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/LoadingStage.h"
#include "engine/Component.h"

namespace table {
struct CommonDefine;
}

// What the per-frame energy step reads and changes: the player and item systems (player/).
class GameAppEnergy {
public:
    virtual ~GameAppEnergy() = default;
    // The player system with a loaded player model and the item system exist.
    virtual bool Ready() const = 0;
    virtual int32_t Energy() const = 0;
    // The player model's m_energy_resume_time (game-clock seconds).
    virtual int32_t ResumeTime() const = 0;
    virtual const table::CommonDefine* Common() const = 0;
    // Adds the points locally without a tip and sends the regeneration request.
    virtual void Regenerate(int32_t points) = 0;
};

// The battle screen as the pause rule sees it.
class GameAppBattleScreen {
public:
    virtual ~GameAppBattleScreen() = default;
    virtual bool IsOpen() const = 0;
    // A battle exists and is not over.
    virtual bool BattleRunning() const = 0;
    virtual bool IsPvp() const = 0;
    // Opens the pause menu.
    virtual void OnClickOption() = 0;
};

// The loading panel's controller, on the object "UIRoot/SortedPanel/Loading": the root starts the
// start-up stage machine through it.
class GameAppLoading {
public:
    virtual ~GameAppLoading() = default;
    virtual void StartLoading() = 0;
};

// Installed by the libraries above core/ (net/, services/, the stage machine, the pools). An
// empty hook is skipped; a test installs recorders.
struct GameAppHooks {
    std::function<void()> processLog;                           // the client-log flush
    std::function<void()> initAnalytics;                        // the game analytics SDK, before anything else
    std::function<void(int32_t channel)> initChannelSdks;       // the publisher and attribution SDKs
    std::function<void(int32_t channel)> startMobileAnalytics;  // channels 4 and 6, before the first frame
    // After each manager's creation (its Awake has run), in creation order.
    std::function<void(size_t index, std::string_view name, engine::Component* added)> managerAdded;
    std::function<bool()> hasNetManager;
    std::function<bool()> isSendCacheEmpty;
    std::function<LoadingStage()> stage;
    std::function<void(LoadingStage)> setStage;
    std::function<void()> resetConnection;  // reconnect counters, message checking off
    std::function<void()> disconnect;
    std::function<void()> clearSpawnPools;
    std::function<void(int32_t channel)> afterRestart;  // channel SDK log-out steps after a restart
    // The phone store services' availability code for the current activity (0 = available),
    // through the Android bridge; absent where there is no such bridge.
    std::function<int32_t()> playServicesStatus;
};

class GameApp : public engine::MonoBehaviour {
public:
    static inline GameApp* Instance = nullptr;
    static constexpr size_t kManagerCount = 46;
    // The creation order: each manager may rely on every one above it.
    static const std::array<std::string_view, kManagerCount>& ManagerOrder();

    static GameAppHooks& Hooks();
    // The loading panel's place.
    static constexpr std::string_view kLoadingPath = "UIRoot/SortedPanel/Loading";
    static void SetEnergy(GameAppEnergy* energy);
    static void SetBattleScreen(GameAppBattleScreen* screen);

    // Full client restart.
    static void ReloadLevel();

    void PauseBattle();
    // True when the phone's store services report success (0); false without a bridge.
    static bool isPlayServicesAvailable();
    void AddAdsController();
    void RemoveAdsController();

    int32_t pauseTime = 0;
    bool Once = false;
    float CdTime = 20;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void LoadUIScene();
    void StartLoading();
    void EnergyStep();
};

// The empty manager base: nothing derives from it.
class Manager {
public:
    virtual ~Manager() = default;
    virtual void Init() {}
    virtual void Update() {}
    virtual void Quit() {}
};

// The first scene's render size for the saved quality level (3 High, 2 Medium, else Low), in
// integer division: High keeps the stored screen size up to 1920 wide, else 1920 wide; Medium
// 1080; Low 720. `stored` is the screen at start-up, `screen` the screen now (the heights are
// scaled by its aspect).
struct RenderSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const RenderSize&) const = default;
};
RenderSize RenderSizeForQuality(int32_t qualityLevel, RenderSize stored, RenderSize screen);
inline RenderSize RenderSizeForQuality(int32_t qualityLevel, int32_t screenWidth, int32_t screenHeight) {
    return RenderSizeForQuality(qualityLevel, {screenWidth, screenHeight}, {screenWidth, screenHeight});
}
