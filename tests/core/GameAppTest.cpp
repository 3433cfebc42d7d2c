// The application root: creation order, pause and resume, restart and the energy countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/CommonRules.h"
#include "core/GameApp.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/SwitchSceneController.h"
#include "core/ui/UIManager.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace {

std::vector<std::string> g_created;

// One stand-in per slot: it records its creation and which slots were already created.
template <size_t N>
class Slot : public engine::MonoBehaviour {
public:
    // Each instantiation has its own static, so every slot number has a separate flag for whether
    // it exists.
    static inline Slot* Instance = nullptr;
    void Awake() override {
        // Set before the check, since a slot is expected to see itself along with the earlier
        // ones.
        Instance = this;
        SeesOnlyEarlier(std::make_index_sequence<GameApp::kManagerCount>{});
        g_created.emplace_back(GameApp::ManagerOrder()[N]);
    }
    // Without this, a root built later would find slots of an earlier root and the order check
    // would fail.
    void OnDestroy() override { Instance = nullptr; }
    template <size_t... I>
    static void SeesOnlyEarlier(std::index_sequence<I...>);
};

// The index pack turns into one pointer test per slot. Slot 2, for example, expects true for slots
// 0 to 2 and false from slot 3 on, so a manager created too early or too late fails here with both
// positions named.
template <size_t N>
template <size_t... I>
void Slot<N>::SeesOnlyEarlier(std::index_sequence<I...>) {
    // Every manager above this one exists (this one included), none below.
    const std::vector<bool> seen = {(Slot<I>::Instance != nullptr)...};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i <= N) << GameApp::ManagerOrder()[N] << " sees slot " << i;
}

template <size_t... I>
void RegisterSlots(std::index_sequence<I...>) {
    (engine::ComponentRegistry::Register<Slot<I>>(std::string(GameApp::ManagerOrder()[I])), ...);
}

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        eng = std::make_unique<engine::Engine>(clock);
        g_created.clear();
        // Cleared before filling, so a hook that this function does not set stays empty unless a
        // test sets it.
        GameApp::Hooks() = {};
        auto& h = GameApp::Hooks();
        // These hooks read the fixture's fields when they are called, so a test can change the
        // fields after SetUp and the root sees the new values.
        h.hasNetManager = [this] { return hasNet; };
        h.isSendCacheEmpty = [this] { return cacheEmpty; };
        h.stage = [this] { return stage; };
        h.setStage = [this](LoadingStage s) { trace.push_back("stage " + std::to_string(int(s))); };
        h.resetConnection = [this] { trace.push_back("reset connection"); };
        h.disconnect = [this] { trace.push_back("disconnect"); };
        h.clearSpawnPools = [this] { trace.push_back("clear pools"); };
    }
    void TearDown() override {
        Setting::ResetDefaults();
        // The hooks capture the fixture, and the energy and screen pointers refer to locals of a
        // test body that has already ended. They are dropped here because the engine is destroyed
        // later, with the fixture's members.
        GameApp::Hooks() = {};
        GameApp::SetEnergy(nullptr);
        GameApp::SetBattleScreen(nullptr);
    }
    // The managers are created while the component is being added, so g_created is complete when
    // this returns and no frame has to run first.
    GameApp* MakeRoot() {
        auto* go = engine::GameObject::Create("GameRoot");
        return go->AddComponent<GameApp>();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    // These three defaults meet the restart conditions; what remains is a pause that lasts long
    // enough.
    bool hasNet = true;
    bool cacheEmpty = false;
    LoadingStage stage = LoadingStage::Finished;
    std::vector<std::string> trace;
};

TEST_F(GameAppTest, CreatesTheManagersInOrderEachSeeingOnlyEarlierOnes) {
    RegisterSlots(std::make_index_sequence<GameApp::kManagerCount>{});
    MakeRoot();
    std::vector<std::string> expected(GameApp::ManagerOrder().begin(), GameApp::ManagerOrder().end());
    EXPECT_EQ(g_created, expected);
    // Pins the two ends of the order by name, as the comparison above takes its expected list from
    // ManagerOrder() itself.
    EXPECT_EQ(GameApp::ManagerOrder()[0], "ResManager");
    EXPECT_EQ(GameApp::ManagerOrder()[45], "TaskSystem");
}

// The loading panel's controller: records what the root had done when it was started.
class RecordingLoading : public engine::MonoBehaviour, public GameAppLoading {
public:
    // Notes the manager count and the frame rate at the moment of the call, which shows that
    // loading starts after the last manager but before the root sets its own frame rate.
    void StartLoading() override {
        trace->push_back("start loading after " + std::to_string(g_created.size()) + " managers, frame rate " +
                         std::to_string(engine::Application::targetFrameRate()));
    }
    // Points to the fixture's list; a test must set it before the root is built, because
    // StartLoading() uses it unchecked.
    std::vector<std::string>* trace = nullptr;
};

TEST_F(GameAppTest, CreationRunsItsStepsInOrder) {
    RegisterSlots(std::make_index_sequence<GameApp::kManagerCount>{});
    // Both start values differ from the ones expected at the end, so the checks below prove that
    // creation set them.
    engine::Application::SetTargetFrameRate(-1);
    engine::Screen::SetSleepTimeout(30);
    PanelTemplates::BuildUIRoot();
    engine::GameObject* loading = engine::GameObject::Create("Loading");
    // The panel has to be in place under the UI root before MakeRoot(), as loading starts during
    // creation.
    loading->transform()->SetParent(engine::GameObject::Find("UIRoot/SortedPanel")->transform(), false);
    loading->AddComponent<RecordingLoading>()->trace = &trace;
    auto& h = GameApp::Hooks();
    h.initAnalytics = [&] {
        // The entry records that GameApp::Instance is not yet set and no manager exists, so an
        // analytics hook cannot rely on either.
        trace.push_back(std::string("analytics, instance ") + (GameApp::Instance ? "set" : "unset") + ", " +
                        std::to_string(g_created.size()) + " managers");
    };
    // Turns one log line into a trace entry, so that its place between the loading start and the
    // channel step can be checked.
    engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType) {
        if (message.starts_with("品质是:")) trace.push_back("quality line");
    });
    h.initChannelSdks = [&](int32_t channel) { trace.push_back("channel sdks " + std::to_string(channel)); };
    // Its number is the 8 in the last trace entry.
    Setting::ChannelType = ChannelType::Japan_Android;
    MakeRoot();
    EXPECT_EQ(trace, (std::vector<std::string>{"analytics, instance unset, 0 managers",
                                               "start loading after 46 managers, frame rate -1", "quality line",
                                               "channel sdks 8"}));
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
    EXPECT_EQ(engine::EventSystem::current()->pixelDragThreshold, 16);
}

TEST_F(GameAppTest, ResumeRestartsOnlyAfterALongPauseWithUnsentMessagesOnceLoggedIn) {
    struct Case {
        int32_t away;
        bool cacheEmpty;
        LoadingStage stage;
        bool paused;
        bool restarts;
    };
    // The pause must be longer than 30 s: 30 does not restart, 31 does. The other rows stay away
    // for 600 s and each break one condition: nothing left to send, a stage before Finished, or a
    // resume with no pause before it.
    const Case cases[] = {
        {30, false, LoadingStage::Finished, true, false},   {31, false, LoadingStage::Finished, true, true},
        {600, true, LoadingStage::Finished, true, false},   {600, false, LoadingStage::EnterGame, true, false},
        {600, false, LoadingStage::Finished, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        trace.clear();
        cacheEmpty = c.cacheEmpty;
        stage = c.stage;
        // A new root per row, so that the pause time noted in one row cannot count in the next.
        GameApp* app = MakeRoot();
        GameTime::SetGameSystemTime(1000);
        if (c.paused) eng->NotifyPause(true);
        GameTime::SetGameSystemTime(1000 + c.away);
        eng->NotifyPause(false);
        // Any recorded hook call counts as a restart; which calls and in what order is tested with
        // ReloadLevel().
        EXPECT_EQ(!trace.empty(), c.restarts);
        // Removed at once, or the next row's pause and resume would reach this root as well.
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(GameAppTest, ReloadLevelRunsItsStepsInOrder) {
    // Each recorder also notes the state the earlier steps left, so the trace shows their order.
    auto* texts = engine::GameObject::Create("Texts")->AddComponent<Corvane::UILocalize>();
    texts->load = Corvane::LoadStat::LoadFinish;
    Setting::SetHttpCheckVersionUrl("http://127.0.0.1/check");
    // Reads the values when a hook calls it, not when the hook is set, so each entry shows the
    // state at that step.
    auto state = [&] {
        return std::string(" (time scale ") + std::to_string(int(engine::Time::timeScale())) + ", texts " +
               (texts->load == Corvane::LoadStat::Unload ? "unloaded" : "loaded") + ", url " +
               (Setting::HttpCheckVersionUrl().empty() ? "cleared" : "kept") + ")";
    };
    auto& h = GameApp::Hooks();
    // Replaces the fixture's recorder with one that adds the state; the three hooks after it do
    // the same.
    h.resetConnection = [&] { trace.push_back("reset connection" + state()); };
    h.setStage = [&](LoadingStage s) { trace.push_back("stage " + std::to_string(int(s)) + state()); };
    h.disconnect = [&] { trace.push_back("disconnect" + state()); };
    h.clearSpawnPools = [&] { trace.push_back("clear pools" + state()); };
    bool mainBuilt = false;
    engine::SceneManager::RegisterScene("main", [&] { mainBuilt = true; });
    // Any value other than 1 would do: the 1 in the first entry shows that the time scale is reset
    // before the connection.
    engine::Time::SetTimeScale(4);
    GameApp::ReloadLevel();
    // Read from top to bottom, the texts are unloaded and the address is cleared after the stage
    // is set and before the disconnect.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "reset connection (time scale 1, texts loaded, url kept)",
                         "stage 0 (time scale 1, texts loaded, url kept)",
                         "disconnect (time scale 1, texts unloaded, url cleared)",
                         "clear pools (time scale 1, texts unloaded, url cleared)",
                     }));
    // Last, the first scene replaces every loaded one at the start of the next frame.
    EXPECT_FALSE(mainBuilt);
    eng->RunFrame();
    EXPECT_TRUE(mainBuilt);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
    // The object belonged to what was loaded before, so its absence shows that the old content is
    // gone.
    EXPECT_EQ(engine::GameObject::Find("Texts"), nullptr);
}

class FakeEnergy : public GameAppEnergy {
public:
    bool Ready() const override { return true; }
    int32_t Energy() const override { return energy; }
    int32_t ResumeTime() const override { return resumeTime; }
    const table::CommonDefine* Common() const override { return &common; }
    // Applies the points at once, like an immediate answer, so the next frame already works with
    // the new energy. The counter tells one large grant from several small ones.
    void Regenerate(int32_t points) override {
        energy += points;
        ++requests;
    }
    int32_t energy = 10;
    int32_t resumeTime = 0;
    int32_t requests = 0;
    table::CommonDefine common;
};

TEST_F(GameAppTest, EnergyCountdownStartsFromTheServersTimeAndStandsStillWhenFull) {
    FakeEnergy energy;
    energy.common.PowerMax = 60;
    energy.common.AutoPowerTime = 300;
    energy.common.AutoPower = 1;
    GameTime::SetGameSystemTime(10000);
    // The first value is the period less the time already gone: 300 - 100 = 200 s.
    energy.resumeTime = 10000 - 100;  // the server's last regeneration, 100 s ago
    GameApp::SetEnergy(&energy);
    GameApp* app = MakeRoot();
    // The first frame sets the countdown and takes nothing off it yet, which is why exactly 200 is
    // expected.
    eng->RunFrame();
    EXPECT_TRUE(app->Once);
    EXPECT_FLOAT_EQ(app->CdTime, 200);
    EXPECT_EQ(energy.requests, 0);
    // A quarter second is exact in binary, so the sums carry no rounding of their own.
    clock->Advance(0.25);
    eng->RunFrame();
    EXPECT_FLOAT_EQ(app->CdTime, 199.75f);
    // Full: the countdown stands still, and goes on from the same value once energy is spent.
    energy.energy = 60;
    clock->Advance(0.25);
    eng->RunFrame();
    EXPECT_FLOAT_EQ(app->CdTime, 199.75f);
    energy.energy = 59;
    clock->Advance(0.25);
    eng->RunFrame();
    EXPECT_FLOAT_EQ(app->CdTime, 199.5f);
}

TEST_F(GameAppTest, APastResumeTimeGivesOnePointOnTheNextFrameThenTheNormalPeriod) {
    FakeEnergy energy;
    energy.common.PowerMax = 60;
    energy.common.AutoPowerTime = 300;
    energy.common.AutoPower = 2;
    GameTime::SetGameSystemTime(10000);
    // 9000 s have passed, far more than the period of 300 s, so the countdown starts below zero.
    energy.resumeTime = 1000;
    GameApp::SetEnergy(&energy);
    GameApp* app = MakeRoot();
    eng->RunFrame();
    EXPECT_LT(app->CdTime, 0);
    clock->Advance(0.25);
    eng->RunFrame();
    // Thirty periods fit into the 9000 s, yet one request is made. It carries AutoPower, so energy
    // goes from 10 to 12, and the countdown starts again at the full 300 s instead of working off
    // the rest.
    EXPECT_EQ(energy.requests, 1);
    EXPECT_EQ(energy.energy, 12);
    EXPECT_FLOAT_EQ(app->CdTime, 300);
}

class FakeBattleScreen : public GameAppBattleScreen {
public:
    bool IsOpen() const override { return open; }
    bool BattleRunning() const override { return running; }
    bool IsPvp() const override { return pvp; }
    void OnClickOption() override { ++pauses; }
    // The defaults describe a screen that is to be paused; a test changes one value at a time to
    // see the pause withheld.
    bool open = true;
    bool running = true;
    bool pvp = false;
    int pauses = 0;
};

TEST_F(GameAppTest, BackgroundingPausesACampaignBattleButNotPvp) {
    FakeBattleScreen screen;
    GameApp::SetBattleScreen(&screen);
    GameApp* app = MakeRoot();
    // Before the panel manager has found its UI roots nothing is paused.
    auto* ui = app->gameObject()->AddComponent<UIManager>();
    // The screen already qualifies here, so the count of 0 comes from the panel manager not being
    // loaded.
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 0);
    PanelTemplates::BuildUIRoot();
    ui->LoadPanel();
    ASSERT_TRUE(ui->Loaded());
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 1);
    // The count staying at 1 shows that this notification asked for no further pause. The flag is
    // put back afterwards, so that the last check depends on the running flag alone.
    screen.pvp = true;
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 1);
    screen.pvp = false;
    screen.running = false;
    eng->NotifyPause(true);
    EXPECT_EQ(screen.pauses, 1);
}

TEST_F(GameAppTest, PlayServicesAreAvailableOnlyWhenTheyReportSuccess) {
    // With no hook set the answer is false, so a missing report counts as unavailable.
    EXPECT_FALSE(GameApp::isPlayServicesAvailable());
    int32_t status = 0;
    // Captures the status by reference, so the later change to 2 is seen without setting the hook
    // again.
    GameApp::Hooks().playServicesStatus = [&] { return status; };
    EXPECT_TRUE(GameApp::isPlayServicesAvailable());
    status = 2;
    EXPECT_FALSE(GameApp::isPlayServicesAvailable());
}

// The limits are 1920, 1080 and 720 wide for qualities 3, 2 and 1, and a screen at or below its
// limit keeps its size. For quality 1, 1080 * 720 / 2340 is 332.3 and becomes 332.
TEST(RenderSizeTest, ByQualityInIntegerDivision) {
    EXPECT_EQ(RenderSizeForQuality(3, 2400, 1080), (RenderSize{1920, 864}));
    EXPECT_EQ(RenderSizeForQuality(3, 1920, 1080), (RenderSize{1920, 1080}));
    EXPECT_EQ(RenderSizeForQuality(3, 1280, 720), (RenderSize{1280, 720}));
    EXPECT_EQ(RenderSizeForQuality(2, 2400, 1080), (RenderSize{1080, 486}));
    EXPECT_EQ(RenderSizeForQuality(1, 2340, 1080), (RenderSize{720, 332}));
    EXPECT_EQ(RenderSizeForQuality(0, 0, 0), (RenderSize{0, 0}));
}

}  // namespace

namespace {

// PlayIn() shows the curtain and keeps the callback until OnFinishIn(), which uses it up, so a
// repeated finish does nothing. PlayOut() works the same way, and its finish also hides the
// curtain.
TEST(SwitchSceneControllerTest, CallbacksRunOnceAndTheCurtainHidesAfterPlayingOut) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(clock);
    engine::GameObject* curtain = engine::GameObject::Create("SwitchScene");
    curtain->SetActive(false);
    auto* control = curtain->AddComponent<SwitchSceneController>();
    int in = 0, out = 0;
    control->PlayIn([&] { ++in; });
    EXPECT_TRUE(curtain->activeSelf());
    control->OnFinishIn();
    control->OnFinishIn();
    EXPECT_EQ(in, 1);
    control->PlayOut([&] { ++out; });
    control->OnFinishOut();
    control->OnFinishOut();
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(curtain->activeSelf());
}

}  // namespace
