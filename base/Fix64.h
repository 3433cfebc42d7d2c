#pragma once
// Fixed-point number of the battle: a signed 64-bit raw value standing for raw / 4096.
//
// Every battle quantity (positions, speeds, ranges, times, factors, angles) is a Fix64, and battles
// are replayed bit for bit on other devices and on the server, so each operation here is fixed to
// the last bit of its raw result. Additions, subtractions, multiplications and left shifts wrap
// modulo 2^64; they are written with unsigned operations so that the wrap is defined in C++.
//
// Results we define where callers must not rely on them (the same on every machine, never a trap):
// - division and remainder by a zero Fix64 (or an operand converting to raw 0) give raw 0;
// - a division whose shifted dividend is INT64_MIN by raw -1 gives INT64_MIN (the wrapped
//   negation), the remainder of INT64_MIN by -1 is 0;
// - float and double operands: NaN converts to raw 0, scaled values at or beyond the signed 64-bit
//   range saturate to INT64_MIN / INT64_MAX;
// - Pow with n < 1 gives One;
// - sin_lookup with an index outside the table gives raw 0.
//
// Construction: `Fix64(int32_t n)` is the whole number n, while `Fix64(int64_t raw)` and
// `FromRaw` take a raw value. The whole number of a 64-bit integer is `FromInt64`.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

// An arithmetic failure of the battle numbers ("sqrt error", "Overflow", "Bad Asin Input:...").
class ArithmeticException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Fix64 {
public:
    static constexpr int32_t FRACTIONAL_PLACES = 12;
    static constexpr int64_t ONE = 4096;
    static constexpr int64_t Pi = 12868;
    static constexpr int64_t PiTimes2 = 25736;

    // Sine of 0 to 90 degrees in steps of one degree, in raw units. Hand-tuned values: do not
    // regenerate them from std::sin.
    static constexpr std::array<int32_t, 91> SIN_TABLE = {
        0,    71,   142,  214,  285,  357,  428,  499,  570,  641,  711,  781,  851,  921,  990,  1060,
        1128, 1197, 1265, 1333, 1400, 1468, 1534, 1600, 1665, 1730, 1795, 1859, 1922, 1985, 2048, 2109,
        2170, 2230, 2290, 2349, 2407, 2464, 2521, 2577, 2632, 2686, 2740, 2793, 2845, 2896, 2946, 2995,
        3043, 3091, 3137, 3183, 3227, 3271, 3313, 3355, 3395, 3434, 3473, 3510, 3547, 3582, 3616, 3649,
        3681, 3712, 3741, 3770, 3797, 3823, 3849, 3872, 3895, 3917, 3937, 3956, 3974, 3991, 4006, 4020,
        4033, 4045, 4056, 4065, 4073, 4080, 4086, 4090, 4093, 4095, 4096};

    static const Fix64 One;
    static const Fix64 Zero;
    static const Fix64 PI;
    static const Fix64 PITimes2;
    static const Fix64 PIOver180;  // raw 72, deliberately not the nearer 71
    static const Fix64 Precision;  // raw 1: 0.000244140625 exactly

    int64_t m_rawValue = 0;

    constexpr Fix64() = default;
    // From a raw value.
    constexpr explicit Fix64(int64_t rawValue) : m_rawValue(rawValue) {}
    // From a whole number: raw = n << 12.
    constexpr explicit Fix64(int32_t value) : m_rawValue(Shl(static_cast<int64_t>(value), 12)) {}
    // raw = value * 4096 in single precision, truncated toward zero.
    constexpr explicit Fix64(float value) : m_rawValue(TruncateToRaw(value * 4096.0f)) {}
    // raw = value * 4096 in double precision, truncated toward zero.
    constexpr explicit Fix64(double value) : m_rawValue(TruncateToRaw(value * 4096.0)) {}

    static constexpr Fix64 FromRaw(int64_t rawValue) { return Fix64(rawValue); }
    // The whole number of a 64-bit integer: raw = value << 12 (wraps from 2^51 on).
    static constexpr Fix64 FromInt64(int64_t value) { return Fix64(Shl(value, 12)); }
    // A decimal number mantissa / 10^scale (scale 0 to 28, as a decimal type holds it) times 4096,
    // exactly, truncated toward zero; raw values past 64 bits keep their low 64 bits. A scale
    // outside 0 to 28 gives raw 0.
    static Fix64 FromDecimal(int64_t mantissa, int32_t scale);
    // A decimal text such as "-12.375" (optional sign, digits, optional point and digits; at most
    // 28 fractional digits), converted as FromDecimal. Returns false and leaves `out` alone when
    // the text is not such a number.
    static bool TryParseDecimal(std::string_view text, Fix64& out);

    constexpr int64_t RawValue() const { return m_rawValue; }

    // raw >> 12: rounds toward minus infinity.
    constexpr explicit operator int64_t() const { return m_rawValue >> FRACTIONAL_PLACES; }
    // The 64-bit integer above, keeping its low 32 bits.
    constexpr explicit operator int32_t() const { return static_cast<int32_t>(m_rawValue >> FRACTIONAL_PLACES); }
    // Nearest single-precision value of raw, times 2^-12.
    constexpr explicit operator float() const { return static_cast<float>(m_rawValue) * (1.0f / 4096.0f); }
    // raw as double, times 2^-12.
    constexpr explicit operator double() const { return static_cast<double>(m_rawValue) * (1.0 / 4096.0); }

    // ---- arithmetic on raw values --------------------------------------------------------------
    friend constexpr Fix64 operator+(Fix64 x, Fix64 y) { return Fix64(Add(x.m_rawValue, y.m_rawValue)); }
    friend constexpr Fix64 operator-(Fix64 x, Fix64 y) { return Fix64(Sub(x.m_rawValue, y.m_rawValue)); }
    friend constexpr Fix64 operator-(Fix64 x) { return Fix64(Sub(0, x.m_rawValue)); }
    // Low 64 bits of the product, then >> 12 (toward minus infinity).
    friend constexpr Fix64 operator*(Fix64 x, Fix64 y) { return Fix64(Mul(x.m_rawValue, y.m_rawValue) >> 12); }
    // (raw(x) << 12) / raw(y), truncating toward zero; see the header comment for y = 0.
    friend constexpr Fix64 operator/(Fix64 x, Fix64 y) { return Fix64(Div(Shl(x.m_rawValue, 12), y.m_rawValue)); }
    friend constexpr Fix64 operator%(Fix64 x, Fix64 y) { return Fix64(Rem(x.m_rawValue, y.m_rawValue)); }
    friend constexpr Fix64 operator>>(Fix64 x, int32_t n) { return Fix64(x.m_rawValue >> (n & 63)); }
    friend constexpr Fix64 operator<<(Fix64 x, int32_t n) { return Fix64(Shl(x.m_rawValue, n & 63)); }

    constexpr Fix64& operator+=(Fix64 y) { return *this = *this + y; }
    constexpr Fix64& operator-=(Fix64 y) { return *this = *this - y; }
    constexpr Fix64& operator*=(Fix64 y) { return *this = *this * y; }
    constexpr Fix64& operator/=(Fix64 y) { return *this = *this / y; }
    constexpr Fix64& operator%=(Fix64 y) { return *this = *this % y; }

    // Mixed operands: the other operand is first converted (integers exactly, floats truncated).
#define FIX64_MIXED_OPERATOR(OP)                                                     \
    friend constexpr Fix64 operator OP(Fix64 x, int32_t y) { return x OP Fix64(y); } \
    friend constexpr Fix64 operator OP(int32_t x, Fix64 y) { return Fix64(x) OP y; } \
    friend constexpr Fix64 operator OP(Fix64 x, float y) { return x OP Fix64(y); }   \
    friend constexpr Fix64 operator OP(float x, Fix64 y) { return Fix64(x) OP y; }   \
    friend constexpr Fix64 operator OP(Fix64 x, double y) { return x OP Fix64(y); }  \
    friend constexpr Fix64 operator OP(double x, Fix64 y) { return Fix64(x) OP y; }
    FIX64_MIXED_OPERATOR(+)
    FIX64_MIXED_OPERATOR(-)
    FIX64_MIXED_OPERATOR(*)
    FIX64_MIXED_OPERATOR(/)
#undef FIX64_MIXED_OPERATOR

    // ---- comparisons (signed, by raw value) ----------------------------------------------------
    friend constexpr bool operator==(Fix64 x, Fix64 y) { return x.m_rawValue == y.m_rawValue; }
    friend constexpr std::strong_ordering operator<=>(Fix64 x, Fix64 y) { return x.m_rawValue <=> y.m_rawValue; }
    friend constexpr bool operator>(Fix64 x, int32_t y) { return x > Fix64(y); }
    friend constexpr bool operator<(Fix64 x, int32_t y) { return x < Fix64(y); }
    friend constexpr bool operator>(int32_t x, Fix64 y) { return Fix64(x) > y; }
    friend constexpr bool operator<(int32_t x, Fix64 y) { return Fix64(x) < y; }
    friend constexpr bool operator>(Fix64 x, float y) { return x > Fix64(y); }
    friend constexpr bool operator<(Fix64 x, float y) { return x < Fix64(y); }
    friend constexpr bool operator>(float x, Fix64 y) { return Fix64(x) > y; }
    friend constexpr bool operator<(float x, Fix64 y) { return Fix64(x) < y; }

    constexpr bool Equals(Fix64 other) const { return m_rawValue == other.m_rawValue; }
    // A value of any other type is never equal.
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }
    // Low 32 bits XOR high 32 bits of raw.
    constexpr int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(m_rawValue) ^
                                    static_cast<uint32_t>(static_cast<uint64_t>(m_rawValue) >> 32));
    }
    constexpr int32_t CompareTo(Fix64 other) const {
        return m_rawValue < other.m_rawValue ? -1 : (m_rawValue > other.m_rawValue ? 1 : 0);
    }

    // The exact decimal value without trailing zeros: raw 6144 is "1.5", raw 409 "0.099853515625".
    std::string ToString() const;
    // As float, rounded to `round` decimal digits (to nearest, ties to even) in double precision,
    // back to float, in the float's default text. `round` is clamped to 0..15.
    std::string ToStringRound(int32_t round) const;

    // ---- functions ----------------------------------------------------------------------------
    static constexpr int32_t Sign(Fix64 x) { return x.m_rawValue < 0 ? -1 : (x.m_rawValue == 0 ? 0 : 1); }
    // The most negative raw value stays unchanged.
    static constexpr Fix64 Abs(Fix64 x) { return x.m_rawValue < 0 ? -x : x; }
    static constexpr Fix64 Floor(Fix64 x) { return Fix64(x.m_rawValue & ~int64_t{ONE - 1}); }
    static constexpr Fix64 Ceiling(Fix64 x) { return (x.m_rawValue & (ONE - 1)) == 0 ? x : Floor(x) + One; }
    // x^n by repeated squaring with the Fix64 multiplication; n < 1 gives One.
    static constexpr Fix64 Pow(Fix64 x, int32_t n);
    // Newton steps from (1 + f) / 2; throws "sqrt error" for f < 0 and "Overflow" when the steps end
    // negative.
    static Fix64 Sqrt(Fix64 f, int32_t numberIterations);
    // 8 steps up to 100, 12 up to 1000, 16 above.
    static Fix64 Sqrt(Fix64 f);
    static Fix64 Sin(Fix64 x);
    static Fix64 Cos(Fix64 x);
    static Fix64 Tan(Fix64 x);
    // Throws "Bad Asin Input:<value>" outside [-1, 1]. Asin(0) is raw 1.
    static Fix64 Asin(Fix64 F);
    static Fix64 Atan(Fix64 F);
    // F1 the vertical, F2 the horizontal component.
    static Fix64 Atan2(Fix64 F1, Fix64 F2);
    // Table value of degree raw(i), interpolated with weight raw(j) when 0 < raw(j) <= 9.
    static constexpr Fix64 sin_lookup(Fix64 i, Fix64 j);

    // ---- raw helpers: wrapping and trap-free ------------------------------------------------------
    static constexpr int64_t Add(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    }
    static constexpr int64_t Sub(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    }
    static constexpr int64_t Mul(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    }
    static constexpr int64_t Shl(int64_t a, int32_t n) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) << (n & 63));
    }
    static constexpr int64_t Div(int64_t a, int64_t b) {
        if (b == 0) return 0;
        if (b == -1) return Sub(0, a);
        return a / b;
    }
    static constexpr int64_t Rem(int64_t a, int64_t b) {
        if (b == 0 || b == -1) return 0;
        return a % b;
    }
    // Truncation toward zero; NaN gives 0 and values outside the 64-bit range saturate.
    static constexpr int64_t TruncateToRaw(float v) {
        if (v != v) return 0;
        if (v >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
        if (v < -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(v);
    }
    static constexpr int64_t TruncateToRaw(double v) {
        if (v != v) return 0;
        if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
        if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(v);
    }
};

inline constexpr Fix64 Fix64::One = Fix64::FromRaw(Fix64::ONE);
inline constexpr Fix64 Fix64::Zero = Fix64::FromRaw(0);
inline constexpr Fix64 Fix64::PI = Fix64::FromRaw(Fix64::Pi);
inline constexpr Fix64 Fix64::PITimes2 = Fix64::FromRaw(Fix64::PiTimes2);
inline constexpr Fix64 Fix64::PIOver180 = Fix64::FromRaw(72);
inline constexpr Fix64 Fix64::Precision = Fix64::FromRaw(1);

constexpr Fix64 Fix64::Pow(Fix64 x, int32_t n) {
    if (n < 1) return One;
    if (n == 1) return x;
    Fix64 t = Pow(x, n / 2);
    return (n % 2 == 0) ? t * t : (x * t) * t;
}

constexpr Fix64 Fix64::sin_lookup(Fix64 i, Fix64 j) {
    const int64_t deg = i.m_rawValue;
    if (deg < 0 || deg > 90) return Zero;
    const int64_t base = SIN_TABLE[static_cast<size_t>(deg)];
    if (j.m_rawValue > 0 && j.m_rawValue <= 9 && deg <= 89) {
        const int64_t d = ((SIN_TABLE[static_cast<size_t>(deg) + 1] - base) * 4096) / 10;
        return Fix64(base + ((d * j.m_rawValue) >> 12));
    }
    return Fix64(base);
}

// Hashing for unordered containers (lookups only; battle code never iterates them).
template <>
struct std::hash<Fix64> {
    size_t operator()(Fix64 v) const noexcept { return static_cast<size_t>(v.GetHashCode()); }
};
