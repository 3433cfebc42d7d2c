// The word-at-a-time zero-packing against a plain byte-by-byte one kept here: the input packed by
// both must give the same bytes, and the input unpacked by both the same bytes or both an error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "protocol/SprotoError.h"
#include "protocol/SprotoPack.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kMaxRunWords = 256;

// One word at a time, one byte at a time, as the format describes it.
Bytes PlainPack(std::span<const uint8_t> bytes) {
    Bytes out;
    size_t runCountAt = 0;  // where the open raw run's N goes
    size_t runWords = 0;    // 0: no raw run open
    auto closeRun = [&] {
        if (runWords > 0) out[runCountAt] = static_cast<uint8_t>(runWords - 1);
        runWords = 0;
    };
    for (size_t at = 0; at < bytes.size(); at += 8) {
        uint8_t word[8] = {};
        std::memcpy(word, bytes.data() + at, std::min<size_t>(8, bytes.size() - at));
        int nonZero = static_cast<int>(std::count_if(word, word + 8, [](uint8_t b) { return b != 0; }));
        if (runWords > 0 && nonZero >= 6 && runWords < kMaxRunWords) {
            out.insert(out.end(), word, word + 8);
            ++runWords;
            continue;
        }
        closeRun();
        if (nonZero == 8) {
            out.push_back(0xFF);
            runCountAt = out.size();
            out.push_back(0);
            out.insert(out.end(), word, word + 8);
            runWords = 1;
            continue;
        }
        size_t tagAt = out.size();
        out.push_back(0);
        for (int i = 0; i < 8; ++i) {
            if (word[i] != 0) {
                out[tagAt] = static_cast<uint8_t>(out[tagAt] | (1u << i));
                out.push_back(word[i]);
            }
        }
    }
    closeRun();
    return out;
}

// The unpacked bytes, or nothing when the stream is truncated.
std::optional<Bytes> PlainUnpack(std::span<const uint8_t> packed) {
    Bytes out;
    size_t at = 0;
    while (at < packed.size()) {
        uint8_t tag = packed[at++];
        if (tag == 0xFF) {
            if (at >= packed.size()) return std::nullopt;
            size_t length = (static_cast<size_t>(packed[at++]) + 1) * 8;
            if (packed.size() - at < length) return std::nullopt;
            out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                       packed.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            if (tag & (1u << i)) {
                if (at >= packed.size()) return std::nullopt;
                out.push_back(packed[at++]);
            } else {
                out.push_back(0);
            }
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);

    Bytes packed = sproto::Pack(input);
    if (packed != PlainPack(input)) __builtin_trap();
    if (packed.size() > sproto::MaxPackedSize(size)) __builtin_trap();

    std::optional<Bytes> expected = PlainUnpack(input);
    try {
        Bytes unpacked = sproto::Unpack(input);
        if (!expected || unpacked != *expected) __builtin_trap();
    } catch (const sproto::DecodeError&) {
        if (expected) __builtin_trap();
    }
    return 0;
}
