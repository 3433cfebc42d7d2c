#pragma once
// The battle's random generator: a 64-bit linear congruential generator. Every peer that replays a
// battle must draw the same numbers in the same order, so each operation draws exactly one value,
// with no rejection of biased values and no second draw.
//
// A zero span (Next(0), or Range with equal bounds) still draws one value and answers the lower
// bound (0 for Next), so that the draws after it stay in step on every peer.
#include <cstdint>

#include "base/Fix64.h"

class SRandom {
public:
    explicit SRandom(uint32_t seed) : randSeed(seed) {}

    // One draw: bits 16 to 47 of the advanced state.
    uint32_t Next() {
        randSeed = randSeed * 1103515245ull + 12345ull;
        return static_cast<uint32_t>(randSeed >> 16);
    }
    // In [0, max); 0 for max 0.
    uint32_t Next(uint32_t max);
    // In [0, |max|); the remainder is taken in signed 64 bits, so a negative max works too.
    int32_t Next(int32_t max);

    // In [min, max). Raises ArgumentOutOfRangeError ("minValue") when max < min, without drawing.
    uint32_t Range(uint32_t min, uint32_t max);
    // In [min, max) for spans below 2^31; the span and the sum wrap in 32 bits.
    int32_t Range(int32_t min, int32_t max);
    // A raw value from raw(min) up to, not including, raw(max); the span is the low 32 bits of the
    // raw difference.
    Fix64 Range(Fix64 min, Fix64 max);

    // The generator state; part of the battle state.
    uint64_t randSeed;
};
