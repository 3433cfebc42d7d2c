#include "config/Lzf.h"

#include <cerrno>

#include <lzf.h>

namespace table {

std::vector<uint8_t> LzfDecompress(std::span<const uint8_t> data, size_t maxSize) {
    if (data.empty()) return {};
    size_t capacity = data.size() * 4 < 4096 ? 4096 : data.size() * 4;
    for (;;) {
        if (capacity > maxSize) capacity = maxSize;
        std::vector<uint8_t> out(capacity);
        errno = 0;
        unsigned int n = lzf_decompress(data.data(), static_cast<unsigned int>(data.size()), out.data(),
                                        static_cast<unsigned int>(out.size()));
        if (n != 0) {
            out.resize(n);
            return out;
        }
        if (errno != E2BIG) throw LzfError("LZF data is corrupt");
        if (capacity >= maxSize) throw LzfError("LZF data decompresses beyond the size limit");
        capacity *= 2;
    }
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
