#pragma once
// Files of the sample data set for its tests: the built set (target sample_data writes it to
// SAMPLE_DATA_DIR) and its readable sources under data/sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/Lzf.h"

namespace sampletest {

inline const std::string kSample = SAMPLE_DATA_DIR;

inline std::string SourceDir() {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/sample";
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A built file, LZF-decompressed.
inline std::string Unpacked(const std::string& name) {
    auto bytes = table::LzfDecompress(ReadBytes(kSample + "/" + name));
    return std::string(bytes.begin(), bytes.end());
}

// The built map files, by name.
inline std::vector<std::string> MapFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kSample))
        if (entry.path().extension() == ".Text") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The table sources, in file-name order.
inline std::vector<std::string> SourcePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/tables"))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The asset bundles' sources (bundles/<name>.json), in path order.
inline std::vector<std::string> BundlePaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() + "/bundles"))
        if (entry.is_regular_file()) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace sampletest
