// The decompressor sizes its buffer by walking the block first; the walk must agree with liblzf on
// every block, good or broken, or the buffer would be too small or a broken block let through.
#include "config/Lzf.h"

#include <lzf.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> SampleBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> text;
    // Words from a small alphabet, so that the block holds runs and back references of every length.
    while (text.size() < size) {
        const size_t word = 1 + random() % 300;
        const uint8_t letter = static_cast<uint8_t>('a' + random() % 4);
        for (size_t i = 0; i < word && text.size() < size; ++i)
            text.push_back(random() % 8 == 0 ? static_cast<uint8_t>(random()) : letter);
    }
    return text;
}

// What liblzf itself makes of a block, with room for anything it could produce.
bool LiblzfSize(const std::vector<uint8_t>& block, size_t& size) {
    std::vector<uint8_t> out(block.size() * 300 + 16);
    errno = 0;
    const unsigned n = lzf_decompress(block.data(), static_cast<unsigned>(block.size()), out.data(),
                                      static_cast<unsigned>(out.size()));
    size = n;
    return n != 0;
}

}  // namespace

TEST(Lzf, TheSizeWalkAgreesWithLiblzfOnGoodAndDamagedBlocks) {
    std::mt19937 random(7);
    size_t broken = 0;
    for (size_t size : {1u, 31u, 32u, 33u, 300u, 5000u, 70000u}) {
        const std::vector<uint8_t> text = SampleBytes(size, static_cast<uint32_t>(size));
        const std::vector<uint8_t> block = table::LzfCompress(text);
        EXPECT_EQ(table::LzfDecompressedSize(block), text.size());
        EXPECT_EQ(table::LzfDecompress(block), text);
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> damaged = block;
            if (round % 3 == 0)
                damaged.resize(random() % damaged.size());
            else
                damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
            if (damaged.empty()) continue;
            size_t expected = 0;
            if (LiblzfSize(damaged, expected)) {
                EXPECT_EQ(table::LzfDecompressedSize(damaged), expected);
                EXPECT_EQ(table::LzfDecompress(damaged).size(), expected);
            } else {
                ++broken;
                EXPECT_THROW(table::LzfDecompressedSize(damaged), table::LzfError);
                EXPECT_THROW(table::LzfDecompress(damaged), table::LzfError);
            }
        }
    }
    EXPECT_GT(broken, 100u) << "the damage should break many blocks";
}

TEST(Lzf, BlocksThatShrinkFarComeBackWholeAndALimitHoldsAtAnyMargin) {
    // One repeated byte shrinks to a thirtieth or less: more than the first buffer holds.
    for (size_t size : {300u, 70000u}) {
        const std::vector<uint8_t> text(size, 'z');
        const std::vector<uint8_t> block = table::LzfCompress(text);
        ASSERT_GT(text.size(), block.size() * 8);
        EXPECT_EQ(table::LzfDecompress(block), text);
        EXPECT_EQ(table::LzfDecompress(block, size), text);
        EXPECT_THROW(table::LzfDecompress(block, size - 1), table::LzfError);
        EXPECT_THROW(table::LzfDecompress(block, block.size() * 4), table::LzfError);
    }
}

TEST(Lzf, BrokenBlocksAndBombsAreRefusedWithoutTheirOutput) {
    struct Case {
        std::vector<uint8_t> block;
        const char* error;
    };
    const Case cases[] = {
        {{0x02, 'a', 'b'}, "LZF data is corrupt"},         // a literal run past the end
        {{0x20, 0x00}, "LZF data is corrupt"},             // a reference before the start
        {{0x00, 'a', 0x20, 0x01}, "LZF data is corrupt"},  // a reference two back, one written
        {{0x00, 'a', 0x20}, "LZF data is corrupt"},        // the distance byte is missing
        {{0x00, 'a', 0xE0, 0x05}, "LZF data is corrupt"},  // the length byte without a distance
        {{0x00, 'a', 0xE0, 0xFF, 0x00}, "LZF data decompresses beyond the size limit"},  // 265 > 100
    };
    for (const Case& c : cases) {
        try {
            table::LzfDecompress(c.block, 100);
            ADD_FAILURE() << "accepted a block of " << c.block.size() << " bytes";
        } catch (const table::LzfError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // A bomb that would be over 1 GiB: 3 bytes per 264 bytes written, refused by the walk alone.
    std::vector<uint8_t> bomb = {0x00, 'a'};
    for (size_t i = 0; i < (size_t{1} << 30) / 264 + 1; ++i) bomb.insert(bomb.end(), {0xE0, 0xFF, 0x00});
    EXPECT_THROW(table::LzfDecompressedSize(bomb), table::LzfError);
    EXPECT_EQ(table::LzfDecompressedSize(bomb, size_t{2} << 30), 1 + ((size_t{1} << 30) / 264 + 1) * 264);
    EXPECT_TRUE(table::LzfDecompress({}).empty());
}
