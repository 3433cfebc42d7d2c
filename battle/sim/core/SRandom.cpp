#include "battle/sim/core/SRandom.h"

#include <string>

#include "base/Format.h"
#include "battle/sim/core/BattleErrors.h"

namespace {

template <class T>
[[noreturn]] void ThrowMinAboveMax(const T& min, const T& max) {
    throw ArgumentOutOfRangeError("minValue", base::Format("'{0}' cannot be greater than {1}.", min, max));
}

// Signed 64-bit remainder of a zero-extended draw by a sign-extended divisor; 0 for a zero divisor.
int64_t SignedRemainder(uint32_t draw, int32_t divisor) {
    if (divisor == 0) return 0;
    return static_cast<int64_t>(draw) % static_cast<int64_t>(divisor);
}

}  // namespace

uint32_t SRandom::Next(uint32_t max) {
    const uint32_t v = Next();
    return max == 0 ? 0u : v % max;
}

int32_t SRandom::Next(int32_t max) {
    const uint32_t v = Next();
    // |result| < 2^31 whatever max is, so it fits.
    return static_cast<int32_t>(SignedRemainder(v, max));
}

uint32_t SRandom::Range(uint32_t min, uint32_t max) {
    if (max < min) ThrowMinAboveMax(min, max);
    const uint32_t span = max - min;
    const uint32_t v = Next();
    return min + (span == 0 ? 0u : v % span);
}

int32_t SRandom::Range(int32_t min, int32_t max) {
    if (max < min) ThrowMinAboveMax(min, max);
    // Spans of 2^31 and more wrap to negative values; the signed remainder then still lies in
    // [0, |span|), and the sum wraps in 32 bits as the other peers compute it.
    const auto span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    const uint32_t v = Next();
    const auto offset = static_cast<uint32_t>(SignedRemainder(v, span));
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

Fix64 SRandom::Range(Fix64 min, Fix64 max) {
    if (min > max) ThrowMinAboveMax(min, max);
    const auto lo = static_cast<uint64_t>(min.RawValue());
    const auto span = static_cast<uint32_t>(static_cast<uint64_t>(max.RawValue()) - lo);
    const uint32_t v = Next();
    const uint64_t offset = span == 0 ? 0u : v % span;
    return Fix64::FromRaw(static_cast<int64_t>(lo + offset));
}
