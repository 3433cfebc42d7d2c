// The battle libraries must give the same result on every peer: no platform sort whose order of
// equal elements may differ, no platform random source, no wall clock. This keeps those out of their
// sources, and keeps the floors inside battle/sim: a folder includes only its own floor and those
// below it (core < setup < units, map < quadtree < battle; units and map never include each other).
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(DeterminismRules, BattleSourcesUseNoPlatformSortRandomOrClock) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path battle = std::filesystem::path(root) / "battle";
    ASSERT_TRUE(std::filesystem::is_directory(battle / "sim"));
    const std::vector<std::string> forbidden = {
        "std::sort", "std::stable_sort", "std::partial_sort", "std::nth_element", "<random>", "std::rand",
        "srand(", "random_device", "mt19937", "<chrono>", "std::chrono", "<ctime>", "time(nullptr)",
        "-ffast-math", "std::unordered_set",
    };
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(battle)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::string& word : forbidden)
            EXPECT_EQ(source.find(word), std::string::npos) << entry.path() << " uses " << word;
    }
    EXPECT_GT(files, 0);
}

TEST(DeterminismRules, BattleSimFoldersIncludeOnlyTheirFloorAndTheFloorsBelow) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path dir = std::filesystem::path(root) / "battle" / "sim";
    const std::map<std::string, int> floor = {{"core", 0}, {"setup", 1}, {"units", 2}, {"map", 2},
                                              {"quadtree", 3}, {"battle", 4}};
    const std::regex include(R"re(#include "battle/sim/([a-z]+)/)re");
    int includes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = entry.path().parent_path().filename().string();
        ASSERT_TRUE(floor.count(folder)) << entry.path() << " is in no floor";
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            ++includes;
            const std::string target = m[1].str();
            ASSERT_TRUE(floor.count(target)) << entry.path() << ": " << line;
            const bool allowed = target == folder || floor.at(target) < floor.at(folder);
            EXPECT_TRUE(allowed) << entry.path() << " (" << folder << ") includes " << target << ": " << line;
        }
    }
    EXPECT_GT(includes, 0);
}
