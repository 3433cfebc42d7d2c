#pragma once
// Position or direction on the battle plane, in Fix64 components.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Fix64.h"

class FixVector2 {
public:
    static const FixVector2 Zero;

    Fix64 x;
    Fix64 y;

    constexpr FixVector2() = default;
    constexpr FixVector2(Fix64 x_, Fix64 y_) : x(x_), y(y_) {}
    constexpr FixVector2(Fix64 x_, int32_t y_) : x(x_), y(Fix64(y_)) {}
    constexpr FixVector2(int32_t x_, int32_t y_) : x(Fix64(x_)), y(Fix64(y_)) {}

    // Index 0 is x, any other index y.
    constexpr Fix64 operator[](int32_t index) const { return index == 0 ? x : y; }
    constexpr Fix64& operator[](int32_t index) { return index == 0 ? x : y; }

    friend constexpr FixVector2 operator+(FixVector2 a, FixVector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr FixVector2 operator-(FixVector2 a, FixVector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr FixVector2 operator-(FixVector2 a, int32_t n) { return {a.x - Fix64(n), a.y - Fix64(n)}; }
    friend constexpr FixVector2 operator*(FixVector2 a, Fix64 d) { return {a.x * d, a.y * d}; }
    friend constexpr FixVector2 operator*(Fix64 d, FixVector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr FixVector2 operator/(FixVector2 a, Fix64 d) { return {a.x / d, a.y / d}; }

    friend constexpr bool operator==(FixVector2 a, FixVector2 b) { return a.x == b.x && a.y == b.y; }

    constexpr bool Equals(FixVector2 other) const { return *this == other; }
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }
    // Sum of the component hashes, wrapping in 32 bits.
    constexpr int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(x.GetHashCode()) + static_cast<uint32_t>(y.GetHashCode()));
    }

    static constexpr Fix64 SqrMagnitude(FixVector2 a) { return a.x * a.x + a.y * a.y; }
    static Fix64 Magnitude(FixVector2 a) { return Fix64::Sqrt(SqrMagnitude(a)); }
    static Fix64 Distance(FixVector2 a, FixVector2 b) { return Magnitude(a - b); }
    // Exactly Magnitude(a) < limit, without the root when the length is plainly not shorter: every
    // step of the root's integer Newton iteration stays at or above the integer root of its
    // radicand, so a radicand of at least limit² (in raw units) cannot give a root below limit.
    static bool MagnitudeLess(FixVector2 a, Fix64 limit) {
        const int64_t sqr = SqrMagnitude(a).RawValue();
        const int64_t lim = limit.RawValue();
        // Only where nothing wraps: a radicand below 2^51 and a limit below 2^31.
        if (sqr > 0 && sqr < (int64_t{1} << 51) && lim > 0 && lim < (int64_t{1} << 31) && (sqr << 12) >= lim * lim)
            return false;
        return Magnitude(a) < limit;
    }

    // Scales to unit length by multiplying with the truncated reciprocal of the length (so (3, 4)
    // becomes raw (2457, 3276)); a zero vector stays zero.
    void Normalize() {
        const Fix64 s = SqrMagnitude(*this);
        if (s == Fix64::Zero) return;
        const Fix64 m = Fix64::Sqrt(s);
        if (m < Fix64::Zero) return;
        const Fix64 inv = 1 / m;
        x = x * inv;
        y = y * inv;
    }
    FixVector2 GetNormalized() const {
        FixVector2 copy = *this;
        copy.Normalize();
        return copy;
    }

    std::string ToString() const { return "x:" + x.ToString() + " y:" + y.ToString(); }
};

inline constexpr FixVector2 FixVector2::Zero = FixVector2(Fix64::Zero, Fix64::Zero);

template <>
struct std::hash<FixVector2> {
    size_t operator()(FixVector2 v) const noexcept { return static_cast<size_t>(v.GetHashCode()); }
};
