#include "protocol/SprotoPack.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "protocol/SprotoError.h"

namespace sproto {
namespace {

constexpr size_t kMaxRunWords = 256;

}  // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size() + bytes.size() / 8 + 2);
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
        uint8_t tag = 0;
        size_t tagAt = out.size();
        out.push_back(0);
        for (int i = 0; i < 8; ++i) {
            if (word[i] != 0) {
                tag = static_cast<uint8_t>(tag | (1u << i));
                out.push_back(word[i]);
            }
        }
        out[tagAt] = tag;
    }
    closeRun();
    return out;
}

std::vector<uint8_t> Unpack(std::span<const uint8_t> packed) {
    std::vector<uint8_t> out;
    out.reserve(packed.size() * 2);
    size_t at = 0;
    while (at < packed.size()) {
        uint8_t tag = packed[at++];
        if (tag == 0xFF) {
            if (at >= packed.size()) throw DecodeError("packed run without its length");
            size_t length = (static_cast<size_t>(packed[at++]) + 1) * 8;
            if (packed.size() - at < length) throw DecodeError("packed run past the end");
            out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                       packed.begin() + static_cast<std::ptrdiff_t>(at + length));
            at += length;
            continue;
        }
        if (packed.size() - at < static_cast<size_t>(std::popcount(tag))) throw DecodeError("packed word past the end");
        size_t word = out.size();
        out.resize(word + 8, 0);
        for (int i = 0; i < 8; ++i) {
            if (tag & (1u << i)) out[word + static_cast<size_t>(i)] = packed[at++];
        }
    }
    return out;
}

}  // namespace sproto
