#include "net/login/LoadingStageMachine.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/Log.h"
#include "battle/session/EnterBattleTips.h"
#include "core/ClientRoot.h"
#include "core/Debuger.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/WebRequest.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoginManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "services/ChannelSdks.h"
#include "services/SdkEventHandles.h"
#include "services/log/AliyunOssController.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideRules.h"

namespace {

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

void ShowRetry(std::string text, std::function<void()> retry) {
    if (UIManager::Instance)
        UIManager::Open<UIPanel::WinOneButton>({.message = std::move(text), .ok = std::move(retry)});
}

// Whether the entry opens the main screen: guides off, progress kept on the device, or the first
// battle's guide finished by the player's server record.
bool EnterOnMainScreen() {
    if (Setting::CloseGuide || Setting::GuideLocal) return true;
    const PlayerModel* player = accessors::LoadedPlayer();
    return tutorial::FirstGuideFinished(player ? player->m_guide_progress : nullptr);
}

// Channels 10 and 11: the partner SDK's report of the entry into the game.
void TavroEnterGame() {
    const PlayerModel* player = accessors::LoadedPlayer();
    const int64_t level =
        MuseumSystem::Instance && MuseumSystem::Instance->museum ? MuseumSystem::Instance->museum->level() : 0;
    const int32_t server = accessors::ServerId();
    const std::string account = TavroEventHandle::Ins() ? TavroEventHandle::Ins()->Tavro_UserInfo.uid : std::string();
    Tavro::TavroSdk::GetInstance().EnterGame(account, std::to_string(server),
                                             std::to_string(player ? player->m_player_id : 0), std::to_string(level),
                                             "1", player ? player->m_name : std::string());
}

}  // namespace

LoadingStageMachine& LoadingStageMachine::Find() {
    if (Instance) return *Instance;
    engine::GameObject* holder = engine::GameObject::Create(kObjectName);
    engine::Object::DontDestroyOnLoad(holder);
    return *holder->AddComponent<LoadingStageMachine>();
}

void LoadingStageMachine::Awake() { Instance = this; }

void LoadingStageMachine::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {

// The replies a stage waits for on the game server (asked every frame: no list is made).
std::span<const int32_t> AwaitedReplies(LoadingStage stage) {
    static constexpr int32_t kCheckVersion[] = {SprotoType::CheckVersion::Tag};
    static constexpr int32_t kLogin[] = {SprotoType::CreateAccount::Tag, SprotoType::Login::Tag};
    static constexpr int32_t kLoadPlayer[] = {SprotoType::LoadPlayer::Tag};
    switch (stage) {
        case LoadingStage::CheckVersion: return kCheckVersion;
        case LoadingStage::LoginAccount: return kLogin;
        case LoadingStage::LoadPlayer: return kLoadPlayer;
        default: return {};
    }
}

}  // namespace

void LoadingStageMachine::Update() {
    NetManager* net = NetManager::Instance;
    const NetConnection* conn = net ? net->connection() : nullptr;
    if (!conn) return;
    if (net->connectionSerial() != m_faultSerial) {
        // A new connection counts from 0.
        m_faultSerial = net->connectionSerial();
        m_faultsSeen.clear();
        m_faultsTotal.reset();
    }
    // No reply failed to decode since the last frame: every count stands as it was seen.
    if (m_faultsTotal == conn->UndecodedRepliesTotal()) return;
    m_faultsTotal = conn->UndecodedRepliesTotal();
    // Counted every frame, so that a fault is the stage's that stands when it is seen.
    const std::span<const int32_t> awaited = AwaitedReplies(m_current_stage);
    bool fault = false;
    for (LoadingStage stage : {LoadingStage::CheckVersion, LoadingStage::LoginAccount, LoadingStage::LoadPlayer})
        for (int32_t tag : AwaitedReplies(stage)) {
            const uint64_t now = conn->UndecodedReplies(tag);
            if (now > m_faultsSeen[tag] && std::find(awaited.begin(), awaited.end(), tag) != awaited.end())
                fault = true;
            m_faultsSeen[tag] = now;
        }
    if (!fault) return;
    const LoadingStage stage = m_current_stage;
    base::LogError("loading stage " + std::string(LoadingStageName(stage)) +
                   ": the server's reply could not be read; the stage is offered again");
    ShowRetry("The server's answer could not be read.", [stage] { Next(stage); });
}

void LoadingStageMachine::EnterStage(LoadingStage stage) {
    m_current_stage = stage;
    onStageEntered.Raise(stage);
    if (m_view) m_view->ShowStage(stage);
}

void LoadingStageMachine::StartLoading() {
    ++m_startCount;
    // The machine outlives a restart: nothing of the run before goes on.
    StopAllCoroutines();
    if (m_view) m_view->ShowStart();
    EnterStage(LoadingStage::Begin);
    engine::Debug::Log("loading: started");
    if (LoadingReports* reports = ResManager::Instance ? ResManager::Instance->loadingReports() : nullptr)
        reports->LoadingTime(false);
    LoginManager::Funnel(LoadingStage::Begin, 0, "");
    NextStage(LoadingStage::ServerConf);
    engine::SceneManager::LoadScene(PanelTemplates::kPanelScene, engine::LoadSceneMode::Additive);
    StartCoroutine(RegisterPanels());
}

engine::Routine LoadingStageMachine::RegisterPanels() {
    // The panels of the "uipanel" scene are in place from the next frame on.
    co_await engine::NextFrame();
    if (UIManager::Instance) UIManager::Instance->LoadPanel();
}

void LoadingStageMachine::NextStage(LoadingStage next) {
    EnterStage(next);
    base::LogInfo("loading stage " + std::to_string(static_cast<int32_t>(next)) + " " +
                  std::string(LoadingStageName(next)));
    switch (next) {
        case LoadingStage::ServerConf:
            if (ResManager::Instance) ResManager::Instance->LoadServerConf([] { Next(LoadingStage::DataVersion); });
            break;
        case LoadingStage::DataVersion:
            if (LoginManager::Instance) LoginManager::Instance->StartDataVersion();
            break;
        case LoadingStage::HttpCheckVersion:
            if (LoginManager::Instance) LoginManager::Instance->StartHttpCheckVersion();
            break;
        case LoadingStage::UpdateResources:
            if (Setting::NoCheckVersion) {
                NextStage(LoadingStage::LoadResources);
                break;
            }
            if (ResManager::Instance)
                ResManager::Instance->UpdateResources([] { Next(LoadingStage::LoadResources); },
                                                      [](const std::vector<std::string>&) {
                                                          ShowRetry("Some game data could not be downloaded.",
                                                                    [] { Next(LoadingStage::UpdateResources); });
                                                      });
            break;
        case LoadingStage::LoadResources: LoadResources(); break;
        case LoadingStage::ChoiseServer:
            if (m_view) m_view->ShowEnterButton(true);
            if (AutoEnterGame) OnclickEnterGame();
            break;
        case LoadingStage::CreateConnect: StartCoroutine(ConnectRoutine()); break;
        case LoadingStage::CheckVersion:
            if (Setting::NoCheckVersion) {
                NextStage(LoadingStage::LoginAccount);
                break;
            }
            if (LoginManager::Instance) LoginManager::Instance->StartCheckVersion();
            break;
        case LoadingStage::LoginAccount:
            if (AccountSystem::Instance)
                AccountSystem::Instance->LoginAccount([](int32_t result) {
                    if (Instance) Instance->OnLoginResult(result);
                });
            break;
        case LoadingStage::LoadPlayer:
            LoginManager::Funnel(LoadingStage::LoadPlayer, 0, "0");
            if (AccountSystem::Instance)
                AccountSystem::Instance->LoadPlay([] {
                    if (CurrentStage() == LoadingStage::LoadPlayer) Next(LoadingStage::LoadUIPanel);
                });
            break;
        case LoadingStage::LoadUIPanel: LoadUIPanel(); break;
        case LoadingStage::EnterGame:
            LoginManager::Funnel(LoadingStage::EnterGame, 0, "0");
            if (const int32_t channel = ChannelNumber(); channel == 10 || channel == 11) TavroEnterGame();
            StartCoroutine(EnterGameRoutine());
            break;
        case LoadingStage::Finished: Finish(); break;
        default: break;
    }
}

void LoadingStageMachine::OnLoginResult(int32_t result) {
    if (result == 0 && m_current_stage == LoadingStage::LoginAccount) NextStage(LoadingStage::LoadPlayer);
}

void LoadingStageMachine::LoadUIPanel() {
    LoginManager::Funnel(LoadingStage::LoadUIPanel, 0, "0");
    LoginManager::Funnel(LoadingStage::LoadUIPanel, 1, "1");
    // The second registration pass: the panels of the "uipanel" scene are in place by now.
    if (UIManager::Instance) {
        UIManager::Instance->LoadPanel();
        UIManager::Instance->LoadGuide();
    }
    NextStage(LoadingStage::EnterGame);
}

engine::Routine LoadingStageMachine::EnterGameRoutine() {
    LoginManager::Funnel(LoadingStage::EnterGame, 1, "1");
    engine::WaitUntil textsLoaded([] {
        return !Corvane::UILocalize::Instance || Corvane::UILocalize::Instance->load == Corvane::LoadStat::LoadFinish;
    });
    co_await textsLoaded;
    LoginManager::Funnel(LoadingStage::EnterGame, 2, "2");
    if (PveSystem::Instance) co_await PveSystem::Instance->LoadMap();
    LoginManager::Funnel(LoadingStage::EnterGame, 3, "3");
    LoginManager::Funnel(LoadingStage::EnterGame, 4, "4");
    if (EnterOnMainScreen()) {
        // The main screen registers itself with its own work; until then the entry goes on without it.
        if (UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Main))
            UIManager::Open(UIPanel::Main);
        else
            base::LogInfo("enter game: no main screen is registered");
        // The main screen builds its chapter markers over frames; the guides wait for them.
        while (m_mainScreen && !m_mainScreen->LoadedIcon()) co_await engine::WaitForSeconds(LoadedIconStep);
    } else {
        // The first battle's guide takes the player from an empty screen.
        if (PveSystem::Instance) PveSystem::Instance->HideMap();
        UIManager::CloseAll();
    }
    if (GuideManager::Instance) GuideManager::Instance->LoadGuide();
    LoginManager::Funnel(LoadingStage::EnterGame, 5, "5");
    if (m_view) m_view->CloseLoading();
    LoginManager::Funnel(LoadingStage::EnterGame, 6, "6");
    NextStage(LoadingStage::Finished);
}

void LoadingStageMachine::Finish() {
    LoginManager::Funnel(LoadingStage::Finished, 0, "0");
    if (LoadingReports* reports = ResManager::Instance ? ResManager::Instance->loadingReports() : nullptr)
        reports->LoadingTime(true);
    if (SaveManager::Instance) {
        SaveManager::Instance->settingData.Time = 1;
        SaveManager::Instance->SaveSettingData();
    }
    Debuger::Init(ClientRoot::Instance ? ClientRoot::Instance->RootObject() : nullptr);
    AliyunOssController::DeleteExpireLogFiles();
}

namespace {

// The loading screens' tip picker, once per run, with the tips of the configuration just loaded;
// made after the panel manager, which it is installed on here rather than installing itself.
void AddBattleTips() {
    if (EnterBattleTips::Instance || !ClientRoot::Instance) return;
    engine::GameObject* root = ClientRoot::Instance->RootObject();
    if (!root) return;
    auto* tips = root->AddComponent<EnterBattleTips>();
    tips->LoadAllTips();
    if (UIManager::Instance) UIManager::Instance->SetLoadingTipsSource(tips);
}

}  // namespace

void LoadingStageMachine::LoadResources() {
    LoginManager::Funnel(LoadingStage::LoadResources, 0, "0");
    if (ResManager::Instance) {
        ResManager::Instance->LoadAssetBundleMainfest();
        ResManager::Instance->PreLoadRes();
    }
    if (LuaManager::Instance) LuaManager::Instance->LoadConfigLua();
    auto loadTables = [] {
        if (!ResManager::Instance) return;
        ResManager::Instance->LoadConfig([] {
            LoginManager::Funnel(LoadingStage::LoadResources, 1, "1");
            AddBattleTips();
            Next(LoadingStage::ChoiseServer);
        });
    };
    if (Corvane::UILocalize::Instance)
        Corvane::UILocalize::Instance->LoadLocalization(loadTables);
    else
        loadTables();
}

void LoadingStageMachine::OnclickEnterGame() {
    if (m_current_stage != LoadingStage::ChoiseServer) return;
    if (PermissionsGranted && !PermissionsGranted()) {
        engine::Debug::Log("enter game: the permission checks did not pass");
        return;
    }
    const table::Config* config = ResManager::Config.get();
    const int32_t adOpen = config && !config->Common.empty() ? config->Common.front().ADOpen : -1;
    if (adOpen == 1)
        AdsStatus = true;
    else if (adOpen == 0)
        AdsStatus = false;
    if (ClientRoot::Instance) {
        if (AdsStatus) {
            engine::Debug::Log("AddAdsController!");
            ClientRoot::Instance->AddAdsController();
        } else {
            engine::Debug::Log("RemoveAdsController!");
            ClientRoot::Instance->RemoveAdsController();
        }
    }
    if (m_view) m_view->ShowEnterButton(false);
    const int32_t channel = ChannelNumber();
    if (!ServerOverride && channel >= 8 && channel <= 11) {
        StartCoroutine(ChannelPostRoutine());
        return;
    }
    LoadServers();
    NextStage(LoadingStage::CreateConnect);
}

bool LoadingStageMachine::ToggleAds() {
    AdsStatus = !AdsStatus;
    return AdsStatus;
}

void LoadingStageMachine::LoadServers() {
    if (ServerOverride) {
        Setting::ServerId = ServerOverride->host;
        Setting::ServerPort = ServerOverride->port;
        return;
    }
    const table::Config* config = ResManager::Config.get();
    if (!config) {
        base::LogError("server choice without tables: the default server is kept");
        return;
    }
    std::vector<int32_t> ids;
    for (const auto& row : config->ServerList)
        if (row.Channel == ChannelNumber() && row.ClientVersion == Setting::ClientVersion)
            ids.insert(ids.end(), row.Servers.begin(), row.Servers.end());
    if (ids.empty())
        for (const auto& row : config->Servers) ids.push_back(row.id);
    ids.erase(std::remove_if(ids.begin(), ids.end(), [config](int32_t id) { return !config->GetServersByid(id); }),
              ids.end());
    if (ids.empty()) {
        base::LogError("server choice: no server is listed; the default server is kept");
        return;
    }
    const int32_t saved = accessors::ServerId();
    const int32_t chosen = std::find(ids.begin(), ids.end(), saved) != ids.end() ? saved : ids.front();
    const table::ServersDefine* server = config->GetServersByid(chosen);
    Setting::ServerId = server->IP;
    Setting::ServerPort = 9319 + chosen;
    if (SaveManager::Instance && chosen != saved) {
        SaveManager::Instance->m_device.ServerId = chosen;
        SaveManager::Instance->SaveDevice();
        SaveManager::Instance->LoadSetting();
    }
}

engine::Routine LoadingStageMachine::ChannelPostRoutine() {
    struct Outcome {
        bool done = false;
        std::string error;
        HostPort address;
    };
    auto outcome = std::make_shared<Outcome>();
    engine::WebForm form;
    form.AddField("channel_type", std::to_string(ChannelNumber()));
    engine::Web::PostForm(
        Setting::ChannelPostUrl, form,
        [outcome](const engine::WebRequest& request) {
            base::Result<HostPort> parsed = ParseHostPort(request.Text());
            if (parsed)
                outcome->address = std::move(parsed).Value();
            else
                outcome->error = parsed.Error();
            outcome->done = true;
        },
        [outcome](const engine::WebRequest& request) {
            outcome->error = request.Error().empty() ? std::string("no answer") : request.Error();
            outcome->done = true;
        });
    Outcome* state = outcome.get();
    engine::WaitUntil answered([state] { return state->done; });
    co_await answered;
    if (!outcome->error.empty()) {
        base::LogError("channel post refused: " + outcome->error);
        ShowRetry("The server could not be reached: " + outcome->error, [] {
            if (Instance) Instance->StartCoroutine(Instance->ChannelPostRoutine());
        });
        co_return;
    }
    Setting::ServerId = outcome->address.host;
    Setting::ServerPort = outcome->address.port;
    // The publisher's SDK learns the game's server once it is chosen, before the connection.
    if (const int32_t channel = ChannelNumber(); channel == 8 || channel == 9)
        brevik::BrevikSdk::GetInstance().SetServerId(SdkSettings::PublisherServerId);
    NextStage(LoadingStage::CreateConnect);
}

engine::Routine LoadingStageMachine::ConnectRoutine() {
    if (NetManager::Instance) NetManager::Instance->Connect(Setting::ServerId, Setting::ServerPort);
    NetConnection::EnableMessageChecking(true);
    // On once the handshake is done: the version check is the first message the server reads.
    // A connection that never comes up keeps the machine here (its own retries and the network
    // error's restart take over).
    engine::WaitUntil up([] { return NetManager::Instance && NetManager::Instance->IsConnected(); });
    co_await up;
    LoginManager::Funnel(LoadingStage::CreateConnect, 0, "0");
    NextStage(LoadingStage::CheckVersion);
}
