/*
 * Drives the client from start to game as a chain of stages. StartLoading resets the panel and
 * enters the first stage; NextStage records a stage and starts its work, and the end of that work,
 * often in a callback or coroutine, moves the chain on. The server choice waits for the enter
 * button and puts an address into Setting, which ConnectRoutine reads. The stage and the driving
 * panel are static in LoadingState, so callbacks reach the running panel without holding a pointer
 * to it. A small second panel shows the log-in notices.
 */
#include "net/LoadingController.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/Log.h"
#include "core/Debuger.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Waits.h"
#include "engine/Web.h"
#include "engine/WebRequest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "net/AccountSystem.h"
#include "net/AliyunOssController.h"
#include "net/LoginManager.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"

namespace {

int32_t ChannelNumber() { return static_cast<int32_t>(Setting::ChannelType); }

void ShowRetry(std::string text, std::function<void()> retry) {
    if (UIManager::Instance) UIManager::OpenWith(UIPanel::WinOneButton, std::move(text), std::move(retry));
}

}  // namespace

void LoadingController::Build(engine::UINode& root) {
    auto* c = root.Add<LoadingController>();
    c->m_text_version = root.Text("Version", "", 24).Pos(-800, -500).Get<engine::Text>();
    c->m_text_stage = root.Text("Stage", "", 24).Pos(0, -440).Get<engine::Text>();
    c->m_text_progress = root.Text("Progress", "", 24).Pos(0, -480).Get<engine::Text>();
    engine::UINode enter = root.Button("ButtonEnterGame", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, -300);
    enter.Active(false);
    c->m_button_enter = enter.Get<engine::Button>();
    // Invisible, in a corner: only someone who knows of it taps it.
    c->m_button_hide_ads = root.Button("ButtonHideAds").Size(120, 120).Pos(880, 460).Tint({0, 0, 0, 0}).Get<engine::Button>();
    c->m_toggle_fringe = root.Toggle("ToggleFringe").Size(80, 80).Pos(880, -460).Get<engine::Toggle>();
    engine::UINode tavro = root.Child("Obj_Tavro").Active(false);
    c->Obj_Tavro = tavro.gameObject();
    c->m_button_tavro_guest = tavro.Button("ButtonGuest", "btn_yellow", "UI_Guest").Size(360, 110).Pos(0, 0).Get<engine::Button>();
    c->m_button_dorvel = tavro.Button("ButtonDorvel", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, -140).Get<engine::Button>();
    engine::UINode japan = root.Child("Obj_Japan").Active(false);
    c->Obj_Japan = japan.gameObject();
    c->m_button_brevik_enter = japan.Button("ButtonEnter", "btn_yellow", "UI_EnterGame").Size(360, 110).Pos(0, 0).Get<engine::Button>();
    c->m_button_brevik_login = japan.Button("ButtonLogin", "btn_yellow", "UI_Login").Size(360, 110).Pos(0, -140).Get<engine::Button>();
    engine::UINode brevik = root.Child("Obj_BrevikLogin").Active(false);
    c->Obj_BrevikLogin = brevik.gameObject();
    c->m_input_brevik_account = brevik.Input("InputAccount").Size(600, 80).Pos(0, 80).Get<engine::InputField>();
    c->m_input_brevik_pwd = brevik.Input("InputPassword").Size(600, 80).Pos(0, -20).Get<engine::InputField>();
    c->m_button_brevik_confirm = brevik.Button("ButtonConfirm", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -140).Get<engine::Button>();
}

// `setStage` changes only the recorded stage; the work of a stage is started by NextStage. The
// hooks capture nothing, so they work with no panel alive.
void LoadingController::InstallHooks() {
    auto& hooks = GameApp::Hooks();
    hooks.stage = [] { return LoadingState::m_current_stage; };
    hooks.setStage = [](LoadingStage stage) { LoadingState::m_current_stage = stage; };
}

void LoadingController::Awake() {
    if (m_button_enter) m_button_enter->onClick.AddListener([this] { OnclickEnterGame(); }, Life());
    if (m_button_hide_ads) m_button_hide_ads->onClick.AddListener([this] { OnClickHideAdsButton(); }, Life());
    if (m_button_tavro_guest) m_button_tavro_guest->onClick.AddListener([this] { OnClickTavroGuest(); }, Life());
    if (m_button_dorvel) m_button_dorvel->onClick.AddListener([this] { OnClickDorvelEnterGame(); }, Life());
    if (m_button_brevik_enter) m_button_brevik_enter->onClick.AddListener([this] { OnClickBrevikEnterGame(); }, Life());
    if (m_button_brevik_login) m_button_brevik_login->onClick.AddListener([this] { OnClickButtonBrevikLogin(); }, Life());
    if (m_button_brevik_confirm) m_button_brevik_confirm->onClick.AddListener([this] { OnClickBrevikLoginConfirm(); }, Life());
    if (m_toggle_fringe) {
        // Set without notice, so that showing the saved value doesn't write the device save again.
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

// Each pointer is cleared only if it still names this panel, so a newer panel that has taken over
// keeps its registration.
void LoadingController::OnDestroy() {
    if (LoadingState::Driver == this) LoadingState::Driver = nullptr;
    if (AccountSystem::Instance && AccountSystem::Instance->loginView() == this) AccountSystem::Instance->SetLoginView(nullptr);
}

void LoadingController::Update() { RefreshTexts(); }

// Runs every frame as well as on a stage change, because the download counters move without
// telling this panel. With update_number 3 of 8 the text reads 37.50; a total below 1 blanks it
// and keeps the division away from zero.
void LoadingController::RefreshTexts() {
    if (m_text_stage)
        m_text_stage->SetText(std::to_string(static_cast<int32_t>(m_current_stage)) + " " +
                              std::string(LoadingStageName(m_current_stage)));
    if (!m_text_progress) return;
    const ResManager* res = ResManager::Instance;
    if (!res || res->update_number_total < 1) {
        m_text_progress->SetText("");
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f",
                  static_cast<double>(res->update_number) / static_cast<double>(res->update_number_total) * 100.0);
    m_text_progress->SetText(buffer);
}

void LoadingController::StartLoading() {
    ++s_startCount;
    // The panel outlives a restart: nothing of the run before goes on.
    StopAllCoroutines();
    // Set before the first stage starts, because callbacks find the panel through Driver. The
    // object is turned on next, since EnterGameRoutine leaves it inactive at the end of a run.
    LoadingState::Driver = this;
    gameObject()->SetActive(true);
    m_current_stage = LoadingStage::Begin;
    if (StageEntered) StageEntered(LoadingStage::Begin);
    engine::Debug::Log("loading: started");
    if (m_text_version) m_text_version->SetText(Setting::ClientVersion);
    if (m_button_enter) m_button_enter->gameObject()->SetActive(false);
    // A run broken off at the log-in may have left one of these open.
    for (engine::GameObject* group : {Obj_Tavro, Obj_Japan, Obj_BrevikLogin})
        if (group) group->SetActive(false);
    // The account manager is made anew with every start.
    if (AccountSystem::Instance) AccountSystem::Instance->SetLoginView(this);
    if (LoadingReports* reports = ResManager::Instance ? ResManager::Instance->loadingReports() : nullptr)
        reports->LoadingTime(false);
    LoginManager::Funnel(LoadingStage::Begin, 0, "");
    NextStage(LoadingStage::ServerConf);
    engine::SceneManager::LoadScene(PanelTemplates::kPanelScene, engine::LoadSceneMode::Additive);
    StartCoroutine(RegisterPanels());
}

engine::Routine LoadingController::RegisterPanels() {
    // The panels of the "uipanel" scene are in place from the next frame on.
    co_await engine::NextFrame();
    if (UIManager::Instance) UIManager::Instance->LoadPanel();
}

// The stage is recorded before its work starts, because the work can move on at once: with
// NoCheckVersion, UpdateResources calls NextStage(LoadResources) from inside this call. Nothing
// follows the switch, so the outer call can't undo the newer stage. A stage whose manager is
// missing starts nothing, and the chain stays there.
void LoadingController::NextStage(LoadingStage next) {
    m_current_stage = next;
    if (StageEntered) StageEntered(next);
    RefreshTexts();
    base::LogInfo("loading stage " + std::to_string(static_cast<int32_t>(next)) + " " + std::string(LoadingStageName(next)));
    switch (next) {
        case LoadingStage::ServerConf:
            // The callback captures nothing and goes through the static LoadingState::Next, so a
            // late answer holds no pointer to a panel that may be gone.
            if (ResManager::Instance) ResManager::Instance->LoadServerConf([] { LoadingState::Next(LoadingStage::DataVersion); });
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
            // On success the chain goes on; on failure the window's button enters this same stage
            // again. The list handed to the failure callback isn't used.
            if (ResManager::Instance)
                ResManager::Instance->UpdateResources([] { LoadingState::Next(LoadingStage::LoadResources); },
                                                      [](const std::vector<std::string>&) {
                                                          ShowRetry("Some game data could not be downloaded.", [] {
                                                              LoadingState::Next(LoadingStage::UpdateResources);
                                                          });
                                                      });
            break;
        case LoadingStage::LoadResources:
            LoadResources();
            break;
        case LoadingStage::ChoiseServer:
            if (m_button_enter) m_button_enter->gameObject()->SetActive(true);
            if (AutoEnterGame) OnclickEnterGame();
            break;
        case LoadingStage::CreateConnect:
            StartCoroutine(ConnectRoutine());
            break;
        case LoadingStage::CheckVersion:
            if (Setting::NoCheckVersion) {
                NextStage(LoadingStage::LoginAccount);
                break;
            }
            if (LoginManager::Instance) LoginManager::Instance->StartCheckVersion();
            break;
        case LoadingStage::LoginAccount:
            // The driver is looked up when the result comes; if it is gone by then, the cast gives
            // null and the result is dropped.
            if (AccountSystem::Instance)
                AccountSystem::Instance->LoginAccount([](int32_t result) {
                    if (auto* self = dynamic_cast<LoadingController*>(LoadingState::Driver)) self->OnLoginResult(result);
                });
            break;
        case LoadingStage::LoadPlayer:
            LoginManager::Funnel(LoadingStage::LoadPlayer, 0, "0");
            // Only an answer during LoadPlayer counts. Without the check, one that came again
            // during EnterGame would throw the chain back to LoadUIPanel.
            if (AccountSystem::Instance)
                AccountSystem::Instance->LoadPlay([] {
                    if (LoadingState::m_current_stage == LoadingStage::LoadPlayer) LoadingState::Next(LoadingStage::LoadUIPanel);
                });
            break;
        case LoadingStage::LoadUIPanel:
            LoadUIPanel();
            break;
        case LoadingStage::EnterGame:
            LoginManager::Funnel(LoadingStage::EnterGame, 0, "0");
            if (const int32_t channel = ChannelNumber(); (channel == 10 || channel == 11) && LoadingState::Hooks.tavroEnterGame)
                LoadingState::Hooks.tavroEnterGame();
            StartCoroutine(EnterGameRoutine());
            break;
        case LoadingStage::Finished:
            Finish();
            break;
        default:
            break;
    }
}

// Result 0 is success; any other leaves the chain in LoginAccount. The stage check ignores a
// repeated success once the player load has begun.
void LoadingController::OnLoginResult(int32_t result) {
    if (result == 0 && m_current_stage == LoadingStage::LoginAccount) NextStage(LoadingStage::LoadPlayer);
}

void LoadingController::ShowTavroChoices() {
    if (Obj_Tavro) Obj_Tavro->SetActive(true);
}

void LoadingController::ShowJapanChoices() {
    if (Obj_Japan) Obj_Japan->SetActive(true);
}

// The choices are hidden at the tap, so a second tap can't start a second log-in.
void LoadingController::OnClickTavroGuest() {
    if (Obj_Tavro) Obj_Tavro->SetActive(false);
    if (AccountSystem::Instance) AccountSystem::Instance->LoginLocalTavroAccount();
}

void LoadingController::OnClickDorvelEnterGame() {
    engine::Debug::Log("OnClickDorvelEnterGame");
    const int32_t channel = ChannelNumber();
    if (channel == 10 || channel == 11) AccountSystem::Bridges().TavroLogin();
}

void LoadingController::OnClickBrevikEnterGame() {
    if (Obj_Japan) Obj_Japan->SetActive(false);
    if (AccountSystem::Instance) AccountSystem::Instance->LoginBrevikJPAccount(AccountSystem::Bridges().BrevikStoredAccount());
}

// There are three cases. With no stored account the form opens; with one and IsChangePwd false,
// the direct log-in hook runs; with IsChangePwd true, the stored account and password go to the
// log-in hook. Where the hook isn't installed, the tap does nothing.
void LoadingController::OnClickButtonBrevikLogin() {
    const SettingDevice* device = SaveManager::Instance ? &SaveManager::Instance->m_device : nullptr;
    if (!device || device->BrevikAccount.empty()) {
        // A first visit: the account and password form.
        if (Obj_BrevikLogin) Obj_BrevikLogin->SetActive(true);
        return;
    }
    const LoadingHooks& hooks = LoadingState::Hooks;
    if (!device->IsChangePwd) {
        if (hooks.brevikLoginDirect) hooks.brevikLoginDirect();
    } else if (hooks.brevikLogin) {
        hooks.brevikLogin(device->BrevikAccount, device->BrevikPwd);
    }
}

// The typed values land in the same device fields that OnClickButtonBrevikLogin reads, so once an
// account was typed its next tap no longer opens the form.
void LoadingController::OnClickBrevikLoginConfirm() {
    if (!SaveManager::Instance || !m_input_brevik_account || !m_input_brevik_pwd) return;
    SettingDevice& device = SaveManager::Instance->m_device;
    // Kept for this start only: the publisher's answer decides whether they are saved.
    device.BrevikAccount = m_input_brevik_account->text();
    device.BrevikPwd = m_input_brevik_pwd->text();
    if (LoadingState::Hooks.brevikLogin) LoadingState::Hooks.brevikLogin(device.BrevikAccount, device.BrevikPwd);
}

void LoadingController::LoadUIPanel() {
    LoginManager::Funnel(LoadingStage::LoadUIPanel, 0, "0");
    LoginManager::Funnel(LoadingStage::LoadUIPanel, 1, "1");
    // The second registration pass: the panels of the "uipanel" scene are in place by now.
    if (UIManager::Instance) {
        UIManager::Instance->LoadPanel();
        UIManager::Instance->LoadGuide();
    }
    NextStage(LoadingStage::EnterGame);
}

// Funnel steps 1 to 6 mark how far the entry has come; step 0 was sent by NextStage. The texts and
// then the map are waited for before a screen opens. After SetActive(false) there is no further
// co_await, so the rest runs in the same step and doesn't need the inactive object's coroutine to
// be resumed.
engine::Routine LoadingController::EnterGameRoutine() {
    LoginManager::Funnel(LoadingStage::EnterGame, 1, "1");
    // With no UILocalize there is nothing to wait for, so its absence counts as loaded; otherwise
    // the entry would hang here.
    engine::WaitUntil textsLoaded([] {
        return !Corvane::UILocalize::Instance || Corvane::UILocalize::Instance->load == Corvane::LoadStat::LoadFinish;
    });
    co_await textsLoaded;
    LoginManager::Funnel(LoadingStage::EnterGame, 2, "2");
    if (LoadingState::Hooks.loadMap) co_await LoadingState::Hooks.loadMap();
    LoginManager::Funnel(LoadingStage::EnterGame, 3, "3");
    LoginManager::Funnel(LoadingStage::EnterGame, 4, "4");
    const LoadingHooks& hooks = LoadingState::Hooks;
    if ((hooks.guideHeld && hooks.guideHeld(2)) || Setting::CloseGuide) {
        // The main screen registers itself with its own work; until then the entry goes on without it.
        if (UIManager::Instance && UIManager::Instance->IsRegistered(UIPanel::Main))
            UIManager::Open(UIPanel::Main);
        else
            base::LogInfo("enter game: no main screen is registered");
        // The main screen builds its chapter markers over frames; the guides wait for them.
        while (LoadingState::Hooks.loadedIcon && !LoadingState::Hooks.loadedIcon())
            co_await engine::WaitForSeconds(LoadedIconStep);
    } else {
        // The first battle's guide takes the player from an empty screen.
        if (hooks.hideMap) hooks.hideMap();
        UIManager::CloseAll();
    }
    if (LoadingState::Hooks.loadGuide) LoadingState::Hooks.loadGuide();
    LoginManager::Funnel(LoadingStage::EnterGame, 5, "5");
    if (UIManager::Instance) UIManager::Close(this);
    gameObject()->SetActive(false);
    LoginManager::Funnel(LoadingStage::EnterGame, 6, "6");
    NextStage(LoadingStage::Finished);
}

void LoadingController::Finish() {
    LoginManager::Funnel(LoadingStage::Finished, 0, "0");
    if (LoadingReports* reports = ResManager::Instance ? ResManager::Instance->loadingReports() : nullptr)
        reports->LoadingTime(true);
    if (SaveManager::Instance) {
        SaveManager::Instance->settingData.Time = 1;
        SaveManager::Instance->SaveSettingData();
    }
    Debuger::Init(GameApp::Instance ? GameApp::Instance->gameObject() : nullptr);
    if (AliyunOssController::Instance) AliyunOssController::Instance->DeleteExpireLogFiles();
}

// The manifest comes before the preload, since it lists the bundles. Texts and tables then load
// one after the other, and the server choice starts only when the tables are in, because it reads
// the server lists from them.
void LoadingController::LoadResources() {
    LoginManager::Funnel(LoadingStage::LoadResources, 0, "0");
    if (ResManager::Instance) {
        ResManager::Instance->LoadAssetBundleMainfest();
        ResManager::Instance->PreLoadRes();
    }
    if (LuaManager::Instance) LuaManager::Instance->LoadConfigLua();
    // Captures nothing, so it can outlive this call as the callback of the text load. Without
    // UILocalize it is called directly; otherwise the chain would not leave this stage.
    auto loadTables = [] {
        if (!ResManager::Instance) return;
        ResManager::Instance->LoadConfig([] {
            LoginManager::Funnel(LoadingStage::LoadResources, 1, "1");
            LoadingState::Next(LoadingStage::ChoiseServer);
        });
    };
    if (Corvane::UILocalize::Instance)
        Corvane::UILocalize::Instance->LoadLocalization(loadTables);
    else
        loadTables();
}

// The stage check drops a tap at any other time. A failed permission check returns before the
// button is hidden, so the player can tap again. The address must be in Setting before
// CreateConnect starts: LoadServers puts it there within this call, while channels 8 to 11 ask for
// it over the web first, unless an override is set.
void LoadingController::OnclickEnterGame() {
    if (m_current_stage != LoadingStage::ChoiseServer) return;
    if (PermissionsGranted && !PermissionsGranted()) {
        engine::Debug::Log("enter game: the permission checks did not pass");
        return;
    }
    const table::Config* config = ResManager::Config.get();
    // 1 switches ads on and 0 switches them off, whatever the hidden button set before. Any other
    // value, and the -1 used when the table is missing or empty, keeps AdsStatus as it is.
    const int32_t adOpen = config && !config->Common.empty() ? config->Common.front().ADOpen : -1;
    if (adOpen == 1)
        AdsStatus = true;
    else if (adOpen == 0)
        AdsStatus = false;
    if (GameApp::Instance) {
        if (AdsStatus) {
            engine::Debug::Log("AddAdsController!");
            GameApp::Instance->AddAdsController();
        } else {
            engine::Debug::Log("RemoveAdsController!");
            GameApp::Instance->RemoveAdsController();
        }
    }
    if (m_button_enter) m_button_enter->gameObject()->SetActive(false);
    const int32_t channel = ChannelNumber();
    if (!ServerOverride && channel >= 8 && channel <= 11) {
        StartCoroutine(ChannelPostRoutine());
        return;
    }
    LoadServers();
    NextStage(LoadingStage::CreateConnect);
}

// Taps 1 to 9 only count; the tenth flips AdsStatus and starts the count again. The ads controller
// itself is added or removed later, in OnclickEnterGame. `wasOn` is the state before the flip, so
// the tip names the new one.
void LoadingController::OnClickHideAdsButton() {
    if (++m_hide_ads_count < 10) return;
    m_hide_ads_count = 0;
    const bool wasOn = AdsStatus;
    AdsStatus = !AdsStatus;
    if (UIManager::Instance && UIManager::Instance->Tips)
        if (auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>()) tips->TipsRed(wasOn ? "AD Off" : "AD On");
}

// Picks an address in falling order of preference: the override, the server saved on the device if
// it is listed, the first one listed. Where nothing can be picked, Setting keeps its values.
// Setting::ServerId holds the server's IP, while `m_device.ServerId` holds its table id.
void LoadingController::LoadServers() {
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
    // A row must match both channel and client version, and the ids of several matching rows are
    // joined. If none gives an id, every server in the table is open to choice.
    for (const auto& row : config->ServerList)
        if (row.Channel == ChannelNumber() && row.ClientVersion == Setting::ClientVersion)
            ids.insert(ids.end(), row.Servers.begin(), row.Servers.end());
    if (ids.empty())
        for (const auto& row : config->Servers) ids.push_back(row.id);
    // Ids without a server row are dropped, which is why `server` below can be used without a null
    // check.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [config](int32_t id) { return !config->GetServersByid(id); }),
              ids.end());
    if (ids.empty()) {
        base::LogError("server choice: no server is listed; the default server is kept");
        return;
    }
    const int32_t saved = SaveManager::Instance ? SaveManager::Instance->m_device.ServerId : 0;
    // With ids 3 and 5 listed, a saved 5 is kept, while a saved 4 gives 3. The port follows from
    // the id: server 3 gets 9319 + 3 = 9322.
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

// Asks for the channel's address and then moves on to the connection. The stage stays ChoiseServer
// during the wait and after a refusal; the retry starts a fresh routine on the driver of that
// moment, while this one ends.
engine::Routine LoadingController::ChannelPostRoutine() {
    struct Outcome {
        bool done = false;
        std::string error;
        HostPort address;
    };
    // Shared with both web callbacks, because a restart can stop this routine while the request is
    // still under way. The callbacks then write into an object they keep alive themselves and not
    // into a dead coroutine frame.
    auto outcome = std::make_shared<Outcome>();
    engine::WebForm form;
    form.AddField("channel_type", std::to_string(ChannelNumber()));
    engine::Web::PostForm(
        Setting::ChannelPostUrl, form,
        [outcome](const engine::WebRequest& request) {
            // An answer that arrives but doesn't parse as host and port is an error like a failed
            // request. `done` is set last, after the fields that the waiting routine reads.
            base::Result<HostPort> parsed = ParseHostPort(request.Text());
            if (parsed)
                outcome->address = std::move(parsed).Value();
            else
                outcome->error = parsed.Error();
            outcome->done = true;
        },
        [outcome](const engine::WebRequest& request) {
            // An empty error text would pass for success at the check below, so it is replaced.
            outcome->error = request.Error().empty() ? std::string("no answer") : request.Error();
            outcome->done = true;
        });
    // The plain pointer is enough here: the predicate lives in this coroutine's frame, which holds
    // `outcome` too.
    Outcome* state = outcome.get();
    engine::WaitUntil answered([state] { return state->done; });
    co_await answered;
    if (!outcome->error.empty()) {
        base::LogError("channel post refused: " + outcome->error);
        ShowRetry("The server could not be reached: " + outcome->error, [] {
            if (auto* self = dynamic_cast<LoadingController*>(LoadingState::Driver)) self->StartCoroutine(self->ChannelPostRoutine());
        });
        co_return;
    }
    Setting::ServerId = outcome->address.host;
    Setting::ServerPort = outcome->address.port;
    NextStage(LoadingStage::CreateConnect);
}

// Connects to the address last written to Setting. The predicate looks NetManager up each time, so
// it copes with a missing manager and doesn't hold on to an old one.
engine::Routine LoadingController::ConnectRoutine() {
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

// --- login notice ------------------------------------------------------------------------------

void LoginNoticeController::Build(engine::UINode& root) {
    auto* c = root.Add<LoginNoticeController>();
    c->m_text_title = root.Text("Title", "", 36).Pos(0, 380).Get<engine::Text>();
    c->m_text_content = root.Text("Content", "", 24).Size(1400, 600).Get<engine::Text>();
    c->m_button_close = root.Button("ButtonClose", "btn_yellow", "UI_OK").Size(240, 90).Pos(0, -420).Get<engine::Button>();
}

void LoginNoticeController::Awake() {
    if (m_button_close) m_button_close->onClick.AddListener([this] { UIManager::Close(this); }, Life());
}

// Fills the texts at each showing from the notices LoginManager holds at that moment; with none,
// the texts keep what they had. Two notices titled A and B give the title "A / B", and a blank
// line parts their contents. The first gets no separator because the string is still empty.
void LoginNoticeController::OnEnable() {
    if (!LoginManager::Instance || LoginManager::Instance->m_notices.empty()) return;
    std::string title, content;
    for (const auto& notice : LoginManager::Instance->m_notices) {
        title += (title.empty() ? "" : " / ") + notice.title;
        content += (content.empty() ? "" : "\n\n") + notice.text;
    }
    if (m_text_title) m_text_title->SetText(title);
    if (m_text_content) m_text_content->SetText(content);
}
