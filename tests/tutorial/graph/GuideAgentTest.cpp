// The node-graph tutorial's runner on the panel test kit: the guide queue and its starts, the
// progress in the settings text and in the player's record, the object lookup, the timed wait,
// the guide events, and its refusals (a second start, the guide manager already loading).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"
#include "tests/tutorial/graph/GraphSupport.h"
#include "tutorial/GuideManager.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

using namespace graphtest;
using nlohmann::json;

// A guide of the graph: NewGuide(id, priority) -> Step(id * 10) -> StartGuide(id) -> Step(id * 10 + 1)
// -> [SavePoint(id)] -> [WaitTime(wait)] -> EndGuide.
struct GuideSpec {
    int32_t id;
    int32_t priority;
    bool saves = true;
    float wait = 0;
};

json GuidesGraph(const std::vector<GuideSpec>& guides) {
    json nodes = json::array(), connections = json::array();
    auto intConst = [](int32_t v) { return json{{"$type", "XFlow.IntVariable, m"}, {"Value", v}}; };
    auto node = [&](const char* type, int32_t id, json value = nullptr) {
        nodes.push_back({{"Type", type}, {"ID", id}, {"Value", value}});
    };
    auto flow = [&](int32_t s, int32_t t, const char* sp = "Out") {
        connections.push_back({{"Type", 0}, {"Source", s}, {"SourcePort", sp}, {"Target", t}, {"TargetPort", "In"}});
    };
    auto value = [&](int32_t s, int32_t t, const char* tp) {
        connections.push_back({{"Type", 1}, {"Source", s}, {"SourcePort", "value"}, {"Target", t}, {"TargetPort", tp}});
    };
    for (const GuideSpec& g : guides) {
        const int32_t base = g.id * 100;
        node("XFlow.NewGuide", base);
        node("XFlow.ConstantIntNode", base + 1, intConst(g.id));
        node("XFlow.ConstantIntNode", base + 2, intConst(g.priority));
        node("Test.Step", g.id * 10);
        node("XFlow.StartGuide", base + 3);
        node("Test.Step", g.id * 10 + 1);
        node("XFlow.EndGuide", base + 9);
        value(base + 1, base, "ID");
        value(base + 2, base, "Priority");
        value(base + 1, base + 3, "Id");
        flow(base, g.id * 10);
        flow(g.id * 10, base + 3);
        flow(base + 3, g.id * 10 + 1);
        int32_t last = g.id * 10 + 1;
        const char* lastPort = "Out";
        if (g.saves) {
            node("XFlow.SavePoint", base + 4);
            value(base + 1, base + 4, "GuideId");
            flow(last, base + 4, lastPort);
            last = base + 4;
        }
        if (g.wait > 0) {
            node("XFlow.WaitTime", base + 5);
            node("XFlow.ConstanctFloatNode", base + 6, json{{"$type", "XFlow.FloatVariable, m"}, {"Value", g.wait}});
            value(base + 6, base + 5, "Time");
            flow(last, base + 5, lastPort);
            last = base + 5;
        }
        flow(last, base + 9, lastPort);
    }
    return {{"Nodes", nodes}, {"Connections", connections}};
}

class GuideAgentTest : public ::testing::Test {
protected:
    GuideAgentTest() {
        base::SetLogEcho(false);
        Setting::ResetDefaults();
        Setting::GuideLocal = true;
        engine::Paths::SetPersistentDataPath(saves.Path());
        Trace().clear();
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<SaveManager, PlayerSystem>(*root);
        save = SaveManager::Instance;
        save->LoadSetting();
        players = PlayerSystem::Instance;
        players->m_player = std::make_unique<PlayerModel>();
        agent = root->AddComponent<XFlow::GuideAgent>();
        kit.Step();
    }
    ~GuideAgentTest() override {
        Setting::ResetDefaults();
        engine::Paths::SetPersistentDataPath("");
        base::SetLogEcho(true);
    }
    bool Start(const std::vector<GuideSpec>& guides) {
        return agent->StartFromText(GuidesGraph(guides).dump(), classes);
    }

    testsupport::TempFolder saves;
    testsupport::PanelKit kit;
    LogLines log;
    XFlow::NodeClassRegistry classes = TestClasses();
    SaveManager* save = nullptr;
    PlayerSystem* players = nullptr;
    XFlow::GuideAgent* agent = nullptr;
};

TEST_F(GuideAgentTest, TheQueueGoesByPriorityAndUnqueuedGuidesRunAtEveryRegistration) {
    std::vector<int32_t> ran;
    auto action = [&](int32_t id) { return [&ran, id] { ran.push_back(id); }; };
    agent->NewGuide(5, 5, action(5));
    agent->NewGuide(9, 0, action(9));
    agent->NewGuide(2, 2, action(2));
    std::vector<int32_t> order;
    for (const XFlow::GuideNode& g : agent->guideList) order.push_back(g.id);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 5, 9}));
    EXPECT_EQ(agent->guideList.back().priority, XFlow::GuideAgent::kUnqueued);
    EXPECT_EQ(ran, (std::vector<int32_t>{9, 9}));

    // The first unfinished queued guide starts; a finished one registered later is not queued.
    ran.clear();
    agent->excuted = {2};
    agent->NewGuide(2, 1, action(2));
    EXPECT_EQ(agent->guideList.size(), 3u);
    agent->TryToStartGuide();
    EXPECT_EQ(ran, std::vector<int32_t>{5});

    // One guide runs at a time; an id never registered fails the chain that asks for it.
    EXPECT_TRUE(agent->StartGuide(5));
    EXPECT_FALSE(agent->StartGuide(2));
    EXPECT_EQ(agent->runningNode->id, 5);
    agent->EndGuide();
    EXPECT_THROW(agent->StartGuide(77), XFlow::FlowError);
    EXPECT_FALSE(agent->runningNode.has_value());
    agent->SavePoint(5);
    EXPECT_TRUE(log.Has("RunningNode is null"));
    EXPECT_EQ(agent->excuted, std::vector<int64_t>{2});
}

TEST_F(GuideAgentTest, AGraphsGuidesRunInTurnAndTheirProgressIsSaved) {
    // Guide 1 waits 2 s after its save point; guide 2 follows when it ends; 3 was done before.
    save->m_setting.Guide = "0,3";
    ASSERT_TRUE(Start({{2, 2}, {1, 1, true, 2.0f}, {3, 3}}));
    EXPECT_EQ(agent->excuted, (std::vector<int64_t>{3, 1}));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"10", "11"}));
    EXPECT_EQ(save->m_setting.Guide, "0,3,1");
    EXPECT_TRUE(log.Has("#Flow# progress:3"));

    kit.StepSeconds(1.0);
    EXPECT_EQ(Trace().size(), 2u);
    kit.StepSeconds(1.5);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"10", "11", "20", "21"}));
    EXPECT_EQ(save->m_setting.Guide, "0,3,1,2");
    EXPECT_FALSE(agent->runningNode.has_value());
    // Every guide is finished: nothing more starts.
    agent->TryToStartGuide();
    EXPECT_EQ(Trace().size(), 4u);

    // A second start does nothing.
    agent->LoadAndStartGuide();
    agent->LoadAndStartGuide();
    EXPECT_TRUE(log.Has("#Flow# LoadAndStartGuide runs once"));
}

TEST_F(GuideAgentTest, AGuideThatEndsWithoutSavingIsNotRestartedInsideItsOwnEnd) {
    // Guide 4 saves nothing and waits nowhere: its end would offer it again at once, for ever.
    ASSERT_TRUE(Start({{4, 1, false}, {6, 2}}));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"40", "41"}));
    EXPECT_TRUE(log.Has("guide 4 ended without saving its id; it is not started again"));
    EXPECT_TRUE(agent->excuted.empty());
    // A later offer starts it once more (it is still the first unfinished guide).
    agent->TryToStartGuide();
    EXPECT_EQ(Trace().size(), 4u);
}

TEST_F(GuideAgentTest, TheLocalProgressTextAndItsSaves) {
    struct Case {
        const char* text;
        std::vector<int64_t> loaded;
    };
    for (const Case& c :
         {Case{"", {}}, Case{"0", {}}, Case{"0,12,15", {12, 15}}, Case{"7,12", {12}}, Case{"0,12,x,15", {12}}}) {
        agent->excuted.clear();
        save->m_setting.Guide = c.text;
        agent->LoadGuideProgress();
        EXPECT_EQ(agent->excuted, c.loaded) << c.text;
    }
    EXPECT_TRUE(log.Has("\"x\", not a guide id"));
    agent->excuted.clear();
    agent->SaveProgress();
    EXPECT_EQ(save->m_setting.Guide, "0");
    agent->excuted = {3, 3};
    agent->SaveProgress();
    EXPECT_EQ(save->m_setting.Guide, "0,3,3");
}

TEST_F(GuideAgentTest, WithoutTheLocalSwitchTheProgressIsThePlayersRecord) {
    Setting::GuideLocal = false;
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    progress->current_id(9);
    progress->excuted_ids({4, 5});
    players->m_player->m_guide_progress = progress;
    agent->LoadGuideProgress();
    EXPECT_EQ(agent->excuted, (std::vector<int64_t>{4, 5}));
    agent->excuted.push_back(-6);
    agent->SaveProgress();
    EXPECT_EQ(progress->current_id(), 0);
    EXPECT_EQ(progress->excuted_ids(), (std::vector<int64_t>{4, 5, -6}));
    // Without a record one is made.
    players->m_player->m_guide_progress = nullptr;
    agent->SaveProgress();
    ASSERT_NE(players->m_player->m_guide_progress, nullptr);
    EXPECT_EQ(players->m_player->m_guide_progress->excuted_ids(), (std::vector<int64_t>{4, 5, -6}));
}

TEST_F(GuideAgentTest, ObjectsByPathAreCachedUntilDestroyed) {
    engine::GameObject* guideLayer = engine::GameObject::Create("Layer");
    guideLayer->transform()->SetParent(engine::GameObject::Find("UIRoot")->transform(), false);
    engine::GameObject* black = engine::GameObject::Create("BlackGround");
    black->transform()->SetParent(guideLayer->transform(), false);
    EXPECT_EQ(agent->FindObjectByPath("UIRoot/Layer/BlackGround"), black);
    // The cache answers even once the object has another path.
    black->SetName("Moved");
    EXPECT_EQ(agent->FindObjectByPath("UIRoot/Layer/BlackGround"), black);
    agent->SetUIVisible("UIRoot/Layer/BlackGround", false);
    EXPECT_FALSE(black->activeSelf());

    // Destroyed: looked up again, and a new object of that path is found.
    engine::Object::DestroyImmediate(black);
    engine::GameObject* again = engine::GameObject::Create("BlackGround");
    again->transform()->SetParent(guideLayer->transform(), false);
    EXPECT_EQ(agent->FindObjectByPath("UIRoot/Layer/BlackGround"), again);
    EXPECT_EQ(agent->FindObjectByPath("UIRoot/Layer/None"), nullptr);
    EXPECT_TRUE(log.Has("#Flow# cant find object by name:UIRoot/Layer/None"));
    EXPECT_THROW(agent->SetUIVisible("UIRoot/Layer/None", true), XFlow::FlowError);
}

TEST_F(GuideAgentTest, GuideEventsReachTheirNodesAndInitErrorsLeaveNoGraph) {
    json file = json::parse(R"({
      "Nodes": [
        {"Type": "XFlow.OnGuideEvent", "ID": 1},
        {"Type": "XFlow.ConstantIntNode", "ID": 2, "Value": {"$type": "XFlow.IntVariable, m", "Value": 3}},
        {"Type": "Test.Step", "ID": 3}
      ],
      "Connections": [
        {"Type": 1, "Source": 2, "SourcePort": "value", "Target": 1, "TargetPort": "EventType"},
        {"Type": 0, "Source": 1, "SourcePort": "Out", "Target": 3, "TargetPort": "In"}
      ]
    })");
    ASSERT_TRUE(agent->StartFromText(file.dump(), classes));
    agent->DispatchGuideEvent(2, {});
    agent->DispatchGuideEvent(3, std::string("button"));
    EXPECT_EQ(Trace(), std::vector<std::string>{"3"});
    // The kind is read at each event: a value of the wrong kind fails that event only.
    std::static_pointer_cast<XFlow::IntVariable>(agent->graph->GetNode(2)->Value())->Value = 4;
    agent->DispatchGuideEvent(4, {});
    EXPECT_EQ(Trace().size(), 2u);

    // A NewGuide whose ID is not connected fails inside Init: no graph.
    json broken = GuidesGraph({{1, 1}});
    broken["Connections"].erase(broken["Connections"].begin());
    XFlow::GuideAgent* other = kit.root()->AddComponent<XFlow::GuideAgent>();
    EXPECT_FALSE(other->StartFromText(broken.dump(), classes));
    EXPECT_EQ(other->graph, nullptr);
    EXPECT_TRUE(log.Has("#Flow# the graph is not made: value input \"ID\" of node 100 has no connection"));
    // A graph whose runner is no guide agent fails its entry nodes.
    EXPECT_EQ(XFlow::Graph::Make(GuidesGraph({{1, 1}}).dump(), nullptr, nullptr, classes), nullptr);
    EXPECT_TRUE(log.Has("the graph's runner is not a guide agent"));
}

TEST_F(GuideAgentTest, TheAgentDoesNotStartOnceTheGuideManagerLoads) {
    GuideManager* guides = kit.root()->AddComponent<GuideManager>();
    guides->LoadGuideConfig(GuideConfig{});
    agent->LoadAndStartGuide();
    EXPECT_TRUE(log.Has("#Flow# LoadAndStartGuide refused: the guide manager has loaded its guides"));
    EXPECT_EQ(agent->graph, nullptr);
}

TEST_F(GuideAgentTest, TheSampleGraphLoadsAndRunsItsGuideToItsEnd) {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/guide.ue", std::ios::binary);
    ASSERT_TRUE(in) << "guide.ue of the built sample data set";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Its one guide has priority 0: it runs as it registers, stores its pause and waits it out.
    ASSERT_TRUE(agent->StartFromText(text));
    ASSERT_NE(agent->graph, nullptr);
    EXPECT_EQ(agent->graph->Nodes().size(), 8u);
    auto pause = std::dynamic_pointer_cast<XFlow::FloatVariable>(agent->graph->GetBlackboard().GetData("pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->Value, 1.5f);
    EXPECT_FALSE(log.Has("#Flow# EndGuide"));
    kit.StepSeconds(1.6);
    EXPECT_TRUE(log.Has("#Flow# EndGuide"));
}

}  // namespace
