#pragma once
// Signed 32-bit arithmetic that wraps modulo 2^32, as the battle's integer rules compute on every
// peer. Written with unsigned operations, so that the wrap is defined behaviour in C++; a sum that
// can overflow on extreme data says so by its name.
#include <cstdint>

namespace base {

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// -INT32_MIN is INT32_MIN.
constexpr int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }

}  // namespace base
