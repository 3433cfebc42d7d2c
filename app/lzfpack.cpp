// lzfpack IN OUT: writes IN LZF-compressed to OUT (map texts, scripts and texts of the data folder
// are each one compressed block). OUT is replaced atomically, so a failed run never leaves half a
// file.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/TextEscape.h"
#include "config/Lzf.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lzfpack IN OUT\n", stderr);
        return 2;
    }
    try {
        base::Result<std::vector<uint8_t>> read = base::ReadFileBytes(argv[1]);
        if (!read) throw std::runtime_error(read.Error());
        const std::vector<uint8_t>& bytes = *read;
        std::vector<uint8_t> packed = table::LzfCompress(bytes);
        if (table::LzfDecompress(packed, bytes.size()) != bytes)
            throw std::runtime_error("compressed data does not read back");
        if (base::Status written = base::WriteFileAtomically(argv[2], packed); !written)
            throw std::runtime_error(written.Error());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lzfpack: %s\n", base::EscapeText(e.what()).c_str());
        return 1;
    }
}
