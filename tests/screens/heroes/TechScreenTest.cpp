// The tech screen on the sample tables with the real tech, item, worker and player managers: the
// tower page's cells from the player's techs, their refresh, the finger's way to the tower info
// screen, and the battle-item view's upgrade and hourglass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UILocalize.h"
#include "protocol/meta/items.h"
#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

constexpr int32_t kBombProp = 2000100;  // battle item 2000100: pieces 9001, 10 for level 2, one worker
constexpr int32_t kHourGlassTag = 299;

class TechScreenTest : public HeroScreensFixture {
protected:
    TechController* Tech() { return Panel<TechController>(); }
    InfoPvpItemController* ItemView() { return Tech()->PropPage->m_item_view.get(); }
    void OpenTech() {
        ASSERT_NE(kit.Open(UIPanel::Tech), nullptr);
        kit.Step();
    }
    void SetHeld(int32_t item, int32_t count) {
        if (Held(item) > 0) items->UseItem(item, Held(item), false);
        if (count > 0) items->AddItem(item, count, false);
    }
    std::vector<std::string> Trace(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : trace.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(TechScreenTest, TheTowerPageHasACellPerTowerTechUnlockedWhenOwnedAndASecondOpenRebuildsIt) {
    Player().m_techs.erase(501);
    OpenTech();
    EXPECT_EQ(kit.Stack().back(), UIPanel::Tech);
    TechTowerPage* page = Tech()->TowerPage.get();
    ASSERT_NE(page, nullptr);
    // The sample player holds no tech of 203, the type the Ranger's last talent builds instead of 201.
    EXPECT_EQ(page->m_unlock_techs.size(), 9u);
    ASSERT_EQ(page->m_lock_techs.size(), 2u);
    EXPECT_TRUE(page->m_lock_techs.contains(501));
    EXPECT_TRUE(page->m_lock_techs.contains(203));
    EXPECT_FALSE(page->m_unlock_techs.contains(501));
    // The weapon 3011 (tower 301's) is no tower cell: 301 is there once, as the tower.
    EXPECT_TRUE(page->m_unlock_techs.contains(301));
    // Nine unlocked, two locked, and the two hidden templates.
    EXPECT_EQ(ActiveChildren("Tech/Window/Mask/Layout/List1"), 11);
    EXPECT_TRUE(kit.IsActive("Tech/Window/Mask/Layout/List1/TowerIcon101"));

    page->Open();
    kit.Step();
    EXPECT_EQ(page->m_unlock_techs.size(), 9u);
    EXPECT_EQ(ActiveChildren("Tech/Window/Mask/Layout/List1"), 11) << "rebuilt, not added to";

    // A level change shows in the cell's refresh.
    EXPECT_EQ(kit.TextOf("Tech/Window/Mask/Layout/List1/TowerIcon103/Level"),
              Corvane::UILocalize::Get("Tech_U_level", 2));
    Player().m_techs.at(103).m_tech_level = 4;
    page->m_unlock_techs.at(103)->UpdateInfo();
    EXPECT_EQ(kit.TextOf("Tech/Window/Mask/Layout/List1/TowerIcon103/Level"),
              Corvane::UILocalize::Get("Tech_U_level", 4));

    // A cell pressed opens its tower's info screen; a locked one too.
    EXPECT_TRUE(kit.Click("Tech/Window/Mask/Layout/List1/TowerIcon101"));
    kit.Step();
    EXPECT_EQ(kit.Stack().back(), UIPanel::InfoTower);
    EXPECT_EQ(Panel<InfoTowerController>()->m_tower_type, 101);
    kit.BackKey();
    kit.Step();
    EXPECT_TRUE(kit.Click("Tech/Window/Mask/Layout/List1/TowerIcon501"));
    kit.Step();
    EXPECT_EQ(Panel<InfoTowerController>()->m_tower_type, 501);
    kit.BackKey();
    kit.Step();

    // The panel takes no arguments, and closes by its button and the back key.
    EXPECT_TRUE(kit.Click("Tech/Window/ButtonClose"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Tech));
    OpenTech();
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Tech));
    base::LogCapture log;
    EXPECT_EQ(kit.Open(UIPanel::Tech, {int32_t{1}}), nullptr);
    EXPECT_TRUE(log.Contains("Tech does not open"));
}

TEST_F(TechScreenTest, ATowerTechWhoseTowerTypeHasNoTowerRowsGetsNoCellLogged) {
    // The sample tables without the tower rows of 501.
    const std::shared_ptr<const table::Config> sample = ResManager::Config;
    const std::string bin = ReadFile(std::string(SAMPLE_DATA_DIR) + "/Config.bin");
    auto loaded = table::ConfigFromBin(std::vector<uint8_t>(bin.begin(), bin.end()));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    auto edited = std::move(loaded).Value();
    edited->_tower_type_level.erase(501);
    ResManager::Config = std::move(edited);
    base::LogCapture log;
    OpenTech();
    EXPECT_FALSE(Tech()->TowerPage->m_unlock_techs.contains(501));
    EXPECT_FALSE(Tech()->TowerPage->m_lock_techs.contains(501));
    EXPECT_EQ(Tech()->TowerPage->m_unlock_techs.size(), 9u);
    EXPECT_TRUE(log.Contains("tower type 501 of tech 501 has no tower rows"));
    UIManager::Close(UIPanel::Tech);
    ResManager::Config = sample;
}

TEST_F(TechScreenTest, TheHourglassIsSpentOnlyWhenHeldAndShortensTheItemsUpgradeOnce) {
    OpenTech();
    EXPECT_TRUE(kit.Click("Tech/Window/Tabs/ButtonItem"));
    EXPECT_TRUE(kit.Click("Tech/Window/Props/Grid/Prop" + std::to_string(kBombProp) + "/Icon"));
    ASSERT_TRUE(kit.IsActive("Tech/Window/Props/InfoPvpItem"));
    EXPECT_EQ(ItemView()->m_prop_id, kBombProp);

    SetHeld(InfoPvpItemController::kHourGlass, 0);
    EXPECT_TRUE(kit.Click("Tech/Window/Props/InfoPvpItem/Window/ButtonSpeedUp"));
    EXPECT_TRUE(Sent(kHourGlassTag).empty());

    SetHeld(InfoPvpItemController::kHourGlass, 1);
    EXPECT_TRUE(kit.Click("Tech/Window/Props/InfoPvpItem/Window/ButtonSpeedUp"));
    EXPECT_EQ(Held(InfoPvpItemController::kHourGlass), 0);
    EXPECT_EQ(kit.TextOf("Tech/Window/Props/InfoPvpItem/Window/ButtonSpeedUp/Count"), "0");
    const std::vector<std::string> sent = Sent(kHourGlassTag);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("id:" + std::to_string(kBombProp) + ";"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("typeid:1;"), std::string::npos) << sent[0];
}

TEST_F(TechScreenTest, AnUpgradeReportsTheAdvertOnlyWhileTheAdvertCountIsBelowTheLimit) {
    const int32_t limit = ResManager::Config->GetCommon()->ADTimesLimit;
    ASSERT_GT(limit, 0);
    kit.root()->GetComponent<WorkerSysten>()->AddWorker(2);
    OpenTech();
    Tech()->ShowTowerPage(false);
    ItemView()->Show(kBombProp);
    struct Case {
        int32_t ads;
        size_t reports;
    };
    for (const Case& c : {Case{limit - 1, 1}, Case{limit, 0}}) {
        SCOPED_TRACE(c.ads);
        trace.Clear();
        Player().m_ads_limit = c.ads;
        SetHeld(9001, 10);
        EXPECT_TRUE(kit.Click("Tech/Window/Props/InfoPvpItem/Window/ButtonUpgrade"));
        EXPECT_EQ(Held(9001), 0) << "the first level's pieces paid";
        EXPECT_EQ(Trace("GameAnalytics.NewDesignEvent(Ads:AdsShouldShow)").size(), c.reports);
    }
    // Too few pieces: refused before anything starts.
    trace.Clear();
    SetHeld(9001, 0);
    EXPECT_TRUE(kit.Click("Tech/Window/Props/InfoPvpItem/Window/ButtonUpgrade"));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("Tech_Not_Enough_Card"));
}

}  // namespace
}  // namespace screenstest
