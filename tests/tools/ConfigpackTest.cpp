// configpack as a program: a refused source ends it with one line naming the place, and a run
// that cannot replace its output leaves the folder as it was.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().lexically_relative(folder));
    return names;
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

}  // namespace

TEST(Configpack, ARefusedSourceWritesNothingAndSaysWhere) {
    testsupport::TempFolder dir;
    const std::string src = dir.File("src.json");
    Put(src, R"({"Common": [{"PvpMaxTime": 1, "PvpMaxTime": 1e300}]})");
    auto run = testsupport::RunProgram(CONFIGPACK_BIN, {"-o", dir.File("Config.bin"), src});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "configpack: " + src + ".Common[0]: member \"PvpMaxTime\" given twice\n");
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"src.json"}));
}

TEST(Configpack, AnOutputThatCannotBeReplacedLeavesNoTemporaryFile) {
    testsupport::TempFolder dir;
    const std::string src = dir.File("src.json");
    Put(src, R"({"Common": [{"PvpMaxTime": 1}]})");
    // A folder (not empty) where the output should go: the rename over it fails.
    fs::create_directories(dir.File("Config.bin/inside"));
    auto run = testsupport::RunProgram(CONFIGPACK_BIN, {"-o", dir.File("Config.bin"), src});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "configpack: Cannot write file \"" + dir.File("Config.bin") + "\": Is a directory\n");
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"src.json", "Config.bin", "Config.bin/inside"}));
    // A folder that does not exist.
    run = testsupport::RunProgram(CONFIGPACK_BIN, {"-o", dir.File("no/Config.bin"), src});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"src.json", "Config.bin", "Config.bin/inside"}));
    // And the same run with a good output writes the file and nothing else.
    run = testsupport::RunProgram(CONFIGPACK_BIN, {"-o", dir.File("out.bin"), src});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"src.json", "Config.bin", "Config.bin/inside", "out.bin"}));
}
