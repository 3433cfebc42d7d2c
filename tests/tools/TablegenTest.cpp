// tablegen as a program: the game's schemas with one reference misspelt end the build with one line
// naming the schema file, the line, the table and the column, and write nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileRead.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// The test works on copies in a temporary folder, so the real schemas are never altered. The path
// config/schema is relative, so the test has to be run from the folder that holds it.
TEST(TablegenProgram, AMisspeltReferenceStopsTheBuildNamingFileLineTableAndColumn) {
    testsupport::TempFolder dir;
    std::vector<std::string> schemas;
    for (const auto& e : fs::directory_iterator("config/schema"))
        if (e.path().extension() == ".schema") {
            const fs::path to = dir.File("schema") / e.path().filename();
            fs::create_directories(to.parent_path());
            fs::copy_file(e.path(), to);
            schemas.push_back(to.string());
        }
    // A directory listing comes in no fixed order; sorting gives tablegen the same argument list
    // in every run.
    std::sort(schemas.begin(), schemas.end());
    const fs::path units = dir.File("schema/units.schema");
    const std::string good = base::ReadFileText(units.string()).Value();
    const std::string column = "  11 ActiveSkill         list int32  ref ActiveSkill\n";
    // The search needs the row byte for byte, spaces and newline included. If the schema's row is
    // respaced, the assert ends the test here, before npos could reach the replace below.
    const size_t at = good.find(column);
    ASSERT_NE(at, std::string::npos);
    const int line =
        static_cast<int>(std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;

    struct Case {
        const char* ref;
        std::string error;
    } cases[] = {
        {"ref ActiveSkil", "Hero.ActiveSkill: ref ActiveSkil names no table of the schemas"},
        {"ref ActiveSkill.ids", "Hero.ActiveSkill: ref ActiveSkill.ids: table ActiveSkill has no column ids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // Each case starts from the good text, so the two faults never add up and the offset found
        // above stays right.
        std::string broken = good;
        broken.replace(at, column.size(), "  11 ActiveSkill         list int32  " + std::string(c.ref) + "\n");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before tablegen reads it.
        std::ofstream(units, std::ios::trunc) << broken;
        std::vector<std::string> args = {"writer", dir.File("out")};
        args.insert(args.end(), schemas.begin(), schemas.end());
        const testsupport::ProgramRun run = testsupport::RunProgram(TABLEGEN_BIN, args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "tablegen: " + units.string() + ":" + std::to_string(line) + ": " + c.error + "\n");
        EXPECT_FALSE(fs::exists(dir.File("out")));
    }

    // The counterpart run: with the good text back, the same arguments succeed, so the failures
    // above come from the reference alone.
    std::ofstream(units, std::ios::trunc) << good;
    std::vector<std::string> args = {"writer", dir.File("out")};
    args.insert(args.end(), schemas.begin(), schemas.end());
    const testsupport::ProgramRun run = testsupport::RunProgram(TABLEGEN_BIN, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(base::ReadFileText(dir.File("out/TableRefs.h"))
                  .Value()
                  .find("v(RefInfo{\"Hero\", \"ActiveSkill\", RefTarget::ActiveSkillByid"),
              std::string::npos);
}
