// The start-up to its end: the player load, the panels, the entry into the game and Finished,
// headless, against the local test game server over 127.0.0.1 (the sample set, new players made
// from the sample player), as a new and as a returning player; the two ways into the game; the
// restarts that may follow the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "core/CoreFixture.h"
#include "core/SaveManager.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "net/panels/LoadingController.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "protocol/meta/sdk.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/SdkEventHandles.h"
#include "services/gameservices/GameServicesSdk.h"
#include "services/log/AliyunOssController.h"
#include "services/sdk/SdkService.h"
#include "support/ConnectionPump.h"
#include "support/GameServicesDouble.h"
#include "tests/app/StartupServers.h"
#include "tutorial/GuideManager.h"

namespace {

namespace fs = std::filesystem;

std::string SourceFile(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

// A main screen of the test's own: its controller only has to exist for the entry to open it.
class TestMainController : public UIController {};

class BootTest : public CoreTest {
protected:
    BootTest() {
        fs::copy(SAMPLE_DATA_DIR, package.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        server::TestGameServer::Options options;
        auto sample = server::LoadPlayerTemplate(SourceFile("data/sample/player/sample.json"));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        if (sample.Ok()) options.newPlayer = std::move(sample).Value();
        game = std::make_unique<server::TestGameServer>(options);
        EXPECT_TRUE(game->Start()) << game->error();
        web = apptest::StartWebServer(SAMPLE_DATA_DIR);
        EXPECT_TRUE(apptest::WriteLocalServerConf(package.File("server_conf.json"), web.get()));
        LoginManager::ClientTiming().CheckRepeat = 0.5f;
        Setting::ChannelType = ChannelType::Lan;
        // A device whose first language gives English, the one language the sample set has texts for.
        engine::SystemInfo::Current().systemLanguage = engine::SystemLanguage::Czech;
        machine = &LoadingStageMachine::Find();
        machine->ServerOverride = HostPort{"127.0.0.1", game->port()};
        machine->AutoEnterGame = true;
        NetConnection::ClientSettings() = testsupport::FastConnectionSettings();
        clientapp::RegisterComponents();
        clientapp::RegisterScenes();
        stagesSeen = machine->onStageEntered.Subscribe([this](LoadingStage stage) {
            stages.push_back(stage);
            if (stage == LoadingStage::Finished) {
                auto* panel = Panel();
                panelOpenAtFinished = !panel || panel->gameObject()->activeSelf();
                guidesAskedAtFinished = GuideManager::Instance && GuideManager::Instance->LoadGuideAsked();
            }
        });
        // Every error line counts, from the scene load on: the sample set holds all that the
        // stages read (its asset bundles among them), so a boot of it writes none.
        logToken =
            engine::Debug::AddLogHandler([this](std::string_view message, std::string_view, engine::LogType type) {
                std::lock_guard lock(logMutex);
                log.emplace_back(message);
                if ((type == engine::LogType::Error || type == engine::LogType::Exception ||
                     type == engine::LogType::Assert))
                    errors.emplace_back(message);
            });
    }
    ~BootTest() override {
        engine::Debug::RemoveLogHandler(logToken);
        stagesSeen = engine::Subscription();
        eng.reset();
        game.reset();
    }

    void Boot() { engine::SceneManager::LoadScene("main"); }

    // Real-time frames, as the servers' answers and the machine's waits need, for up to 20 s.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return RunRealTimeUntil(done, timeout);
    }

    static LoadingStage Stage() { return LoadingStageMachine::CurrentStage(); }
    int32_t Starts() const { return machine->m_startCount; }
    // The player's server guide progress holds `guide` (a player model without a record is made).
    static void HoldGuide(int64_t guide) {
        PlayerSystem* players = PlayerSystem::Instance;
        if (!players->m_player) players->m_player = std::make_unique<PlayerModel>();
        players->m_player->m_guide_progress = std::make_shared<SprotoType::player::GuideProgress>();
        players->m_player->m_guide_progress->excuted_ids({guide});
    }
    static bool Finished() { return Stage() == LoadingStage::Finished; }
    // Also while it is hidden (a scene-wide search finds only active objects).
    static LoadingController* Panel() {
        engine::GameObject* sorted = engine::GameObject::Find("UIRoot/SortedPanel");
        engine::Transform* panel = sorted ? sorted->transform()->Find("Loading") : nullptr;
        return panel ? panel->gameObject()->GetComponent<LoadingController>() : nullptr;
    }
    static std::vector<std::string> Events() {
        return DataAnalytics::Instance ? DataAnalytics::Instance->events : std::vector<std::string>{};
    }
    // The funnel's steps from the log-in stage on.
    static std::vector<std::string> FunnelFromLogIn() {
        std::vector<std::string> events = Events(), steps;
        auto at = std::find(events.begin(), events.end(), "Loading:09_0.00");
        for (; at != events.end(); ++at)
            if (at->rfind("Loading:", 0) == 0 || at->rfind("newAccount", 0) == 0) steps.push_back(*at);
        return steps;
    }
    std::vector<std::string> Errors() {
        std::lock_guard lock(logMutex);
        return errors;
    }
    bool LogHas(const std::string& text) {
        std::lock_guard lock(logMutex);
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The keys of the attribution events recorded on the server (1551), in order.
    std::vector<std::string> AttributionKeys() const {
        std::vector<std::string> keys;
        for (const auto& r : game->Requests()) {
            if (r.tag != SprotoType::SetAppsFlyerEvent::Tag) continue;
            const size_t at = r.text.find("key:");
            keys.push_back(at == std::string::npos ? r.text : r.text.substr(at + 4, r.text.find(';', at) - at - 4));
        }
        return keys;
    }
    size_t RequestsOf(int tag) const {
        size_t n = 0;
        for (const auto& r : game->Requests()) n += r.tag == tag;
        return n;
    }
    // Registers a main screen for the entry's first branch.
    static void RegisterMainScreen() {
        PanelTemplates::Register(UIPanel::Main, PanelRootKind::AutoSorted,
                                 [](engine::UINode& root) { root.Add<TestMainController>(); });
    }

    std::unique_ptr<server::TestGameServer> game;
    std::unique_ptr<server::TestWebServer> web;
    SdkTrace sdk;
    LoadingStageMachine* machine = nullptr;
    engine::Subscription stagesSeen;
    std::vector<LoadingStage> stages;
    bool panelOpenAtFinished = true;
    bool guidesAskedAtFinished = false;
    std::mutex logMutex;
    std::vector<std::string> log;
    std::vector<std::string> errors;
    int64_t logToken = 0;
};

// The entry into the game on its own: the machine is put at the panel stage once the resources
// have loaded (no server needed), so that the entry's two ways can be timed on the frame clock.
class EnterGameTest : public BootTest {
protected:
    EnterGameTest() {
        machine->AutoEnterGame = false;
        // No web side needed: the entry is all these tests look at.
        Setting::NoCheckVersion = true;
    }
    // A first boot, or a restart after an earlier one.
    void BootToTheServerChoice() {
        const int32_t starts = Starts();
        if (GameApp::Instance)
            ClientRoot::ReloadLevel();
        else
            Boot();
        ASSERT_TRUE(RunUntil([&] { return Starts() > starts && Stage() == LoadingStage::ChoiseServer; }));
    }
    void Enter() {
        stages.clear();
        machine->NextStage(LoadingStage::LoadUIPanel);
    }
    void BootToTheEntry() {
        BootToTheServerChoice();
        Enter();
    }
    // Frames of 0.1 s on the frame clock until done() holds or `seconds` have passed.
    bool Advance(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            Tick(0.1);
        }
        return done();
    }
};

TEST_F(EnterGameTest, WithTheFirstBattlesGuideTheMainScreenWaitsForItsIconsInStepsOfThreeAndAHalfSeconds) {
    RegisterMainScreen();
    double shownAt = -1;
    struct Icons : LoadingMainScreenView {
        double* shownAt;
        bool LoadedIcon() const override {
            if (*shownAt < 0) *shownAt = engine::Time::time();
            return engine::Time::time() - *shownAt >= 8.0;
        }
    } icons;
    icons.shownAt = &shownAt;
    machine->m_mainScreen.Set(&icons);
    BootToTheServerChoice();
    HoldGuide(2);
    Enter();
    // The entry awaits the campaign map's asynchronous build before it opens the main screen.
    ASSERT_TRUE(Advance([] { return UIManager::IsOpened(UIPanel::Main); }, 2));
    ASSERT_GE(shownAt, 0);
    EXPECT_FALSE(GuideManager::Instance->LoadGuideAsked()) << "the guides wait for the icons";
    ASSERT_TRUE(Advance(Finished, 12));
    // Checks at 0, 3.5, 7 and 10.5 s: the icons of 8 s are seen at the fourth.
    EXPECT_NEAR(engine::Time::time() - shownAt, 10.5, 0.15);
    EXPECT_TRUE(GuideManager::Instance->LoadGuideAsked());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    EXPECT_FALSE(panelOpenAtFinished);
    EXPECT_TRUE(guidesAskedAtFinished);
    // The map was built, once: the copy kept across scenes is the only one.
    ASSERT_NE(PveSystem::Instance->m_map_root, nullptr);
    EXPECT_TRUE(PveSystem::Instance->m_loaded_map);
    const std::vector<LoadingStage> order = {LoadingStage::LoadUIPanel, LoadingStage::EnterGame,
                                             LoadingStage::Finished};
    EXPECT_EQ(stages, order);
    machine->m_mainScreen.Set(nullptr);
}

TEST_F(EnterGameTest, WithoutItNoPanelStaysOpenAndTheGuidesLoadAtOnce) {
    RegisterMainScreen();
    // Another guide held, the switch of guides on: the first battle's guide takes an empty screen.
    struct Icons : LoadingMainScreenView {
        mutable bool asked = false;
        bool LoadedIcon() const override { return asked = true; }
    } icons;
    machine->m_mainScreen.Set(&icons);
    BootToTheServerChoice();
    HoldGuide(1);
    UIManager::Open(UIPanel::WinOneButton);
    Enter();
    ASSERT_TRUE(Advance(Finished, 1));
    EXPECT_FALSE(icons.asked);
    // The map was built and then hidden.
    ASSERT_NE(PveSystem::Instance->m_map_root, nullptr);
    EXPECT_FALSE(PveSystem::Instance->m_map_root->activeSelf());
    EXPECT_TRUE(UIManager::Instance->opentable.empty());
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(GuideManager::Instance->LoadGuideAsked());
    EXPECT_FALSE(panelOpenAtFinished);
    EXPECT_TRUE(guidesAskedAtFinished);
    machine->m_mainScreen.Set(nullptr);
}

TEST_F(EnterGameTest, GuidesSwitchedOffTakeTheMainScreensWay) {
    RegisterMainScreen();
    Setting::CloseGuide = true;
    BootToTheEntry();
    ASSERT_TRUE(Advance(Finished, 1));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    // Asked, and nothing loaded.
    EXPECT_TRUE(LogHas("LoadGuide"));
    EXPECT_FALSE(GuideManager::Instance->LoadGuideAsked());
    EXPECT_FALSE(GuideManager::Instance->GuidesLoaded());
}

TEST_F(EnterGameTest, FinishedEndsWithTheLoadTimeTheAccountTimeTheDebugSwitchAndTheOldLogs) {
    BootToTheServerChoice();
    // The last step of the entry removes the older client-log files, nothing else.
    const std::string older = persistent.File("OSSLog-1-2000-01-01-00-00.txt");
    const std::string other = persistent.File("other.txt");
    for (const std::string& file : {older, other}) std::ofstream(file) << "a line\n";
    Enter();
    ASSERT_TRUE(Advance(Finished, 1));
    const std::vector<std::string> events = Events();
    auto at = std::find(events.begin(), events.end(), "Loading:11_0.00");
    ASSERT_NE(at, events.end());
    // The funnel of a first entry (no account time yet), each step with its new-account text.
    const std::vector<std::string> funnel = {
        "Loading:11_0.00", "newAccountLoadUIPanel:0", "Loading:11_1.00", "newAccountLoadUIPanel:1",
        "Loading:12_0.00", "newAccountEnterGame:0",   "Loading:12_1.00", "newAccountEnterGame:1",
        "Loading:12_2.00", "newAccountEnterGame:2",   "Loading:12_3.00", "newAccountEnterGame:3",
        "Loading:12_4.00", "newAccountEnterGame:4",   "Loading:12_5.00", "newAccountEnterGame:5",
        "Loading:12_6.00", "newAccountEnterGame:6",   "Loading:13_0.00", "newAccountFinished:0"};
    std::vector<std::string> seen(at, events.end());
    ASSERT_GE(seen.size(), funnel.size() + 1);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(funnel.size())), funnel);
    EXPECT_EQ(seen[funnel.size()].rfind("LoadingTime:", 0), 0u) << seen[funnel.size()];
    EXPECT_EQ(SaveManager::Instance->settingData.Time, 1);
    // Saved: read back from its file.
    SaveManager::Instance->settingData.Time = 0;
    SaveManager::Instance->LoadSettingData();
    EXPECT_EQ(SaveManager::Instance->settingData.Time, 1);
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(other));
    // The frame counter and the latency meter are on the root; without the marker file the debug
    // lines stop.
    EXPECT_NE(GameApp::Instance->gameObject()->GetComponent("OmbrelPing"), nullptr);
    EXPECT_FALSE(Debuger::DebugOn);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // A restart starts over at Begin.
    ClientRoot::ReloadLevel();
    EXPECT_EQ(Stage(), LoadingStage::Begin);
}

TEST_F(EnterGameTest, OnThePartnersChannelsTheEntryIsReportedToItsSdk) {
    struct Case {
        int32_t channel;
        bool reported;
    };
    for (const Case c : {Case{10, true}, Case{11, true}, Case{1, false}}) {
        SCOPED_TRACE(c.channel);
        sdk.Clear();
        Setting::ChannelType = static_cast<ChannelType>(c.channel);
        BootToTheServerChoice();
        Enter();
        ASSERT_TRUE(Advance(Finished, 1));
        bool reported = false;
        for (const std::string& line : sdk.Lines())
            reported = reported || line.rfind("TavroSdk.Tavro_EnterGame(", 0) == 0;
        EXPECT_EQ(reported, c.reported);
        if (c.reported) {
            // No partner account headless, no player loaded here: the server and the "1" are what is known.
            const std::vector<std::string> lines = sdk.Lines();
            const std::string expected = "TavroSdk.Tavro_EnterGame(, " +
                                         std::to_string(SaveManager::Instance->m_device.ServerId) + ", 0, 0, 1, )";
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << ::testing::PrintToString(lines);
        }
    }
}

// The panel's log-in choices: hidden at every start, shown by the account manager's roads; the
// partner button signs in through the partner SDK on its channels only; the publisher's form keeps
// what was typed for this start without writing it to the device file.
TEST_F(EnterGameTest, TheLogInChoiceGroupsAndTheirButtons) {
    BootToTheServerChoice();
    LoadingController* panel = Panel();
    for (engine::GameObject* group : {panel->Obj_Tavro, panel->Obj_Japan, panel->Obj_BrevikLogin})
        EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(AccountSystem::Instance->loginView(), panel);
    AccountSystem::Instance->loginView()->ShowTavroChoices();
    EXPECT_TRUE(panel->Obj_Tavro->activeSelf());
    // The partner SDK's log-in success hides them.
    AccountSystem::Instance->loginView()->HideTavroChoices();
    EXPECT_FALSE(panel->Obj_Tavro->activeSelf());
    AccountSystem::Instance->loginView()->ShowTavroChoices();
    AccountSystem::Instance->loginView()->ShowJapanChoices();
    EXPECT_TRUE(panel->Obj_Japan->activeSelf());
    // The publisher's answers: a log-in hides the choices, a refused password shows the form.
    AccountSystem::Instance->loginView()->HideJapanChoices();
    EXPECT_FALSE(panel->Obj_Japan->activeSelf());
    AccountSystem::Instance->loginView()->ShowBrevikLogin();
    EXPECT_TRUE(panel->Obj_BrevikLogin->activeSelf());
    panel->Obj_BrevikLogin->SetActive(false);
    AccountSystem::Instance->loginView()->ShowJapanChoices();
    for (const int32_t channel : {1, 10}) {
        SCOPED_TRACE(channel);
        Setting::ChannelType = static_cast<ChannelType>(channel);
        sdk.Clear();
        panel->m_button_dorvel->Press();
        EXPECT_TRUE(LogHas("OnClickDorvelEnterGame"));
        const std::vector<std::string> calls = sdk.Lines();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "TavroSdk.Login()") != calls.end(), channel == 10);
    }
    // No saved publisher account: the first visit's form.
    auto calls = [&](std::string_view call) {
        const std::vector<std::string> lines = sdk.Lines();
        return std::count(lines.begin(), lines.end(), std::string(call));
    };
    sdk.Clear();
    panel->m_button_brevik_login->Press();
    EXPECT_TRUE(panel->Obj_BrevikLogin->activeSelf());
    EXPECT_TRUE(sdk.Lines().empty());
    panel->m_input_brevik_account->SetText("ranger");
    panel->m_input_brevik_pwd->SetText("pw-7781");
    panel->m_button_brevik_confirm->Press();
    EXPECT_EQ(calls("BrevikSdk.Login(ranger, ***)"), 1) << "the account, never the password, is written down";
    EXPECT_EQ(SaveManager::Instance->m_device.BrevikPwd, "pw-7781");
    EXPECT_EQ(SaveManager::Instance->m_device.BrevikAccount, "ranger");
    EXPECT_EQ(ReadFile(persistent.File(SaveManager::DeviceFileName)).find("ranger"), std::string::npos);
    // Saved now: a password not changed signs in directly, a changed one with the saved pair.
    panel->m_button_brevik_login->Press();
    EXPECT_EQ(calls("BrevikSdk.LoginDirect()"), 1);
    SaveManager::Instance->m_device.IsChangePwd = true;
    panel->m_button_brevik_login->Press();
    EXPECT_EQ(calls("BrevikSdk.Login(ranger, ***)"), 2);
    // The direct log-in button asks the publisher on its channels only.
    for (const auto& [channel, direct] : {std::pair{1, 1}, std::pair{8, 2}, std::pair{10, 2}, std::pair{9, 3}}) {
        SCOPED_TRACE(channel);
        Setting::ChannelType = static_cast<ChannelType>(channel);
        panel->m_button_brevik_direct->Press();
        EXPECT_EQ(calls("BrevikSdk.LoginDirect()"), direct);
    }
    for (const std::string& line : sdk.Lines()) EXPECT_EQ(line.find("pw-7781"), std::string::npos) << line;
    EXPECT_FALSE(LogHas("pw-7781"));

    // The publisher's enter-game button hides its group and logs in with the listener's account.
    // The listener is the game scene's, kept for the process.
    BrevikEventHandle* listener = BrevikEventHandle::Ins();
    ASSERT_NE(listener, nullptr);
    listener->BV_UserInfo = {"4", "bv-uid-31", "ranger", "bv-token", "bv-destoken"};
    Setting::ChannelType = ChannelType::Japan_Android;
    panel->m_button_brevik_enter->Press();
    EXPECT_FALSE(panel->Obj_Japan->activeSelf());
    EXPECT_EQ(AccountSystem::Instance->m_account_type, AccountTypeEnum::BrevikJP);
    EXPECT_EQ(AccountSystem::Instance->m_account_id, "bv-uid-31");
    EXPECT_FALSE(LogHas("bv-destoken"));
    listener->BV_UserInfo = {};
    // The guest button hides its group and logs in as the device's guest, kept in the account file.
    Setting::ChannelType = ChannelType::Tavro_Android;
    const std::string accountFile =
        persistent.File(AccountSystem::AccountFileName(SaveManager::Instance->m_device.ServerId));
    ASSERT_FALSE(fs::exists(accountFile));
    panel->ShowTavroChoices();
    panel->m_button_tavro_guest->Press();
    EXPECT_FALSE(panel->Obj_Tavro->activeSelf());
    AccountSystem* account = AccountSystem::Instance;
    EXPECT_EQ(account->m_account_type, AccountTypeEnum::TavroGuest);
    EXPECT_TRUE(account->m_new_account);
    EXPECT_GE(account->m_user_id, 1);
    EXPECT_EQ(account->m_account_id, std::to_string(account->m_user_id));
    const std::string kept = ReadFile(accountFile);
    EXPECT_NE(kept.find(std::to_string(account->m_user_id)), std::string::npos) << kept;
    EXPECT_EQ(kept.find(account->m_check_string), std::string::npos) << "the check string is in the clear";
    const std::vector<std::string> events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "newAccountLoginAccount:1.3f"), events.end());
}

// The game services' buttons of the partner's choices: Play Games on 10 signs in and logs in with
// the platform's id and id token, saving the flag; Game Center on 11 never answers, so nothing is
// sent and the stage waits.
TEST_F(EnterGameTest, TheGameServicesButtonsSignInOnTheirChannels) {
    testsupport::GameServicesDouble games;
    SdkService<gameservices::GameServicesSdk>::Install use(games);
    games.authenticateAnswer = true;
    games.userId = "gp-user-9", games.idToken = "gp-id-token-9";
    // The Login records as the server decoded them.
    std::mutex seenLock;
    std::vector<SprotoType::Login::request> seen;
    game->Watch<SprotoType::Login>([&](const server::Request&, const SprotoType::Login::request& in) {
        std::lock_guard lock(seenLock);
        seen.push_back(in);
    });
    // The Login requests in the server's log (its log form masks the token).
    auto logins = [&] {
        std::vector<std::string> texts;
        for (const auto& r : game->Requests())
            if (r.tag == SprotoType::Login::Tag) texts.push_back(r.text);
        return texts;
    };
    // Entered up to the partner's choices (no saved account on these channels).
    auto choices = [&](ChannelType channel) {
        Setting::ChannelType = channel;
        BootToTheServerChoice();
        Panel()->m_button_enter->Press();
        return RunUntil([&] { return Panel()->Obj_Tavro->activeSelf(); });
    };
    ASSERT_TRUE(choices(ChannelType::Tavro_Ios));
    LoadingController* panel = Panel();
    EXPECT_FALSE(panel->m_button_gp->gameObject()->activeSelf());
    ASSERT_TRUE(panel->m_button_gc->gameObject()->activeSelf());
    panel->m_button_gc->Press();
    EXPECT_FALSE(panel->Obj_Tavro->activeSelf());
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(logins().empty());
    EXPECT_EQ(Stage(), LoadingStage::LoginAccount) << "the game centre never answers";

    ASSERT_TRUE(choices(ChannelType::Tavro_Android));
    panel = Panel();
    EXPECT_FALSE(panel->m_button_gc->gameObject()->activeSelf());
    ASSERT_TRUE(panel->m_button_gp->gameObject()->activeSelf());
    panel->m_button_gp->Press();
    EXPECT_FALSE(panel->Obj_Tavro->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !logins().empty(); }));
    const std::string login = logins().front();
    EXPECT_NE(login.find("gp-user-9"), std::string::npos) << login;
    EXPECT_EQ(login.find("gp-id-token-9"), std::string::npos) << login;
    {
        std::lock_guard lock(seenLock);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].account_type(), 2);
        EXPECT_EQ(seen[0].channel_id(), 0);
        EXPECT_EQ(seen[0].account_id(), "gp-user-9");
        EXPECT_EQ(seen[0].token(), "gp-id-token-9") << "the id token reaches the server";
    }
    EXPECT_EQ(SaveManager::Instance->m_setting.LoginGP, 1);
    EXPECT_TRUE(RunUntil([] { return Stage() >= LoadingStage::LoadPlayer; }));
    EXPECT_FALSE(LogHas("gp-id-token-9"));
}

TEST_F(BootTest, AFreshFolderBootsToFinishedWithANewAccountAndTheSamplePlayer) {
    Boot();
    ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    // Every stage, in order, each once.
    std::vector<LoadingStage> order;
    for (int32_t s = 0; s <= 13; ++s) order.push_back(static_cast<LoadingStage>(s));
    EXPECT_EQ(stages, order);
    AccountSystem* account = AccountSystem::Instance;
    // A new account (the funnel below says so); the main screen's open has cleared the mark.
    EXPECT_FALSE(account->m_new_account);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    EXPECT_GE(account->m_user_id, 1001);
    EXPECT_EQ(AccountSystem::s_uid(), std::to_string(account->m_user_id));
    EXPECT_EQ(RequestsOf(SprotoType::CreateAccount::Tag), 1u);
    // The account file keeps the check string only in its protected form.
    const std::string check = account->m_check_string;
    ASSERT_FALSE(check.empty());
    const std::string file =
        ReadFile(persistent.File(AccountSystem::AccountFileName(SaveManager::Instance->m_device.ServerId)));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find(check), std::string::npos) << file;
    EXPECT_NE(file.find(std::to_string(account->m_user_id)), std::string::npos) << file;
    // The funnel of the log-in, the player load, the panels and the entry.
    const std::vector<std::string> funnel = {
        "Loading:09_0.00", "newAccountLoginAccount:0",    "Loading:09_1.10", "newAccountLoginAccount:1.1f",
        "Loading:09_1.20", "newAccountLoginAccount:1.2f", "Loading:09_1.30", "newAccountLoginAccount:1.3f",
        "Loading:09_2.10", "newAccountLoginAccount:2.1f", "Loading:09_2.20", "newAccountLoginAccount:2.2f",
        "Loading:09_5.00", "newAccountLoginAccount:5",    "Loading:09_6.00", "newAccountLoginAccount:6",
        "Loading:10_0.00", "newAccountLoadPlayer:0",      "Loading:10_1.00", "newAccountLoadPlayer:1",
        "Loading:10_2.00", "newAccountLoadPlayer:2",      "Loading:11_0.00", "newAccountLoadUIPanel:0",
        "Loading:11_1.00", "newAccountLoadUIPanel:1",     "Loading:12_0.00", "newAccountEnterGame:0",
        "Loading:12_1.00", "newAccountEnterGame:1",       "Loading:12_2.00", "newAccountEnterGame:2",
        "Loading:12_3.00", "newAccountEnterGame:3",       "Loading:12_4.00", "newAccountEnterGame:4",
        "Loading:12_5.00", "newAccountEnterGame:5",       "Loading:12_6.00", "newAccountEnterGame:6",
        "Loading:13_0.00", "newAccountFinished:0"};
    std::vector<std::string> seen = FunnelFromLogIn();
    ASSERT_GE(seen.size(), funnel.size());
    seen.resize(funnel.size());
    EXPECT_EQ(seen, funnel);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_FALSE(LogHas(check));
    const std::vector<std::string> events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "OnNewAccount:" + std::to_string(account->m_user_id)),
              events.end());
    EXPECT_FALSE(panelOpenAtFinished);
    EXPECT_TRUE(guidesAskedAtFinished);
    // The guides load after the entry (the package's content file); the sample player's stored
    // guide 2 is executed already, so it is reset and saved to the server. Guides 3 to 6, chained
    // to the end of the one before, are skipped (the sample player has passed levels 101 and 102),
    // which records them.
    ASSERT_TRUE(RunUntil([] { return GuideManager::Instance->GuidesLoaded(); }));
    EXPECT_EQ(GuideManager::Instance->excute_id, 0);
    EXPECT_EQ(GuideManager::Instance->excuted, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& r : game->Requests())
            if (r.tag == 136 && r.text.find("current_id:0;") != std::string::npos) return true;
        return false;
    }));
    // The sample player, loaded as a new one (the player manager logs "loadplayer" for a known one).
    ASSERT_NE(PlayerSystem::Instance->m_player, nullptr);
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_player_id, account->m_user_id);
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_name, "Returning Ranger");
    EXPECT_FALSE(PlayerSystem::Instance->m_player->m_items.empty());
    EXPECT_FALSE(LogHas("loadplayer"));
}

TEST_F(BootTest, ASecondBootLogsInWithTheSavedAccount) {
    Boot();
    ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    const int64_t uid = AccountSystem::Instance->m_user_id;
    const size_t creations = RequestsOf(SprotoType::CreateAccount::Tag);
    // Without the account time the funnel's texts are sent again, so that the log-in's can be read.
    engine::Files::Delete(
        persistent.File(SaveManager::PerServerFileName("AccountTime", SaveManager::Instance->m_device.ServerId)));
    stages.clear();
    const int32_t starts = Starts();
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && Finished(); }))
        << "stopped at " << static_cast<int>(Stage());
    EXPECT_EQ(RequestsOf(SprotoType::CreateAccount::Tag), creations);
    EXPECT_FALSE(AccountSystem::Instance->m_new_account);
    // Not new any more.
    EXPECT_TRUE(LogHas("loadplayer"));
    EXPECT_EQ(AccountSystem::Instance->m_user_id, uid);
    EXPECT_EQ(AccountSystem::s_uid(), std::to_string(uid));
    const std::vector<std::string> login = {
        "Loading:09_0.00", "newAccountLoginAccount:0",    "Loading:09_2.10", "newAccountLoginAccount:2.1f",
        "Loading:09_2.20", "newAccountLoginAccount:2.2f", "Loading:09_5.00", "newAccountLoginAccount:5",
        "Loading:09_6.00", "newAccountLoginAccount:6",    "Loading:10_0.00"};
    std::vector<std::string> seen = FunnelFromLogIn();
    ASSERT_GE(seen.size(), login.size());
    seen.resize(login.size());
    EXPECT_EQ(seen, login);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The connection lost for good after the entry: its last failed attempt restarts the client,
// which boots to the end again once the server is back.
TEST_F(BootTest, ARestartAfterTheLastFailedReconnectBootsToFinishedAgain) {
    Boot();
    ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    const int32_t starts = Starts();
    game->raw().StopListening();
    game->raw().DropConnections();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts; }));
    ASSERT_TRUE(game->raw().Listen());
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && Finished(); }))
        << "stopped at " << static_cast<int>(Stage());
}

// Away from the game with a request still unsent: 30 s change nothing, 31 s restart the client.
TEST_F(BootTest, AResumeAfterThirtyOneSecondsWithARequestQueuedRestarts) {
    Boot();
    ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    struct Case {
        double away;
        bool restarts;
    };
    for (const Case c : {Case{30, false}, Case{31, true}}) {
        SCOPED_TRACE(c.away);
        ASSERT_TRUE(Finished());
        // No frame runs between the send and the resume: the request stays in the queue.
        AccountSystem::Instance->SyncTime();
        ASSERT_FALSE(NetManager::Instance->IsSendCacheEmpty());
        const int32_t starts = Starts();
        eng->NotifyPause(true);
        clock->Advance(c.away);
        eng->NotifyPause(false);
        EXPECT_EQ(Stage(), c.restarts ? LoadingStage::Begin : LoadingStage::Finished);
        if (!c.restarts) {
            Tick();
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return Starts() > starts && Finished(); }))
            << "stopped at " << static_cast<int>(Stage());
    }
}

// The attribution record lives on the server per device: a channel-10 guest's first boot records
// its log-in and registration there, and a fresh component (the next process) reads them back at
// the log-in stage, so the once-only one is not reported again; channel 8 fetches nothing.
TEST_F(BootTest, TheDevicesAttributionRecordOnTheServerOutlivesTheComponent) {
    auto recorded = [&] { return AttributionKeys(); };
    auto guestBootToFinished = [&] {
        ASSERT_TRUE(RunUntil([] { return Panel() && Panel()->Obj_Tavro->activeSelf(); }))
            << "stopped at " << static_cast<int>(Stage());
        Panel()->m_button_tavro_guest->Press();
        ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    };
    Setting::ChannelType = ChannelType::Tavro_Android;
    Boot();
    guestBootToFinished();
    if (HasFatalFailure()) return;
    EXPECT_EQ(recorded(), (std::vector<std::string>{"af_login", "af_complete_registration"}));

    // The next process: a new component, empty, made by the restart's scene.
    AppsFlyerHandle* first = AppsFlyerHandle::Instance;
    ASSERT_NE(first, nullptr);
    // By id: the new component may take the freed one's address.
    const int64_t firstId = first->GetInstanceID();
    engine::Object::DestroyImmediate(first->gameObject());
    const int32_t starts = Starts();
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts && Panel() && Panel()->Obj_Tavro->activeSelf(); }));
    ASSERT_TRUE(RunUntil([] {
        return AppsFlyerHandle::Instance && AppsFlyerHandle::Instance->DeviceAFDic.contains("af_complete_registration");
    })) << "the log-in stage's reply";
    AppsFlyerHandle* fresh = AppsFlyerHandle::Instance;
    EXPECT_NE(fresh->GetInstanceID(), firstId);
    EXPECT_EQ(RequestsOf(SprotoType::GetAppsFlyerEvents::Tag), 2u);
    const size_t before = recorded().size();
    fresh->AddAppsflyEvent("af_complete_registration");
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(recorded().size(), before);

    // Channel 8 asks the server nothing: a fresh component reports the event again.
    fresh->DeviceAFDic.clear();
    Setting::ChannelType = ChannelType::Japan_Android;
    fresh->AddAppsflyEvent("af_complete_registration");
    ASSERT_TRUE(RunUntil([&] { return recorded().size() > before; }));
    EXPECT_EQ(recorded().back(), "af_complete_registration");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Channel 8 never asks for the device's record: a publisher log-in's boot records its events on
// the server, and the next process's fresh component reports a once-only event again.
TEST_F(BootTest, OnChannelEightTheRecordIsNeverFetchedSoTheNextProcessReportsAgain) {
    auto publisherBootToFinished = [&] {
        ASSERT_TRUE(RunUntil([] { return Panel() && Panel()->Obj_Japan->activeSelf(); }))
            << "stopped at " << static_cast<int>(Stage());
        BrevikEventHandle* listener = BrevikEventHandle::Ins();
        ASSERT_NE(listener, nullptr);
        listener->BV_UserInfo = {"4", "bv-uid-31", "ranger", "bv-token", "bv-destoken"};
        Panel()->m_button_brevik_enter->Press();
        ASSERT_TRUE(RunUntil(Finished)) << "stopped at " << static_cast<int>(Stage());
    };
    Setting::ChannelType = ChannelType::Japan_Android;
    Boot();
    publisherBootToFinished();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return AttributionKeys().size() >= 2; }));
    EXPECT_EQ(AttributionKeys(), (std::vector<std::string>{"af_login", "af_complete_registration"}));

    // The next process: a new component, empty, made by the restart's scene.
    AppsFlyerHandle* first = AppsFlyerHandle::Instance;
    ASSERT_NE(first, nullptr);
    // By id: the new component may take the freed one's address.
    const int64_t firstId = first->GetInstanceID();
    engine::Object::DestroyImmediate(first->gameObject());
    const int32_t starts = Starts();
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(RunUntil([&] { return Starts() > starts; }));
    publisherBootToFinished();
    if (HasFatalFailure()) return;
    AppsFlyerHandle* fresh = AppsFlyerHandle::Instance;
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetInstanceID(), firstId);
    EXPECT_EQ(RequestsOf(SprotoType::GetAppsFlyerEvents::Tag), 0u);
    EXPECT_TRUE(fresh->DeviceAFDic.empty()) << "the log-in is repeatable and never kept";
    const size_t before = AttributionKeys().size();
    fresh->AddAppsflyEvent("af_complete_registration");
    ASSERT_TRUE(RunUntil([&] { return AttributionKeys().size() > before; }));
    EXPECT_EQ(AttributionKeys().back(), "af_complete_registration");
    EXPECT_EQ(RequestsOf(SprotoType::GetAppsFlyerEvents::Tag), 0u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
