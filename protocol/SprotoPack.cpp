#include "protocol/SprotoPack.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "protocol/SprotoError.h"

namespace sproto {
namespace {

constexpr size_t kMaxRunWords = 256;

// Bit counts of every tag byte: the build targets no particular processor, so std::popcount of a
// byte is a library call there, and this is the hot path of every frame.
constexpr std::array<uint8_t, 256> kBits = [] {
    std::array<uint8_t, 256> bits{};
    for (int t = 0; t < 256; ++t) {
        for (int i = 0; i < 8; ++i) bits[static_cast<size_t>(t)] += static_cast<uint8_t>((t >> i) & 1);
    }
    return bits;
}();

// Moving a word's non-zero bytes together (packing) and back apart (unpacking) in a register, in
// three steps of 1, 2 and 4 bytes: per tag byte, which bytes move at each step. Packing moves the
// n-th non-zero byte from its place i down to place n, by i - n in the steps its bits name, the
// smallest first; unpacking moves it back up, the largest first. The bytes keep their order, so
// none lands on a byte that stays.
struct Steps {
    uint64_t move[3];
};
constexpr int kPackShift[3] = {1, 2, 4};
constexpr int kUnpackShift[3] = {4, 2, 1};

constexpr std::array<Steps, 256> MakeSteps(bool pack) {
    std::array<Steps, 256> steps{};
    for (int t = 0; t < 256; ++t) {
        int at[8] = {};
        int shift[8] = {};
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if ((t >> i) & 1) {
                at[n] = pack ? i : n;
                shift[n] = i - n;
                ++n;
            }
        }
        for (int step = 0; step < 3; ++step) {
            int by = pack ? kPackShift[step] : kUnpackShift[step];
            uint64_t move = 0;
            for (int j = 0; j < n; ++j) {
                if (shift[j] & by) {
                    move |= uint64_t{0xFF} << (8 * at[j]);
                    at[j] += pack ? -by : by;
                }
            }
            steps[static_cast<size_t>(t)].move[step] = move;
        }
    }
    return steps;
}
constexpr std::array<Steps, 256> kPackSteps = MakeSteps(true);
constexpr std::array<Steps, 256> kUnpackSteps = MakeSteps(false);

// The word's non-zero bytes at its low end, in order (zeros above them). A moved byte lands on a
// zero or on a byte that moves away in the same step, so clearing and setting are two xors.
uint64_t Squeeze(uint64_t w, uint8_t tag) {
    const Steps& s = kPackSteps[tag];
    uint64_t t = w & s.move[0];
    w ^= t ^ (t >> 8);
    t = w & s.move[1];
    w ^= t ^ (t >> 16);
    t = w & s.move[2];
    return w ^ t ^ (t >> 32);
}

// The reverse: the tag's count of low bytes of w spread to the places of the tag's bits.
uint64_t Spread(uint64_t w, uint8_t tag, size_t count) {
    w &= (uint64_t{1} << (8 * count)) - 1;  // count < 8: FF is a run, not a word
    const Steps& s = kUnpackSteps[tag];
    uint64_t t = w & s.move[0];
    w ^= t ^ (t << 32);
    t = w & s.move[1];
    w ^= t ^ (t << 16);
    t = w & s.move[2];
    return w ^ t ^ (t << 8);
}

// The word at p as a number whose byte i is p[i].
uint64_t LoadWord(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

void StoreWord(uint8_t* p, uint64_t w) {
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    std::memcpy(p, &w, 8);
}

// Bit i set when byte i of the word is non-zero.
uint8_t TagOf(uint64_t w) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    // The high bit of each byte: set by the byte's own high bit or by a carry out of its low seven.
    uint64_t high = (w | ((w & kLow7) + kLow7)) & ~kLow7;
    // Gathers the eight high bits into the top byte, bit 8i+7 landing on bit 56+i.
    return static_cast<uint8_t>((high * 0x0002040810204081ULL) >> 56);
}

}  // namespace

size_t MaxPackedSize(size_t size) {
    size_t words = (size + 7) / 8;
    // Eight bytes per word at most, plus FF N for each run: a run that stops before a word with
    // fewer than six non-zero bytes pays its two bytes out of that word's saving, the others stop
    // at the run limit or the end of the input.
    return 8 * words + 2 * (words / kMaxRunWords + 1);
}

std::vector<uint8_t> Pack(std::span<const uint8_t> bytes) {
    const size_t size = bytes.size();
    const size_t words = (size + 7) / 8;
    const size_t fullWords = size / 8;
    // Room for the largest result, and for the eight bytes a sparse word stores before it knows
    // how many of them it keeps.
    std::vector<uint8_t> out(MaxPackedSize(size) + 8);
    const uint8_t* in = bytes.data();
    uint8_t* o = out.data();

    uint8_t last[8] = {};  // the last, partial word padded with zeros
    if (fullWords < words) std::memcpy(last, in + 8 * fullWords, size - 8 * fullWords);
    auto word = [&](size_t i) { return LoadWord(i < fullWords ? in + 8 * i : last); };

    size_t i = 0;
    while (i < words) {
        uint64_t w = word(i);
        uint8_t tag = TagOf(w);
        if (tag == 0xFF) {
            // A raw run: this dense word and the following words with six or more non-zero bytes.
            size_t run = 1;
            while (run < kMaxRunWords && i + run < words && kBits[TagOf(word(i + run))] >= 6) ++run;
            *o++ = 0xFF;
            *o++ = static_cast<uint8_t>(run - 1);
            size_t whole = std::min(i + run, fullWords) - i;  // words of the run inside the input
            std::memcpy(o, in + 8 * i, 8 * whole);
            if (whole < run) std::memcpy(o + 8 * whole, last, 8);
            o += 8 * run;
            i += run;
            continue;
        }
        // All eight bytes are stored; the next word overwrites those past the kept ones.
        o[0] = tag;
        StoreWord(o + 1, Squeeze(w, tag));
        o += 1 + kBits[tag];
        ++i;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

std::vector<uint8_t> Unpack(std::span<const uint8_t> packed) {
    const uint8_t* p = packed.data();
    const size_t size = packed.size();
    // Frames of records unpack to about twice their packed size; a buffer that turns out too small
    // grows by doubling, so a longer stream of zero words costs a few copies, not one per word.
    std::vector<uint8_t> out(size * 2 + 64);
    uint8_t* base = out.data();
    size_t room = out.size();
    size_t o = 0;
    size_t at = 0;
    auto grow = [&](size_t need) {
        out.resize(std::max(2 * out.size(), o + need));
        base = out.data();
        room = out.size();
    };
    while (at < size) {
        uint8_t tag = p[at++];
        if (tag == 0xFF) {
            if (at >= size) throw DecodeError("packed run without its length");
            size_t length = (static_cast<size_t>(p[at++]) + 1) * 8;
            if (size - at < length) throw DecodeError("packed run past the end");
            if (room - o < length) grow(length);
            std::memcpy(base + o, p + at, length);
            at += length;
            o += length;
            continue;
        }
        size_t count = kBits[tag];
        if (room - o < 8) grow(8);
        uint64_t w;
        if (size - at >= 8) {
            w = LoadWord(p + at);
        } else {
            if (size - at < count) throw DecodeError("packed word past the end");
            uint8_t tail[8] = {};
            std::memcpy(tail, p + at, size - at);
            w = LoadWord(tail);
        }
        StoreWord(base + o, Spread(w, tag, count));
        at += count;
        o += 8;
    }
    out.resize(o);
    return out;
}

}  // namespace sproto
