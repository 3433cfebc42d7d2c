// The automatic player's hero skill decision and aiming.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "base/Log.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/ai/AIFixture.h"

using aitest::AIWorld;
using flowtest::kWalker;

namespace {

constexpr int32_t kCircle = 100130;
constexpr int32_t kAll = 100230;
constexpr int32_t kBand = 100120;
constexpr int32_t kFar = 101020;
constexpr int32_t kRoadSummon = 100430;

struct SkillWorld : AIWorld {
    SkillWorld() {
        Skill(kCircle, table::TargetRangeType{1}, "200", 1);
        Skill(kAll, table::TargetRangeType{0}, "0", 2).Priority = 2;  // first in the hero's list
        Skill(kBand, table::TargetRangeType{0}, "0", 0).MinRange = 2;
        Skill(kFar, table::TargetRangeType{0}, "0", 0);
        Skill(kRoadSummon, table::TargetRangeType{0}, "0", 0);
        map.Waves.push_back(Wave({kWalker}, {0}, {1}, {100}));
    }
    table::ActiveSkillDefine& Skill(int32_t id, table::TargetRangeType range, std::string r1, int32_t minTargets) {
        table::ActiveSkillDefine s;
        s.id = id;
        s.cd = Fix64(10);
        s.RangeOfHero = 5;
        s.MinRange = 0;
        s.MinTargetNum = minTargets;
        s.TargetArgs.RangeType = range;
        s.TargetArgs.R1 = std::move(r1);
        config->ActiveSkill.push_back(s);
        return config->ActiveSkill.back();
    }
    // The hero with only the given skills, unlocked and ready.
    void Give(std::vector<int32_t> ids) {
        for (int32_t id : ids) hero().AddActiveSkill(id, 1, false);
    }
    // A monster `d` road cells from the hero (the road runs (0,5) to (9,5), ten cells walked).
    ::Monster* At(int32_t d) { return run->PlaceMonster(kWalker, FixVector2(Fix64(10 - d), Fix64(5))); }
    std::vector<BattleRecord::Input> Skills() {
        std::vector<BattleRecord::Input> out;
        for (auto& i : TakeRecorded())
            if (i.type == InputType::UseSkill) out.push_back(i);
        return out;
    }
};

}  // namespace

TEST(DefenseAIAim, TheRecordedFormIsTheRawValueOverAHundred) {
    struct Case {
        Fix64 v;
        int32_t e;
    };
    for (const Case& c : {Case{Fix64(10), 409}, Case{Fix64(4), 163}, Case{Fix64(1230), 50380}, Case{Fix64(560), 22937},
                          Case{Fix64(-10), -409}})
        EXPECT_EQ(DefenseAI::E(c.v), c.e) << static_cast<double>(c.v);
}

TEST(DefenseAIAim, CheckSkillReadyCases) {
    SkillWorld w;
    w.Make();
    w.Give({kCircle});
    DefenseAI& ai = w.ai();
    ActiveSkillBase& skill = *w.hero().ActiveSkills.back();
    EXPECT_TRUE(ai.CheckSkillReady(skill));
    w.hero().Prop->SkillCD = Fix64(1);
    EXPECT_FALSE(ai.CheckSkillReady(skill));
    w.hero().Prop->SkillCD = Fix64::Zero;
    skill.CD = Fix64(2);
    EXPECT_FALSE(ai.CheckSkillReady(skill));
    skill.CD = Fix64::Zero;
    skill.Islocked = true;
    EXPECT_FALSE(ai.CheckSkillReady(skill));
    skill.Islocked = false;
    w.hero().Fsm->ForceChangeState(static_cast<int32_t>(HeroState::HeroRun), StateArgs{std::any(false)});
    EXPECT_FALSE(ai.CheckSkillReady(skill));
}

TEST(DefenseAIAim, TheRoadBandFiresForThreeToFiveCellsWithMinRangeTwoAndRangeFive) {
    for (int32_t d : {2, 3, 4, 5, 6}) {
        SkillWorld w;
        w.Make();
        w.Give({kBand});
        w.At(d);
        w.ai().HeroSkillAttackAI();
        const auto cast = w.Skills();
        EXPECT_EQ(cast.size(), (d >= 3 && d <= 5) ? 1u : 0u) << d;
        if (!cast.empty()) {
            const FixVector3 pos = w.hero().Prop->Pos();
            EXPECT_EQ(cast[0].args, (std::vector<int32_t>{kBand, DefenseAI::E(pos.x), DefenseAI::E(pos.z)}));
        }
    }
}

TEST(DefenseAIAim, OneSkillPerTickAndTheAllTargetMinimum) {
    SkillWorld w;
    w.Make();
    w.Give({kAll, kBand});
    w.At(3);
    w.At(3);
    w.ai().HeroSkillAttackAI();
    // Two monsters do not pass MinTargetNum 2: the band skill, second in the list, is cast.
    auto cast = w.Skills();
    ASSERT_EQ(cast.size(), 1u);
    EXPECT_EQ(cast[0].args[0], kBand);
    w.At(4);
    w.ai().HeroSkillAttackAI();
    cast = w.Skills();
    ASSERT_EQ(cast.size(), 1u);  // both could cast; only the first in the hero's list is
    EXPECT_EQ(cast[0].args[0], kAll);
}

TEST(DefenseAIAim, TheFarMonsterSkillWithoutMonstersNeedsTenWalkedCells) {
    SkillWorld w;
    w.Make();
    w.Give({kFar});
    DefenseAI& ai = w.ai();
    ASSERT_EQ(ai.AlreadyWalkedPath.size(), 10u);
    ai.HeroSkillAttackAI();
    EXPECT_EQ(w.Skills().size(), 1u);
    ai.AlreadyWalkedPath.pop_back();
    ai.HeroSkillAttackAI();
    EXPECT_EQ(w.Skills().size(), 0u);
    // With monsters it needs one ten or more road cells away.
    ai.AlreadyWalkedPath.emplace_back(9, 5);
    w.At(3);
    ai.HeroSkillAttackAI();
    EXPECT_EQ(w.Skills().size(), 0u);
}

TEST(DefenseAIAim, CircleCastsAtTheGroupTheSearchFindsOrAtTheMonster) {
    {
        // Nearest monster 9 cells away and out of band: nothing.
        SkillWorld w;
        w.Make();
        w.Give({kCircle});
        w.run->PlaceMonster(kWalker, FixVector2(Fix64(1), Fix64(1)));
        w.ai().HeroSkillAttackAI();
        EXPECT_TRUE(w.Skills().empty());
    }
    {
        // Ten cells: three monsters in the circle, which lies below L (200 hundredths): the
        // search's point nearest to the unscaled monster point wins, the first of equal ones.
        SkillWorld w;
        w.Make();
        w.Give({kCircle});
        w.ai().AlreadyWalkedPath.emplace_back(9, 6);
        for (int i = 0; i < 3; ++i) w.run->PlaceMonster(kWalker, FixVector2(Fix64(1), Fix64(1)));
        EXPECT_EQ(w.ai().GetCircleCenter(FixVector2(Fix64(1), Fix64(1)), 200.0f, 3), FixVector2(Fix64(20), Fix64(40)));
        w.ai().HeroSkillAttackAI();
        const auto cast = w.Skills();
        ASSERT_EQ(cast.size(), 1u);
        EXPECT_EQ(cast[0].args, (std::vector<int32_t>{kCircle, DefenseAI::E(Fix64(20)), DefenseAI::E(Fix64(40))}));
    }
    {
        // A group elsewhere: the search covers nothing there, so the cast is at the monster.
        SkillWorld w;
        w.Make();
        w.Give({kCircle});
        w.At(1);  // (9, 5)
        EXPECT_EQ(w.ai().GetCircleCenter(FixVector2(Fix64(9), Fix64(5)), 200.0f, 1), FixVector2());
        w.ai().HeroSkillAttackAI();
        const auto cast = w.Skills();
        ASSERT_EQ(cast.size(), 1u);
        EXPECT_EQ(cast[0].args, (std::vector<int32_t>{kCircle, 36864, 20480}));
    }
}

TEST(DefenseAIAim, TheRoadSummonCastsAtTheFourthRoadCellFromTheHero) {
    SkillWorld w;
    w.Make();
    w.Give({kRoadSummon});
    w.At(2);
    w.ai().HeroSkillAttackAI();
    const auto cast = w.Skills();
    ASSERT_EQ(cast.size(), 1u);
    // Road cell (6, 5) x 100.
    EXPECT_EQ(cast[0].args, (std::vector<int32_t>{kRoadSummon, DefenseAI::E(Fix64(600)), DefenseAI::E(Fix64(500))}));
}

TEST(DefenseAIAim, AskingAChanceSkillLeavesItsChanceAsItWas) {
    SkillWorld w;
    w.Skill(100240, table::TargetRangeType{1}, "200", 1).TriggerProbability = {Fix64(50)};
    w.Make();
    w.Give({100240});
    ActiveSkillBase& skill = *w.hero().ActiveSkills.back();
    ASSERT_EQ(skill.SkillTriggerType, SkillTriggerType::CDRandom);
    skill.CD = Fix64(3);
    skill.SkillRandomRate = 37;
    EXPECT_FALSE(w.ai().CheckSkillReady(skill));
    EXPECT_EQ(skill.SkillRandomRate, 37);  // the battle's state is not the automatic player's to change
}

TEST(DefenseAIMends, ACircleSizeTheSearchCannotCoverSearchesNothing) {
    // Three monsters at (12, 11).
    SkillWorld w;
    w.Make();
    for (int i = 0; i < 3; ++i) w.run->PlaceMonster(kWalker, FixVector2(Fix64(12), Fix64(11)));
    const FixVector2 p(Fix64(12), Fix64(11));
    struct Covered {
        float r;
        FixVector2 c;
    };
    // Sizes the search covers keep their result, the largest included: for 1000 the square is
    // cut at L (points from 700 up to 1000), for the largest the point nearest to the unscaled
    // (12, 11) is (20, 20).
    for (const Covered& k : {Covered{1000.0f, FixVector2(Fix64(800), Fix64(800))},
                             Covered{DefenseAI::MaxCircleSearchSize, FixVector2(Fix64(20), Fix64(20))}}) {
        base::LogCapture log;
        EXPECT_EQ(w.ai().GetCircleCenter(p, k.r, 3), k.c) << k.r;
        EXPECT_FALSE(log.Contains("circle search size")) << k.r;
    }
    // Not a number, infinite, past the integers either way (2147483647 as a float is 2^31), or
    // beyond the covered size (a million would scan 5 * 10^9 points): no group, with a line saying why.
    const float inf = std::numeric_limits<float>::infinity();
    for (float r : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 2147483647.0f, -3e9f, 1e6f, 10000.5f}) {
        base::LogCapture log;
        EXPECT_EQ(w.ai().GetCircleCenter(p, r, 3), FixVector2()) << r;
        EXPECT_TRUE(log.Contains("AI: circle search size")) << r;
    }
    // A negative size within the integers scans nothing, as it always did, and says nothing.
    base::LogCapture log;
    EXPECT_EQ(w.ai().GetCircleCenter(p, -2147483648.0f, 3), FixVector2());
    EXPECT_FALSE(log.Contains("circle search size"));
}

TEST(DefenseAIMends, ACircleSkillOfAnUncoveredSizeCastsAtTheMonster) {
    // R1 loads only as whole numbers; the largest becomes 2^31 as the float the search reads.
    for (const char* r1 : {"2147483647", "1000000", "10001"}) {
        SkillWorld w;
        for (auto& s : w.config->ActiveSkill)
            if (s.id == kCircle) s.TargetArgs.R1 = r1;
        w.Make();
        w.Give({kCircle});
        w.At(1);  // (9, 5), in the band
        base::LogCapture log;
        w.ai().HeroSkillAttackAI();
        const auto cast = w.Skills();
        ASSERT_EQ(cast.size(), 1u) << r1;
        EXPECT_EQ(cast[0].args, (std::vector<int32_t>{kCircle, 36864, 20480})) << r1;  // (9, 5) x 100
        EXPECT_TRUE(log.Contains("AI: circle search size")) << r1;
    }
}

TEST(DefenseAIAim, R1IsReadAsOnePlainNumber) {
    struct Case {
        const char* r1;
        std::optional<float> size;
    };
    const Case cases[] = {
        {"600", 600.0f},
        {"-20", -20.0f},
        {"12.5", 12.5f},
        {"0.1", 0.1f},
        {"600,700,800", std::nullopt},
        {"12abc", std::nullopt},
        {" 600", std::nullopt},
        {"600 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"+5", std::nullopt},
        {"5.", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1000000000000000000000000000000000000000", std::nullopt},  // past the float range
    };
    for (const Case& c : cases) EXPECT_EQ(DefenseAI::CircleSizeOf(c.r1), c.size) << c.r1;
}

TEST(DefenseAIMends, AnR1OfSeveralNumbersEndsTheFrameThatAimsWithIt) {
    // Played through the facade: the automatic player aims in its tick, inside a logic frame. The
    // hero has no movement points, so the ticks do not walk it instead, and the monster stands.
    for (const char* r1 : {"600", "600,700,800"}) {
        SkillWorld w;
        for (auto& s : w.config->ActiveSkill)
            if (s.id == kCircle) s.TargetArgs.R1 = r1;
        for (auto& m : w.config->Monster)
            if (m.id == kWalker) m.MoveSpeed = Fix64::Zero;
        w.Make();
        w.Give({kCircle});
        w.hero().Prop->MovePoint(0);
        w.At(1);
        w.ai().SetStartAI(true);
        base::SetLogEcho(false);
        base::LogCapture log;
        size_t casts = 0;
        for (int32_t i = 0; i < 60; ++i) {
            w.Steps(1);
            casts += w.Skills().size();
        }
        base::SetLogEcho(true);
        const bool plain = std::string(r1) == "600";
        // Every tick aims again (the test takes the recorded casts away before they apply).
        EXPECT_EQ(casts > 0, plain) << r1;
        EXPECT_EQ(w.battle().FrameErrors() > 0, !plain) << r1;
        EXPECT_EQ(log.Contains("R1 \"600,700,800\" is not a number"), !plain) << r1;
    }
}
