// The application root over the real managers: creation order, the steps of its waking, pause and
// resume, the restart and the battle pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "battle/session/BattleSystem.h"
#include "core/CoreFixture.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/LoadingStageMachine.h"
#include "services/ChannelSdks.h"

namespace {

// Takes the place of the connection's send side: whatever is sent is dropped, and a test decides
// through the flag whether messages count as still unsent. It starts as false, so messages are
// pending unless a row says otherwise.
class CacheSink : public NetSendSink {
public:
    void SendToServer(const sproto::SprotoTypeBase*, int32_t) override {}
    bool IsSendCacheEmpty() const override { return empty; }
    bool empty = false;
};

class GameAppTest : public CoreTest {
protected:
    GameAppTest() { clientapp::RegisterComponents(); }
    // The sink is detached before the engine goes, because a test's sink is a local of its body
    // and is already destroyed when this runs. The instance is checked since a test may end
    // without a root. The panel templates and the analytics state are static and would otherwise
    // carry over into the next test.
    ~GameAppTest() override {
        if (NetManager::Instance) NetManager::Instance->SetSink(nullptr);
        eng.reset();
        PanelTemplates::Clear();
        GameAnalytics::Reset();
    }
    // A root built asleep, so that a test sees every step of its waking.
    GameApp* MakeRoot(const std::function<void(GameApp&)>& beforeWaking = {}) {
        engine::GameObject* go = engine::GameObject::Create("GameApp");
        // A component added to an inactive object does not wake until the object is activated,
        // which leaves a gap between construction and waking for the hook below.
        go->SetActive(false);
        GameApp* app = go->AddComponent<GameApp>();
        // Handlers added here are in place before the first manager is made, so they miss none of
        // them.
        if (beforeWaking) beforeWaking(*app);
        go->SetActive(true);
        return app;
    }
};

TEST_F(GameAppTest, WakingRunsItsStepsInOrder) {
    // Both values differ from what waking must leave (30 and -1), so the checks at the end cannot
    // pass on settings that were there before.
    engine::Application::SetTargetFrameRate(-1);
    engine::Screen::SetSleepTimeout(30);
    Setting::ChannelType = ChannelType::Japan_Android;
    SdkTrace sdk;
    std::vector<std::string> trace;
    // Only the quality line is kept; other log output during waking would break the exact
    // comparison of the trace.
    engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType) {
        if (message.starts_with("品质是:")) trace.push_back("quality line");
    });
    // The machine is fetched before the root exists, so the subscription already stands when
    // waking enters the first stage.
    LoadingStageMachine& machine = LoadingStageMachine::Find();
    auto stages = machine.onStageEntered.Subscribe([&](LoadingStage stage) {
        // The entry captures the state at that very moment: a rate still at -1 shows that waking
        // has not set its own yet, and a live last manager shows that the creation of managers is
        // over.
        if (stage == LoadingStage::Begin)
            trace.push_back("stage machine started, frame rate " +
                            std::to_string(engine::Application::targetFrameRate()) + ", " +
                            (GameApp::Managers().back().alive() ? "every manager made" : "managers missing"));
    });
    MakeRoot([&](GameApp& app) {
        app.onManagerAdded.Add([&](size_t index, std::string_view, engine::Component*) {
            // Only the first manager matters: if the analytics are up when index 0 is added, they
            // came before all the managers.
            if (index == 0) trace.push_back(GameAnalytics::Initialized() ? "analytics first" : "no analytics");
        });
    });
    const std::vector<std::string> sdkLines = sdk.Lines();
    ASSERT_FALSE(sdkLines.empty());
    EXPECT_EQ(sdkLines.front(), "GameAnalytics.Initialize()");
    EXPECT_NE(std::find(sdkLines.begin(), sdkLines.end(), "BrevikSdk.SetSandBox(false)"), sdkLines.end())
        << "the channel's publisher SDK starts last";
    EXPECT_EQ(trace,
              (std::vector<std::string>{"analytics first", "stage machine started, frame rate -1, every manager made",
                                        "quality line"}));
    // The trace saw -1 when the stage machine started, so 30 here means the rate is set after that
    // start.
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
    EXPECT_EQ(engine::EventSystem::current()->pixelDragThreshold, 16);
    EXPECT_EQ(ClientRoot::Instance, GameApp::Instance);
    EXPECT_NE(UIManager::Instance->heroLookSource(), nullptr) << "the hero manager's looks for the item cells";
}

// The second row is the one that restarts, and each other row breaks one of its conditions: 30
// seconds away is too short while 31 is enough, an empty cache has nothing to lose, EnterGame is
// before the end of loading, and the last row resumes without having paused.
TEST_F(GameAppTest, ResumeRestartsOnlyAfterALongPauseWithUnsentMessagesOnceLoggedIn) {
    struct Case {
        // Seconds the game clock moves on between the two notices.
        int32_t away;
        bool cacheEmpty;
        LoadingStage stage;
        // When false, the resume notice arrives with no pause before it.
        bool paused;
        bool restarts;
    };
    const Case cases[] = {
        {30, false, LoadingStage::Finished, true, false},   {31, false, LoadingStage::Finished, true, true},
        {600, true, LoadingStage::Finished, true, false},   {600, false, LoadingStage::EnterGame, true, false},
        {600, false, LoadingStage::Finished, false, false},
    };
    CacheSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        GameApp* app = MakeRoot();
        NetManager::Instance->SetSink(&sink);
        sink.empty = c.cacheEmpty;
        // Set after the root is awake, because waking starts the machine at Begin and would
        // overwrite it. No row uses Begin, so finding it afterwards can only come from the
        // restart.
        LoadingStageMachine::Instance->m_current_stage = c.stage;
        GameTime::SetGameSystemTime(1000);
        if (c.paused) eng->NotifyPause(true);
        GameTime::SetGameSystemTime(1000 + c.away);
        eng->NotifyPause(false);
        // The restart sets the machine back to its first stage.
        EXPECT_EQ(LoadingStageMachine::CurrentStage() == LoadingStage::Begin, c.restarts);
        NetManager::Instance->SetSink(nullptr);
        // Destroyed at once, as the loop runs no frame that would carry out a delayed destruction,
        // and the next row builds a root of its own.
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(GameAppTest, ReloadLevelResetsTheNetworkAndLoadingStateThenLoadsTheFirstScene) {
    GameApp* app = MakeRoot();
    auto* texts = Corvane::UILocalize::Instance;
    ASSERT_NE(texts, nullptr);
    // From here to the time scale, state is moved away from what the restart must leave, so that
    // the checks after it show a real reset: a finished text load, a version address, message
    // checking on, the last stage and a scale of 4.
    texts->load = Corvane::LoadStat::LoadFinish;
    Setting::SetHttpCheckVersionUrl("http://127.0.0.1/check");
    NetConnection::EnableMessageChecking(true);
    LoadingStageMachine::Instance->m_current_stage = LoadingStage::Finished;
    bool mainBuilt = false;
    // The builder only raises a flag, which tells the moment the scene is really built from the
    // moment its load is requested.
    engine::SceneManager::RegisterScene("main", [&] { mainBuilt = true; });
    engine::Time::SetTimeScale(4);
    ClientRoot::ReloadLevel();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(NetConnection::MessageCheckingEnabled());
    EXPECT_EQ(NetConnection::StartCount(), 0);
    EXPECT_EQ(LoadingStageMachine::CurrentStage(), LoadingStage::Begin);
    EXPECT_EQ(texts->load, Corvane::LoadStat::Unload);
    EXPECT_TRUE(Setting::HttpCheckVersionUrl().empty());
    EXPECT_EQ(NetManager::Instance->connection(), nullptr);
    // Last, the first scene replaces every loaded one at the start of the next frame; the stage
    // machine's object outlives it.
    EXPECT_FALSE(mainBuilt);
    eng->RunFrame();
    EXPECT_TRUE(mainBuilt);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
    // The root belongs to the replaced scene and goes with it, which also clears its instance
    // pointer.
    EXPECT_EQ(engine::GameObject::Find("GameApp"), nullptr);
    EXPECT_EQ(GameApp::Instance, nullptr);
    EXPECT_NE(LoadingStageMachine::Instance, nullptr);
    (void)app;
}

// A pause shows up as a press of the option button, counted in pauses. The defaults describe an
// open, running campaign battle, the case that must be paused.
class FakeBattleScreen : public BattleScreenView {
public:
    bool IsOpen() const override { return open; }
    bool BattleRunning() const override { return running; }
    bool IsPvp() const override { return pvp; }
    void OnClickOption() override { ++pauses; }
    bool open = true;
    bool running = true;
    bool pvp = false;
    int pauses = 0;
};

TEST_F(GameAppTest, BackgroundingPausesACampaignBattleButNotPvp) {
    FakeBattleScreen screen;
    MakeRoot();
    BattleSystem::Instance->m_battleScreen.Set(&screen);
    // Before the panel manager has found its UI roots nothing is paused.
    ASSERT_FALSE(UIManager::Instance->Loaded());
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 0);
    // The roots have to be built before LoadPanel, which looks for them; only then does the
    // manager count as loaded.
    PanelTemplates::BuildUIRoot();
    UIManager::Instance->LoadPanel();
    ASSERT_TRUE(UIManager::Instance->Loaded());
    eng->NotifyPause(true);
    // The counter is not reset between steps, so staying at 1 below means the later notices
    // pressed nothing.
    EXPECT_EQ(screen.pauses, 1);
    screen.pvp = true;
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 1);
    // The PvP flag is taken back first, so that the last notice is refused for the stopped battle
    // alone.
    screen.pvp = false;
    screen.running = false;
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 1);
    // The screen is a local, while the managers live until the fixture's destructor; the pointer
    // must not outlast it.
    BattleSystem::Instance->m_battleScreen.Set(nullptr);
}

// Answers the integer call with a status the test sets and keeps the class and method asked for;
// the other calls do nothing.
class FakeAndroid : public engine::AndroidBridge {
public:
    void CallActivity(std::string_view, const std::vector<std::string>&) override {}
    bool CallStaticBool(std::string_view, std::string_view, const std::vector<std::string>&) override { return false; }
    int32_t CallStaticIntWithActivity(std::string_view className, std::string_view method) override {
        asked = std::string(className) + "." + std::string(method);
        return status;
    }
    int32_t status = 0;
    std::string asked;
};

TEST_F(GameAppTest, PlayServicesAreAvailableOnlyWhenTheyReportSuccess) {
    EXPECT_FALSE(GameApp::isPlayServicesAvailable()) << "the headless device has no store services";
    FakeAndroid android;
    engine::SystemInfo::Current().android = &android;
    // The status starts at 0, which is the only success; the 2 set below stands for any other
    // result.
    EXPECT_TRUE(GameApp::isPlayServicesAvailable());
    EXPECT_EQ(android.asked, "com.google.android.gms.common.GoogleApiAvailability.isGooglePlayServicesAvailable");
    android.status = 2;
    EXPECT_FALSE(GameApp::isPlayServicesAvailable());
    // The system info holds a plain pointer to this local, so it is cleared before the bridge goes
    // out of scope.
    engine::SystemInfo::Current().android = nullptr;
}

}  // namespace
