// The battle library must give the same result on every peer: no platform sort whose order of equal
// elements may differ, no platform random source, no wall clock. This keeps those out of its sources.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(DeterminismRules, BattleSourcesUseNoPlatformSortRandomOrClock) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::filesystem::path dir = std::filesystem::path(root) / "battle" / "sim";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    const std::vector<std::string> forbidden = {
        "std::sort", "std::stable_sort", "std::partial_sort", "std::nth_element", "<random>", "std::rand",
        "srand(", "random_device", "mt19937", "<chrono>", "std::chrono", "<ctime>", "time(nullptr)",
        "-ffast-math", "std::unordered_set",
    };
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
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
