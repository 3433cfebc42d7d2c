// Zero-unpacking of untrusted frames: never reads past the input, and what it gives packs back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/SprotoError.h"
#include "protocol/SprotoPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> plain;
    try {
        plain = sproto::Unpack(std::span<const uint8_t>(data, size));
    } catch (const sproto::DecodeError&) {
        return 0;
    }
    if (plain.size() % 8 != 0) __builtin_trap();
    if (sproto::Unpack(sproto::Pack(plain)) != plain) __builtin_trap();
    return 0;
}
