/*
 * Checks the SRandom generator and BattleRandom, which wraps one and writes its draws to a
 * BattleLog. ReferenceDraws models the generator separately; it is first compared with literal
 * values and then supplies expected results to the later tests. Two things matter throughout: the
 * value a call returns, and how many draws it used, seen from the next draw or from randSeed. A
 * bounded call that took more or fewer draws than one would shift everything drawn after it from
 * the same generator.
 */
#include "battle/sim/core/SRandom.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleErrors.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleRandom.h"
#include "tests/base/Fix64Raw.h"

namespace {

using fixtest::Raw;

// The draws of a generator, computed independently of SRandom.
std::vector<uint32_t> ReferenceDraws(uint32_t seed, int n) {
    std::vector<uint32_t> out;
    uint64_t state = seed;  // unsigned: the multiply-add wraps modulo 2^64
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // A draw is bits 16 to 47 of the state, taken after the step. Seed 1 steps to 1103527590,
        // which shifts to 16838; seed 0 steps to 12345, which shifts to 0.
        out.push_back(static_cast<uint32_t>(state >> 16));
    }
    return out;
}

}  // namespace

TEST(SRandom, FirstDrawsArePinned) {
    struct Case {
        uint32_t seed;
        std::vector<uint32_t> draws;
    };
    const Case cases[] = {
        {0, {0u, 207868892u, 1862117124u}},
        {1, {16838u, 1507104382u, 2521180033u, 3848848491u, 3608738123u}},
        {42, {707209u, 3236151945u, 3772955557u}},
    };
    for (const Case& c : cases) {
        SRandom r(c.seed);
        for (uint32_t expected : c.draws) EXPECT_EQ(r.Next(), expected) << "seed " << c.seed;
        // The model must reproduce the same literals, since later tests take their expected values
        // from it.
        EXPECT_EQ(ReferenceDraws(c.seed, static_cast<int>(c.draws.size())), c.draws);
    }
}

TEST(SRandom, SameSeedSameSequence) {
    SRandom a(987654321), b(987654321);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());
    // A draw shows only 32 bits of the 64-bit state, so the states are compared as well.
    EXPECT_EQ(a.randSeed, b.randSeed);
}

// Every bounded form derives its result from exactly one draw.
TEST(SRandom, BoundedFormsUseOneDraw) {
    // One draw for each of the eight calls below: the last one equals d[7] only if the seven
    // before it took exactly one each.
    const std::vector<uint32_t> d = ReferenceDraws(7, 8);
    SRandom r(7);
    EXPECT_EQ(r.Next(1000u), d[0] % 1000u);
    EXPECT_EQ(r.Next(1000), static_cast<int32_t>(d[1] % 1000u));
    // A negative bound counts by its magnitude, and the result stays in 0..6 rather than turning
    // negative.
    const int32_t negative = r.Next(-7);
    EXPECT_EQ(negative, static_cast<int32_t>(d[2] % 7u));
    EXPECT_GE(negative, 0);
    EXPECT_LE(negative, 6);
    EXPECT_EQ(r.Range(10u, 20u), 10u + d[3] % 10u);
    EXPECT_EQ(r.Range(-5, 5), -5 + static_cast<int32_t>(d[4] % 10u));
    // The Fix64 form works in raw units: the span is 3800, so results run from -1900 to 1899.
    EXPECT_EQ(r.Range(Raw(-1900), Raw(1900)).RawValue(), -1900 + static_cast<int64_t>(d[5] % 3800u));
    // The magnitude 2147483648 does not fit int32_t, but the remainder is at most 2147483647 and
    // does.
    EXPECT_EQ(r.Next(INT32_MIN), static_cast<int32_t>(d[6] % 2147483648u));
    EXPECT_EQ(r.Next(), d[7]);
}

// A zero span answers the lower bound and still draws once, so later draws stay in step.
TEST(SRandom, ZeroSpanDrawsOnceAndAnswersLowerBound) {
    const std::vector<uint32_t> d = ReferenceDraws(99, 2);
    {
        SRandom r(99);
        EXPECT_EQ(r.Next(0u), 0u);
        // The zero-span call used up d[0]. Getting d[0] here would mean it had answered without
        // drawing.
        EXPECT_EQ(r.Next(), d[1]);
    }
    {
        SRandom r(99);
        EXPECT_EQ(r.Next(0), 0);
        EXPECT_EQ(r.Next(), d[1]);
    }
    {
        SRandom r(99);
        EXPECT_EQ(r.Range(5u, 5u), 5u);
        EXPECT_EQ(r.Next(), d[1]);
    }
    {
        SRandom r(99);
        EXPECT_EQ(r.Range(-5, -5), -5);
        EXPECT_EQ(r.Next(), d[1]);
    }
    {
        SRandom r(99);
        EXPECT_EQ(r.Range(Raw(7), Raw(7)).RawValue(), 7);
        EXPECT_EQ(r.Next(), d[1]);
    }
    {
        // The span of the Fix64 form is the low 32 bits of the difference: 2^32 is a zero span.
        SRandom r(99);
        EXPECT_EQ(r.Range(Raw(3), Raw(3 + (int64_t{1} << 32))).RawValue(), 3);
        EXPECT_EQ(r.Next(), d[1]);
    }
}

// Signed spans of 2^31 and more wrap in 32 bits, without undefined behaviour.
TEST(SRandom, SignedRangeWraps) {
    struct Case {
        int32_t min, max;
    };
    const Case cases[] = {
        {INT32_MIN, INT32_MAX},  // span wraps to -1: every remainder is 0
        {-2000000000, 2000000000}, {INT32_MIN, 1}, {INT32_MAX - 1, INT32_MAX}, {-1, INT32_MAX},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> d = ReferenceDraws(5, 50);
        SRandom r(5);
        // Subtracting as unsigned keeps the wrap defined. For -2000000000..2000000000 the
        // difference 4000000000 becomes -294967296.
        const auto span = static_cast<int32_t>(static_cast<uint32_t>(c.max) - static_cast<uint32_t>(c.min));
        for (uint32_t draw : d) {
            // In 64 bits the draw stays non-negative, so the remainder is non-negative even when
            // the span is negative.
            const int64_t rem = static_cast<int64_t>(draw) % static_cast<int64_t>(span);
            const auto expected = static_cast<int32_t>(static_cast<uint32_t>(c.min) + static_cast<uint32_t>(rem));
            ASSERT_EQ(r.Range(c.min, c.max), expected) << c.min << ".." << c.max;
        }
    }
    SRandom r(5);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(SRandom, Fix64RangeExcludesUpperBound) {
    SRandom r(3);
    for (int i = 0; i < 5000; ++i) {
        const int64_t v = r.Range(Raw(0), Raw(4096)).RawValue();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4096);
    }
    // Only the low 32 bits of the difference count.
    SRandom s(3);
    // The difference 2^32 + 10 leaves a span of 10, so results are 0..9 raw.
    for (int i = 0; i < 100; ++i) ASSERT_LT(s.Range(Raw(0), Raw((int64_t{1} << 32) + 10)).RawValue(), 10);
}

TEST(SRandom, BoundsInWrongOrderRaiseWithoutDrawing) {
    SRandom r(11);
    // The state is kept to show that the bounds are checked before anything is drawn.
    const uint64_t before = r.randSeed;
    try {
        r.Range(5, 3);
        // FAIL records the failure and returns from the test, so a call that raises nothing cannot
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName, "minValue");
        EXPECT_EQ(std::string(e.what()), "'5' cannot be greater than 3.");
    }
    try {
        r.Range(9u, 2u);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(std::string(e.what()), "'9' cannot be greater than 2.");
    }
    try {
        // Raw 4096 is 1, so these bounds are 1.5 and 1; the message shows the decimal values, not
        // the raw ones.
        r.Range(Raw(6144), Raw(4096));
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(std::string(e.what()), "'1.5' cannot be greater than 1.");
    }
    EXPECT_EQ(r.randSeed, before);
}

namespace {

// A BattleLog whose frame number and output the test controls. Both lambdas capture this, so an
// instance must stay where it was built: a copy's log would still use the first object's members.
struct LogLines {
    std::vector<std::string> lines;
    int32_t frame = 7;
    BattleLog log{[this] { return frame; }};
    LogLines() {
        log.OpenFile([this](std::string_view line) { lines.emplace_back(line); });
    }
};

}  // namespace

TEST(BattleRandom, WritesEveryDrawToTheBattleLog) {
    LogLines out;
    BattleRandom random(&out.log, 1);
    const std::vector<uint32_t> d = ReferenceDraws(1, 6);

    const int32_t a = random.Next(10);
    const int32_t b = random.Next(-3, 4);
    const Fix64 c = random.Next(Raw(-1900), Raw(1900));
    const bool hit4 = random.IsHit(50);
    // The later line must start with 8, which shows that the frame is read when a line is written.
    out.frame = 8;
    // 104448 / 4096 = 25.5, and the draw is taken out of 10000 to keep two decimals of a percent.
    const bool hit5 = random.IsHit(Raw(104448));  // 25.5 %: hits below 2550
    random.Random().Next();                       // direct draws leave no line

    EXPECT_EQ(a, static_cast<int32_t>(d[0] % 10));
    EXPECT_EQ(b, -3 + static_cast<int32_t>(d[1] % 7));
    EXPECT_EQ(c.RawValue(), -1900 + static_cast<int64_t>(d[2] % 3800));
    EXPECT_EQ(hit4, d[3] % 100 < 50);
    EXPECT_EQ(hit5, d[4] % 10000 < 2550);

    // One line for the constructor and one for each of the five wrapped draws. The hit lines hold
    // the number drawn, not the answer, and the Fix64 arguments appear as raw values. Spacing
    // counts, as whole strings are compared.
    const std::vector<std::string> expected = {
        "7 :battleRandom init 1",
        "7 :battleRandom1 next " + std::to_string(a) + " 10",
        "7 :battleRandom next2 " + std::to_string(b) + "  -3  4",
        "7 :battleRandom next3 " + std::to_string(c.RawValue()) + " -1900 1900",
        "7 :battleRandom next4 " + std::to_string(d[3] % 100) + " 50",
        "8 :battleRandom next5 " + std::to_string(d[4] % 10000) + " 104448",
    };
    EXPECT_EQ(out.lines, expected);
}

TEST(BattleRandom, SameDrawsWithLoggingOnOrOff) {
    LogLines out;
    BattleLog closed;
    // Three generators of one seed: one writes to an open log, one to a log that was not opened,
    // one has no log.
    BattleRandom logged(&out.log, 2024), silent(&closed, 2024), detached(nullptr, 2024);
    for (int i = 0; i < 200; ++i) {
        const int32_t v = logged.Next(1000);
        ASSERT_EQ(silent.Next(1000), v);
        ASSERT_EQ(detached.Next(1000), v);
        const bool hit = logged.IsHit(Raw(4096 * 30));
        ASSERT_EQ(silent.IsHit(Raw(4096 * 30)), hit);
        ASSERT_EQ(detached.IsHit(Raw(4096 * 30)), hit);
        const Fix64 f = logged.Next(Raw(0), Raw(100));
        ASSERT_EQ(silent.Next(Raw(0), Raw(100)), f);
        ASSERT_EQ(detached.Next(Raw(0), Raw(100)), f);
    }
    EXPECT_EQ(logged.random.randSeed, silent.random.randSeed);
    EXPECT_EQ(logged.random.randSeed, detached.random.randSeed);
    // The constructor's line plus three draws in each of 200 rounds.
    EXPECT_EQ(out.lines.size(), 1u + 600u);
}

// IsHit draws one value even where the answer is certain.
TEST(BattleRandom, IsHitLimits) {
    struct Case {
        const char* name;
        bool (*call)(BattleRandom&);
        bool expected;
    };
    // Lambdas without captures convert to function pointers, and the argument's type picks the int
    // or the Fix64 form. At 100 % the remainder, 0..99 or 0..9999, lies below the limit of 100 or
    // 10000 whatever is drawn.
    const Case cases[] = {
        {"0 %", [](BattleRandom& r) { return r.IsHit(0); }, false},
        {"100 %", [](BattleRandom& r) { return r.IsHit(100); }, true},
        {"Fix64 100 %", [](BattleRandom& r) { return r.IsHit(Raw(409600)); }, true},
        {"Fix64 raw 1", [](BattleRandom& r) { return r.IsHit(Raw(1)); }, false},
        {"Fix64 0 %", [](BattleRandom& r) { return r.IsHit(Fix64::Zero); }, false},
    };
    for (const Case& c : cases) {
        BattleRandom random(nullptr, 77);
        SRandom reference(77);
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(c.call(random), c.expected) << c.name;
            // One reference step for each IsHit; equal states at the end prove one draw per call.
            reference.Next();
        }
        EXPECT_EQ(random.random.randSeed, reference.randSeed) << c.name;
    }
}
