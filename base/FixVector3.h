/*
 * Holds three Fix64 components by value and builds component-wise arithmetic, hashing, length,
 * unit scaling and interpolation on them. Lengths start from the squared sum in SqrMagnitude,
 * which Magnitude and Normalize pass to Fix64::Sqrt. Normalize changes the vector in place, while
 * GetNormalized and the arithmetic operators return new values.
 */
#pragma once
// Three-dimensional position in Fix64 components (the battle plane is x-z).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "base/Fix64.h"

class FixVector3 {
public:
    // Declared const here because the class is still incomplete at this point; the constexpr
    // definition follows the class.
    static const FixVector3 Zero;

    Fix64 x;
    Fix64 y;
    Fix64 z;

    constexpr FixVector3() = default;
    constexpr FixVector3(Fix64 x_, Fix64 y_, Fix64 z_) : x(x_), y(y_), z(z_) {}

    // Index 0 is x, 1 is y, any other index z.
    constexpr Fix64 operator[](int32_t index) const { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr Fix64& operator[](int32_t index) { return index == 0 ? x : (index == 1 ? y : z); }

    friend constexpr FixVector3 operator+(FixVector3 a, FixVector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr FixVector3 operator-(FixVector3 a, FixVector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr FixVector3 operator*(FixVector3 a, Fix64 d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr FixVector3 operator*(Fix64 d, FixVector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr FixVector3 operator/(FixVector3 a, Fix64 d) { return {a.x / d, a.y / d, a.z / d}; }

    friend constexpr bool operator==(FixVector3 a, FixVector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    constexpr bool Equals(FixVector3 other) const { return *this == other; }
    // Takes arguments of other types; for a FixVector3 the non-template overload above wins.
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }
    // Sum of the component hashes, wrapping in 32 bits.
    constexpr int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(x.GetHashCode()) + static_cast<uint32_t>(y.GetHashCode()) +
                                    static_cast<uint32_t>(z.GetHashCode()));
    }

    static constexpr Fix64 SqrMagnitude(FixVector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    static Fix64 Magnitude(FixVector3 a) { return Fix64::Sqrt(SqrMagnitude(a)); }

    // As FixVector2::Normalize; a squared length of zero or below (wrapped) leaves the vector as is.
    void Normalize() {
        const Fix64 s = SqrMagnitude(*this);
        if (s <= Fix64::Zero) return;
        const Fix64 m = Fix64::Sqrt(s);
        if (m < Fix64::Zero) return;
        // One truncated reciprocal serves the three components, so the length can fall slightly
        // short of one: (0, 3, 4) has m = 5, inv = raw 819, and becomes raw (0, 2457, 3276).
        const Fix64 inv = 1 / m;
        x = x * inv;
        y = y * inv;
        z = z * inv;
    }
    FixVector3 GetNormalized() const {
        FixVector3 copy = *this;
        copy.Normalize();
        return copy;
    }

    // from * (1 - factor) + to * factor; the factor is not clamped.
    static constexpr FixVector3 Lerp(FixVector3 from, FixVector3 to, Fix64 factor) {
        // Outside 0 to 1 this extrapolates: from 1 to 3 at factor 2 gives -1 + 6 = 5.
        return from * (Fix64::One - factor) + to * factor;
    }

    std::string ToString() const { return "x:" + x.ToString() + " y:" + y.ToString() + " z:" + z.ToString(); }
};

inline constexpr FixVector3 FixVector3::Zero = FixVector3(Fix64::Zero, Fix64::Zero, Fix64::Zero);

template <>
struct std::hash<FixVector3> {
    // The sum ignores order, so (1, 2, 3) and (3, 2, 1) share a hash; equal vectors hash alike, as
    // unordered containers need.
    size_t operator()(FixVector3 v) const noexcept { return static_cast<size_t>(v.GetHashCode()); }
};
