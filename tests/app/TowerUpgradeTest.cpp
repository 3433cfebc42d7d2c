// The tower screen's upgrade and the guides' locks and hints on a client booted against the local
// test server with the sample player: the upgrade button sends the tech upgrade, refused while the
// museum is below the level's need and, short of gem stones, only after the player agrees to pay
// crystals; the locks over the rune weapons' button and the upgrade button tell their tips until
// their levels are passed; the guides' hint hands on the main screen show between two guides' ends.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/ItemSystem.h"
#include "player/TechSystem.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tutorial/GuideManager.h"

namespace {

using testsupport::ScreenKit;

constexpr int kUpgradeTech = 103;
constexpr int32_t kTower = 101;
constexpr int32_t kPieces = 3101;

int32_t Held(int32_t item) { return ItemSystem::Instance->GetItemCount(item); }

TechModel& Tech() { return *TechSystem::Instance->GetTechByType(kTower); }

std::string LastTip() {
    const std::vector<std::string> tips = testsupport::RootRedTips(testsupport::TipLines::Made);
    return tips.empty() ? std::string() : tips.back();
}

// The tower screen of tower 101, opened afresh so that it reads the tech as it is now.
void OpenTower(ScreenKit& kit) {
    UIManager::Close(UIPanel::InfoTower);
    kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::InfoTower); });
    ASSERT_NE(kit.Open(UIPanel::InfoTower, UIObjects{std::any(kTower)}), nullptr);
}

TEST(TowerUpgrade, TheButtonSendsTheUpgradeAndIsRefusedBelowTheMuseumLevelTheLevelNeeds) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const table::TechDefine* row = ResManager::Config->_tech_towers.at(kTower);
    ItemSystem::Instance->AddItem(kPieces, 200, false);
    MuseumSystem& museum = *MuseumSystem::Instance;
    const int64_t museumLevel = museum.Level();

    // Level 3 needs museum level 2.
    ASSERT_EQ(row->GetNeedMuseumLv(3), 2);
    Tech().m_tech_level = 3;
    museum.museum->level(1);
    OpenTower(kit);
    ASSERT_TRUE(kit.IsActive("InfoTower/Window/Info/ButtonUpgrade")) << "no guide locks it while the guides are off";
    ASSERT_TRUE(kit.Click("InfoTower/Window/Info/ButtonUpgrade"));
    EXPECT_EQ(LastTip(), Corvane::UILocalize::Get("UH_Need_Age", 2));
    kit.Step(5);
    EXPECT_TRUE(kit.RequestsOf(kUpgradeTech).empty());
    EXPECT_EQ(Tech().m_tech_level, 3);

    // With the museum there and the gem stones held, the press upgrades at once.
    museum.museum->level(museumLevel);
    Tech().m_tech_level = 1;
    OpenTower(kit);
    const int32_t pieces = Held(kPieces), gemStones = Held(TechSystem::kGemStone);
    ASSERT_TRUE(kit.Click("InfoTower/Window/Info/ButtonUpgrade"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(kUpgradeTech).size() == 1; }));
    EXPECT_NE(kit.RequestsOf(kUpgradeTech)[0].text.find("tech_type:101;"), std::string::npos)
        << kit.RequestsOf(kUpgradeTech)[0].text;
    EXPECT_EQ(Tech().m_tech_level, 2);
    EXPECT_EQ(Held(kPieces), pieces - row->GetCost(1));
    EXPECT_EQ(Held(TechSystem::kGemStone), gemStones - row->GetGemStoneCost(1));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));

    // Short of gem stones: the missing ones are bought with crystals once the player agrees.
    ItemSystem::Instance->SetItemCount(TechSystem::kGemStone, 50);
    const int32_t missing = row->GetGemStoneCost(2) - 50;
    const int32_t price = Common::GemStoneCostCrystal(missing);
    ItemSystem::Instance->SetItemCount(TechSystem::kCrystal, price + 7);
    OpenTower(kit);
    ASSERT_TRUE(kit.Click("InfoTower/Window/Info/ButtonUpgrade"));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::WinTwoButton); }));
    kit.Step(5);
    EXPECT_EQ(kit.RequestsOf(kUpgradeTech).size(), 1u) << "nothing before the player agrees";
    EXPECT_EQ(Tech().m_tech_level, 2);
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(kUpgradeTech).size() == 2; }));
    EXPECT_EQ(Tech().m_tech_level, 3);
    EXPECT_EQ(Held(TechSystem::kGemStone), 0);
    EXPECT_EQ(Held(TechSystem::kCrystal), 7);
}

TEST(TowerUpgrade, TheLocksTellTheirTipsUntilTheirLevelsArePassedAndTheHintHandsShowBetweenTwoGuides) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    GuideManager& guides = *GuideManager::Instance;
    const GuideConfig content = GuideManager::BuiltInGuides();
    // The sample has no first-difficulty row of levels 306 and 202: both locks stay.
    ASSERT_FALSE(PveSystem::Instance->IsPassPve(306, 1));
    ASSERT_FALSE(PveSystem::Instance->IsPassPve(202, 1));
    guides.LoadUnloking(content.unlockings);
    EXPECT_FALSE(kit.IsActive("Main/BottomRight/ButtonArtifact"));
    ASSERT_TRUE(kit.IsActive("Main/BottomRight/ButtonArtifactGuide"));
    ASSERT_TRUE(kit.Click("Main/BottomRight/ButtonArtifactGuide"));
    EXPECT_EQ(LastTip(), Corvane::UILocalize::Get("UI_Title3_lock"));

    // The tower screen, made after the guides were loaded, gets its lock when it opens; opened
    // again, its lock tells the tip once a press.
    for (int32_t opening = 0; opening < 2; ++opening) {
        OpenTower(kit);
        EXPECT_FALSE(kit.IsActive("InfoTower/Window/Info/ButtonUpgrade"));
        ASSERT_TRUE(kit.IsActive("InfoTower/Window/Info/upgradeGuide/ButtonUpgradeGuide"));
        const size_t before = testsupport::RootRedTips(testsupport::TipLines::Made).size();
        ASSERT_TRUE(kit.Click("InfoTower/Window/Info/upgradeGuide/ButtonUpgradeGuide"));
        EXPECT_EQ(testsupport::RootRedTips(testsupport::TipLines::Made).size(), before + 1) << opening;
        EXPECT_EQ(LastTip(), Corvane::UILocalize::Get("UI_Title1_lock"));
    }
    EXPECT_TRUE(kit.RequestsOf(kUpgradeTech).empty());

    // Level 202 passed (the sample's row made the first difficulty's): the open screen switches
    // to the real button.
    auto* level202 = const_cast<table::CheckPointDefine*>(ResManager::Config->GetCheckPointByid(2012));
    ASSERT_NE(level202, nullptr);
    level202->Difficult = 1;
    PveSystem::Instance->PveStars[2012] = 1;
    PveSystem::Instance->DispatchPveChanged(202);
    EXPECT_TRUE(kit.IsActive("InfoTower/Window/Info/ButtonUpgrade"));
    EXPECT_FALSE(kit.IsActive("InfoTower/Window/Info/upgradeGuide/ButtonUpgradeGuide"));
    EXPECT_FALSE(kit.IsActive("Main/BottomRight/ButtonArtifact")) << "level 306 is still ahead";

    // Guide 6 ended and guide 11 not: the tech button's hand shows; guide 71's and 54's both
    // ended: the hero list's stays hidden.
    guides.excuted = {6, 71, 54};
    guides.LoadTiping(content.tipings);
    ASSERT_TRUE(kit.IsActive("Main/BottomRight/ButtonTech/TipsGuide"));
    EXPECT_FALSE(kit.IsActive("Main/BottomRight/ButtonHeroList/TipsGuide"));
    const auto* hand = kit.Find("Main/BottomRight/ButtonTech/TipsGuide")->GetComponent<engine::Image>();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->spriteName().empty());
    guides.excuted = {6, 11};
    guides.OnGuideFinish();
    EXPECT_FALSE(kit.IsActive("Main/BottomRight/ButtonTech/TipsGuide"));
}

}  // namespace
