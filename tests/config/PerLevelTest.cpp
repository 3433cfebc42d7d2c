// The per-level rule and the per-level arguments of buffs and target searches.
#include "config/PerLevel.h"

#include <gtest/gtest.h>

#include "config/BuffArgsLevels.h"
#include "config/DataReader.h"
#include "tests/base/Fix64Raw.h"

namespace {

using fixtest::Raw;

}  // namespace

// Checks how a comma-separated text becomes a list and how a level then picks one value from it.
// Texts are parsed either to plain integers or, read as hundredths, to Fix64; FillLevelLists
// stores the results in the lists of a row, and the ByLevel getters read those lists, not the
// texts. Levels count from 1: inside the list a level picks its own entry, outside it picks the
// first, and an empty list gives zero. After a text changes, FillLevelLists has to run again
// before a getter can show the new value.
TEST(PerLevel, EmptyGivesZeroLevelZeroOrPastTheEndGivesTheFirst) {
    struct Case {
        std::vector<int32_t> list;
        int32_t level;
        int32_t want;
    };
    const Case cases[] = {
        {{}, 0, 0},        {{}, 1, 0},
        {{}, 9, 0},        {{7}, 1, 7},
        {{7}, 0, 7},       {{7}, 40, 7},
        {{30, 40}, 1, 30}, {{30, 40}, 2, 40},
        {{30, 40}, 0, 30}, {{30, 40}, 3, 30},
        {{30, 40}, 5, 30}, {{30, 40}, -1, 30},
        {{1, 2, 3}, 3, 3}, {{1, 2, 3}, INT32_MAX, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table::GetArg(c.list, c.level), c.want) << "level " << c.level << " of " << c.list.size();
        EXPECT_EQ(table::GetArg(&c.list, c.level), c.want);
    }
    // The cast gives the null pointer a list type for GetArg to work with. A null list counts as
    // an empty one and gives 0.
    EXPECT_EQ(table::GetArg(static_cast<const std::vector<int32_t>*>(nullptr), 1), 0);
    const std::vector<Fix64> none;
    EXPECT_EQ(table::GetArg(none, 2), Fix64::Zero);
    EXPECT_EQ(table::GetArg(std::vector<Fix64>{Raw(5), Raw(6)}, 2), Raw(6));
}

// Both parsers get the same text. A number n becomes the raw value n x 4096 / 100, cut toward
// zero: 60 gives 2457.6 and is stored as 2457, -3 gives -122.88 and is stored as -122.
TEST(PerLevel, LevelTextsSplitAndConvert) {
    using table::ParseLevelHundredths;
    using table::ParseLevelInts;
    struct Case {
        const char* text;
        std::vector<int32_t> ints;
        std::vector<int64_t> raws;  // the same numbers as hundredths
    };
    // Empty pieces are dropped, so "10,,20," holds two numbers and "," holds none. Blanks around a
    // number and one plus sign are accepted. The last row reaches both ends of int32_t, where the
    // raw values no longer fit in 32 bits.
    const Case cases[] = {
        {"", {}, {}},
        {"50,60,75", {50, 60, 75}, {2048, 2457, 3072}},
        {"10,,20,", {10, 20}, {409, 819}},
        {",", {}, {}},
        {" 7 , -3\t", {7, -3}, {286, -122}},
        {"+5", {5}, {204}},
        {"1", {1}, {40}},
        {"-1", {-1}, {-40}},
        {"-25", {-25}, {-1024}},
        {"-2147483648,2147483647", {INT32_MIN, INT32_MAX}, {-87960930222, 87960930181}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLevelInts(c.text), c.ints) << '"' << c.text << '"';
        std::vector<int64_t> raws;
        for (Fix64 f : ParseLevelHundredths(c.text)) raws.push_back(f.RawValue());
        EXPECT_EQ(raws, c.raws) << '"' << c.text << '"';
    }
    // A piece that is not empty must be one whole int32_t. A lone blank is refused although the
    // empty text is fine, and 2147483648 is refused instead of wrapping round.
    for (const char* bad : {"1,x", "2147483648", "-2147483649", "--5", "+-5", "1.5", " ", "5 5", "0x10"})
        EXPECT_THROW(ParseLevelInts(bad), table::TableFormatError) << '"' << bad << '"';
}

// Each getter reads the list of its own text column (31 of them), by the per-level rule.
TEST(PerLevel, EveryBuffGetterReadsItsColumn) {
    using B = table::BuffArgs;
    // Member pointers tie a text column to its getter, so one loop can fill and read every pair;
    // the name only labels a failure.
    struct Getter {
        std::string B::*text;
        Fix64 (B::*get)(int32_t) const;
        const char* name;
    };
    const Getter getters[] = {
        {&B::PoisonDamage, &B::GetPoisonDamageByLevel, "PoisonDamage"},
        {&B::AttackPoisonDamage, &B::GetAttackPoisonDamageByLevel, "AttackPoisonDamage"},
        {&B::Speed, &B::GetSpeedByLevel, "Speed"},
        {&B::Range, &B::GetRangeByLevel, "Range"},
        {&B::SkillTriggerProb, &B::GetSkillTriggerProbByLevel, "SkillTriggerProb"},
        {&B::AttackRate, &B::GetAttackRateByLevel, "AttackRate"},
        {&B::AttackValue, &B::GetAttackValueByLevel, "AttackValue"},
        {&B::CritRate, &B::GetCritRateByLevel, "CritRate"},
        {&B::CritDamageRate, &B::GetCritDamageRateByLevel, "CritDamageRate"},
        {&B::SkillCDRate, &B::GetSkillCDRateByLevel, "SkillCDRate"},
        {&B::BuffTimeRate, &B::GetBuffTimeRateByLevel, "BuffTimeRate"},
        {&B::DebuffTimeRate, &B::GetDebuffTimeRateByLevel, "DebuffTimeRate"},
        {&B::HealRate, &B::GetHealRateByLevel, "HealRate"},
        {&B::NormalAttackCDRate, &B::GetNormalAttackCDRateByLevel, "NormalAttackCDRate"},
        {&B::PDEFRate, &B::GetPDEFRateByLevel, "PDEFRate"},
        {&B::MDEFRate, &B::GetMDEFRateByLevel, "MDEFRate"},
        {&B::MinAttackValueRate, &B::GetMinAttackValueRateByLevel, "MinAttackValueRate"},
        {&B::MaxAttackPropRate, &B::GetMaxAttackPropRateByLevel, "MaxAttackPropRate"},
        {&B::IgnorePDEFRate, &B::GetIgnorePDEFRateByLevel, "IgnorePDEFRate"},
        {&B::IgnoreMDEFRate, &B::GetIgnoreMDEFRateByLevel, "IgnoreMDEFRate"},
        {&B::ComboNormalAttackRate, &B::GetComboNormalAttackRateByLevel, "ComboNormalAttackRate"},
        {&B::ComboSkillRate, &B::GetComboSkillRateByLevel, "ComboSkillRate"},
        {&B::MissRate, &B::GetMissRateByLevel, "MissRate"},
        {&B::Shield, &B::GetShieldByLevel, "Shield"},
        {&B::MPRecover, &B::GetMPRecoverByLevel, "MPRecover"},
        {&B::HPRate, &B::GetHPRateByLevel, "HPRate"},
        {&B::SpeedLimitRate, &B::GetSpeedLimitRateByLevel, "SpeedLimitRate"},
        {&B::Knockback, &B::GetKnockbackByLevel, "Knockback"},
        {&B::ExtraDamage, &B::GetExtraDamageByLevel, "ExtraDamage"},
        {&B::Protection, &B::GetProtectionByLevel, "Protection"},
        {&B::HealTower, &B::GetHealTowerByLevel, "HealTower"},
    };
    // The number is kept by hand: a new column needs a row above and a higher count here.
    ASSERT_EQ(std::size(getters), 31u);
    B args;
    EXPECT_EQ(args.GetRangeByLevel(1), Fix64::Zero);  // before the lists are filled
    // Column k holds "k00,k50": level 2 reads k50 hundredths; nothing else holds that number.
    for (size_t k = 0; k < std::size(getters); ++k)
        args.*getters[k].text = std::to_string((k + 1) * 100) + "," + std::to_string((k + 1) * 100 + 50);
    table::FillLevelLists(args);
    for (size_t k = 0; k < std::size(getters); ++k) {
        // For k = 0 the text is "100,150". Level 2 reads 150 hundredths, raw 6144; level 9 is past
        // the end and falls back to 100 hundredths, which is raw 4096.
        const int64_t second = static_cast<int64_t>((k + 1) * 100 + 50);
        EXPECT_EQ((args.*getters[k].get)(2).RawValue(), table::HundredthsToRaw(second)) << getters[k].name;
        EXPECT_EQ((args.*getters[k].get)(9).RawValue(), static_cast<int64_t>(k + 1) * 4096) << getters[k].name;
    }
    EXPECT_EQ(args.NoramlAttackCDRateList.size(), 2u);
}

TEST(PerLevel, BuffArgumentsByLevel) {
    table::BuffArgs args;
    args.Speed = "30,40";
    args.PoisonDamage = "-25";
    table::FillLevelLists(args);
    struct Case {
        int32_t level;
        int64_t speed;
    };
    // 30 hundredths are 1228.8 raw and 40 are 1638.4, both cut to whole numbers. Levels 0 and 5
    // miss the two entries and give the first, the single -25 answers at every level tried, and
    // Range without a text stays zero.
    for (const Case& c : {Case{1, 1228}, Case{2, 1638}, Case{0, 1228}, Case{5, 1228}}) {
        EXPECT_EQ(args.GetSpeedByLevel(c.level).RawValue(), c.speed) << c.level;
        EXPECT_EQ(args.GetPoisonDamageByLevel(c.level).RawValue(), -1024) << c.level;
        EXPECT_EQ(args.GetRangeByLevel(c.level), Fix64::Zero) << c.level;
    }
    args.Speed = "";
    table::FillLevelLists(args);  // refilling replaces the lists
    EXPECT_TRUE(args.SpeedList.empty());
    // One bad piece fails the whole call, even after a good number.
    args.Range = "5,oops";
    EXPECT_THROW(table::FillLevelLists(args), table::TableFormatError);
}

TEST(PerLevel, TargetArgumentsAndCopies) {
    table::TargetArgs row;
    row.R1 = "3,4,5";
    row.R2 = "150";
    row.Width = "";
    row.Tags = "10,12";
    row.Team = "1,2";
    row.ExceptTags = "17";
    row.Rule = table::TargetRule::Nearest;
    row.Count = 0;
    table::FillLevelLists(row);
    // R1 has three entries, so levels 0 and 4 lie just outside on either side and both give 3.
    EXPECT_EQ(row.GetR1ByLevel(2), 4);
    EXPECT_EQ(row.GetR1ByLevel(0), 3);
    EXPECT_EQ(row.GetR1ByLevel(4), 3);
    EXPECT_EQ(row.GetR2ByLevel(3), 150);  // plain integers: no hundredths here
    EXPECT_EQ(row.GetWidthByLevel(1), 0);
    EXPECT_EQ(row.TagsList, (std::vector<int32_t>{10, 12}));
    EXPECT_EQ(row.ExceptTagsList, (std::vector<int32_t>{17}));
    EXPECT_EQ(row.TeamList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(row.Count, 0);  // 0 stands for 1000 only after the load-time presets

    table::TargetArgs copy(row);
    EXPECT_EQ(copy.R1, "3,4,5");
    EXPECT_EQ(copy.Rule, table::TargetRule::Nearest);
    EXPECT_EQ(copy.R1List, row.R1List);
    EXPECT_EQ(copy.TagsList, row.TagsList);
    // The copy must own its lists, so changing them here may not show in row. Equality is checked
    // above, before these changes.
    copy.R1List.clear();
    copy.TagsList.push_back(99);
    copy.RangeType = table::TargetRangeType::Circle;
    EXPECT_EQ(row.R1List, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(row.TagsList, (std::vector<int32_t>{10, 12}));
    // RangeType was not set on row, so this is its default value, untouched by the change to the
    // copy.
    EXPECT_EQ(row.RangeType, table::TargetRangeType::FullRange);
    // The copy still has the text "3,4,5" in R1, but the getter reads the cleared R1List and gives
    // 0.
    EXPECT_EQ(copy.GetR1ByLevel(2), 0);
}
