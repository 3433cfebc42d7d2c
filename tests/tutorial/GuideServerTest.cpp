// The guide progress against the local test server over real TCP on 127.0.0.1: a new account of
// the new player's template logs in and loads; its guides' starts, save points and ends reach the
// server, which keeps the progress in the player's record, so that a restart on the same account
// resumes an interrupted guide from its first step and leaves an executed one alone.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/setup/BattleInfo.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TowerSystem.h"
#include "protocol/battle/campaign.h"
#include "protocol/meta/guide.h"
#include "pvp/PvpSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "support/ClientParts.h"
#include "support/GameServerConnection.h"
#include "tests/net/login/SampleServerFixture.h"
#include "tests/player/PlayerFixture.h"
#include "tests/tutorial/graph/GraphSupport.h"
#include "tutorial/GuideManager.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

// Guide 5 starts at the first check and runs to its end without waiting; guide 6 follows it and
// waits before its save point and again after it.
GuideConfig Content() {
    GuideConfig config;
    GuideModel* five = config.NewGuide(5);
    five->SetTrigger(GuideTrigger::FirstGame);
    five->AddEvent(GuideEventType::AddGuideEventPoint, {"g5001"});
    five->AddEvent(GuideEventType::SavePoint);
    GuideModel* six = config.NewGuide(6);
    six->SetTrigger(GuideTrigger::FinishGuide, {5});
    six->AddEvent(GuideEventType::AddGuideEventPoint, {"g6001"});
    six->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    six->AddEvent(GuideEventType::EndWhile);
    six->AddEvent(GuideEventType::SavePoint);
    six->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    six->AddEvent(GuideEventType::EndWhile);
    return config;
}

// The battle loading panel: keeps the battle's records and stays open.
class LoadingPanel : public UIController {
public:
    static inline std::shared_ptr<BattleInfo> self, opponent;
    bool TakeTypedArgs(const std::any& typed, const UIObjects&, std::string&) override {
        const auto* args = std::any_cast<BattleLoadArgs>(&typed);
        self = args ? args->self : nullptr;
        opponent = args ? args->opponent : nullptr;
        return true;
    }
};

class GuideServerTest : public accounttest::SampleServerFixture {
protected:
    GuideServerTest() {
        bridges.Clear();
        MakeManagers<ItemSystem, PveSystem, PvpSystem, MuseumSystem>();
        Connect("data/sample/player/new.json");
    }
    ~GuideServerTest() override { bridges.Clear(); }

    // The player (re)loaded from the server, then a guide manager as a fresh client start makes it.
    GuideManager* LoadPlayerAndGuides() {
        if (guide) engine::Object::DestroyImmediate(guide);
        const PlayerModel* before = player->m_player.get();
        bool loaded = false;
        account->LoadPlay([&] { loaded = true; });
        EXPECT_TRUE(StepUntil([&] { return loaded && player->m_player && player->m_player.get() != before; }));
        guide = kit.root()->AddComponent<GuideManager>();
        guide->LoadGuideConfig(Content());
        return guide;
    }
    std::vector<std::string> Received(int tag) const {
        std::vector<std::string> out;
        for (const auto& r : srv->Requests())
            if (r.tag == tag) out.push_back(r.text);
        return out;
    }
    // Frames until the server has received `count` requests of the tag.
    bool ReceivedCount(int tag, size_t count) {
        return StepUntil([&] { return Received(tag).size() >= count; }) && Received(tag).size() == count;
    }
    static bool Mentions(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    // A client as the battle starts need it: the prepared configuration, the battle session with
    // the systems its records read, logged in and loaded.
    void BootBattleClient() {
        // The campaign start reads the presets (the levels' check points): the configuration as the
        // client loads it.
        {
            std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto prepared = table::ConfigFromBin(bytes);
            ASSERT_TRUE(prepared.Ok()) << prepared.Error();
            ResManager::Config = std::shared_ptr<const table::Config>(std::move(prepared).Value());
        }
        kit.Register(UIPanel::BattleLoad, PanelRootKind::Sorted,
                     [](engine::UINode& root) { root.Add<LoadingPanel>(); });
        kit.LoadPanels();
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<CardSetSystem, HeroSystem, TowerSystem, RuneSystem, BattleSystem>(*root);
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
        bool loaded = false;
        account->LoadPlay([&] { loaded = true; });
        ASSERT_TRUE(StepUntil([&] { return loaded && player->m_player; }));
        kit.Step(3);
    }

    GuideManager* guide = nullptr;
};

TEST_F(GuideServerTest, TheProgressReachesTheServerAndARestartResumesFromIt) {
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    ASSERT_EQ(driver->outcomes, std::vector<int32_t>{0});

    // A new player: no progress. Guide 5's start, save point and end, one GuideUpdate each, and its
    // event point; then guide 6's start and event point.
    LoadPlayerAndGuides();
    ASSERT_EQ(guide->excute_id, 6);
    ASSERT_TRUE(ReceivedCount(SprotoType::GuideUpdate::Tag, 4));
    ASSERT_TRUE(ReceivedCount(SprotoType::UpdateNewbieGuide::Tag, 2));
    const std::vector<std::string> updates = Received(SprotoType::GuideUpdate::Tag);
    // The record's text: the running id, then each executed id.
    EXPECT_TRUE(Mentions(updates[0], "current_id:5;}")) << updates[0];
    EXPECT_TRUE(Mentions(updates[1], "current_id:5;5;}")) << updates[1];
    EXPECT_TRUE(Mentions(updates[2], "current_id:0;5;}")) << updates[2];
    EXPECT_TRUE(Mentions(updates[3], "current_id:6;5;}")) << updates[3];
    const std::vector<std::string> points = Received(SprotoType::UpdateNewbieGuide::Tag);
    EXPECT_TRUE(Mentions(points[0], "type:g5001;")) << points[0];
    EXPECT_TRUE(Mentions(points[1], "type:g6001;")) << points[1];

    // A restart while guide 6 waits before its save point: it runs again from its first step.
    LoadPlayerAndGuides();
    ASSERT_NE(player->m_player->m_guide_progress, nullptr);
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{5});
    EXPECT_EQ(guide->excute_id, 6);
    ASSERT_TRUE(ReceivedCount(SprotoType::UpdateNewbieGuide::Tag, 3));
    EXPECT_TRUE(Mentions(Received(SprotoType::UpdateNewbieGuide::Tag)[2], "type:g6001;"));
    // On past its save point, where it waits again.
    const size_t saved = Received(SprotoType::GuideUpdate::Tag).size();
    guide->OnEndWhileInvoke();
    ASSERT_TRUE(StepUntil([&] { return guide->Executed(6); }));
    ASSERT_TRUE(ReceivedCount(SprotoType::GuideUpdate::Tag, saved + 1));

    // A restart now: guide 6 is executed, so it is not run again; the running id is reset and saved.
    LoadPlayerAndGuides();
    EXPECT_EQ(guide->excute_id, 0);
    EXPECT_EQ(guide->excuted, (std::vector<int64_t>{5, 6}));
    ASSERT_TRUE(StepUntil([&] { return Mentions(Received(SprotoType::GuideUpdate::Tag).back(), "current_id:0;"); }));
    kit.Step(5);
    EXPECT_EQ(Received(SprotoType::UpdateNewbieGuide::Tag).size(), 3u);
}

TEST_F(GuideServerTest, TheGraphRunnersSaveSendsItsFinishedGuidesWithNoRunningOne) {
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    bool loaded = false;
    account->LoadPlay([&] { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded && player->m_player; }));
    // Whatever the record held before (the guide manager's running guide and list).
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    progress->current_id(5);
    progress->excuted_ids({1, 2, 3});
    player->m_player->m_guide_progress = progress;
    const size_t before = Received(SprotoType::GuideUpdate::Tag).size();
    auto* agent = kit.root()->AddComponent<XFlow::GuideAgent>();
    agent->excuted = {7, -8};
    agent->SaveProgress();
    ASSERT_TRUE(ReceivedCount(SprotoType::GuideUpdate::Tag, before + 1));
    const std::string sent = Received(SprotoType::GuideUpdate::Tag).back();
    EXPECT_TRUE(Mentions(sent, "current_id:0;7;-8;}")) << sent;
}

// The loading panel as the campaign start opens it: only its opening and closing matter here.
TEST_F(GuideServerTest, AGuidedCampaignStartSendsTheStartAndGoesOnWhenTheLoadingPanelCloses) {
    ASSERT_NO_FATAL_FAILURE(BootBattleClient());
    engine::GameObject* root = kit.root();
    guide = root->AddComponent<GuideManager>();
    GuideConfig config;
    GuideModel* g = config.NewGuide(40);
    g->SetTrigger(GuideTrigger::ClickTower);
    g->steps.push_back(GuideEvent{g->step_id++, static_cast<int32_t>(GuideEventType::Start), "0,101,1"});
    g->AddEvent(GuideEventType::AddGuideEventPoint, {"g40"});
    guide->LoadGuideConfig(std::move(config));
    kit.Step();
    const size_t points = Received(SprotoType::UpdateNewbieGuide::Tag).size();
    guide->OnClickTower();
    ASSERT_TRUE(ReceivedCount(SprotoType::PveBattleStart::Tag, 1));
    EXPECT_TRUE(Mentions(Received(SprotoType::PveBattleStart::Tag)[0], "pve_id:1011;"))
        << Received(SprotoType::PveBattleStart::Tag)[0];
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
    kit.Step(5);
    EXPECT_TRUE(guide->waiting);
    EXPECT_EQ(Received(SprotoType::UpdateNewbieGuide::Tag).size(), points);
    kit.Close(UIPanel::BattleLoad);
    ASSERT_TRUE(ReceivedCount(SprotoType::UpdateNewbieGuide::Tag, points + 1));
    EXPECT_TRUE(Mentions(Received(SprotoType::UpdateNewbieGuide::Tag).back(), "type:g40;"));
}

TEST_F(GuideServerTest, AGuidedRobotMatchStartsOfflineOnItsGuidesMapWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(BootBattleClient());
    guide = kit.root()->AddComponent<GuideManager>();
    GuideConfig config;
    GuideModel* g = config.NewGuide(41);
    g->SetTrigger(GuideTrigger::ClickTower);
    // The sample's guide row 1: the robot's set-up and the match's map.
    g->steps.push_back(GuideEvent{g->step_id++, static_cast<int32_t>(GuideEventType::Start), "11,1"});
    g->steps.push_back(GuideEvent{g->step_id++, static_cast<int32_t>(GuideEventType::Start), "1"});
    guide->LoadGuideConfig(std::move(config));
    kit.Step();
    // Tags of what reached the server; the heartbeat and the guide's own reports aside.
    auto sentTags = [this] {
        std::vector<int> tags;
        for (const auto& r : srv->Requests())
            if (r.tag != 149 && r.tag != SprotoType::GuideUpdate::Tag && r.tag != SprotoType::UpdateNewbieGuide::Tag)
                tags.push_back(r.tag);
        return tags;
    };
    const std::vector<int> before = sentTags();
    guide->OnClickTower();
    ASSERT_TRUE(StepUntil([] { return UIManager::IsOpened(UIPanel::BattleLoad); }));
    ASSERT_NE(BattleSystem::Instance, nullptr);
    EXPECT_EQ(BattleSystem::Instance->m_battle_type, table::BattleType::Pvp);
    ASSERT_TRUE(LoadingPanel::self && LoadingPanel::opponent);
    for (const BattleInfo* side : {LoadingPanel::self.get(), LoadingPanel::opponent.get()})
        EXPECT_EQ(std::tuple(side->MapID, side->IsOffline, side->RandomSeed, side->BattleType),
                  std::tuple(std::string("map1011.Text"), true, 0, table::BattleType::Pvp));
    EXPECT_TRUE(LoadingPanel::opponent->IsRobot);
    // The boot's own late requests (rune weapons and such) may still go out meanwhile: only a
    // battle or match request would say the match went online.
    const std::vector<int> after = sentTags();
    ASSERT_GE(after.size(), before.size());
    for (size_t i = before.size(); i < after.size(); ++i) {
        const int tag = after[i];
        EXPECT_FALSE((tag >= 150 && tag <= 184) || (tag >= 200 && tag <= 222) || tag == 1504)
            << "the tutorial's match is played offline, yet it sent " << tag;
    }
}

TEST_F(GuideServerTest, AGraphsBattlePveNodeSendsTheStartOfItsDifficultysCheckPointAndGoesOnAtOnce) {
    ASSERT_NO_FATAL_FAILURE(BootBattleClient());
    // One guide: NewGuide(1, priority 1) -> BattlePve(level 101, difficulty 2) -> a trace step.
    const std::string text = R"({"Nodes": [
        {"Type": "XFlow.NewGuide", "ID": 1, "Value": null},
        {"Type": "XFlow.ConstantIntNode", "ID": 2, "Value": {"$type": "XFlow.IntVariable, m", "Value": 1}},
        {"Type": "XFlow.BattlePve", "ID": 3, "Value": null},
        {"Type": "XFlow.ConstantIntNode", "ID": 4, "Value": {"$type": "XFlow.IntVariable, m", "Value": 101}},
        {"Type": "XFlow.ConstantIntNode", "ID": 5, "Value": {"$type": "XFlow.IntVariable, m", "Value": 2}},
        {"Type": "Test.Step", "ID": 6, "Value": null}],
      "Connections": [
        {"Type": 1, "Source": 2, "SourcePort": "value", "Target": 1, "TargetPort": "ID"},
        {"Type": 1, "Source": 2, "SourcePort": "value", "Target": 1, "TargetPort": "Priority"},
        {"Type": 1, "Source": 4, "SourcePort": "value", "Target": 3, "TargetPort": "Level"},
        {"Type": 1, "Source": 5, "SourcePort": "value", "Target": 3, "TargetPort": "Difficult"},
        {"Type": 0, "Source": 1, "SourcePort": "Out", "Target": 3, "TargetPort": "In"},
        {"Type": 0, "Source": 3, "SourcePort": "Out", "Target": 6, "TargetPort": "In"}]})";
    graphtest::Trace().clear();
    auto* agent = kit.root()->AddComponent<XFlow::GuideAgent>();
    ASSERT_TRUE(agent->StartFromText(text, graphtest::TestClasses()));
    EXPECT_EQ(graphtest::Trace(), std::vector<std::string>{"6"}) << "on at once, before any reply";
    ASSERT_TRUE(ReceivedCount(SprotoType::PveBattleStart::Tag, 1));
    // Level 101's second row in the sample tables.
    EXPECT_TRUE(Mentions(Received(SprotoType::PveBattleStart::Tag)[0], "pve_id:1014;"))
        << Received(SprotoType::PveBattleStart::Tag)[0];
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
}

}  // namespace
