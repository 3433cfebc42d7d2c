/*
 * Pins the exact arithmetic of the fixed-point vectors, the integer battle grid and the rectangle
 * given by centre and size. Most expectations are raw counts, 4096 to one whole unit, so a
 * rounding change of a single raw step fails a test. R takes such a raw count, while a plain
 * integer given to a constructor means whole units. The tests share no state. Truncated and
 * wrapped results are asserted as the expected ones, so a wider or more precise calculation would
 * break them too.
 */
#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

#include "Fix64Raw.h"
#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/FixVector3.h"
#include "base/XRect.h"

namespace {

using fixtest::R;

TEST(FixVector2Test, MagnitudeAndNormalize) {
    const FixVector2 v(3, 4);
    // 3 * 3 + 4 * 4 = 25 units, which is raw 25 * 4096 = 102400; the root, 5 units, is raw 20480.
    EXPECT_EQ(FixVector2::SqrMagnitude(v).RawValue(), 102400);
    EXPECT_EQ(FixVector2::Magnitude(v).RawValue(), 20480);
    EXPECT_EQ(FixVector2::Distance(FixVector2(4, 6), FixVector2(1, 2)).RawValue(), 20480);

    // Multiplied by the truncated reciprocal raw 16777216 / 20480 = 819.
    const FixVector2 n = v.GetNormalized();
    // 3 * 819 = 2457 and 4 * 819 = 3276, so the result is slightly shorter than one unit.
    EXPECT_EQ(n.x.RawValue(), 2457);
    EXPECT_EQ(n.y.RawValue(), 3276);
    EXPECT_EQ(v, FixVector2(3, 4));  // the copy is normalised, not the vector

    FixVector2 w(R(-3 * 4096), 4);
    w.Normalize();
    EXPECT_EQ(w.x.RawValue(), -2457);
    EXPECT_EQ(w.y.RawValue(), 3276);

    // A zero length has no reciprocal, so Normalize has to return before dividing.
    FixVector2 zero = FixVector2::Zero;
    zero.Normalize();
    EXPECT_EQ(zero, FixVector2::Zero);

    FixVector2 tiny(R(1), R(0));  // squares to raw 0: left unchanged
    tiny.Normalize();
    EXPECT_EQ(tiny.x.RawValue(), 1);
}

// MagnitudeLess has to give the same answer as taking Magnitude and comparing it, whatever route
// it uses. The limits are raw: 2048 is half a unit, 4096 one unit, 40960 ten units and 1 << 20 is
// 256 units.
TEST(FixVector2Test, MagnitudeLessIsTheComparedMagnitude) {
    // Lengths around each limit, far beyond it, zero, and sums of squares that wrap.
    const int64_t limits[] = {1, 2048, 4096, 40960, 1 << 20};
    std::vector<FixVector2> vectors;
    for (int64_t x = -6000; x <= 6000; x += 37)
        for (int64_t y : {int64_t{0}, int64_t{1}, int64_t{-2047}, int64_t{2048}, int64_t{3000}})
            vectors.emplace_back(Fix64::FromRaw(x), Fix64::FromRaw(y));
    // Raw 2^31 squared is 2^62 and still fits 64 bits, while 2^40 squared is 2^80 and does not.
    for (int64_t big : {int64_t{1} << 24, int64_t{1} << 31, int64_t{1} << 40})
        vectors.emplace_back(Fix64::FromRaw(big), Fix64::FromRaw(big / 3));
    for (int64_t limit : limits)
        for (const FixVector2& v : vectors) {
            bool expected = false;
            try {
                expected = FixVector2::Magnitude(v) < Fix64::FromRaw(limit);
            } catch (const std::exception&) {
                // Where Magnitude throws there is no answer to compare, so the shortcut must throw
                // for the same vector instead of returning a bool.
                EXPECT_ANY_THROW(FixVector2::MagnitudeLess(v, Fix64::FromRaw(limit)));
                continue;
            }
            EXPECT_EQ(FixVector2::MagnitudeLess(v, Fix64::FromRaw(limit)), expected)
                << v.x.RawValue() << ", " << v.y.RawValue() << " against " << limit;
        }
}

TEST(FixVector2Test, OperatorsIndexerAndText) {
    FixVector2 v(R(6144), 2);
    // Index 0 is x, and the other indexes tried here reach y, for writing as well as reading: v[7]
    // = 9 below sets y.
    EXPECT_EQ(v[0].RawValue(), 6144);
    EXPECT_EQ(v[1].RawValue(), 8192);
    EXPECT_EQ(v[5].RawValue(), 8192);
    v[7] = Fix64(9);
    v[0] = Fix64(1);
    EXPECT_EQ(v, FixVector2(1, 9));

    EXPECT_EQ(FixVector2(1, 2) + FixVector2(3, 4), FixVector2(4, 6));
    EXPECT_EQ(FixVector2(1, 2) - FixVector2(3, 5), FixVector2(-2, -3));
    // A scalar operand applies to both components.
    EXPECT_EQ(FixVector2(1, 2) - 1, FixVector2(0, 1));
    EXPECT_EQ(FixVector2(1, 2) * R(2048), FixVector2(R(2048), 1));
    EXPECT_EQ(R(2048) * FixVector2(1, 2), FixVector2(R(2048), 1));
    // Raw 1 divided by three units is less than one raw step and truncates to 0.
    EXPECT_EQ((FixVector2(R(1), 3) / Fix64(3)), FixVector2(R(0), 1));
    EXPECT_NE(FixVector2(1, 2), FixVector2(2, 1));

    EXPECT_TRUE(FixVector2(1, 2).Equals(FixVector2(1, 2)));
    EXPECT_FALSE(FixVector2(1, 2).Equals(FixVector3(Fix64(1), Fix64(2), Fix64(0))));
    // These values fit a hash that XORs the two 32-bit halves of each raw count and adds the
    // results: raw -1 has equal halves and gives 0, and 0x7fffffff + 1 wraps to the smallest int.
    EXPECT_EQ(FixVector2(R(-1), R(-1)).GetHashCode(), 0);
    EXPECT_EQ(FixVector2(R(0x7fffffff), R(1)).GetHashCode(), static_cast<int32_t>(0x80000000u));  // wraps
    EXPECT_EQ(FixVector2(R(6144), R(-1)).ToString(), "x:1.5 y:-0.000244140625");
}

TEST(FixVector3Test, NormalizeLerpAndIndexer) {
    const FixVector3 v(Fix64(3), Fix64(0), Fix64(4));
    EXPECT_EQ(FixVector3::Magnitude(v).RawValue(), 20480);
    const FixVector3 n = v.GetNormalized();
    EXPECT_EQ(n, FixVector3(R(2457), R(0), R(3276)));

    FixVector3 zero = FixVector3::Zero;
    zero.Normalize();
    EXPECT_EQ(zero, FixVector3::Zero);
    // A squared length that wraps negative leaves the vector as it is.
    FixVector3 huge(R(int64_t{3} << 30), R(0), R(0));
    // 3 * 2^30 squared is 9 * 2^60, past the signed limit of 8 * 2^60, so the sign bit is set. The
    // ASSERT stops the test if that premise no longer holds, since the check after it would then
    // prove nothing.
    ASSERT_LT(FixVector3::SqrMagnitude(huge), Fix64::Zero);
    huge.Normalize();
    EXPECT_EQ(huge.x.RawValue(), int64_t{3} << 30);

    FixVector3 idx(Fix64(1), Fix64(2), Fix64(3));
    EXPECT_EQ(idx[0], Fix64(1));
    EXPECT_EQ(idx[1], Fix64(2));
    EXPECT_EQ(idx[5], Fix64(3));
    idx[5] = Fix64(7);
    EXPECT_EQ(idx.z, Fix64(7));

    const FixVector3 from(Fix64(1), R(-1), Fix64(0));
    const FixVector3 to(Fix64(2), R(0), R(3));
    // Factors 0 and 1 must return the end points exactly, with no rounding loss.
    EXPECT_EQ(FixVector3::Lerp(from, to, Fix64::Zero), from);
    EXPECT_EQ(FixVector3::Lerp(from, to, Fix64::One), to);
    // Each product floors: -1 * 0.5 is raw -1, 3 * 0.5 is raw 1.
    EXPECT_EQ(FixVector3::Lerp(from, to, R(2048)), FixVector3(R(6144), R(-1), R(1)));
    EXPECT_EQ(FixVector3::Lerp(from, to, Fix64(2)), FixVector3(Fix64(3), R(1), R(6)));  // extrapolates

    EXPECT_EQ(FixVector3(Fix64(1), Fix64(2), Fix64(3)) - FixVector3(Fix64(1), Fix64(1), Fix64(1)),
              FixVector3(Fix64(0), Fix64(1), Fix64(2)));
    EXPECT_EQ(FixVector3(Fix64(2), Fix64(4), Fix64(6)) / Fix64(2), FixVector3(Fix64(1), Fix64(2), Fix64(3)));
    EXPECT_EQ(FixVector3(R(-1), R(-1), R(5)).GetHashCode(), 5);
    EXPECT_EQ(FixVector3(Fix64(1), R(2048), R(0)).ToString(), "x:1 y:0.5 z:0");
}

TEST(BattleGridTest, DistanceOperatorsAndKeys) {
    EXPECT_EQ(BattleGrid::Distance({0, 0}, {3, 4}).RawValue(), 20480);
    // The root of 2 is about 5792.6 raw steps and is cut to 5792.
    EXPECT_EQ(BattleGrid::Distance({0, 0}, {1, 1}).RawValue(), 5792);
    EXPECT_EQ(BattleGrid::Distance({5, 5}, {5, 5}).RawValue(), 0);
    EXPECT_EQ(BattleGrid::Distance({-2, 7}, {1, 3}).RawValue(), 20480);
    // The 32-bit square wraps negative: no root, raw 0.
    EXPECT_EQ(BattleGrid::Distance({0, 0}, {50000, 0}).RawValue(), 0);
    // Stepping 1 below the smallest int wraps to the largest, so both calls square a difference of
    // the same size and must agree.
    EXPECT_EQ(BattleGrid::Distance({std::numeric_limits<int32_t>::min(), 0}, {1, 0}).RawValue(),
              BattleGrid::Distance({0, 0}, {std::numeric_limits<int32_t>::max(), 0}).RawValue());

    const BattleGrid g(2, 3);
    // The hash is the plain sum 2 + 3, so swapping the coordinates collides; the map below relies
    // on equality to keep such keys apart.
    EXPECT_EQ(g.GetHashCode(), 5);
    EXPECT_EQ(g.ToString(), "2,3");
    EXPECT_EQ(BattleGrid(-2, 0).ToString(), "-2,0");
    EXPECT_EQ(g + 1, BattleGrid(3, 4));
    EXPECT_EQ(g * -1, BattleGrid(-2, -3));
    EXPECT_EQ(g + BattleGrid(1, -1), BattleGrid(3, 2));
    EXPECT_EQ(BattleGrid(std::numeric_limits<int32_t>::max(), 0) + 1,
              BattleGrid(std::numeric_limits<int32_t>::min(), 1));
    EXPECT_NE(g, BattleGrid(3, 2));
    EXPECT_TRUE(g.Equals(BattleGrid(2, 3)));
    EXPECT_FALSE(g.Equals(FixVector2(2, 3)));

    std::unordered_map<BattleGrid, int> cells{{{2, 3}, 1}, {{3, 2}, 2}};  // equal hashes, distinct keys
    EXPECT_EQ(cells.at(BattleGrid(3, 2)), 2);
}

TEST(XRectTest, HalvesBoundsAndIntersection) {
    // Halving truncates toward zero: 4097 / 2 is 2048 and -4097 / 2 is -2048, not the -2049 that
    // flooring would give. The bounds come from the halves, so MinX to MaxX spans 4096, one raw
    // step less than the width.
    const XRect r(Fix64(0), Fix64(0), R(4097), R(-4097));
    EXPECT_EQ(r.HalfWidth.RawValue(), 2048);
    EXPECT_EQ(r.HalfHeight.RawValue(), -2048);
    EXPECT_EQ(r.MinX().RawValue(), -2048);
    EXPECT_EQ(r.MaxX().RawValue(), 2048);

    // Both sizes must be zero; a single raw step in either one is enough to make it no point.
    EXPECT_TRUE(XRect(Fix64(1), Fix64(1), Fix64(0), Fix64(0)).IsPoint());
    EXPECT_FALSE(XRect(Fix64(1), Fix64(1), Fix64(0), R(1)).IsPoint());
    EXPECT_FALSE(XRect(Fix64(1), Fix64(1), R(1), Fix64(0)).IsPoint());

    struct Case {
        const char* what;
        XRect b;
        bool hit;
    };
    // Touching counts as a hit. A box of size 2 centred at x = 2 starts at 1, exactly on the right
    // edge of a, and hits; moved right by one raw step it misses.
    const XRect a(Fix64(0), Fix64(0), Fix64(2), Fix64(2));  // [-1, 1] x [-1, 1]
    const Case cases[] = {
        {"overlap", XRect(Fix64(1), Fix64(1), Fix64(2), Fix64(2)), true},
        {"shared right edge", XRect(Fix64(2), Fix64(0), Fix64(2), Fix64(2)), true},
        {"shared corner", XRect(Fix64(-2), Fix64(-2), Fix64(2), Fix64(2)), true},
        {"inside point", XRect(Fix64(0), Fix64(0), Fix64(0), Fix64(0)), true},
        {"right of", XRect(Fix64(2) + R(1), Fix64(0), Fix64(2), Fix64(2)), false},
        {"left of", XRect(Fix64(-3), Fix64(0), Fix64(2), Fix64(2)), false},
        {"above", XRect(Fix64(0), Fix64(3), Fix64(2), Fix64(2)), false},
        {"below", XRect(Fix64(0), Fix64(-2) - R(1), Fix64(2), Fix64(2)), false},
    };
    const XRect unrelated(Fix64(100), Fix64(100), Fix64(0), Fix64(0));
    for (const Case& c : cases) {
        EXPECT_EQ(XRect::Intersects(a, c.b), c.hit) << c.what;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(XRect::Intersects(c.b, a), c.hit) << c.what;
        EXPECT_EQ(unrelated.Intersects(a, c.b), c.hit) << c.what;  // the rectangle called on takes no part
    }
}

}  // namespace
