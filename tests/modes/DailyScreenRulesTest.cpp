// The daily zones window's figures on tables built in code: locks and sliders, the play-count
// slider, the grade sections and their order, the chest counts and the museum bonus.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "config/Config.h"
#include "modes/DailyScreenRules.h"
#include "tests/config/ConfigFixture.h"

namespace {

// A needed check point decides alone here, so the museum level counts only where needPve is zero
// or negative. With 103 needed and passed, a museum level of 3 against 10 neither locks the zone
// nor lowers the slider from 1.
TEST(DailyScreenRules, LocksGoByTheCheckPointFirstAndTheMuseumSliderNeverDividesByZero) {
    struct Case {
        int32_t needPve, needMuseum, museum;
        bool passed;
        bool byCheckPoint, locked;
        float slider;
    };
    for (const Case& c : {// A check point not passed locks even when the museum is too low too.
                          // Without a check point the slider is the museum level over the needed
                          // one, held at 1: 3 of 10 gives 0.3 and 12 of 10 gives 1. A need of 0
                          // also gives 1.
                          Case{103, 10, 3, false, true, true, 1}, Case{103, 10, 3, true, true, false, 1},
                          Case{0, 10, 3, false, false, true, 0.3f}, Case{0, 10, 12, false, false, false, 1},
                          Case{0, 0, 0, false, false, false, 1}, Case{-1, 5, 5, false, false, false, 1}}) {
        const modes::DailyLock lock = modes::DailyLockOf(c.needPve, c.needMuseum, c.museum, c.passed);
        EXPECT_EQ(lock.byCheckPoint, c.byCheckPoint) << c.needPve << "/" << c.needMuseum;
        EXPECT_EQ(lock.locked, c.locked) << c.needPve << "/" << c.needMuseum;
        EXPECT_FLOAT_EQ(lock.slider, c.slider) << c.needPve << "/" << c.needMuseum;
    }
    EXPECT_EQ(modes::PlayTimesSlider(1, 0, false), std::nullopt) << "no plays a day: hidden";
    EXPECT_EQ(modes::PlayTimesSlider(1, 4, true), std::nullopt);
    EXPECT_FLOAT_EQ(*modes::PlayTimesSlider(1, 4, false), 0.25f);
    // 6 of 4 would be 1.5; the slider stops at full.
    EXPECT_FLOAT_EQ(*modes::PlayTimesSlider(6, 4, false), 1.0f);
}

TEST(DailyScreenRules, PlayModesChooseTheirSectionAndGradesAreListedSmallestFirst) {
    for (auto [mode, kind] : {std::pair{1, 4}, {2, 5}, {3, 1}, {4, 1}, {5, 6}, {6, 1}})
        EXPECT_EQ(modes::DailyDisplayKind(mode), kind) << mode;
    for (int32_t mode : {0, 7, -1}) EXPECT_EQ(modes::DailyDisplayKind(mode), std::nullopt) << mode;

    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        t.Common.emplace_back();
        // Rows 10, 11, 13 and 14 belong to play mode 1 and are out of grade order on purpose; 11
        // and 14 share grade 1, which shows whether the sort is stable. Row 12 is of mode 2 and
        // must not be listed.
        for (auto [id, grade, mode] : {std::tuple{10, 3, 1}, {11, 1, 1}, {12, 2, 2}, {13, 2, 1}, {14, 1, 1}}) {
            table::DailyModeADefine& row = t.DailyModeA.emplace_back();
            row.id = id;
            row.Grade = grade;
            row.DailyPlayMode = mode;
        }
        table::ItemDefine& chestItem = t.Item.emplace_back();
        chestItem.id = 50;
        chestItem.param_int_list = {7};
        t.Item.emplace_back().id = 51;  // no parameter
        table::ItemDefine& lost = t.Item.emplace_back();
        lost.id = 52;
        lost.param_int_list = {8};  // a chest without its row
        table::ChestRandomDefine& chest = t.ChestRandom.emplace_back();
        chest.id = 7;
        chest.PieceNumber = 12;
    });
    std::vector<int32_t> ids;
    for (const table::DailyModeADefine* row : modes::DailyGradeRows(*config, 1)) ids.push_back(row->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{11, 14, 13, 10})) << "by grade, equal grades in table order";
    EXPECT_TRUE(modes::DailyGradeRows(*config, 9).empty());
    EXPECT_EQ(modes::DailyChestCount(*config, 50), 12);
    // Three ways to have no count: item 51 names no chest, item 52 names chest 8, which has no
    // row, and item 99 is not in the table.
    for (int32_t item : {51, 52, 99}) EXPECT_EQ(modes::DailyChestCount(*config, item), std::nullopt) << item;
}

TEST(DailyScreenRules, TheMuseumBonusIsAppliedExactlyWhereFloatingPointWouldLoseAUnit) {
    struct Case {
        int64_t value;
        int32_t bonus;
        int64_t shown;
    };
    // The bonus is in ten-thousandths and the result is cut down, not rounded: 3 x 15000 / 10000
    // is 4.5 and shows 4. The last case needs 64 bits both for the product, 40,000,000,000,000,
    // and for the result.
    for (const Case& c : {Case{3, 15000, 4}, Case{5, 10000, 5}, Case{100, 11500, 115}, Case{100, 10600, 106},
                          Case{0, 15000, 0}, Case{7, 0, 0}, Case{2'000'000'000, 20000, 4'000'000'000}}) {
        EXPECT_EQ(modes::MuseumScaled(c.value, c.bonus), c.shown) << c.value << " x " << c.bonus;
    }
    // What the exact form mends: the floating products drop a unit on these.
    EXPECT_EQ(static_cast<int64_t>(std::floor(100 * (11500 / 10000.0))), 114);
    // The single-precision quotient lies just under 1.06, so the product floors to 105, while 100
    // x 10600 / 10000 in integers is exactly 106.
    EXPECT_EQ(static_cast<int64_t>(std::floor(100 * (10600 / 10000.0f))), 105);
}

}  // namespace
