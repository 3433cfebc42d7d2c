#include "config/Lzf.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <lzf.h>

namespace table {
namespace {

[[noreturn]] void Corrupt() { throw LzfError("LZF data is corrupt"); }

}  // namespace

size_t LzfDecompressedSize(std::span<const uint8_t> data, size_t maxSize) {
    // The same walk as lzf_decompress, with the same checks, counting instead of copying.
    const uint8_t* ip = data.data();
    const uint8_t* const end = ip + data.size();
    uint64_t out = 0;
    while (ip < end) {
        const unsigned ctrl = *ip++;
        if (ctrl < 32) {  // a literal run of ctrl + 1 bytes
            const size_t run = ctrl + 1;
            if (static_cast<size_t>(end - ip) < run) Corrupt();
            ip += run;
            out += run;
        } else {  // a back reference: length (ctrl >> 5) + 2, distance from the control bytes
            uint64_t len = ctrl >> 5;
            if (ip >= end) Corrupt();
            if (len == 7) {
                len += *ip++;
                if (ip >= end) Corrupt();
            }
            const uint64_t distance = ((uint64_t{ctrl} & 0x1f) << 8) + *ip++ + 1;
            if (distance > out) Corrupt();
            out += len + 2;
        }
        if (out > maxSize) throw LzfError("LZF data decompresses beyond the size limit");
    }
    return static_cast<size_t>(out);
}

std::vector<uint8_t> LzfDecompress(std::span<const uint8_t> data, size_t maxSize) {
    if (data.empty()) return {};
    if (data.size() > std::numeric_limits<unsigned int>::max()) throw LzfError("LZF data is too large");
    const size_t limit = std::min<size_t>(maxSize, std::numeric_limits<unsigned int>::max());
    // Tables and texts shrink to between a half and a sixth: a buffer of eight times the block
    // (4 MiB at most) mostly holds the output at the first try, which spares the size walk. A
    // block that needs more is walked for its size and decompressed again.
    constexpr size_t kFirstTry = size_t{4} << 20;
    const size_t guess = std::min({limit, kFirstTry, data.size() * 8});
    std::vector<uint8_t> out(guess);
    errno = 0;
    unsigned int n = lzf_decompress(data.data(), static_cast<unsigned int>(data.size()), out.data(),
                                    static_cast<unsigned int>(out.size()));
    if (n == 0) {
        if (errno != E2BIG) Corrupt();
        if (guess == limit) throw LzfError("LZF data decompresses beyond the size limit");
        const size_t size = LzfDecompressedSize(data, limit);
        out.assign(size, 0);
        errno = 0;
        n = lzf_decompress(data.data(), static_cast<unsigned int>(data.size()), out.data(),
                           static_cast<unsigned int>(out.size()));
        if (n != size) Corrupt();
    }
    out.resize(n);
    return out;
}

std::vector<uint8_t> LzfCompress(std::span<const uint8_t> data) {
    if (data.empty()) return {};
    // Incompressible data grows by at most one control byte per 32 bytes.
    std::vector<uint8_t> out(data.size() + data.size() / 32 + 64);
    unsigned int n = lzf_compress(data.data(), static_cast<unsigned int>(data.size()), out.data(),
                                  static_cast<unsigned int>(out.size()));
    if (n == 0) throw LzfError("LZF compression failed");
    out.resize(n);
    return out;
}

}  // namespace table
