#pragma once
// LZF (liblzf format) as the data files use it: "Config.bin", map texts, scripts and texts are
// each one compressed block without a size header.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace table {

class LzfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decompresses one block. The decompressed size is not stored, so the output grows until it
// fits, up to `maxSize` bytes (LzfError beyond that, or for broken data).
std::vector<uint8_t> LzfDecompress(std::span<const uint8_t> data, size_t maxSize = size_t{1} << 30);

// Compresses one block; empty input gives empty output.
std::vector<uint8_t> LzfCompress(std::span<const uint8_t> data);

}  // namespace table
