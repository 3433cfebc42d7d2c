// Leaving a battle on the battle-screen kit with the sample tables: the scene switch after a real
// battle (the battle cleaned away after 1 s, the main screen, the close after 3 s), its jump table,
// its museum form; and the battle-tips picker behind it and behind the battle loading, with the
// real tech and campaign managers.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/EnterBattleTips.h"
#include "battle/session/panels/ScenesLoadController.h"
#include "core/UILocalize.h"
#include "core/ui/PanelArgs.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerPanelArgs.h"
#include "player/TechSystem.h"
#include "support/ClientParts.h"
#include "tests/battle/view/BattleScreenKit.h"

namespace {

using table::BattleType;
using testsupport::BattleScreenKit;
using testsupport::OpenRecorder;

// The screens the switch jumps to, as recorders beside the kit's.
constexpr UIPanel kTargets[] = {UIPanel::InfoHero,     UIPanel::Tech,          UIPanel::Pve, UIPanel::PveBranch,
                                UIPanel::PrepareClimb, UIPanel::PrepareLadder, UIPanel::Pvp, UIPanel::DailyEvent};

class SceneKit : public BattleScreenKit {
public:
    SceneKit()
        : BattleScreenKit([](testsupport::PanelKit& panels) {
              panels.Register(UIPanel::ScenesLoad, PanelRootKind::Sorted, [](engine::UINode& root) {
                  root.Add<ScenesLoadController>();
                  ScenesLoadController::Build(root);
              });
              for (UIPanel target : kTargets)
                  panels.Register(target, PanelRootKind::AutoSorted,
                                  [target](engine::UINode& root) { root.Add<OpenRecorder>()->panel = target; });
          }) {
        // The kit's tables are read without the presets; the tips' lists and the tower-tech index.
        config->PresetTips();
        config->LoadTechTypeLevels();
        engine::GameObject* root = panels.root();
        testsupport::MakeManagers<TechSystem, PveSystem>(*root);
        techs = TechSystem::Instance;
        pve = PveSystem::Instance;
        players->m_player = std::make_unique<PlayerModel>();
        tips = root->AddComponent<EnterBattleTips>();
        tips->LoadAllTips();
        // As the log-in's stage machine installs it.
        panels.ui().SetLoadingTipsSource(tips);
        tips->random.seed = 7;
        // A built campaign map, hidden while the battle ran.
        map = engine::GameObject::Create("PveMap");
        map->SetActive(false);
        pve->m_map_root = map;
        pve->InitedMap = true;
    }

    ScenesLoadController* Switch() { return panels.ui().GetUI<ScenesLoadController>(UIPanel::ScenesLoad); }
    void Open(ScenesLoadArgs args) { panels.Open(std::move(args)); }
    // The panels opened since the kit was made, in order.
    static std::vector<UIPanel> Opened() {
        std::vector<UIPanel> out;
        for (const auto& [panel, objs] : OpenRecorder::opened) out.push_back(panel);
        return out;
    }
    std::string Pick() {
        const table::TipsDefine* tip = tips->GetTips();
        return tip ? tip->Content : "none";
    }
    void OwnTech(int32_t techType) { players->m_player->m_techs[techType].m_tech_type = techType; }

    TechSystem* techs = nullptr;
    PveSystem* pve = nullptr;
    EnterBattleTips* tips = nullptr;
    engine::GameObject* map = nullptr;
};

// The sample battle-entry tips: tips_3_1 about tower 301, tips_3_2 and tips_3_3 about no tower, all
// three needing check point 101 when they have no tower.
constexpr int32_t kTipTower = 301, kTipCheckPoint = 101, kTowerWithoutTip = 101;

// ---- the scene switch ----

TEST(ScenesLoad, AfterARealBattleTheBattleGoesAfterOneSecondTheMainScreenOpensAndThePanelClosesAfterThree) {
    SceneKit kit;
    auto info = kit.Setup("campaign-1011");
    info->IsTest = true;  // a test battle's end leaves through the scene switch at once
    ASSERT_TRUE(kit.Load(info));
    kit.panels.Step(5);
    ASSERT_GT(kit.Own().Frame(), 0);
    kit.Own().GameResult(-1);
    kit.panels.Step(2);
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
    EXPECT_EQ(kit.Switch()->Type, BattleType::Pve);
    // The tip is the picker's.
    ASSERT_NE(kit.Switch()->TipsImage.get(), nullptr);
    EXPECT_EQ(kit.Switch()->TipsImage->tipsDefine, kit.config->EnterBattleTips.front());

    kit.panels.StepSeconds(0.8);
    EXPECT_NE(kit.Scene().RootGo, nullptr) << "the battle stays for the first second";
    EXPECT_FALSE(kit.map->activeSelf());
    kit.panels.StepSeconds(0.3);
    EXPECT_EQ(kit.Scene().RootGo, nullptr) << "the battle's objects are gone";
    EXPECT_TRUE(kit.map->activeSelf());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad));
    kit.panels.StepSeconds(1.8);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad));
    kit.panels.StepSeconds(0.2);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
    // A campaign battle returns to the main screen only.
    EXPECT_EQ(SceneKit::Opened().back(), UIPanel::Main);
}

TEST(ScenesLoad, TheJumpByJumpIdAndBattleTypeOpensAfterTheCloseAtTimeScaleOne) {
    struct Case {
        const char* what;
        ScenesLoadArgs args;
        UIPanel opened;  // Main: nothing after the main screen
    };
    const std::vector<Case> cases = {
        {"the next climbing level", {.type = BattleType::ClimbingTower, .climbId = 7, .nextLevel = true}, UIPanel::Pve},
        {"the climbing tower", {.type = BattleType::ClimbingTower, .climbId = 7}, UIPanel::PrepareClimb},
        {"the hero screen", {.type = BattleType::Pve, .jumpId = 1, .heroId = 1002}, UIPanel::InfoHero},
        {"the tower screen", {.type = BattleType::Endless, .jumpId = 2}, UIPanel::Tech},
        {"save and exit", {.type = BattleType::Endless, .jumpId = 3, .pveId = 5}, UIPanel::Main},
        {"an endless stage", {.type = BattleType::Endless, .pveId = 10012}, UIPanel::PveBranch},
        {"the ladder", {.type = BattleType::EndlessLadder}, UIPanel::PrepareLadder},
        {"PvP", {.type = BattleType::Pvp}, UIPanel::Pvp},
        {"the daily zone", {.type = BattleType::DailyZone}, UIPanel::DailyEvent},
        {"an invasion", {.type = BattleType::Invade}, UIPanel::Main},
        {"no arguments", {}, UIPanel::Main},
    };
    SceneKit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRecorder::opened.clear();
        engine::Time::SetTimeScale(4);
        kit.Open(c.args);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(kit.Switch()->Bg->raycastTarget) << "the cover takes the touches";
        kit.panels.StepSeconds(3.1);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
        std::vector<UIPanel> expected = {UIPanel::Main};
        if (c.opened != UIPanel::Main) expected.push_back(c.opened);
        ASSERT_EQ(SceneKit::Opened(), expected);
        const UIObjects& objs = OpenRecorder::opened.back().second;
        std::string why;
        if (c.opened == UIPanel::Pve) {
            PveArgs level;
            ASSERT_TRUE(panelargs::FromPositions(objs, level, why)) << why;
            EXPECT_EQ(level.type, BattleType::ClimbingTower);
            EXPECT_EQ(level.climbLevel, 8);
        } else if (c.opened == UIPanel::InfoHero) {
            InfoHeroArgs hero;
            ASSERT_TRUE(panelargs::FromPositions(objs, hero, why)) << why;
            EXPECT_EQ(hero.heroId, 1002);
            EXPECT_EQ(hero.config, nullptr);
            EXPECT_FALSE(hero.locked);
        } else if (c.opened == UIPanel::PveBranch) {
            ASSERT_EQ(objs.size(), 1u);
            EXPECT_EQ(std::any_cast<int32_t>(objs[0]), 10012);
        }
        for (UIPanel target : kTargets)
            if (UIManager::IsOpened(target)) kit.panels.Close(target);
        kit.panels.Close(UIPanel::Main);
    }
}

TEST(ScenesLoad, TheMuseumCoverShowsAMuseumTipAndNeverClosesByItself) {
    SceneKit kit;
    kit.Open({.type = BattleType::Museum});
    ASSERT_NE(kit.Switch()->Text_Tips.get(), nullptr);
    ASSERT_EQ(kit.config->MuseumTips.size(), 1u);
    EXPECT_EQ(kit.Switch()->Text_Tips->text(), Corvane::UILocalize::Get(kit.config->MuseumTips.front()->Content));
    EXPECT_EQ(kit.Switch()->TipsImage->tipsDefine, nullptr) << "no battle tip is picked";
    EXPECT_FALSE(kit.Switch()->Bg->raycastTarget) << "the museum screen under it takes the touches";
    kit.panels.StepSeconds(10);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad));
    EXPECT_TRUE(SceneKit::Opened().empty()) << "no routine: no main screen, no jump";
    kit.panels.Close(UIPanel::ScenesLoad);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
}

// ---- the battle-tips picker ----

TEST(EnterBattleTipsPicker, ANewTowersTipShowsTwiceAFurtherNewTowerRestartsTheCountThenTheDrawIsRandom) {
    SceneKit kit;
    ASSERT_EQ(kit.tips->downloadedTips.size(), 3u);
    EXPECT_EQ(kit.panels.ui().loadingTipsSource(), kit.tips);
    kit.pve->PveStars[kTipCheckPoint] = 3;
    kit.techs->OnGetNewTower.Raise(kTipTower);
    EXPECT_EQ(kit.Pick(), "tips_3_1");
    kit.techs->OnGetNewTower.Raise(kTipTower);
    EXPECT_EQ(kit.Pick(), "tips_3_1");
    EXPECT_EQ(kit.Pick(), "tips_3_1");
    EXPECT_EQ(kit.tips->newTower, 0);
    // Tower 301 is not owned: the draw is over the two check-point tips.
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(kit.Pick());
    EXPECT_EQ(drawn, (std::set<std::string>{"tips_3_2", "tips_3_3"}));

    // A new tower without a tip goes on to the draw and stays pending.
    kit.techs->OnGetNewTower.Raise(kTowerWithoutTip);
    drawn.clear();
    for (int i = 0; i < 40; ++i) drawn.insert(kit.Pick());
    EXPECT_EQ(drawn, (std::set<std::string>{"tips_3_2", "tips_3_3"}));
    EXPECT_EQ(kit.tips->newTower, kTowerWithoutTip);
}

TEST(EnterBattleTipsPicker, CandidatesAreOwnedTowersTipsAndTipsOfPassedCheckPointsElseTheFirstRow) {
    SceneKit kit;
    // No tower with a tip, no check point passed: the first battle-entry tip every time.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kit.tips->GetTips(), kit.config->EnterBattleTips.front());
    kit.pve->PveCups[999] = 1;
    kit.OwnTech(kTowerWithoutTip);
    EXPECT_TRUE(kit.tips->GetOwnTower() == std::vector<int32_t>{kTowerWithoutTip});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kit.Pick(), "tips_3_1");

    // Tower 301 owned: its tip only, until the check point of the towerless tips is passed.
    kit.OwnTech(kTipTower);
    kit.OwnTech(3011);  // its weapon tech is no tower tech
    EXPECT_EQ(kit.tips->GetOwnTower(), (std::vector<int32_t>{kTowerWithoutTip, kTipTower}));
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(kit.Pick());
    EXPECT_EQ(drawn, std::set<std::string>{"tips_3_1"});
    kit.pve->PveCups[kTipCheckPoint] = 1;  // cupped counts as passed
    for (int i = 0; i < 60; ++i) drawn.insert(kit.Pick());
    EXPECT_EQ(drawn, (std::set<std::string>{"tips_3_1", "tips_3_2", "tips_3_3"}));
}

TEST(EnterBattleTipsPicker, TheBattleLoadingsTipComesFromThePicker) {
    SceneKit kit;
    kit.techs->OnGetNewTower.Raise(kTipTower);
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    auto* load = kit.panels.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    ASSERT_NE(load->TipsImage.get(), nullptr);
    ASSERT_NE(load->TipsImage->tipsDefine, nullptr);
    EXPECT_EQ(load->TipsImage->tipsDefine->Content, "tips_3_1");
    EXPECT_EQ(kit.tips->showNewTowerTimes, 1) << "one of the new tower's two pickings";
}

}  // namespace
