#include "base/Fix64.h"

#include <cmath>

#include "base/Format.h"

namespace {

// Degrees are counted with pi taken as 3.14: 4096 * 3.14 / 180 * 10^8.
constexpr int64_t kRawPerDegreeE8 = 7145244444;
// Cos adds 6435, one more than half of Pi; deliberate, peers do the same.
constexpr int64_t kQuarterTurnForCos = 6435;

constexpr int kMaxDecimalScale = 28;

constexpr __int128 Pow10(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

int64_t LowBits(__int128 v) { return static_cast<int64_t>(static_cast<uint64_t>(static_cast<unsigned __int128>(v))); }

// Round half to even without depending on the floating-point rounding mode.
double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

Fix64 Fix64::FromDecimal(int64_t mantissa, int32_t scale) {
    if (scale < 0 || scale > kMaxDecimalScale) return Zero;
    const __int128 scaled = static_cast<__int128>(mantissa) * ONE;
    return Fix64(LowBits(scaled / Pow10(scale)));  // / truncates toward zero
}

bool Fix64::TryParseDecimal(std::string_view text, Fix64& out) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Larger than any decimal value (about 7.9e28): refused.
    const __int128 maxWhole = Pow10(29);
    __int128 whole = 0;
    int digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
        whole = whole * 10 + (text[pos] - '0');
        if (whole > maxWhole) return false;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            // Digits past the 28th cannot move value * 4096 across a whole raw step, because every
            // raw step is a fraction of at most 12 decimal digits; they are read and dropped.
            if (fracDigits < kMaxDecimalScale) {
                frac = frac * 10 + (text[pos] - '0');
                ++fracDigits;
            }
        }
    }
    if (digits == 0 || pos != text.size()) return false;
    __int128 raw = whole * ONE + (frac * ONE) / Pow10(fracDigits);
    if (negative) raw = -raw;
    out = Fix64(LowBits(raw));
    return true;
}

std::string Fix64::ToString() const {
    const bool negative = m_rawValue < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_rawValue) : static_cast<uint64_t>(m_rawValue);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude >> FRACTIONAL_PLACES);
    const uint64_t frac = magnitude & static_cast<uint64_t>(ONE - 1);
    if (frac != 0) {
        // frac / 4096 = frac * 5^12 / 10^12: exactly twelve decimal places.
        std::string digits = std::to_string(frac * 244140625u);
        digits.insert(0, 12 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

std::string Fix64::ToStringRound(int32_t round) const {
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const int32_t digits = round < 0 ? 0 : (round > 15 ? 15 : round);
    double value = static_cast<double>(static_cast<float>(*this));
    if (std::fabs(value) < 1e16) {
        const double power = kPow10[digits];
        value = RoundHalfEven(value * power) / power;
    }
    return base::ToText(static_cast<float>(value));
}

Fix64 Fix64::Sqrt(Fix64 f, int32_t numberIterations) {
    if (f.m_rawValue < 0) throw ArithmeticException("sqrt error");
    if (f.m_rawValue == 0) return Zero;
    int64_t k = Add(ONE, f.m_rawValue) >> 1;
    const int64_t shifted = Shl(f.m_rawValue, 12);
    // Each step depends on k alone: once a step gives back the k it started from, so would every
    // later one, and stopping there gives the same bits with fewer divisions.
    for (int32_t i = 0; i < numberIterations; ++i) {
        const int64_t next = Add(Div(shifted, k), k) >> 1;
        if (next == k) break;
        k = next;
    }
    if (k < 0) throw ArithmeticException("Overflow");
    return Fix64(k);
}

Fix64 Fix64::Sqrt(Fix64 f) {
    int32_t iterations = 16;
    if (f.m_rawValue <= 409600) {
        iterations = 8;
    } else if (f.m_rawValue <= 4096000) {
        iterations = 12;
    }
    return Sqrt(f, iterations);
}

Fix64 Fix64::Sin(Fix64 x) {
    int64_t raw = x.m_rawValue;
    if (raw < 0) {
        // Same result as adding PiTimes2 until the angle is not negative, without the long loop
        // that a huge negative raw value would need.
        raw %= PiTimes2;
        if (raw < 0) raw += PiTimes2;
    }
    if (raw > PiTimes2) raw %= PiTimes2;  // PiTimes2 itself stays
    const int64_t q = ((raw * 100000000) & ~int64_t{ONE - 1}) / kRawPerDegreeE8;
    int64_t degree = q;
    bool negative = false;
    if (q > 270) {
        degree = 360 - q;
        negative = true;
    } else if (q > 180) {
        degree = q - 180;
        negative = true;
    } else if (q > 90) {
        degree = 180 - q;
    }
    const Fix64 value = sin_lookup(Fix64(degree), Fix64(q));
    return negative ? -value : value;
}

Fix64 Fix64::Cos(Fix64 x) { return Sin(Fix64(Add(x.m_rawValue, kQuarterTurnForCos))); }

Fix64 Fix64::Tan(Fix64 x) { return Sin(x) / Cos(x); }

Fix64 Fix64::Asin(Fix64 F) {
    const bool negative = F.m_rawValue < 0;
    const Fix64 a = Abs(F);
    if (a.m_rawValue > ONE) {
        throw ArithmeticException("Bad Asin Input:" + base::ToText(static_cast<double>(a)));
    }
    const Fix64 s = Sqrt(One - a);
    const auto t = [&](int64_t c) { return Mul(a.m_rawValue, c) >> 12; };
    const int64_t p = 6433 - t(146) + t(35) + t(346) - t(877);
    const int64_t h = (PI / 2).m_rawValue;
    const int64_t r = Sub(h, Mul(s.m_rawValue, p) >> 12);
    return negative ? Fix64(Sub(0, r)) : Fix64(r);
}

Fix64 Fix64::Atan(Fix64 F) { return Asin(F / Sqrt(One + F * F)); }

Fix64 Fix64::Atan2(Fix64 F1, Fix64 F2) {
    if (F1.m_rawValue == 0 && F2.m_rawValue == 0) return Zero;
    if (F2.m_rawValue > 0) return Atan(F1 / F2);
    if (F2.m_rawValue < 0) {
        const Fix64 v = Abs(F1 / F2);
        return F1.m_rawValue >= 0 ? PI - Atan(v) : Atan(v) - PI;
    }
    return F1.m_rawValue > 0 ? PI / 2 : -PI / 2;
}
