// Fix64::Sqrt takes the exact integer root where it gives the capped Newton loop's bits: it must
// answer exactly what Sqrt(f, cap) answers for the cap its range uses (8 up to raw 409600, 12 up
// to 4096000, 16 above), every raw value of the two low ranges, every boundary class and millions
// of random values above them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Fix64Raw.h"
#include "base/Fix64.h"

namespace {

constexpr int64_t kExactRootLimit = int64_t{1} << 36;

using fixtest::R;

int32_t CapOf(int64_t raw) { return raw <= 409600 ? 8 : (raw <= 4096000 ? 12 : 16); }

// The capped loop's answer, or -1 when it throws; the same for Sqrt(f).
int64_t Loop(int64_t raw) {
    try {
        return Fix64::Sqrt(R(raw), CapOf(raw)).RawValue();
    } catch (const ArithmeticException&) {
        return -1;
    }
}

int64_t Root(int64_t raw) {
    try {
        return Fix64::Sqrt(R(raw)).RawValue();
    } catch (const ArithmeticException&) {
        return -1;
    }
}

TEST(Fix64SqrtTest, EveryRawValueOfTheTwoLowRangesGivesTheLoopsBits) {
    for (int64_t raw = 0; raw <= 4096000; ++raw) ASSERT_EQ(Root(raw), Loop(raw)) << raw;
}

TEST(Fix64SqrtTest, EveryBoundaryClassGivesTheLoopsBits) {
    std::vector<int64_t> raws = {-1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    auto around = [&raws](int64_t raw) {
        for (int64_t d = -2; d <= 2; ++d) raws.push_back(raw + d);
    };
    // The caps' edges, the exact range's end, powers of two up to where the shifted radicand wraps.
    for (int64_t edge : {int64_t{409600}, int64_t{4096000}, kExactRootLimit}) around(edge);
    for (int32_t e = 1; e < 63; ++e) around(int64_t{1} << e);
    // Radicands next to squares: raw j^2 is the square (64 j)^2 of the shifted radicand.
    for (int64_t j = 2; j * j < (int64_t{1} << 40); j = j * 3 / 2 + 1) around(j * j);
    // The radicands where the steps swing between s and s + 1: n = t^2 - 1 divisible by 4096,
    // that is t = 2048 q +- 1 (t below 2^31, so that t^2 stays in range; the exact range ends at
    // t near 2^24).
    int64_t swings = 0;
    for (int64_t q = 1; q < (int64_t{1} << 20); q = q * 5 / 4 + 1)
        for (int64_t t : {2048 * q - 1, 2048 * q + 1}) {
            const int64_t raw = (t * t - 1) / 4096;
            ASSERT_EQ(raw * 4096, t * t - 1);
            around(raw);
            ++swings;
        }
    EXPECT_GT(swings, 50);
    for (int64_t raw : raws) EXPECT_EQ(Root(raw), Loop(raw)) << raw;
}

TEST(Fix64SqrtTest, MillionsOfRandomValuesGiveTheLoopsBits) {
    std::mt19937_64 random(20240611);
    // Spread evenly over the exponents, so the exact range's top and the loop's range above it get
    // as many values as the small ones.
    for (int32_t i = 0; i < 3000000; ++i) {
        const int32_t bits = 23 + static_cast<int32_t>(random() % 29);  // up to 2^52
        const auto raw = static_cast<int64_t>(random() & ((uint64_t{1} << bits) - 1));
        ASSERT_EQ(Root(raw), Loop(raw)) << raw;
    }
}

// The comparison of a root with a limit, decided from the radicand where the root is exact: the
// same answer (and the same exception) as taking the root, around every limit's edge.
TEST(Fix64SqrtTest, SqrtAtMostAnswersAsTheRootComparedWithTheLimit) {
    auto expected = [](int64_t raw, int64_t lim) {
        try {
            return Fix64::Sqrt(R(raw)) <= R(lim) ? 1 : 0;
        } catch (const ArithmeticException&) {
            return -1;
        }
    };
    auto got = [](int64_t raw, int64_t lim) {
        try {
            return Fix64::SqrtAtMost(R(raw), R(lim)) ? 1 : 0;
        } catch (const ArithmeticException&) {
            return -1;
        }
    };
    std::mt19937_64 random(4);
    std::vector<int64_t> limits = {-1, 0, 1, 64, 4096, 40960, 129526, (int64_t{1} << 31) - 1, int64_t{1} << 31};
    for (int32_t i = 0; i < 200; ++i) limits.push_back(static_cast<int64_t>(random() % (uint64_t{1} << (1 + i % 31))));
    // Limits whose edge radicand swings: (lim + 1)^2 - 1 divisible by 4096.
    for (int64_t q = 1; q < 3000; q = q * 3 / 2 + 1) limits.insert(limits.end(), {2048 * q - 2, 2048 * q});
    for (int64_t lim : limits) {
        // The radicands whose root lies next to the limit, the swinging one among them.
        const int64_t edge = lim >= 0 && lim < (int64_t{1} << 31) ? ((lim + 1) * (lim + 1) - 1) / 4096 : 0;
        for (int64_t d = -3; d <= 3; ++d)
            ASSERT_EQ(got(edge + d, lim), expected(edge + d, lim)) << edge + d << " " << lim;
        for (int32_t j = 0; j < 200; ++j) {
            const auto raw = static_cast<int64_t>(random() % (uint64_t{1} << (1 + j % 45)));
            ASSERT_EQ(got(raw, lim), expected(raw, lim)) << raw << " " << lim;
        }
    }
    EXPECT_EQ(got(-5, 10), -1);
    EXPECT_EQ(got(kExactRootLimit + 1, 1 << 20), expected(kExactRootLimit + 1, 1 << 20));
}

TEST(Fix64SqrtTest, TheRealNewtonBoundHoldsAtTheExactRangesEnd) {
    // Relative error e of the real Newton steps from the loop's start (1 + raw) / 2 in raw units,
    // against sqrt(n) = 64 sqrt(raw): it grows with raw, and the integer steps sit at the root once
    // e - 1 < 1 / (n + sqrt(n)). Long double keeps about 19 digits, far finer than that bound.
    const long double raw = static_cast<long double>(kExactRootLimit);
    const long double n = raw * 4096;
    long double e = (4096 + raw) / (128 * std::sqrt(raw));
    for (int32_t step = 0; step < 16; ++step) e = (e + 1 / e) / 2;
    EXPECT_LT(e - 1, 0.5L / (n + std::sqrt(n)));
}

}  // namespace
