#include "app/GameApp.h"

#include <string>

#include "app/ManagerTable.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "battle/session/ReceiveData.h"
#include "battle/session/StatSystem.h"
#include "battle/view/render/MapPreviewBuilder.h"
#include "commerce/AchievementSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/DownloadTexture.h"
#include "commerce/PaymentSystem.h"
#include "commerce/SignSystem.h"
#include "commerce/StorePurchaseBridge.h"
#include "commerce/TaskSystem.h"
#include "config/CommonRules.h"
#include "core/AudioManager.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "devtools/console/GMSystem.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/QualitySettings.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "museum/panels/MuseumPopups.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/OmbrelPing.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "net/login/OperationSystem.h"
#include "net/panels/LoadingController.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "pvp/FriendSystem.h"
#include "pvp/MailSystem.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformBridges.h"
#include "services/PlatformServiceManager.h"
#include "services/ShareManager.h"
#include "services/ads/AdsController.h"
#include "services/log/AliyunOssController.h"
#include "services/push/NotificationManager.h"
#include "tutorial/GuideManager.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

constexpr int32_t kRestartAfterSeconds = 31;

// The quality frame of a hero as the item cells show it: the player's own hero, else the one not
// yet owned, in its current skin.
class HeroLooks final : public UIHeroLookSource {
public:
    std::string HeroQualityFrame(int32_t heroId) const override {
        const HeroSystem* heroes = HeroSystem::Instance;
        if (!heroes) return {};
        std::shared_ptr<HeroModel> hero = heroes->GetHero(heroId);
        if (!hero) hero = heroes->GetLockHero(heroId);
        return hero ? hero->GetHeroQuilityName(0) : std::string();
    }
};

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

static_assert(clientmanagers::kManagers.size() == GameApp::kManagerCount);

}  // namespace

std::span<const GameApp::ManagerEntry> GameApp::Managers() { return clientmanagers::kManagers; }

void GameApp::RegisterManagerTypes() {
    using engine::ComponentRegistry;
    for (const ManagerEntry& entry : Managers())
        ComponentRegistry::Register(std::string(entry.name), entry.add, entry.is);
    // Added by name outside the creation order by the root (before the first frame, on entry
    // into the game); the game scene's SDK listeners are servicesapp's.
    ComponentRegistry::Register<FireBaseController>("FireBaseController");
    ComponentRegistry::Register<AdsController>("AdsController");
    ComponentRegistry::Register<AliyunOssController>("AliyunOssController");
    OmbrelPing::RegisterType();
}

void GameApp::Awake() {
    GameAnalytics::Initialize();
    Instance = this;
    ClientRoot::Instance = this;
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
    channelsdk::InitChannelSdks(ChannelNumber());
}

void GameApp::LoadUIScene() {
    const std::span<const ManagerEntry> managers = Managers();
    for (size_t i = 0; i < managers.size(); ++i) {
        engine::Component* added = managers[i].add(*gameObject());
        onManagerAdded.Raise(i, managers[i].name, added);
        // The panels outlive a restart; their declared ties move to the manager just made.
        PanelLinks::Renew();
    }
    // Every connection of this client writes to this client's log.
    if (NetManager::Instance) NetManager::Instance->SetClientLogSink(AliyunOssController::ConnectionSink());
    // The clipboard watcher of shared record ids, for the whole run.
    if (!gameObject()->GetComponent<ReceiveData>()) gameObject()->AddComponent<ReceiveData>();
    // The level windows' map previews are built by the battle view's map builder.
    if (!gameObject()->GetComponent<MapPreviewBuilder>()) gameObject()->AddComponent<MapPreviewBuilder>();
    // The graph tutorial's runner, where the battle guide looks for it; it waits unstarted, since
    // the guide manager is the tutorial that runs.
    if (!gameObject()->GetComponent<XFlow::GuideAgent>()) gameObject()->AddComponent<XFlow::GuideAgent>();
    InstallPanelManagerHooks();
}

void GameApp::InstallPanelManagerHooks() {
    // Installed here, once every manager stands, so that none depends on being made after the
    // panel manager.
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    ui->SetServerSender(NetManager::Instance);
    ui->SetGuideListener(GuideManager::Instance);
    ui->SetMapTouchSource(PveSystem::Instance);
    ui->SetMapBuilder(gameObject()->GetComponent<MapPreviewBuilder>());
    // The dialogs tied to a tech upgrade close when its job ends.
    ui->SetTechEvents(TechSystem::Instance);
    // Every statue unlocked is announced by the statue pop-up.
    if (MuseumSystem::Instance)
        MuseumSystem::Instance->onUnlockStatue.Add([](int32_t id) { MuseumUnlockStatueController::UnlockStatue(id); },
                                                   Life());
    m_heroLooks = std::make_unique<HeroLooks>();
    ui->SetHeroLookSource(m_heroLooks.get());
}

void GameApp::StartLoading() {
    LoadingStageMachine& machine = LoadingStageMachine::Find();
    // The loading panel is built before the root and hidden once the game was entered: a restart
    // finds it all the same. Without it the machine runs unseen.
    engine::GameObject* sorted = engine::GameObject::Find("UIRoot/SortedPanel");
    engine::Transform* found = sorted ? sorted->transform()->Find("Loading") : nullptr;
    if (auto* panel = found ? found->gameObject()->GetComponent<LoadingController>() : nullptr)
        panel->Show(&machine);
    else
        engine::Debug::LogError("GameApp: no loading panel at " + std::string(LoadingController::kPath));
    machine.StartLoading();
}

void GameApp::Start() {
    const int32_t channel = ChannelNumber();
    if (channel == 4 || channel == 6) {
        engine::Debug::Log("mobile analytics: start");
        channelsdk::StartMobileAnalytics(channel);
        engine::Debug::Log("mobile analytics: started");
    }
    if (channel == 4) return;
    if (!gameObject()->GetComponent<FireBaseController>()) gameObject()->AddComponent<FireBaseController>();
}

void GameApp::AddAdsController() {
    if (!gameObject()->GetComponent<AdsController>()) gameObject()->AddComponent<AdsController>();
}

void GameApp::RemoveAdsController() {
    if (auto* ads = gameObject()->GetComponent<AdsController>()) engine::Object::Destroy(ads);
}

engine::GameObject* GameApp::RootObject() { return gameObject(); }

void GameApp::Update() {
    AliyunOssController::ProcessLog();
    AliyunOssController::ProcessCapture();
    EnergyStep();
}

void GameApp::EnergyStep() {
    const PlayerSystem* players = PlayerSystem::Instance;
    if (!players || !players->m_player || !ItemSystem::Instance) return;
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    if (!common) return;
    const int32_t energy = ItemSystem::Instance->GetItemCount(static_cast<int32_t>(ItemId::Energy));
    if (!table::CommonRules::RegeneratesEnergy(*common, energy)) return;
    if (!Once) {
        CdTime = static_cast<float>(players->m_player->m_energy_resume_time) +
                 static_cast<float>(common->AutoPowerTime) - static_cast<float>(GameTime::GameSystemTime());
        Once = true;
        return;
    }
    CdTime -= engine::Time::unscaledDeltaTime();
    if (CdTime <= 0) {
        CdTime = static_cast<float>(common->AutoPowerTime);
        // The points land locally without a tip; the regeneration request follows.
        ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::Energy), common->AutoPower, false);
        PlayerSystem::Instance->ResumeEnergy();
    }
}

void GameApp::OnApplicationPause(bool paused) {
    if (paused) {
        pauseTime = GameTime::GameSystemTime();
        PauseBattle();
        return;
    }
    if (pauseTime < 1) return;
    const bool longPause = GameTime::GameSystemTime() - pauseTime >= kRestartAfterSeconds;
    const bool unsent = NetManager::Instance && !NetManager::Instance->IsSendCacheEmpty();
    const bool finished = LoadingStageMachine::CurrentStage() == LoadingStage::Finished;
    if (!(longPause && unsent && finished)) return;
    ReloadLevel();
    const int32_t channel = ChannelNumber();
    if (channel >= 4 && channel <= 7) engine::Debug::Log("1111111111111");
    channelsdk::AfterRestart(channel);
}

bool GameApp::isPlayServicesAvailable() {
    engine::AndroidBridge* bridge = engine::SystemInfo::Current().android;
    return bridge && bridge->CallStaticIntWithActivity("com.google.android.gms.common.GoogleApiAvailability",
                                                       "isGooglePlayServicesAvailable") == 0;
}

void GameApp::PauseBattle() {
    if (!UIManager::Instance || !UIManager::Instance->Loaded()) return;
    BattleScreenView* screen = BattleSystem::Instance ? BattleSystem::Instance->battleScreen() : nullptr;
    if (!screen || !screen->IsOpen()) return;
    if (screen->BattleRunning() && !screen->IsPvp()) screen->OnClickOption();
}

void GameApp::Restart() {
    engine::Time::SetTimeScale(1);
    NetConnection::ResetReconnectStatistics();
    NetConnection::EnableMessageChecking(false);
    if (LoadingStageMachine::Instance) LoadingStageMachine::Instance->m_current_stage = LoadingStage::Begin;
    if (Corvane::UILocalize::Instance) Corvane::UILocalize::Instance->load = Corvane::LoadStat::Unload;
    Setting::SetHttpCheckVersionUrl({});
    if (NetManager::Instance) NetManager::Instance->DisConnect();
    // Every pooled panel object goes back before the scenes go.
    UISpawnPool::ResetAll();
    engine::SceneManager::LoadScene("main");
}

void GameApp::OnDestroy() {
    if (UIManager::Instance && m_heroLooks && UIManager::Instance->heroLookSource() == m_heroLooks.get())
        UIManager::Instance->SetHeroLookSource(nullptr);
    if (Instance == this) Instance = nullptr;
    if (ClientRoot::Instance == this) ClientRoot::Instance = nullptr;
}
