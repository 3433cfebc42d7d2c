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

// The largest decompressed block by default ("Config.bin"'s table data).
inline constexpr size_t kLzfMaxDecompressed = size_t{1} << 30;

// The size that one block decompresses to, found by walking its control bytes without writing
// anything. LzfError when the block is broken (a run past its end, a reference before the start)
// or decompresses to more than `maxSize` bytes; the walk stops there, so a small block that
// claims gigabytes costs neither the memory nor the time.
size_t LzfDecompressedSize(std::span<const uint8_t> data, size_t maxSize = kLzfMaxDecompressed);

// Decompresses one block (its size as LzfDecompressedSize gives it), up to `maxSize` bytes
// (LzfError beyond that, or for broken data).
std::vector<uint8_t> LzfDecompress(std::span<const uint8_t> data, size_t maxSize = kLzfMaxDecompressed);

// Compresses one block; empty input gives empty output.
std::vector<uint8_t> LzfCompress(std::span<const uint8_t> data);

}  // namespace table
