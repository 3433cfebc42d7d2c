/*
 * Brings the client up, drives its per-frame work and restarts it. Awake creates the managers
 * named by ManagerOrder, applies the saved settings and hands over to the loading panel; Update
 * then steps the energy countdown. OnApplicationPause notes the time on the way out and decides on
 * the way back whether ReloadLevel runs. Higher libraries are reached through the shared Hooks
 * table and two registered pointers; either may be absent, so they are tested before use.
 */
#include "core/GameApp.h"

#include "config/CommonRules.h"
#include "core/AudioManager.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/QualitySettings.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {

// Borrowed, not owned: whoever registers an object here must pass null to the setter before
// destroying it.
GameAppEnergy* g_energy = nullptr;
GameAppBattleScreen* g_battleScreen = nullptr;

constexpr int32_t kRestartAfterSeconds = 31;

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

}  // namespace

const std::array<std::string_view, GameApp::kManagerCount>& GameApp::ManagerOrder() {
    // The array's size is fixed by kManagerCount, so adding or removing a name means changing that
    // constant too; a missing name would leave an empty one at the end.
    static const std::array<std::string_view, kManagerCount> order = {
        "ResManager",
        "UIManager",
        "NetManager",
        "Corvane.UILocalize",
        "LoginManager",
        "LuaManager",
        "SaveManager",
        "AudioManager",
        "GuideManager",
        "FBManager",
        "GPManager",
        "GCManager",
        "ShareManager",
        "DataAnalytics",
        "PlatformServiceManager",
        "StorePurchaseBridge",
        "NotificationManager",
        "AccountSystem",
        "AchievementSystem",
        "PlayerSystem",
        "PveSystem",
        "PvpSystem",
        "CardSetSystem",
        "ItemSystem",
        "TechSystem",
        "HeroSystem",
        "TowerSystem",
        "BattleSystem",
        "OperationSystem",
        "StatSystem",
        "GMSystem",
        "MailSystem",
        "FriendSystem",
        "PropSystem",
        "RuneSystem",
        "MuseumSystem",
        "WorkerSysten",
        "SignSystem",
        "PaymentSystem",
        "DownloadTexture",
        "NoticeSystem",
        "BattlePassSystem",
        "DailyInstanceZoneSystem",
        "UIAutoFree",
        "UIPool",
        "TaskSystem",
    };
    return order;
}

GameAppHooks& GameApp::Hooks() {
    // Built on the first call, so a hook can be installed before any GameApp exists, and shared by
    // every instance.
    static GameAppHooks hooks;
    return hooks;
}

void GameApp::SetEnergy(GameAppEnergy* energy) { g_energy = energy; }
void GameApp::SetBattleScreen(GameAppBattleScreen* screen) { g_battleScreen = screen; }

// The order matters: Instance is set before the managers are created, so their own Awake can
// already reach it, and the settings are read only after LoadUIScene has had the chance to create
// SaveManager and AudioManager.
void GameApp::Awake() {
    if (Hooks().initAnalytics) Hooks().initAnalytics();
    Instance = this;
    LoadUIScene();
    if (SaveManager::Instance) {
        SaveManager::Instance->LoadSetting();
        if (SaveManager::Instance->m_setting.BattleMusicOn && AudioManager::Instance)
            AudioManager::Instance->PlayMusic("music_login", true);
    }
    StartLoading();
    if (auto* events = engine::EventSystem::current()) events->pixelDragThreshold = 16;
    engine::Application::SetTargetFrameRate(30);
    engine::Screen::SetSleepTimeout(-1);
    engine::Debug::Log("品质是:" + std::to_string(engine::QualitySettings::GetQualityLevel()) + " / " +
                       std::to_string(engine::QualitySettings::names().size()));
    // The publisher SDKs of channels 8 to 11 and their attribution SDK; nothing on other channels.
    if (Hooks().initChannelSdks) Hooks().initChannelSdks(ChannelNumber());
}

void GameApp::StartLoading() {
    // Hidden once the game was entered: a restart finds it all the same.
    engine::GameObject* sorted = engine::GameObject::Find("UIRoot/SortedPanel");
    // Null is passed down the chain, so a missing parent, child or component all end in the one
    // error below.
    engine::Transform* found = sorted ? sorted->transform()->Find("Loading") : nullptr;
    engine::GameObject* panel = found ? found->gameObject() : nullptr;
    GameAppLoading* loading = panel ? panel->GetComponent<GameAppLoading>() : nullptr;
    // Without it nothing would ever load: say so instead of waiting silently.
    if (!loading) {
        engine::Debug::LogError("GameApp: no loading panel at " + std::string(kLoadingPath));
        return;
    }
    loading->StartLoading();
}

void GameApp::LoadUIScene() {
    const auto& order = ManagerOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        engine::Component* added = engine::ComponentRegistry::Add(*gameObject(), order[i]);
        if (!added) engine::Debug::LogError("GameApp: no component registered as " + std::string(order[i]));
        // Runs for a failed creation as well, with a null component, so the receiver must accept
        // null; the index still matches ManagerOrder.
        if (Hooks().managerAdded) Hooks().managerAdded(i, order[i], added);
    }
}

// Channel 4 gets mobile analytics only, channel 6 gets both analytics and FireBaseController, and
// the other channels get FireBaseController only.
void GameApp::Start() {
    const int32_t channel = ChannelNumber();
    if (channel == 4 || channel == 6) {
        engine::Debug::Log("mobile analytics: start");
        if (Hooks().startMobileAnalytics) Hooks().startMobileAnalytics(channel);
        engine::Debug::Log("mobile analytics: started");
    }
    if (channel == 4) return;
    if (!gameObject()->GetComponent("FireBaseController")) {
        if (!engine::ComponentRegistry::Add(*gameObject(), "FireBaseController"))
            engine::Debug::Log("GameApp: FireBaseController is not available");
    }
}

void GameApp::AddAdsController() {
    // Makes repeated calls harmless: a second controller is not added.
    if (gameObject()->GetComponent("AdsController")) return;
    if (!engine::ComponentRegistry::Add(*gameObject(), "AdsController"))
        engine::Debug::Log("GameApp: AdsController is not available");
}

void GameApp::RemoveAdsController() {
    if (auto* ads = gameObject()->GetComponent("AdsController")) engine::Object::Destroy(ads);
}

void GameApp::Update() {
    if (Hooks().processLog) Hooks().processLog();
    EnergyStep();
}

// The first eligible frame only arms the countdown from the player's resume time and sets Once;
// later frames run it down. While energy does not regenerate the method returns early, so CdTime
// stands still.
void GameApp::EnergyStep() {
    if (!g_energy || !g_energy->Ready()) return;
    const table::CommonDefine* common = g_energy->Common();
    if (!common) return;
    if (!table::CommonRules::RegeneratesEnergy(*common, g_energy->Energy())) return;
    if (!Once) {
        CdTime = static_cast<float>(g_energy->ResumeTime()) + static_cast<float>(common->AutoPowerTime) -
                 static_cast<float>(GameTime::GameSystemTime());
        Once = true;
        return;
    }
    // Unscaled time keeps the countdown independent of the game's time scale.
    CdTime -= engine::Time::unscaledDeltaTime();
    if (CdTime <= 0) {
        // Restarts from the full interval instead of adding to the remainder: with AutoPowerTime
        // 300, a countdown that ends at -0.02 starts again at 300. One frame grants AutoPower at
        // most once.
        CdTime = static_cast<float>(common->AutoPowerTime);
        g_energy->Regenerate(common->AutoPower);
    }
}

void GameApp::OnApplicationPause(bool paused) {
    auto& hooks = Hooks();
    if (paused) {
        pauseTime = GameTime::GameSystemTime();
        PauseBattle();
        return;
    }
    // Zero means that no pause has been noted yet, so there is no length to measure.
    if (pauseTime < 1) return;
    // Paused at 5000, a return at 5031 counts as long and one at 5030 does not.
    const bool longPause = GameTime::GameSystemTime() - pauseTime >= kRestartAfterSeconds;
    const bool net = hooks.hasNetManager && hooks.hasNetManager();
    // A hook that is not installed counts as nothing unsent, which rules out the restart.
    const bool unsent = net && hooks.isSendCacheEmpty && !hooks.isSendCacheEmpty();
    const bool finished = hooks.stage && hooks.stage() == LoadingStage::Finished;
    if (!(longPause && net && unsent && finished)) return;
    ReloadLevel();
    // From here on no member of this object is used, only statics and the shared hooks, because
    // ReloadLevel has asked for another scene.
    const int32_t channel = ChannelNumber();
    if (channel >= 4 && channel <= 7) engine::Debug::Log("1111111111111");
    if (hooks.afterRestart) hooks.afterRestart(channel);
}

bool GameApp::isPlayServicesAvailable() {
    const auto& status = Hooks().playServicesStatus;
    return status && status() == 0;
}

void GameApp::PauseBattle() {
    if (!UIManager::Instance || !UIManager::Instance->Loaded()) return;
    if (!g_battleScreen || !g_battleScreen->IsOpen()) return;
    // A PvP battle keeps running; only other battles get the pause menu.
    if (g_battleScreen->BattleRunning() && !g_battleScreen->IsPvp()) g_battleScreen->OnClickOption();
}

// The scene is loaded last, after the stage is back at Begin, the texts are marked unloaded and
// the connection is dropped, so what starts in it finds the reset state.
void GameApp::ReloadLevel() {
    auto& hooks = Hooks();
    engine::Time::SetTimeScale(1);
    if (hooks.resetConnection) hooks.resetConnection();
    if (hooks.setStage) hooks.setStage(LoadingStage::Begin);
    if (Corvane::UILocalize::Instance) Corvane::UILocalize::Instance->load = Corvane::LoadStat::Unload;
    Setting::SetHttpCheckVersionUrl({});
    if (hooks.disconnect) hooks.disconnect();
    if (hooks.clearSpawnPools) hooks.clearSpawnPools();
    engine::SceneManager::LoadScene("main");
}

void GameApp::OnDestroy() {
    // The test keeps a root that is destroyed late from clearing the pointer a newer one has
    // already set.
    if (Instance == this) Instance = nullptr;
}

RenderSize RenderSizeForQuality(int32_t qualityLevel, RenderSize stored, RenderSize screen) {
    // A zero width (no screen yet) keeps the size rather than dividing by it.
    if (screen.width <= 0) return screen;
    auto scaled = [&](int32_t width) {
        // The product is taken in 64 bits, so it cannot overflow before the division. For a
        // 2400x1080 screen the three levels give 1920x864, 1080x486 and 720x324.
        return RenderSize{width, static_cast<int32_t>(int64_t{screen.height} * width / screen.width)};
    };
    // A stored size that is narrow enough is returned unchanged, without using the current
    // screen's aspect.
    if (qualityLevel == 3) return stored.width <= 1920 ? stored : scaled(1920);
    if (qualityLevel == 2) return scaled(1080);
    return scaled(720);
}
