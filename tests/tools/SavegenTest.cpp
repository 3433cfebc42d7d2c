// savegen as a program: a record file becomes structs whose field walk lists every field in order,
// credentials through Secret; a mistake ends with its file and line and writes nothing.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/FileRead.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the savegen program on record text and checks its exit code, its error output and the
// header it writes. GenerateSaves() does one round: it writes the text to a temporary file, runs
// the program and reads back the header if there is one. The first test looks for pieces of a good
// header, and the second feeds in one mistake after another and expects one exact error line and
// no header.
struct SavesGenerated {
    testsupport::ProgramRun run;
    std::string header;  // empty when nothing was written
};

SavesGenerated GenerateSaves(const testsupport::TempFolder& dir, const std::string& records) {
    const std::string in = dir.File("saves.records"), out = dir.File("gen/Saves.h");
    // The second test calls this repeatedly with the same folder. Removing the old header means
    // that one found after the run was written by that run.
    fs::remove(out);
    std::ofstream(in, std::ios::trunc) << records;
    // The output path comes first, then the input.
    SavesGenerated g{testsupport::RunProgram(SAVEGEN_BIN, {out, in}), ""};
    if (fs::exists(out)) g.header = base::ReadFileText(out).Value();
    return g;
}

}  // namespace

TEST(SavegenProgram, EveryFieldReachesTheWalkInOrderWithItsDefault) {
    testsupport::TempFolder dir;
    const SavesGenerated g = GenerateSaves(dir, R"(# file comment, not carried

include "core/LanguageType.h"

# a login
record Login
  Server   int32 = -1   # the last one
  Language enum LanguageType = en
  Token    string secret
  Scale    float = 1.5
  Steps    list int32
  Stamp    int64 = 4102444800
end

record Logins
  ByName   map string Login
  All      list Login
end
)");
    // Stops here on failure, since every search below would fail too on an empty header.
    ASSERT_EQ(g.run.exitCode, 0) << g.run.err;
    // Adjacent literals join into one string, so each part is a run of consecutive lines and a
    // single search also proves their order.
    for (const char* part : {"#include \"core/LanguageType.h\"\n",
                             "// a login\nstruct Login {\n    int32_t Server = -1;  // the last one\n"
                             "    LanguageType Language = LanguageType::en;\n    std::string Token;\n"
                             "    float Scale = 1.5;\n    std::vector<int32_t> Steps;\n"
                             "    int64_t Stamp = 4102444800;\n",
                             "    static void VisitFields(V& v, Login& r) {\n        v(\"Server\", r.Server);\n"
                             "        v(\"Language\", r.Language);\n        v.Secret(\"Token\", r.Token);\n"
                             "        v(\"Scale\", r.Scale);\n        v(\"Steps\", r.Steps);\n"
                             "        v(\"Stamp\", r.Stamp);\n    }\n",
                             "    base::OrderedMap<std::string, Login> ByName;\n    std::vector<Login> All;\n"})
        EXPECT_NE(g.header.find(part), std::string::npos) << part << "\n---\n" << g.header;
    // The comment directly above a record is carried over, as "a login" shows; this one is set
    // apart by a blank line.
    EXPECT_EQ(g.header.find("file comment"), std::string::npos);
}

TEST(SavegenProgram, MistakesStopWithTheirLineAndWriteNothing) {
    testsupport::TempFolder dir;
    const struct {
        std::string records;
        std::string error;
    } cases[] = {
        {"record A\n  x int16\nend\n", "2: unknown type 'int16'"},
        {"record A\n  x int32 secret\nend\n", "2: only string fields can be secret"},
        {"record A\n  x list B\nend\nrecord B\nend\n", "2: record B is not declared above A"},
        {"record A\n  x map string A\nend\n", "2: record A is not declared above A"},
        {"record A\n  x map int32 A\nend\n", "2: map keys are strings"},
        {"record A\n  x int32\n  x bool\nend\n", "3: field x declared twice in A"},
        {"record A\nend\nrecord A\nend\n", "3: record A declared twice"},
        {"record A\n  x bool = 1\nend\n", "2: '1' is no default of a bool field"},
        {"record A\n  x string = none\nend\n", "2: 'none' is no default of a string field"},
        {"record A\n  x list int32 = 1\nend\n", "2: lists and maps start empty"},
        {"record A\n  x int32 extra\nend\n", "2: expected '= DEFAULT', 'secret' or the end of the line"},
        {"record A\n  x int32\n", "2: missing 'end' of record A"},
        {"x int32\n", "1: expected 'include \"HEADER\"' or 'record NAME'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        const SavesGenerated g = GenerateSaves(dir, c.records);
        EXPECT_EQ(g.run.exitCode, 1);
        // Compares the whole output, so a second message after the first mistake would fail.
        EXPECT_EQ(g.run.err, "savegen: " + dir.File("saves.records") + ":" + c.error + "\n");
        EXPECT_TRUE(g.header.empty());
    }
}
