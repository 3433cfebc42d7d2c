// The tower info screen on the sample tables with the real tech, item and museum managers: its
// argument shapes, the finger's way out, the forge page it drives (a recording page), the refusals
// while the page forges on its own, and the tower-up effect the tech manager starts on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

// A forge page that records what the panel asks of it.
class RecordingPage : public WeaponInfoNode {
public:
    std::vector<std::string> calls;
    bool autoSpin = false;
    bool shown = false;
    double grow = 0;

    void InitMyWeapon(int32_t towerType, int32_t grade) override {
        calls.push_back("InitMyWeapon(" + std::to_string(towerType) + ", " + std::to_string(grade) + ")");
    }
    void InitOtherWeapon(int32_t towerType, int32_t techId, int32_t level, int32_t value,
                         const std::vector<int32_t>& values, int32_t grade) override {
        calls.push_back("InitOtherWeapon(" + std::to_string(towerType) + ", " + std::to_string(techId) + ", " +
                        std::to_string(level) + ", " + std::to_string(value) + ", " + std::to_string(values.size()) +
                        " values, " + std::to_string(grade) + ")");
    }
    void Show(int32_t towerType) override {
        shown = true;
        calls.push_back("Show(" + std::to_string(towerType) + ")");
    }
    void OnClickClose() override {
        shown = false;
        calls.push_back("OnClickClose");
    }
    bool IsShown() const override { return shown; }
    bool AutoSpin() const override { return autoSpin; }
    double weaponGrowValue() const override { return grow; }
};

constexpr int32_t kBarracks = 101;  // the sample player's tower 101, tech level 1

class InfoTowerTest : public HeroScreensFixture {
protected:
    InfoTowerController* Info() { return Panel<InfoTowerController>(); }
};

TEST_F(InfoTowerTest, EachArgumentShapeShowsItsTowerClosesByButtonAndBackKeyAndOtherShapesAreRefused) {
    const table::GuideDefine* guide = ResManager::Config->GetGuideByid(1);
    ASSERT_NE(guide, nullptr);
    const table::BattleConfig* setUp = &guide->BattleConfig;
    struct Case {
        std::string name;
        UIObjects args;
        std::string towerName;
    };
    const std::vector<Case> cases = {
        {"a tower type", {kBarracks}, "Barracks"},
        {"with a set-up", {kBarracks, setUp}, "Barracks"},
        // No tower row: nothing shown, and the screen still closes.
        {"a type without rows", {int32_t{999}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool byButton : {true, false}) {
            ASSERT_NE(kit.Open(UIPanel::InfoTower, c.args), nullptr);
            kit.Step();
            EXPECT_EQ(kit.Stack().back(), UIPanel::InfoTower);
            EXPECT_EQ(kit.TextOf("InfoTower/Window/Info/Name"), c.towerName);
            if (byButton)
                EXPECT_TRUE(kit.Click("InfoTower/Window/ButtonClose"));
            else
                kit.BackKey();
            kit.Step();
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::InfoTower));
        }
    }
    base::LogCapture log;
    for (const UIObjects& wrong :
         {UIObjects{}, UIObjects{std::string("101")}, UIObjects{kBarracks, 7}, UIObjects{kBarracks, setUp, true}}) {
        EXPECT_EQ(kit.Open(UIPanel::InfoTower, wrong), nullptr);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::InfoTower));
    }
    EXPECT_TRUE(log.Contains("InfoTower does not open"));
}

TEST_F(InfoTowerTest, TheForgePageIsFilledForAnOwnedTowerAndPreviewedForOneNotUnlocked) {
    RecordingPage page;
    Info()->SetWeaponPage(&page);
    ASSERT_NE(kit.Open(UIPanel::InfoTower, {kBarracks}), nullptr);
    kit.Step();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0], "InitMyWeapon(101, " + std::to_string(Info()->m_grade) + ")");
    EXPECT_TRUE(kit.Click("InfoTower/Window/Info/ButtonFunctionContainer/ButtonFunction"));
    EXPECT_EQ(page.calls.back(), "Show(101)");
    // The back key closes the shown page first, then the panel.
    kit.BackKey();
    kit.Step();
    EXPECT_EQ(page.calls.back(), "OnClickClose");
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::InfoTower));
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::InfoTower));

    // The tower 301 (with the weapon 3011), not unlocked.
    Player().m_techs.erase(301);
    page.calls.clear();
    ASSERT_NE(kit.Open(UIPanel::InfoTower, {int32_t{301}}), nullptr);
    kit.Step();
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0], "InitOtherWeapon(301, 3011, 1, 0, 0 values, " + std::to_string(Info()->m_grade) + ")");
    Info()->SetWeaponPage(nullptr);
}

TEST_F(InfoTowerTest, WhileThePageSpinsOnItsOwnTheBackKeyAndBothShopShortcutsAreRefused) {
    RecordingPage page;
    page.autoSpin = true;
    page.shown = true;
    page.grow = 2.5;
    Info()->SetWeaponPage(&page);
    ASSERT_NE(kit.Open(UIPanel::InfoTower, {kBarracks}), nullptr);
    kit.Step();
    // The attack range carries the page's addition.
    const table::TowerDefine* row = ResManager::Config->GetTowerByTypeAndLevel(kBarracks, Info()->m_grade);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(kit.TextOf("InfoTower/Window/Info/Attack"),
              base::Format("{0}~{1}", row->GetAttackMinByLevel(1) + 2.5, row->GetAttackMaxByLevel(1) + 2.5));
    const size_t calls = page.calls.size();
    kit.BackKey();
    kit.Step();
    EXPECT_TRUE(kit.Click("InfoTower/Window/LootBar/Crystal/ButtonAdd"));
    EXPECT_TRUE(kit.Click("InfoTower/Window/LootBar/GemStone/ButtonAdd"));
    kit.Step();
    EXPECT_EQ(RedTips(), (std::vector<std::string>(3, "UI_Automaticing")));
    EXPECT_EQ(page.calls.size(), calls);
    EXPECT_EQ(kit.Stack().back(), UIPanel::InfoTower);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::InfoTower));
    Info()->SetWeaponPage(nullptr);

    // Without a page the weapon button does nothing and nothing counts as spinning.
    EXPECT_TRUE(kit.Click("InfoTower/Window/Info/ButtonFunctionContainer/ButtonFunction"));
    EXPECT_EQ(page.calls.size(), calls);
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::InfoTower));
}

TEST_F(InfoTowerTest, TheTechManagersUpgradeEndPlaysTheEffectThenTheMuseumLevelUpWhileOpenOnly) {
    // A level whose battle level equals the one below it: the effect, not the pop-up.
    int32_t level = 0;
    for (int32_t l = 2; l <= 5 && level == 0; ++l)
        if (techs->GetGradeByTech(kBarracks, l) == techs->GetGradeByTech(kBarracks, l - 1)) level = l;
    ASSERT_NE(level, 0);
    Player().m_techs.at(kBarracks).m_tech_level = level;
    ASSERT_NE(kit.Open(UIPanel::InfoTower, {kBarracks}), nullptr);
    kit.Step();
    ASSERT_EQ(museum->TowerView(), Info());
    EXPECT_FALSE(kit.IsActive("InfoTower/Window/Info/UpgradeEffect"));
    techs->OnFinishUpgradeTech(kBarracks);
    int32_t museumUp = 0;
    Info()->SetMuseumUpAction([&] { ++museumUp; });
    EXPECT_TRUE(kit.IsActive("InfoTower/Window/Info/UpgradeEffect"));
    kit.StepSeconds(0.5);
    EXPECT_EQ(museumUp, 0) << "the level-up waits for the effect";
    kit.StepSeconds(1.0);
    EXPECT_FALSE(kit.IsActive("InfoTower/Window/Info/UpgradeEffect"));
    EXPECT_EQ(museumUp, 1);

    // Closed, the panel is nobody's view: the effect does not start.
    UIManager::Close(UIPanel::InfoTower);
    kit.Step();
    EXPECT_EQ(museum->TowerView(), nullptr);
    techs->OnFinishUpgradeTech(kBarracks);
    EXPECT_FALSE(kit.IsActive("InfoTower/Window/Info/UpgradeEffect"));
}

}  // namespace
}  // namespace screenstest
