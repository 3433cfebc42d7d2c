/*
 * Pins down the exact results of BattleFunc's helpers, from grid rounding, directions and config
 * numbers to list parsing, sorting, spawn offsets and arena grades. Many tests run a local table
 * of cases through one helper and print the input that failed. Fixed-point values are often given
 * as raw integers through Raw, where 4096 is 1, so results can be compared for equality; only the
 * angle test allows a tolerance. Random draws are checked against a second generator with the same
 * seed. Expected log messages are read through a LogCapture while the log echo is off, and the
 * echo must be switched back on afterwards.
 */
#include "battle/sim/core/BattleFunc.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/core/BattleRandom.h"
#include "config/Config.h"
#include "config/gen/TableRecords.h"
#include "tests/base/Fix64Raw.h"

namespace {

using fixtest::Raw;

}  // namespace

// A cell covers the half-open range from half a unit below its centre to half a unit above it.
// With 4096 raw per cell this is floor((raw + 2048) / 4096): 2047 gives 0, 2048 gives 1, -2048
// gives 0 and -2049 gives -1. Rounding halves away from zero would break the negative cases.
TEST(BattleFunc, GridPosRoundsHalvesUpward) {
    struct Case {
        int64_t x, y;
        int32_t gx, gy;
    };
    const Case cases[] = {
        {2047, 2048, 0, 1},
        {-2048, -2049, 0, -1},
        {10240, -10240, 3, -2},  // 2.5 -> 3, -2.5 -> -2
        {4096 * 7 + 2047, 4096 * 7 + 2048, 7, 8},
        {0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleFunc::GetGridPos(Raw(c.x), Raw(c.y)), BattleGrid(c.gx, c.gy)) << c.x << "," << c.y;
        EXPECT_EQ(BattleFunc::GetGridPos(FixVector2(Raw(c.x), Raw(c.y))), BattleGrid(c.gx, c.gy));
    }
    // The flat vector takes x and z; the middle component is dropped.
    EXPECT_EQ(BattleFunc::ToFixVector2(FixVector3(Fix64(1), Fix64(2), Fix64(3))), FixVector2(Fix64(1), Fix64(3)));
    // Both pairs lie 3 apart in x and 4 apart in y, and the expected value is 3, not the exact
    // distance 5 nor the step count 7.
    EXPECT_EQ(BattleFunc::GridApprDist(BattleGrid(0, 0), BattleGrid(3, 4)), 3);
    EXPECT_EQ(BattleFunc::GridApprDist(BattleGrid(-2, 5), BattleGrid(1, 1)), 3);
}

TEST(BattleFunc, Directions) {
    struct Case {
        BattleGrid from, to;
        Dir dir;
    };
    const Case cases[] = {
        {{2, 2}, {3, 5}, Dir::Right},  // x differs: y is ignored
        {{2, 2}, {1, -9}, Dir::Left}, {{2, 2}, {2, 5}, Dir::Up},
        {{2, 2}, {2, 1}, Dir::Down},  {{2, 2}, {2, 2}, Dir::Invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(BattleFunc::GetDir(c.from, c.to), c.dir) << c.to.x << "," << c.to.y;

    const BattleGrid from(2, 2);
    EXPECT_EQ(BattleFunc::GoTo(from, Dir::Right), BattleGrid(3, 2));
    EXPECT_EQ(BattleFunc::GoTo(from, Dir::Up), BattleGrid(2, 3));
    EXPECT_EQ(BattleFunc::GoTo(from, Dir::Left), BattleGrid(1, 2));
    EXPECT_EQ(BattleFunc::GoTo(from, Dir::Down), BattleGrid(2, 1));
    EXPECT_EQ(BattleFunc::GoTo(from, Dir::Invalid), from);
    // A value outside the enum's directions must act like Invalid and leave the cell unchanged.
    EXPECT_EQ(BattleFunc::GoTo(from, static_cast<Dir>(9)), from);

    EXPECT_EQ(BattleFunc::InverseDir(Dir::Right), Dir::Left);
    EXPECT_EQ(BattleFunc::InverseDir(Dir::Left), Dir::Right);
    EXPECT_EQ(BattleFunc::InverseDir(Dir::Up), Dir::Down);
    EXPECT_EQ(BattleFunc::InverseDir(Dir::Down), Dir::Up);
    EXPECT_EQ(BattleFunc::InverseDir(Dir::Invalid), Dir::Invalid);
}

// The result has to lie in [0, 360), so a full turn is reported as 0 and never as 360.
TEST(BattleFunc, AnglesLieInTheFullCircle) {
    for (int deg = 0; deg < 360; deg += 15) {
        const double rad = deg * 3.14159265358979 / 180.0;
        const FixVector2 self(Fix64(3), Fix64(-2));
        const FixVector2 target = self + FixVector2(Fix64(5.0 * std::cos(rad)), Fix64(5.0 * std::sin(rad)));
        const Fix64 angle = BattleFunc::GetAngle(self, target);
        EXPECT_GE(angle, Fix64::Zero) << deg;
        EXPECT_LT(angle, Fix64(360)) << deg;
        double diff = std::fabs(static_cast<double>(angle) - deg);
        // Compares the short way round the circle: an angle of 359.9 against an expected 0 differs
        // by 0.1, not by 359.9.
        if (diff > 180) diff = 360 - diff;
        EXPECT_LT(diff, 1.0) << deg;
    }
}

// A mode packs the battle type and its argument as type * 100000 + argument, so type 3 with 12
// gives 300012. Unpacking truncates towards zero, hence -300012 splits into -3 and -12 and both
// parts carry the sign.
TEST(BattleFunc, ModeNumbers) {
    const int32_t mode = BattleFunc::GetMode(table::BattleType::Invade, 12);
    EXPECT_EQ(mode, 3 * 100000 + 12);
    EXPECT_EQ(BattleFunc::GetModeBattleType(mode), table::BattleType::Invade);
    EXPECT_EQ(BattleFunc::GetModeArg(mode), 12);
    EXPECT_EQ(BattleFunc::GetModeBattleType(-mode), static_cast<table::BattleType>(-3));
    EXPECT_EQ(BattleFunc::GetModeArg(-mode), -12);
    // Wraps in 32 bits.
    EXPECT_EQ(BattleFunc::GetMode(table::BattleType::ClimbingTower, INT32_MAX),
              static_cast<int32_t>(900000u + static_cast<uint32_t>(INT32_MAX)));
}

// The raw value is value * 4096 / 100, truncated towards zero: 33 gives 1351.68 and so 1351, and
// -1 gives -40.96 and so -40. A floor would turn the latter into -41.
TEST(BattleFunc, ConfigNumbersAreHundredths) {
    struct Case {
        int64_t value, raw;
    };
    const Case cases[] = {{150, 6144}, {1, 40}, {-1, -40}, {-150, -6144}, {33, 1351}, {0, 0}, {100, 4096}};
    for (const Case& c : cases) EXPECT_EQ(BattleFunc::FromConfig(c.value).RawValue(), c.raw) << c.value;
    // The shift wraps for magnitudes of 2^51 and more, without undefined behaviour.
    EXPECT_EQ(BattleFunc::FromConfig(int64_t{1} << 52).RawValue(), 0);
    // -2^63 times 2^12 is a multiple of 2^64, so the low 64 bits that remain are zero.
    EXPECT_EQ(BattleFunc::FromConfig(INT64_MIN).RawValue(), 0);
}

TEST(BattleFunc, ListTexts) {
    // Empty items are skipped and produce no zero entry, and the default form reads each item as
    // hundredths, so 250 becomes 2.5, raw 10240.
    EXPECT_EQ(BattleFunc::ConvertListItemsFromString("100,,250", ','), (std::vector<Fix64>{Raw(4096), Raw(10240)}));
    EXPECT_TRUE(BattleFunc::ConvertListItemsFromString("", ',').empty());
    EXPECT_TRUE(BattleFunc::ConvertListItemsFromString(",,", ',').empty());
    EXPECT_EQ(BattleFunc::ConvertListItemsFromString("-50|33|", '|'), (std::vector<Fix64>{Raw(-2048), Raw(1351)}));
    EXPECT_THROW(BattleFunc::ConvertListItemsFromString("1,x", ','), ListItemFormatError);
    // The default form accepts whole numbers within 32 bits only, so a decimal point fails, as
    // does 2147483648, one above INT32_MAX.
    EXPECT_THROW(BattleFunc::ConvertListItemsFromString("1.5", ','), ListItemFormatError);
    EXPECT_THROW(BattleFunc::ConvertListItemsFromString("2147483648", ','), ListItemFormatError);

    // The int32_t form keeps numbers as they are, without the hundredths scaling, and tolerates
    // blanks and a plus sign around a number.
    EXPECT_EQ(BattleFunc::ConvertListItemsFromString<int32_t>(";7;-2147483648; +3 ", ';'),
              (std::vector<int32_t>{7, INT32_MIN, 3}));
    EXPECT_EQ(BattleFunc::ConvertListItemsFromString<float>("0.5,-2.25,1e2", ','),
              (std::vector<float>{0.5f, -2.25f, 100.0f}));
    // An item must be a number to its end; the leading 5 of "5a" is not enough.
    EXPECT_THROW(BattleFunc::ConvertListItemsFromString<float>("0,5a", ','), ListItemFormatError);
    EXPECT_EQ(BattleFunc::ConvertListItemsFromString<std::string>("a,,b c,", ','),
              (std::vector<std::string>{"a", "b c"}));
}

// Levels count from 1, so level 2 reads element 1. A level outside the list falls back to the
// first element, not the last, and an empty list yields zero.
TEST(BattleFunc, PerLevelArguments) {
    const std::vector<int32_t> list = {5, 6, 7};
    struct Case {
        int32_t level, value;
    };
    const Case cases[] = {{1, 5}, {2, 6}, {3, 7}, {0, 5}, {4, 5}, {9, 5}, {-1, 5}};
    for (const Case& c : cases) EXPECT_EQ(BattleFunc::GetArg(list, c.level), c.value) << c.level;
    EXPECT_EQ(BattleFunc::GetArg(std::vector<int32_t>{}, 1), 0);
    EXPECT_EQ(BattleFunc::GetArg(std::vector<Fix64>{}, 2), Fix64::Zero);
    EXPECT_EQ(BattleFunc::GetArg(std::vector<Fix64>{Raw(1), Raw(2)}, 2), Raw(2));

    std::vector<int32_t> args = {5, 6, 7};
    BattleFunc::SetArg(args, 60, 2);
    BattleFunc::SetArg(args, 70, 3);
    EXPECT_EQ(args, (std::vector<int32_t>{5, 60, 70}));
    BattleFunc::SetArg(args, 50, 4);  // past the end: element 0
    EXPECT_EQ(args, (std::vector<int32_t>{50, 60, 70}));
    BattleFunc::SetArg(args, 51, 0);  // below the contract: element 0 as well
    EXPECT_EQ(args, (std::vector<int32_t>{51, 60, 70}));

    // An empty list has no element 0 to fall back to, so SetArg logs an error and leaves the list
    // empty. The echo is off because this message is expected.
    base::SetLogEcho(false);
    base::LogCapture capture;
    std::vector<int32_t> empty;
    BattleFunc::SetArg(empty, 1, 1);
    BattleFunc::SetArg(empty, 1, 0);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(capture.Contains("SetArg is error"));
    // The checks above are EXPECTs, which carry on after a failure, so the echo is restored for
    // later tests either way.
    base::SetLogEcho(true);
}

namespace {

// Compares by key only, so ties can be told apart by tag.
struct Keyed {
    int key;
    char tag;
    bool operator<(const Keyed& o) const { return key < o.key; }
};

}  // namespace

TEST(BattleFunc, ClampMaxMin) {
    // On a tie Max returns its first argument and Min its second, as `a < b ? b : a` and `a < b ?
    // a : b` do. Swapping the comparison would change which of two equal items is picked.
    EXPECT_EQ(BattleFunc::Max(Keyed{1, 'a'}, Keyed{1, 'b'}).tag, 'a');
    EXPECT_EQ(BattleFunc::Min(Keyed{1, 'a'}, Keyed{1, 'b'}).tag, 'b');
    EXPECT_EQ(BattleFunc::Max(2, 9), 9);
    EXPECT_EQ(BattleFunc::Min(Raw(2), Raw(-9)), Raw(-9));

    struct Case {
        int32_t value, min, max, result;
    };
    // With the bounds crossed the order of the checks shows: 3 is both below 5 and above 1, and
    // the lower bound wins.
    const Case cases[] = {
        {5, 0, 10, 5}, {-1, 0, 10, 0},  {11, 0, 10, 10},
        {0, 0, 10, 0}, {10, 0, 10, 10}, {3, 5, 1, 5},  // min above max: below min gives min...
        {7, 5, 1, 1},                                  // ...everything else max
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleFunc::Clamp(c.value, c.min, c.max), c.result) << c.value << " in " << c.min << ".." << c.max;
    EXPECT_EQ(BattleFunc::Clamp(Raw(5000), Fix64::Zero, Fix64::One), Fix64::One);
}

// Drops the elements from index start onwards, so start is also the number left: 2 keeps cells 0
// and 1. A start at or past the end, or a negative one, removes nothing.
TEST(BattleFunc, RemoveFromToEnd) {
    struct Case {
        int32_t start;
        size_t left;
    };
    const Case cases[] = {{5, 5}, {6, 5}, {0, 0}, {2, 2}, {4, 4}, {-1, 5}};
    for (const Case& c : cases) {
        std::vector<BattleGrid> path = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
        BattleFunc::RemoveFromToEnd(path, c.start);
        ASSERT_EQ(path.size(), c.left) << c.start;
        for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i], BattleGrid(static_cast<int32_t>(i), 0));
    }
    std::vector<BattleGrid> empty;
    BattleFunc::RemoveFromToEnd(empty, 0);
    EXPECT_TRUE(empty.empty());
}

// The order of equal keys is the one the depth-limited quicksort leaves.
TEST(BattleFunc, XSortSortsInPlaceWithItsOwnOrderOfEqualKeys) {
    const std::function<int32_t(const Keyed&, const Keyed&)> byKey = [](const Keyed& a, const Keyed& b) {
        return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    };
    std::vector<Keyed> list = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}, {3, 'f'}, {2, 'g'}, {1, 'h'}};
    BattleFunc::XSort(list, byKey);
    std::string tags;
    for (const Keyed& k : list) tags += k.tag;
    // A stable sort would give "behdgacf"; here e comes before b and g before d.
    EXPECT_EQ(tags, "ebhgdacf");

    std::vector<Keyed> same = {{1, 'a'}, {1, 'b'}, {1, 'c'}, {1, 'd'}, {1, 'e'}};
    BattleFunc::XSort(same, byKey);
    tags.clear();
    for (const Keyed& k : same) tags += k.tag;
    // Equal keys are swapped too: exchanging the ends inwards turns abcde into edcba, then the
    // halves ed and ba are each swapped, which leaves decab.
    EXPECT_EQ(tags, "decab");

    // Without a comparer the list stays as it is, even though its keys 2, 1 are out of order.
    std::vector<Keyed> untouched = {{2, 'x'}, {1, 'y'}};
    BattleFunc::XSort(untouched, std::function<int32_t(const Keyed&, const Keyed&)>{});
    EXPECT_EQ(untouched[0].tag, 'x');

    std::vector<Fix64> numbers = {Raw(5), Raw(-3), Raw(9), Raw(0)};
    BattleFunc::XSort<Fix64>(numbers, [](const Fix64& a, const Fix64& b) { return a.CompareTo(b); });
    EXPECT_EQ(numbers, (std::vector<Fix64>{Raw(-3), Raw(0), Raw(5), Raw(9)}));
}

TEST(BattleFunc, SpawnOffsetsOnlyForWaysThreeAndFour) {
    for (int32_t way : {0, 1, 2, 5}) {
        BattleRandom random(nullptr, 9);
        EXPECT_EQ(BattleFunc::GetSpawnMonsterPos(random, way, BattleGrid(4, -2)), FixVector2(4, -2)) << way;
        // An unneeded draw would shift each later number taken from the same generator, so the
        // seed itself is checked.
        EXPECT_EQ(random.random.randSeed, 9u) << "no draw for way " << way;
    }
    for (int32_t way : {3, 4}) {
        BattleRandom random(nullptr, 9);
        SRandom reference(9);
        // Two draws, x before y, each give a raw offset from -1900 to 1899. That is less than the
        // half cell of 2048, so the position still rounds to its own grid cell.
        const int64_t dx = -1900 + static_cast<int64_t>(reference.Next() % 3800u);
        const int64_t dy = -1900 + static_cast<int64_t>(reference.Next() % 3800u);
        EXPECT_EQ(BattleFunc::GetSpawnMonsterPos(random, way, BattleGrid(4, -2)),
                  FixVector2(Raw(4 * 4096 + dx), Raw(-2 * 4096 + dy)))
            << way;
        EXPECT_EQ(random.random.randSeed, reference.randSeed);
    }
    // The row form reads the row's way kind.
    table::MonsterDefine flying;
    flying.Way = 4;
    BattleRandom a(nullptr, 31), b(nullptr, 31);
    EXPECT_EQ(BattleFunc::GetSpawnMonsterPos(a, flying, BattleGrid(1, 1)),
              BattleFunc::GetSpawnMonsterPos(b, 4, BattleGrid(1, 1)));
    // The moved seed proves that the row form took the branch that draws.
    EXPECT_NE(a.random.randSeed, 31u);
}

// Names must match exactly: another number, other letter case or a trailing blank is enough to be
// refused.
TEST(BattleFunc, NewGridLevels) {
    for (const char* name : {"map1000.Text", "map1011.Text", "map1021.Text", "map1031.Text"})
        EXPECT_TRUE(BattleFunc::IsNewGrideLevel(name)) << name;
    for (const char* name : {"map1001.Text", "MAP1000.Text", "map1000.text", "", "map1000.Text "})
        EXPECT_FALSE(BattleFunc::IsNewGrideLevel(name)) << name;
}

namespace {

table::ArenaDefine ArenaRow(int32_t level, int32_t medals) {
    table::ArenaDefine row;
    // The id differs from the level, so looking a row up by the wrong one of the two would show.
    row.id = level + 100;
    row.Level = level;
    row.LimitMedalNumber = medals;
    return row;
}

}  // namespace

TEST(BattleFunc, GetGradeTakesTheHighestLevelReached) {
    table::Config config;
    // The rows are out of order on purpose of the check: the answer must depend on the levels, not
    // on table position.
    for (auto row : {ArenaRow(2, 100), ArenaRow(0, 0), ArenaRow(3, 250), ArenaRow(1, 50)}) config.Arena.push_back(row);
    config.BuildIndexes();
    // A row's limit is inclusive, so 49 stays at level 0 and 50 reaches level 1. With -20 no row
    // qualifies, not even the one with limit 0, and level 0 is returned as the default.
    const struct {
        int32_t medal;
        int32_t level;
    } cases[] = {{0, 0}, {-20, 0}, {49, 0}, {50, 1}, {249, 2}, {250, 3}, {100000, 3}};
    for (const auto& c : cases) {
        const table::ArenaDefine* row = BattleFunc::GetGrade(config, c.medal);
        ASSERT_NE(row, nullptr) << c.medal;
        EXPECT_EQ(row->Level, c.level) << c.medal;
    }
}

// With 5 medals the only row, limit 10, is out of reach. The search still asks for level 0, which
// this table lacks, so the result is null and the failed lookup is logged.
TEST(BattleFunc, GetGradeWithoutAQualifyingRowAsksForLevelZero) {
    table::Config config;
    config.Arena.push_back(ArenaRow(1, 10));
    config.BuildIndexes();
    config.TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    base::SetLogEcho(false);
    base::LogCapture capture;
    EXPECT_EQ(BattleFunc::GetGrade(config, 5), nullptr);
    EXPECT_TRUE(capture.Contains("GetArenaByLevel failed, Level: 0"));
    base::SetLogEcho(true);
}
