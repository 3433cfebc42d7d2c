/*
 * Compares GetFileMD5 with two well-known MD5 digests, the first for no bytes at all.
 */
#include "core/FileMD5.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FileMD5, LowerCaseHexadecimalDigestOfTheBytes) {
    EXPECT_EQ(GetFileMD5({}), "d41d8cd98f00b204e9800998ecf8427e");
    const std::vector<uint8_t> abc{'a', 'b', 'c'};
    EXPECT_EQ(GetFileMD5(abc), "900150983cd24fb0d6963f7d28e17f72");
}
