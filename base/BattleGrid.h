#pragma once
// A map cell (column, row): the key of cells, roads and paths.
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Fix64.h"
#include "base/Wrap32.h"

class BattleGrid {
public:
    int32_t x = 0;
    int32_t y = 0;

    constexpr BattleGrid() = default;
    constexpr BattleGrid(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    friend constexpr bool operator==(BattleGrid a, BattleGrid b) { return a.x == b.x && a.y == b.y; }
    // Row-major order (x, then y), for ordered containers; the battle rules never compare cells.
    friend constexpr std::strong_ordering operator<=>(BattleGrid a, BattleGrid b) {
        if (auto c = a.x <=> b.x; c != 0) return c;
        return a.y <=> b.y;
    }

    // All in wrapping 32-bit arithmetic.
    friend constexpr BattleGrid operator*(BattleGrid a, int32_t n) { return {Mul(a.x, n), Mul(a.y, n)}; }
    friend constexpr BattleGrid operator+(BattleGrid a, BattleGrid b) { return {Add(a.x, b.x), Add(a.y, b.y)}; }
    friend constexpr BattleGrid operator+(BattleGrid a, int32_t n) { return {Add(a.x, n), Add(a.y, n)}; }

    // sqrt(dx^2 + dy^2) in double precision, then converted with the Fix64 double rule:
    // (0,0)-(1,1) is raw 5792. A squared distance that wraps negative has no root and gives raw 0.
    static Fix64 Distance(BattleGrid a, BattleGrid b) { return RootOf(SqrDistance(a, b)); }
    // The two halves of Distance: the wrapping squared distance, and its root (raw 0 when it
    // wrapped negative). RootOf never decreases as its argument grows from 0.
    static constexpr int32_t SqrDistance(BattleGrid a, BattleGrid b) {
        const int32_t dx = Abs(Sub(a.x, b.x));
        const int32_t dy = Abs(Sub(a.y, b.y));
        return Add(Mul(dx, dx), Mul(dy, dy));
    }
    static Fix64 RootOf(int32_t sqrDistance) { return Fix64(std::sqrt(static_cast<double>(sqrDistance))); }

    constexpr int32_t GetHashCode() const { return Add(x, y); }
    constexpr bool Equals(BattleGrid other) const { return *this == other; }
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }

    std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }

private:
    static constexpr int32_t Add(int32_t a, int32_t b) { return base::WrapAdd(a, b); }
    static constexpr int32_t Sub(int32_t a, int32_t b) { return base::WrapSub(a, b); }
    static constexpr int32_t Mul(int32_t a, int32_t b) { return base::WrapMul(a, b); }
    static constexpr int32_t Abs(int32_t a) { return a < 0 ? Sub(0, a) : a; }
};

template <>
struct std::hash<BattleGrid> {
    size_t operator()(BattleGrid g) const noexcept { return static_cast<size_t>(g.GetHashCode()); }
};
