// The battle items outside battle on the sample tables and the sample player, with the real item,
// worker and player managers: the owned and not-owned lists, the upgrade mark, the upgrade, and the
// tech screen's item-page cells (piece bar, running job, the locked cell's hint).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Common.h"
#include "core/UILocalize.h"
#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

constexpr int32_t kBomb = 2000100;    // pieces 9001; 10, 30, 90 for levels 1 to 3; 600 s, one worker at 1
constexpr int32_t kSecond = 2000200;  // pieces 9002
constexpr int32_t kBombPieces = 9001;

class PropItemsTest : public HeroScreensFixture {
protected:
    PropSystem* Props() { return PropSystem::Instance; }
    WorkerSysten* Workers() { return WorkerSysten::Instance; }
    void SetHeld(int32_t item, int32_t count) {
        if (Held(item) > 0) items->UseItem(item, Held(item), false);
        if (count > 0) items->AddItem(item, count, false);
    }
    std::vector<int32_t> TableIds() const {
        std::vector<int32_t> ids;
        for (const table::PropDefine& row : ResManager::Config->Prop) ids.push_back(row.Id);
        return ids;
    }
    // The item page shown, its cells made.
    void OpenItemPage() {
        ASSERT_NE(kit.Open(UIPanel::Tech), nullptr);
        kit.Step();
        ASSERT_TRUE(kit.Click("Tech/Window/Tabs/ButtonItem"));
        kit.Step();
    }
    std::string Cell(int32_t id, const std::string& part = "") const {
        return "Tech/Window/Props/Grid/Prop" + std::to_string(id) + (part.empty() ? "" : "/" + part);
    }
    PropUnlockIcon* Unlocked(int32_t id) { return Panel<TechController>()->PropPage->m_unlock_props.at(id); }
};

TEST_F(PropItemsTest, AfterTheLoadEveryItemIsOwnedAtLevelOneAndTheListsWaitForTheFirstPiece) {
    for (int32_t id : TableIds()) {
        const PropItemInfo* owned = Props()->GetPropById(id);
        ASSERT_NE(owned, nullptr) << id;
        EXPECT_EQ(owned->Level, 1) << id;
    }
    EXPECT_TRUE(Props()->PropUnLockList.empty());
    EXPECT_TRUE(Props()->PropLockList.empty());
    // A received piece refreshes them through the item road.
    SetHeld(kBombPieces, 10);
    EXPECT_EQ(Props()->PropUnLockList, TableIds());
    EXPECT_TRUE(Props()->PropLockList.empty());
    EXPECT_TRUE(Props()->IsPropUpgrade);
}

TEST_F(PropItemsTest, UpdatePropsRefreshesTheListsAndANewIdIsRecordedButStaysLockedUntilTheNextCall) {
    Player().m_prop_info.erase(kSecond);
    Props()->UpdateProps(0);
    EXPECT_EQ(Props()->PropLockList, std::vector<int32_t>{kSecond});
    EXPECT_EQ(Props()->PropUnLockList.size(), TableIds().size() - 1);
    EXPECT_EQ(Props()->GetPropById(kSecond), nullptr) << "0 records nothing";
    EXPECT_FALSE(Props()->IsPropUpgrade) << "no pieces held";

    Props()->UpdateProps(kSecond);
    const PropItemInfo* added = Props()->GetPropById(kSecond);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Level, 1);
    EXPECT_EQ(Props()->PropLockList, std::vector<int32_t>{kSecond}) << "still locked";
    Props()->UpdateProps(0);
    EXPECT_TRUE(Props()->PropLockList.empty());
    EXPECT_EQ(Props()->PropUnLockList.back(), kSecond) << "in order of first discovery";

    // A piece naming an item the table lacks: recorded, listed nowhere, logged.
    base::LogCapture log;
    Props()->UpdateProps(7777777);
    EXPECT_NE(Props()->GetPropById(7777777), nullptr);
    Props()->UpdateProps(0);
    for (const auto* list : {&Props()->PropUnLockList, &Props()->PropLockList})
        EXPECT_EQ(std::count(list->begin(), list->end(), 7777777), 0);
    EXPECT_TRUE(log.Contains("battle item 7777777 has no item row"));

    // GetPropById(0) is none even with a record of id 0.
    Player().m_prop_info[0] = PropItemInfo(0, 1);
    EXPECT_EQ(Props()->GetPropById(0), nullptr);
}

TEST_F(PropItemsTest, TheUpgradeMarkNeedsEnoughPiecesNoRunningJobAndALevelBelowTheLast) {
    struct Case {
        const char* what;
        int32_t level, pieces;
        bool job, mark;
    };
    for (const Case& c :
         {Case{"too few pieces", 1, 9, false, false}, Case{"enough pieces", 1, 10, false, true},
          Case{"a running job", 1, 10, true, false}, Case{"at the last level", 3, 1000, false, false}}) {
        SCOPED_TRACE(c.what);
        Player().m_prop_info.at(kBomb).Level = c.level;
        SetHeld(kBombPieces, c.pieces);
        if (c.job) Workers()->OnWorkerStartWork(WorkingModel{GameTime::GameSystemTime(), 600, kBomb, {}});
        Props()->UpdatePropTips();
        EXPECT_EQ(Props()->IsPropUpgrade, c.mark);
        Player().m_wokers.clear();
    }
}

TEST_F(PropItemsTest, AnUpgradePaysTheOwnedLevelsPiecesAndRaisesTheChangeOnce) {
    SetHeld(kBombPieces, 35);  // the pieces levels 1 and 2 still use are 40: none turn into stardust
    int changes = 0;
    auto sub = Props()->EventPropChange.Subscribe([&] { ++changes; });
    Props()->UpgradeProp(kBomb);
    EXPECT_EQ(Held(kBombPieces), 25) << "level 1 costs 10";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Props()->GetPropById(kBomb)->Level, 1) << "the job's end changes the level";
    // The worker manager keeps no item job, so the 25 pieces left still pay level 1.
    EXPECT_TRUE(Props()->IsPropUpgrade);
}

TEST_F(PropItemsTest, TheOwnedCellShowsPiecesTheMarkTheLastLevelOrTheRunningJob) {
    SetHeld(kBombPieces, 3);
    Player().m_prop_info.at(kBomb).Level = 2;  // costs 30
    OpenItemPage();
    struct Case {
        int32_t pieces;
        std::string text;
        bool mark;
    };
    // Level 1 costs 10; the sample row is read at the cell's level.
    Player().m_prop_info.at(kBomb).Level = 1;
    for (const Case& c : {Case{3, "3/10", false}, Case{10, "10/10", true}, Case{12, "12/10", true}}) {
        SCOPED_TRACE(c.text);
        SetHeld(kBombPieces, c.pieces);
        Unlocked(kBomb)->InitInfo();
        EXPECT_EQ(kit.TextOf(Cell(kBomb, "PieceBar/Value")), c.text);
        EXPECT_EQ(kit.IsActive(Cell(kBomb, "UpGrade")), c.mark);
        EXPECT_FLOAT_EQ(Unlocked(kBomb)->Slider_Piece->value(), std::min(1.0f, c.pieces / 10.0f));
        EXPECT_EQ(kit.TextOf(Cell(kBomb, "Level")), "1");
    }

    // At the last level: a full bar, the maximum text, no mark.
    Player().m_prop_info.at(kBomb).Level = 3;
    SetHeld(kBombPieces, 500);
    Unlocked(kBomb)->InitInfo();
    EXPECT_EQ(kit.TextOf(Cell(kBomb, "PieceBar/Value")), Corvane::UILocalize::Get("Tech_Level_Max"));
    EXPECT_FLOAT_EQ(Unlocked(kBomb)->Slider_Piece->value(), 1.0f);
    EXPECT_FALSE(kit.IsActive(Cell(kBomb, "UpGrade")));

    // A running job: its bar, its time left and the decorations instead of the piece bar; each
    // frame follows the clock.
    Player().m_prop_info.at(kBomb).Level = 1;
    Workers()->OnWorkerStartWork(WorkingModel{GameTime::GameSystemTime() - 150, 600, kBomb, {}});
    Unlocked(kBomb)->InitInfo();
    EXPECT_TRUE(kit.IsActive(Cell(kBomb, "Time")));
    EXPECT_TRUE(kit.IsActive(Cell(kBomb, "UpgradeBar")));
    EXPECT_TRUE(kit.IsActive(Cell(kBomb, "Working")));
    EXPECT_FALSE(kit.IsActive(Cell(kBomb, "PieceBar")));
    EXPECT_FALSE(kit.IsActive(Cell(kBomb, "UpGrade")));
    EXPECT_EQ(kit.TextOf(Cell(kBomb, "Time")), Common::TimeShow(450, false));
    GameTime::SetGameSystemTime(GameTime::GameSystemTime() + 300);
    kit.Step();
    EXPECT_EQ(kit.TextOf(Cell(kBomb, "Time")), Common::TimeShow(150, false));
    EXPECT_FLOAT_EQ(Unlocked(kBomb)->Slider_Upgrade->value(), 0.75f);
    Workers()->GetWorkingProp(kBomb)->m_upgrade_time = 500;  // an hourglass shortened it
    kit.Step();
    EXPECT_EQ(kit.TextOf(Cell(kBomb, "Time")), Common::TimeShow(50, false));

    // The job over and the cell drawn again: the piece bar is back.
    Player().m_wokers.clear();
    Unlocked(kBomb)->InitInfo();
    EXPECT_FALSE(kit.IsActive(Cell(kBomb, "Time")));
    EXPECT_FALSE(kit.IsActive(Cell(kBomb, "Working")));
    EXPECT_TRUE(kit.IsActive(Cell(kBomb, "PieceBar")));
}

TEST_F(PropItemsTest, ALevelWithoutAPieceCostShowsAFullBarAndTheMark) {
    const std::shared_ptr<const table::Config> sample = ResManager::Config;
    const std::string bin = ReadFile(std::string(SAMPLE_DATA_DIR) + "/Config.bin");
    auto loaded = table::ConfigFromBin(std::vector<uint8_t>(bin.begin(), bin.end()));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    auto edited = std::move(loaded).Value();
    for (table::PropDefine& row : edited->Prop)
        if (row.Id == kBomb) row.CostItems.clear();
    ResManager::Config = std::move(edited);
    SetHeld(kBombPieces, 0);
    OpenItemPage();
    EXPECT_EQ(kit.TextOf(Cell(kBomb, "PieceBar/Value")), "0/0");
    EXPECT_FLOAT_EQ(Unlocked(kBomb)->Slider_Piece->value(), 1.0f);
    EXPECT_TRUE(kit.IsActive(Cell(kBomb, "UpGrade")));
    UIManager::Close(UIPanel::Tech);
    ResManager::Config = sample;
}

TEST_F(PropItemsTest, TheLockedCellPressedTipsItsUnlockHintWithItsArguments) {
    Player().m_prop_info.erase(kSecond);
    LoadSampleTexts({{"prop_unlock_tips", "Reach level {0} to unlock"}});
    OpenItemPage();
    ASSERT_TRUE(kit.IsActive(Cell(kSecond)));
    EXPECT_TRUE(kit.Click(Cell(kSecond, "Icon")));
    kit.Step();
    const auto shown = testsupport::NormalTipsOf(*tipsController);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Reach level 5 to unlock");
}

}  // namespace
}  // namespace screenstest
