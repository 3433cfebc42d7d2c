/*
 * Pins the exact results of the fixed-point type, whose raw integer counts steps of 1/4096. Most
 * tests are tables of an expression and the raw value it must give, including the places where
 * results wrap, truncate, saturate or throw. The values are those of the type's own integer steps,
 * which can differ from the nearest mathematical result, so they must not be replaced by rounded
 * ones. The last test folds many operations into a single number to catch any difference between
 * builds.
 */
#include "base/Fix64.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "Fix64Raw.h"

namespace {

// The ends of the raw range; as values they are -2^51 and 2^51 - 1/4096.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

using fixtest::R;

// Gives the message of the ArithmeticException that f throws. Any other exception type passes
// through and fails the test in gtest.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ArithmeticException& e) {
        return e.what();
    }
    return "";
}

// The argument's type decides the meaning: an int is a whole number, so Fix64(3) is raw 12288,
// while an int64_t is taken as the raw value itself, so Fix64(int64_t{5}) is 5/4096.
TEST(Fix64Test, ConstructionAndConversions) {
    struct Case {
        const char* what;
        Fix64 value;
        int64_t raw;
    };
    // Fractions are cut towards zero: 0.1 * 4096 = 409.6 gives 409, and -0.1 gives -409. At the
    // top of the range the sources differ: FromInt64(2^51) wraps to the minimum, while the double
    // 2^51 saturates at the maximum. NaN and a decimal scale of 29 give 0 rather than an error.
    const Case cases[] = {
        {"int 3", Fix64(3), 3 * 4096},
        {"int -1", Fix64(-1), -4096},
        {"raw ctor", Fix64(int64_t{5}), 5},
        {"int64 2", Fix64::FromInt64(2), 8192},
        {"int64 2^51 wraps", Fix64::FromInt64(int64_t{1} << 51), kMin},
        {"float 0.1", Fix64(0.1f), 409},
        {"float -0.1", Fix64(-0.1f), -409},
        {"float 1.5", Fix64(1.5f), 6144},
        {"double 0.1", Fix64(0.1), 409},
        {"double -2.9999", Fix64(-2.9999), -12287},
        {"float NaN", Fix64(std::numeric_limits<float>::quiet_NaN()), 0},
        {"double NaN", Fix64(std::nan("")), 0},
        {"float +inf", Fix64(std::numeric_limits<float>::infinity()), kMax},
        {"float -inf", Fix64(-std::numeric_limits<float>::infinity()), kMin},
        {"double 1e300", Fix64(1e300), kMax},
        {"double -1e300", Fix64(-1e300), kMin},
        {"double 2^51 saturates", Fix64(2251799813685248.0), kMax},
        {"double -2^51 fits", Fix64(-2251799813685248.0), kMin},
        {"decimal 1.5", Fix64::FromDecimal(15, 1), 6144},
        {"decimal -0.1", Fix64::FromDecimal(-1, 1), -409},
        {"decimal 0.01", Fix64::FromDecimal(1, 2), 40},
        {"decimal bad scale", Fix64::FromDecimal(1, 29), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.RawValue(), c.raw) << c.what;
}

TEST(Fix64Test, ConversionsOut) {
    EXPECT_EQ(static_cast<int64_t>(R(-1)), -1);
    EXPECT_EQ(static_cast<int64_t>(R(4095)), 0);
    // Conversion to an integer rounds down, not towards zero: -2048 is -0.5 and gives -1, while
    // 4095 gives 0.
    EXPECT_EQ(static_cast<int64_t>(R(-2048)), -1);
    EXPECT_EQ(static_cast<int64_t>(R(8192)), 2);
    // The whole part is 2^32 + 7, of which an int32_t keeps the 7.
    EXPECT_EQ(static_cast<int32_t>(R((int64_t{1} << 44) + 4096 * 7)), 7);  // low 32 bits
    EXPECT_EQ(static_cast<float>(R(6144)), 1.5f);
    EXPECT_EQ(static_cast<float>(R(409)), 409.0f / 4096.0f);
    // raw rounded to single precision first (24 bits), then scaled
    EXPECT_EQ(static_cast<float>(R((int64_t{1} << 30) + 1)), static_cast<float>(int64_t{1} << 18));
    EXPECT_EQ(static_cast<double>(R(-2048)), -0.5);
    // 2^40 + 1 needs 41 bits and a double holds 53, so nothing is lost here, unlike in the float
    // above.
    EXPECT_EQ(static_cast<double>(R((int64_t{1} << 40) + 1)), 268435456.000244140625);
}

TEST(Fix64Test, DecimalText) {
    struct Case {
        const char* text;
        bool ok;
        int64_t raw;
    };
    // Digits are taken exactly: 0.000244140625 is 1/4096 and gives raw 1, while the text just
    // below it gives 0. A missing digit on one side of the point is accepted; exponents, spaces, a
    // second point and a value too large for the range are refused.
    const Case cases[] = {
        {"0.1", true, 409},
        {"-0.1", true, -409},
        {"1.5", true, 6144},
        {"+2", true, 8192},
        {".5", true, 2048},
        {"1.", true, 4096},
        {"0.000244140625", true, 1},
        {"0.000244140624999999999999999999999", true, 0},
        {"-12.375", true, -50688},
        {"", false, 0},
        {"-", false, 0},
        {"1e3", false, 0},
        {"1.2.3", false, 0},
        {" 1", false, 0},
        {"100000000000000000000000000000000", false, 0},
    };
    for (const Case& c : cases) {
        // A recognisable value, to show that a failed parse leaves the output untouched.
        Fix64 out = R(777);
        EXPECT_EQ(Fix64::TryParseDecimal(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out.RawValue(), c.ok ? c.raw : 777) << c.text;
    }
}

TEST(Fix64Test, ArithmeticWrapsAndTruncates) {
    struct Case {
        const char* what;
        Fix64 value;
        int64_t raw;
    };
    // Picked so the product with 2^30 passes 64 bits: 2^70 + 2^30 keeps only 2^30, and shifting
    // that right by 12 gives 2^18.
    const int64_t big = (int64_t{1} << 40) + 1;
    // Multiplying shifts the product right by 12 and so rounds down: -1 x 1 stays -1. Dividing
    // cuts towards zero: -4096 / 3 gives -1365. Division and remainder by zero give 0, and the
    // minimum divided by -1 gives the minimum instead of a trap. A remainder takes the sign of the
    // left operand. Shift counts use their low 6 bits, so >> 65 shifts by 1.
    const Case cases[] = {
        {"add wraps", R(kMax) + R(1), kMin},
        {"sub wraps", R(kMin) - R(1), kMax},
        {"negate min", -R(kMin), kMin},
        {"mul -1 x 1 floors", R(-1) * R(1), -1},
        {"mul 1.5 x 1.5", R(6144) * R(6144), 9216},
        {"mul low 64 bits", R(big) * R(int64_t{1} << 30), int64_t{1} << 18},
        {"mul 2^32 x 2^32 wraps to 0", R(int64_t{1} << 32) * R(int64_t{1} << 32), 0},
        {"div 1 / 3", R(1) / R(3), 1365},
        {"div -1 / 3", R(-1) / R(3), -1365},
        {"div 1.5 / -2", R(6144) / Fix64(-2), -3072},
        {"div shift wraps", R(int64_t{1} << 51) / R(4096), kMin >> 12},
        {"div by zero", R(4096) / Fix64::Zero, 0},
        {"div min / -1", R(int64_t{1} << 51) / R(-1), kMin},
        {"rem -5 % 3", R(-5) % R(3), -2},
        {"rem 5 % -3", R(5) % R(-3), 2},
        {"rem by zero", R(5) % Fix64::Zero, 0},
        {"rem min % -1", R(kMin) % R(-1), 0},
        {"shr masks count", R(-8) >> 65, -4},
        {"shl masks count", R(3) << 64, 3},
        {"shl wraps", R(1) << 63, kMin},
        {"mixed int mul", R(5) * 3, 15},
        {"mixed int left mul", 3 * R(5), 15},
        {"mixed int div", R(4097) / 2, 2048},
        {"mixed int sub left", 1 - R(1), 4095},
        {"mixed float add", R(0) + 0.1f, 409},
        {"mixed double mul", R(4096) * 0.5, 2048},
        {"mixed float div left", 1.0f / R(8192), 2048},
        {"mixed int div by zero", R(4096) / 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.RawValue(), c.raw) << c.what;
}

TEST(Fix64Test, Comparisons) {
    // The int is converted before comparing, so 1 stands for raw 4096: raw 4097 is above it and
    // raw 4096 is not.
    EXPECT_TRUE(R(4097) > 1);
    EXPECT_FALSE(R(4096) > 1);
    EXPECT_TRUE(R(4095) < 1);
    EXPECT_TRUE(1 < R(4097));
    // 0.09f becomes raw 368, below 409.
    EXPECT_TRUE(R(409) > 0.09f);
    EXPECT_FALSE(R(409) < 0.1f);  // 0.1f converts to raw 409
    EXPECT_TRUE(R(-1) < R(0));
    EXPECT_TRUE(R(kMin) < R(kMax));
    EXPECT_TRUE(R(5) <= R(5));
    EXPECT_NE(R(5), R(6));
    EXPECT_EQ(R(-3).CompareTo(R(2)), -1);
    EXPECT_EQ(R(2).CompareTo(R(2)), 0);
    // The order must come from a comparison, not a subtraction: kMax - kMin wraps to -1 and would
    // give the opposite answer.
    EXPECT_EQ(R(kMax).CompareTo(R(kMin)), 1);
    EXPECT_TRUE(R(5).Equals(R(5)));
    // As a whole number 5 would be raw 20480, so it does not equal raw 5.
    EXPECT_FALSE(R(5).Equals(5));
    EXPECT_FALSE(R(5).Equals(std::string("5")));
}

// The hash is the low 32 bits xor the high 32 bits: 2^32 + 5 gives 5 ^ 1 = 4, and -1 gives 0
// because both halves are equal.
TEST(Fix64Test, HashCode) {
    EXPECT_EQ(R(-1).GetHashCode(), 0);
    EXPECT_EQ(R((int64_t{1} << 32) + 5).GetHashCode(), 4);
    EXPECT_EQ(R(0x7fffffff).GetHashCode(), 0x7fffffff);
    EXPECT_EQ(R(0xffffffffLL).GetHashCode(), -1);
    std::unordered_map<Fix64, int> byValue{{R(1), 1}, {R(-1), 2}};
    EXPECT_EQ(byValue.at(R(-1)), 2);
}

TEST(Fix64Test, SignAbsFloorCeiling) {
    struct Case {
        int64_t raw;
        int32_t sign;
        int64_t abs, floor, ceiling;
    };
    // Floor goes towards minus infinity, so -1 gives -4096, and Ceiling goes the other way, so
    // -4095 gives 0. Whole numbers stay as they are. The minimum has no positive counterpart, so
    // Abs returns it unchanged.
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {1, 1, 1, 0, 4096},
        {-1, -1, 1, -4096, 0},
        {4097, 1, 4097, 4096, 8192},
        {-4095, -1, 4095, -4096, 0},
        {8192, 1, 8192, 8192, 8192},
        {-8192, -1, 8192, -8192, -8192},
        {kMin, -1, kMin, kMin, kMin},
        {kMax, 1, kMax, kMax & ~int64_t{4095}, kMin},  // ceiling wraps past the top
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fix64::Sign(R(c.raw)), c.sign) << c.raw;
        EXPECT_EQ(Fix64::Abs(R(c.raw)).RawValue(), c.abs) << c.raw;
        EXPECT_EQ(Fix64::Floor(R(c.raw)).RawValue(), c.floor) << c.raw;
        EXPECT_EQ(Fix64::Ceiling(R(c.raw)).RawValue(), c.ceiling) << c.raw;
    }
}

TEST(Fix64Test, Pow) {
    const Fix64 x = R(5000);
    EXPECT_EQ(Fix64::Pow(x, 1), x);
    EXPECT_EQ(Fix64::Pow(x, 2), x * x);
    EXPECT_EQ(Fix64::Pow(x, 3), (x * x) * x);
    // Every product rounds down, so the grouping is part of the result: for raw 5000 this order
    // gives 11098, while the fourth power times x gives 11099.
    EXPECT_EQ(Fix64::Pow(x, 5), (x * (x * x)) * (x * x));
    EXPECT_EQ(Fix64::Pow(x, 4), (x * x) * (x * x));
    EXPECT_EQ(Fix64::Pow(Fix64(2), 10), Fix64(1024));
    EXPECT_EQ(Fix64::Pow(x, 0), Fix64::One);
    // A negative exponent gives One, as zero does; no reciprocal is taken.
    EXPECT_EQ(Fix64::Pow(x, -7), Fix64::One);
}

TEST(Fix64Test, Sqrt) {
    struct Case {
        int64_t raw;
        int64_t root;
    };
    // The root in raw units is the square root of raw * 4096: for 8192 that is 5792.6, cut to
    // 5792. Large values stop before they settle: for 10^12 the exact root is 64000000, but 16
    // steps reach 64000006. In the last row the radicand is 0, so each step only halves the start
    // of about 2^61, and 16 halvings leave 2^45.
    const Case cases[] = {
        {0, 0},
        {4096, 4096},
        {8192, 5792},
        {102400, 20480},
        {409600, 40960},
        {4096000, 129526},
        {1000000000, 2023857},
        {1000000000000, 64000006},             // 16 steps; 12 would give 133055380
        {int64_t{1} << 62, int64_t{1} << 45},  // the shifted radicand wraps to 0
    };
    for (const Case& c : cases) EXPECT_EQ(Fix64::Sqrt(R(c.raw)).RawValue(), c.root) << c.raw;
    // An explicit step count replaces the default: 8 steps are too few to settle here, where the
    // default reaches 2023857.
    EXPECT_EQ(Fix64::Sqrt(R(1000000000), 8).RawValue(), 2606755);
    // With no steps, or a negative count, the starting guess comes back: the mean of One and the
    // raw value.
    EXPECT_EQ(Fix64::Sqrt(R(1000000000), 0).RawValue(), (4096 + 1000000000) >> 1);
    EXPECT_EQ(Fix64::Sqrt(R(1000000000), -3).RawValue(), (4096 + 1000000000) >> 1);
    EXPECT_EQ(ErrorOf([] { Fix64::Sqrt(R(-1)); }), "sqrt error");
    // A negative input throws even when no steps are asked for.
    EXPECT_EQ(ErrorOf([] { Fix64::Sqrt(R(kMin), 0); }), "sqrt error");
    EXPECT_EQ(ErrorOf([] { Fix64::Sqrt(R(kMax)); }), "Overflow");
}

TEST(Fix64Test, SqrtStopsOnlyWhereEveryLaterStepWouldRepeat) {
    // Every Newton step run to the count asked, as plain integer arithmetic (no value here
    // overflows), against the root that stops once a step repeats itself.
    std::vector<int64_t> raws;
    for (int64_t r = 1; r < 5000; ++r) raws.push_back(r);
    // Grows by a quarter each time up to 2^49, which keeps raw << 12 below 2^61.
    for (int64_t r = 5000; r < (int64_t{1} << 49); r = r * 5 / 4 + 7) raws.push_back(r);
    for (int64_t raw : raws)
        for (int32_t steps : {1, 2, 8, 12, 16}) {
            int64_t k = (4096 + raw) >> 1;
            // Near the root the steps can swing instead of settling. Raw 1023 starts at 2559 and
            // goes 2098, 2047, 2046, 2047 and on, so the answer depends on the exact count, and
            // stopping early is right only once a step returns its own input.
            for (int32_t i = 0; i < steps; ++i) k = ((raw << 12) / k + k) >> 1;
            ASSERT_EQ(Fix64::Sqrt(R(raw), steps).RawValue(), k) << raw << " in " << steps << " steps";
        }
}

TEST(Fix64Test, SinCosTan) {
    struct Case {
        int64_t raw;
        int64_t sin;
    };
    // The sine comes from a table by degree, so the results are approximate and pinned as they
    // are. Positive and negative angles need not mirror each other: 20000 gives -4045 and -20000
    // gives 4033.
    const Case cases[] = {
        {0, 0},       {1, 0},       {358, 392},  // 5 degrees: interpolated with weight 5
        {2000, 1859}, {4000, 3355}, {6434, 4096},   {10000, 2686},  {12868, 0},        {20000, -4045},
        {25736, 0},   {25737, 0},   {-6434, -4096}, {-20000, 4033}, {kMin + 5, -2109}, {int64_t{1} << 40, -1730},
    };
    for (const Case& c : cases) EXPECT_EQ(Fix64::Sin(R(c.raw)).RawValue(), c.sin) << c.raw;
    // A full turn is raw 25736, so 25737 is reduced to 1.
    EXPECT_EQ(Fix64::Sin(R(25737)), Fix64::Sin(R(1)));
    EXPECT_EQ(Fix64::Cos(R(0)).RawValue(), 4096);
    // Cosine is the sine of the angle plus 6435; kMax + 6435 wraps round to kMin + 6434.
    EXPECT_EQ(Fix64::Cos(R(kMax)), Fix64::Sin(R(kMin + 6434)));  // the shift by 6435 wraps
    EXPECT_EQ(Fix64::Tan(R(3000)).RawValue(), 3615);
    EXPECT_EQ(Fix64::Tan(R(0)).RawValue(), 0);
}

TEST(Fix64Test, SinLookup) {
    // Both arguments are raw integers here: i is the whole degree and j the weight in tenths
    // towards the next one.
    const auto L = [](int64_t i, int64_t j) { return Fix64::sin_lookup(R(i), R(j)).RawValue(); };
    EXPECT_EQ(L(5, 5), 392);
    EXPECT_EQ(L(5, 0), 357);
    // Weight 10 gives the entry itself, as weight 0 does, not the entry of the next degree.
    EXPECT_EQ(L(5, 10), 357);
    // Worked out: 70 * 4096 / 10 = 28672, times 9 is 258048, shifted right by 12 is 63, so the
    // result is 704.
    EXPECT_EQ(L(9, 9), 641 + ((((711 - 641) * 4096) / 10 * 9) >> 12));
    EXPECT_EQ(L(89, 1), 4095);  // (1 * 4096 / 10 * 1) >> 12 is 0
    // 90 is the last entry and has no next one to blend with, so the weight is ignored. Degrees
    // outside 0 to 90 give 0.
    EXPECT_EQ(L(90, 5), 4096);
    EXPECT_EQ(L(-1, 0), 0);
    EXPECT_EQ(L(91, 0), 0);
}

TEST(Fix64Test, AsinAtanAtan2) {
    struct Case {
        const char* what;
        Fix64 value;
        int64_t raw;
    };
    // These too are the approximation's own values: Asin(0) is 1, not 0, and Atan(1) is 3199 where
    // a quarter of PI would be 3217. Atan2 picks the quadrant from both signs: for (1, -1) it is
    // 12868 - 3199 = 9669. With both arguments zero the answer is 0, not an error.
    const Case cases[] = {
        {"asin 0", Fix64::Asin(R(0)), 1},
        {"asin 0.5", Fix64::Asin(R(2048)), 2113},
        {"asin -0.5", Fix64::Asin(R(-2048)), -2113},
        {"asin 1", Fix64::Asin(R(4096)), 6434},
        {"asin -1", Fix64::Asin(R(-4096)), -6434},
        {"atan 1", Fix64::Atan(R(4096)), 3199},
        {"atan -1", Fix64::Atan(R(-4096)), -3199},
        {"atan 10", Fix64::Atan(R(40960)), 6020},
        {"atan2 0 0", Fix64::Atan2(R(0), R(0)), 0},
        {"atan2 1 0", Fix64::Atan2(R(4096), R(0)), 6434},
        {"atan2 -1 0", Fix64::Atan2(R(-4096), R(0)), -6434},
        {"atan2 0 -1", Fix64::Atan2(R(0), R(-4096)), 12867},
        {"atan2 1 1", Fix64::Atan2(R(4096), R(4096)), 3199},
        {"atan2 1 -1", Fix64::Atan2(R(4096), R(-4096)), 9669},
        {"atan2 -1 -1", Fix64::Atan2(R(-4096), R(-4096)), -9669},
        {"atan2 -1 1", Fix64::Atan2(R(-4096), R(4096)), -3199},
        {"atan2 3 4", Fix64::Atan2(Fix64(3), Fix64(4)), 2609},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.RawValue(), c.raw) << c.what;
    // One raw step above 1 is already refused, and the message carries the exact value, 4097/4096.
    EXPECT_EQ(ErrorOf([] { Fix64::Asin(R(4097)); }), "Bad Asin Input:1.000244140625");
    // The message shows the magnitude: an input of -2 is printed as 2.
    EXPECT_EQ(ErrorOf([] { Fix64::Asin(R(-8192)); }), "Bad Asin Input:2");
    // The most negative raw value keeps its sign in Abs and fails in the square root.
    EXPECT_EQ(ErrorOf([] { Fix64::Asin(R(kMin)); }), "sqrt error");
}

TEST(Fix64Test, Constants) {
    EXPECT_EQ(Fix64::One.RawValue(), 4096);
    EXPECT_EQ(Fix64::Zero.RawValue(), 0);
    EXPECT_EQ(Fix64::PI.RawValue(), 12868);
    EXPECT_EQ(Fix64::PITimes2.RawValue(), 25736);
    EXPECT_EQ(Fix64::PIOver180.RawValue(), 72);
    EXPECT_EQ(Fix64::Precision.ToString(), "0.000244140625");
    // One entry for each whole degree from 0 to 90, both included.
    EXPECT_EQ(Fix64::SIN_TABLE.size(), 91u);
    EXPECT_EQ(Fix64::SIN_TABLE[45], 2896);
}

TEST(Fix64Test, ToString) {
    struct Case {
        int64_t raw;
        const char* text;
    };
    // The text is exact, not rounded: 1/4096 ends after 12 decimals, so no value needs more.
    // Trailing zeros and a bare point are left out.
    const Case cases[] = {
        {0, "0"},
        {6144, "1.5"},
        {409, "0.099853515625"},
        {40960, "10"},
        {-1, "-0.000244140625"},
        {-6144, "-1.5"},
        {kMin, "-2251799813685248"},
        {kMax, "2251799813685247.999755859375"},
    };
    for (const Case& c : cases) EXPECT_EQ(R(c.raw).ToString(), c.text) << c.raw;
}

TEST(Fix64Test, ToStringRound) {
    struct Case {
        int64_t raw;
        int32_t round;
        const char* text;
    };
    // Ties go to the even digit: 1.5 and 2.5 both become 2. Zeros left at the end are dropped, so
    // 0.10 reads 0.1. Asking for 20 places gives 10, and a negative count is accepted.
    const Case cases[] = {
        {409, 2, "0.1"},  {409, 3, "0.1"}, {409, 4, "0.0999"},      {6144, 0, "2"},    {10240, 0, "2"},
        {-6144, 0, "-2"}, {5, 3, "0.001"}, {1, 20, "0.0002441406"}, {40960, -1, "10"},
    };
    for (const Case& c : cases) EXPECT_EQ(R(c.raw).ToStringRound(c.round), c.text) << c.raw << " " << c.round;
}

// A long chain of operations over many operands, folded into one number that was worked out
// separately from the rules of each operation. Every build (optimised, sanitised, other compilers)
// must give the same value: a change here means battles no longer replay.
TEST(Fix64Test, PinnedChainOfOperations) {
    // Unsigned, so the multiplications below wrap in a defined way on every compiler.
    uint64_t h = 0;
    // Multiplying by 31 before each addition makes the order of the calls count, so adding,
    // removing or moving one changes the pinned number.
    const auto add = [&](Fix64 v) { h = h * 31 + static_cast<uint64_t>(v.RawValue()); };
    for (int64_t i = 0; i < 1000; ++i) {
        // Runs from -3000000 to 4911081, which covers both signs.
        const Fix64 a = R(i * 7919 - 3000000);
        // Between 1 and 50000, so the division below has no zero divisor.
        const Fix64 b = R((i * 104729) % 50000 + 1);
        add(a * b);
        add(a / b);
        add(Fix64::Sin(a));
        add(Fix64::Cos(a));
        // Abs is needed because a negative input would make Sqrt throw.
        add(Fix64::Sqrt(Fix64::Abs(a)));
        // Shifting b by 25000 gives it both signs, so together with a it reaches all four
        // quadrants.
        add(Fix64::Atan2(a, b - R(25000)));
        // Folds a into -4096 to 4096, the full range Asin accepts. The added 8193 is for negative
        // remainders: -3000000 % 8193 is -1362, which becomes 6831 and then 2735.
        add(Fix64::Asin(R(((a.RawValue() % 8193) + 8193) % 8193 - 4096)));
    }
    EXPECT_EQ(h, 8783100805801794688u);
}

}  // namespace
