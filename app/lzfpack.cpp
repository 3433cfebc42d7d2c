// lzfpack IN OUT: writes IN LZF-compressed to OUT (map texts, scripts and texts of the data folder
// are each one compressed block). OUT is written beside itself and renamed, so a failed run
// never leaves half a file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Lzf.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lzfpack IN OUT\n", stderr);
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string(argv[1]) + ": cannot open");
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> packed = table::LzfCompress(bytes);
        if (table::LzfDecompress(packed, bytes.size()) != bytes) throw std::runtime_error("compressed data does not read back");
        std::string tmp = std::string(argv[2]) + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary);
            out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
            if (!out) throw std::runtime_error(tmp + ": cannot write");
        }
        if (std::rename(tmp.c_str(), argv[2]) != 0) throw std::runtime_error(std::string(argv[2]) + ": cannot replace");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lzfpack: %s\n", e.what());
        return 1;
    }
}
