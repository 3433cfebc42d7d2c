/*
 * Checks the property object behind a unit: model heights, grid position, modifier totals and
 * attack rolls. The fixture makes one plain unit, and Make gives it a new property object, so a
 * test or table row can start from unmodified numbers. Some inputs are setters that refresh a
 * stored total, others are bare fields whose limits apply when a getter is called. Attack rolls
 * draw from the battle's random generator, so the number of draws is checked as strictly as the
 * results.
 */
#include "battle/sim/units/UnitProperty.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/units/Unit.h"
#include "tests/base/Fix64Raw.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using fixtest::Raw;
using unittest::TestBattle;

class UnitPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Raw units of 1/4096: height 2.0, center 1.0, head 1.5 and attack point 1.25.
        battle.Model("knight", 8192, 4096, 6144, 5120);
        battle.Finish();
        unit = std::make_unique<Unit>(battle);
    }
    // SetProp takes over the new object in place of the previous one, so a reference from an
    // earlier call must not be used after the next.
    UnitProperty& Make(Fix64 scale = Fix64::One, const std::string& model = "") {
        unit->SetProp(std::make_unique<UnitProperty>(battle, unit.get(), 1, scale, model));
        return *unit->Prop;
    }
    TestBattle battle;
    std::unique_ptr<Unit> unit;
};

// Scale 1.5 turns center 4096 into 6144, head 6144 into 9216 and attack point 5120 into 7680,
// while Height stays at 8192.
TEST_F(UnitPropertyTest, HeightsComeFromTheModelRowScaledExceptHeight) {
    UnitProperty& p = Make(Raw(6144), "knight");  // scale 1.5
    ASSERT_NE(p.ModelDefine, nullptr);
    EXPECT_EQ(p.Height, Raw(8192));
    EXPECT_EQ(p.Center, Raw(6144));
    EXPECT_EQ(p.Head, Raw(9216));
    EXPECT_EQ(p.AttackPoint, Raw(7680));
    // 1 selects the foot, 2 the center and 3 the head; 0 and -1 fall back to the head.
    struct Case {
        int32_t hitPoint;
        Fix64 y;
    } cases[] = {{0, p.Head}, {1, p.Foot}, {2, p.Center}, {3, p.Head}, {-1, p.Head}};
    for (const Case& c : cases) EXPECT_EQ(p.GetHitY(c.hitPoint), c.y) << c.hitPoint;
    p.Pos(FixVector3(Fix64(2), Fix64(1), Fix64(3)));
    EXPECT_EQ(p.AttackPos(), FixVector3(Fix64(2), Fix64(1) + Raw(7680), Fix64(3)));
    EXPECT_EQ(p.GetHitPos(2), FixVector3(Fix64(2), Fix64(1) + Raw(6144), Fix64(3)));
    // An empty name keeps the row; an unknown one leaves none (the heights stay).
    p.SetModel("");
    EXPECT_NE(p.ModelDefine, nullptr);
    p.SetModel("nobody");
    EXPECT_EQ(p.ModelDefine, nullptr);
    EXPECT_EQ(p.Height, Raw(8192));
    // With no model row from the start there is no earlier height to keep, so the head is at zero.
    EXPECT_EQ(Make(Fix64::One, "nobody").Head, Fix64::Zero);
}

// Cells round to the nearest whole number with halves going up, so 2.5 gives 3 but -3.5 gives -3.
// World x maps to the cell's x and world z to its y. Height plays no part, and the cell is not
// clamped to the map.
TEST_F(UnitPropertyTest, PositionWritesAlwaysUpdateTheCell) {
    UnitProperty& p = Make();
    struct Case {
        Fix64 x, z;
        int32_t gx, gy;
    } cases[] = {{Raw(10240), Raw(4095), 3, 1},        // 2.5 rounds up, 0.99 to 1
                 {Raw(-14336), Raw(409600), -3, 100},  // -3.5 rounds up to -3; far off any map
                 {Fix64(7), Fix64(-2), 7, -2}};
    for (const Case& c : cases) {
        p.Pos(FixVector3(c.x, Fix64(9), c.z));
        EXPECT_EQ(p.GridPos, BattleGrid(c.gx, c.gy));
        EXPECT_EQ(p.Pos().y, Fix64(9));
    }
}

// Each row: a list of writes, then the totals they leave.
TEST_F(UnitPropertyTest, ModifierWritesRecomputeTheirTotals) {
    struct Case {
        std::string name;
        std::function<void(UnitProperty&)> writes;
        std::function<Fix64(const UnitProperty&)> total;
        Fix64 expected;
    } cases[] = {
        {"trigger chance stays zero until an input is written", [](UnitProperty&) {},
         [](const UnitProperty& p) { return p.TotalTriggerProb; }, Fix64::Zero},
        {"trigger chance from a buff alone", [](UnitProperty& p) { p.SkillTriggerProbBuff(Fix64(20)); },
         [](const UnitProperty& p) { return p.TotalTriggerProb; }, Raw(4096 + 819)},
        {"trigger chance: two factors, each truncated",
         [](UnitProperty& p) {
             p.PanelSkillTriggerProbBuff(Fix64(10));
             p.SkillTriggerProbBuff(Fix64(10));
         },
         [](const UnitProperty& p) { return p.TotalTriggerProb; }, Raw((4505 * 4505) >> 12)},
        {"skill chance scaled by the total", [](UnitProperty& p) { p.SkillTriggerProbBuff(Fix64(50)); },
         [](const UnitProperty& p) { return p.GetSkillTriggerProp(Fix64(40)); }, Fix64(60)},
        {"range is panel x (1 + r / 100) with 10 % as raw 409",
         [](UnitProperty& p) {
             p.RangeBuff(Fix64(10));
             p.PanelRange(Fix64(3));
         },
         [](const UnitProperty& p) { return p.Range; }, Raw(3 * 4505)},
        {"crit rate is a sum",
         [](UnitProperty& p) {
             p.PanelCritRate(Fix64(5));
             p.CritRateBuff(Fix64(-7));
         },
         [](const UnitProperty& p) { return p.CritRate; }, Fix64(-2)},
        {"crit damage is a sum",
         [](UnitProperty& p) {
             p.CritDamageRateBuff(Fix64(30));
             p.PanelCritDamageRate(Fix64(100));
         },
         [](const UnitProperty& p) { return p.CritDamageRate; }, Fix64(130)},
        {"max attack: flat first, then percent",
         [](UnitProperty& p) {
             p.panelMaxAttack = Fix64(100);
             p.AttackValueBuff(Fix64(20));
             p.AttackRateBuff(Fix64(50));
         },
         [](const UnitProperty& p) { return p.MaxAttack(); }, Fix64(180)},
        {"buff time never below the common limit", [](UnitProperty& p) { p.buffTimeRate = Fix64(-80); },
         [](const UnitProperty& p) { return p.BuffTimeRate(); }, Fix64(-50)},
        {"buff time above the limit is the field", [](UnitProperty& p) { p.buffTimeRate = Fix64(-20); },
         [](const UnitProperty& p) { return p.BuffTimeRate(); }, Fix64(-20)},
        {"debuff time floor", [](UnitProperty& p) { p.debuffTimeRate = Fix64(-51); },
         [](const UnitProperty& p) { return p.DebuffTimeRate(); }, Fix64(-50)},
        {"normal attack cooldown floor", [](UnitProperty& p) { p.normalAttackCDRateBuff = Fix64(-300); },
         [](const UnitProperty& p) { return p.NormalAttackCDRateBuff(); }, Fix64(-50)},
    };
    for (const Case& c : cases) {
        // A new object per row keeps one row's writes out of the next. The floors of -50 come from
        // the getters, as the fields themselves are assigned directly.
        UnitProperty& p = Make();
        c.writes(p);
        EXPECT_EQ(c.total(p), c.expected) << c.name;
    }
}

// This write multiplies the panel minimum in place, so writing 0 multiplies by one and does not
// undo the earlier 50: 100 goes to 150, 150, then 225. The getter returns just the last value
// written, not the compounded effect.
TEST_F(UnitPropertyTest, MinimumAttackModifierCompoundsOnEveryWrite) {
    UnitProperty& p = Make();
    p.panelMinAttack = Fix64(100);
    const struct {
        int32_t write;
        Fix64 min;
    } steps[] = {{50, Fix64(150)}, {0, Fix64(150)}, {50, Fix64(225)}};
    for (const auto& s : steps) {
        p.MinAttackRateBuff(s.write);
        EXPECT_EQ(p.PanelMinAttack(), s.min);
        EXPECT_EQ(p.MinAttackRateBuff(), s.write);
    }
}

// The seed moves on with each draw and so serves as a draw counter: 20 calls of PanelAttack and 2
// of Attack make 22. An extra or missing draw would shift the battle's later random results.
TEST_F(UnitPropertyTest, EveryAttackReadDrawsOnceAndMaxAttackDrawsNone) {
    UnitProperty& p = Make();
    p.panelMinAttack = Fix64(10);
    p.panelMaxAttack = Fix64(20);
    const uint64_t before = battle.random.random.randSeed;
    (void)p.MaxAttack();
    EXPECT_EQ(battle.random.random.randSeed, before);
    for (int32_t i = 0; i < 20; ++i) {
        const Fix64 a = p.PanelAttack();
        EXPECT_GE(a, Fix64(10));
        // The upper bound is exclusive, so a roll stays below the panel maximum.
        EXPECT_LT(a, Fix64(20));
    }
    (void)p.Attack();
    (void)p.Attack();
    EXPECT_EQ(battle.random.random.randSeed, TestBattle::After(before, 22));
}

// Bounds that make no range give the minimum and still take exactly one draw, so the battle's
// later draws are the ones a battle with valid bounds would make.
TEST_F(UnitPropertyTest, PanelAttackWithoutARangeGivesTheMinimumAfterOneDraw) {
    UnitProperty& p = Make();
    struct Case {
        int32_t min, max;
    } cases[] = {{30, 30}, {45, 30}, {-5, -9}};
    for (const Case& c : cases) {
        p.panelMinAttack = Fix64(c.min);
        p.panelMaxAttack = Fix64(c.max);
        const uint64_t before = battle.random.random.randSeed;
        EXPECT_EQ(p.PanelAttack(), Fix64(c.min));
        EXPECT_EQ(battle.random.random.randSeed, TestBattle::After(before, 1));
    }
    // Raised past the maximum by the minimum-attack modifier.
    p.panelMinAttack = Fix64(100);
    p.panelMaxAttack = Fix64(120);
    p.MinAttackRateBuff(50);
    p.AttackValueBuff(Fix64(10));
    // The modifier raised the minimum to 150, above the maximum of 120, so the roll gives 150 and
    // the flat 10 makes it 160.
    EXPECT_EQ(p.Attack(), Fix64(160));
}

// Counters let overlapping effects stack: a stun count of 2 stays in force until it is back at
// zero. A negative count, as for NoMiss here, reads as not in force.
TEST_F(UnitPropertyTest, CountersAreInForceAboveZero) {
    UnitProperty& p = Make();
    EXPECT_FALSE(p.IsStun());
    p.Stun = 2;
    p.Silence = 1;
    p.NoMiss = -1;
    EXPECT_TRUE(p.IsStun());
    EXPECT_TRUE(p.IsSilence());
    EXPECT_FALSE(p.IsNoMiss());
    EXPECT_FALSE(p.IsForbidAttack());
    // The plain property reports None, whereas a tower's property reports the damage type of its
    // row.
    EXPECT_EQ(p.GetNormalDamageType(), table::DamageType::None);
}

}  // namespace
