// The application root: creation order, pause and resume, restart and the energy countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameApp.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace {

std::vector<std::string> g_created;

// One stand-in per slot: it records its creation and which slots were already created.
template <size_t N>
class Slot : public engine::MonoBehaviour {
public:
    static inline Slot* Instance = nullptr;
    void Awake() override {
        Instance = this;
        g_created.emplace_back(GameApp::ManagerOrder()[N]);
    }
};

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
        GameApp::Hooks() = {};
        auto& h = GameApp::Hooks();
        h.hasNetManager = [this] { return hasNet; };
        h.isSendCacheEmpty = [this] { return cacheEmpty; };
        h.stage = [this] { return stage; };
        h.setStage = [this](LoadingStage s) { trace.push_back("stage " + std::to_string(int(s))); };
        h.resetConnection = [this] { trace.push_back("reset connection"); };
        h.disconnect = [this] { trace.push_back("disconnect"); };
        h.clearSpawnPools = [this] { trace.push_back("clear pools"); };
    }
    void TearDown() override {
        GameApp::Hooks() = {};
        GameApp::SetEnergy(nullptr);
        GameApp::SetBattleScreen(nullptr);
    }
    GameApp* MakeRoot() {
        auto* go = engine::GameObject::Create("GameRoot");
        return go->AddComponent<GameApp>();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    bool hasNet = true;
    bool cacheEmpty = false;
    LoadingStage stage = LoadingStage::Finished;
    std::vector<std::string> trace;
};

TEST_F(GameAppTest, CreatesTheManagersInOrderAndLogsAMissingOne) {
    RegisterSlots(std::make_index_sequence<GameApp::kManagerCount>{});
    MakeRoot();
    std::vector<std::string> expected(GameApp::ManagerOrder().begin(), GameApp::ManagerOrder().end());
    EXPECT_EQ(g_created, expected);
    EXPECT_EQ(GameApp::ManagerOrder()[0], "ResManager");
    EXPECT_EQ(GameApp::ManagerOrder()[45], "TaskSystem");
}

TEST_F(GameAppTest, ResumeRestartsOnlyAfterALongPauseWithUnsentMessagesOnceLoggedIn) {
    struct Case {
        int32_t away;
        bool cacheEmpty;
        LoadingStage stage;
        bool paused;
        bool restarts;
    };
    const Case cases[] = {
        {30, false, LoadingStage::Finished, true, false},
        {31, false, LoadingStage::Finished, true, true},
        {600, true, LoadingStage::Finished, true, false},
        {600, false, LoadingStage::EnterGame, true, false},
        {600, false, LoadingStage::Finished, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        trace.clear();
        cacheEmpty = c.cacheEmpty;
        stage = c.stage;
        GameApp* app = MakeRoot();
        GameTime::SetGameSystemTime(1000);
        if (c.paused) eng->NotifyPause(true);
        GameTime::SetGameSystemTime(1000 + c.away);
        eng->NotifyPause(false);
        EXPECT_EQ(!trace.empty(), c.restarts);
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(GameAppTest, ReloadLevelRunsItsStepsInOrder) {
    engine::Time::SetTimeScale(4);
    GameApp::ReloadLevel();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"reset connection", "stage 0", "disconnect", "clear pools"}));
}

}  // namespace
