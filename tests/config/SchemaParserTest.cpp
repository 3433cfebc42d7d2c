// Mistakes in schema files stop the build with the file and line of the mistake.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/tablegen/Schema.h"

namespace {

std::string ParseError(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("schema_test_" + std::to_string(getpid()) + ".schema");
    {
        std::ofstream out(path);
        out << text;
    }
    std::string error;
    try {
        tablegen::ParseSchemas({path.string()});
    } catch (const tablegen::SchemaError& e) {
        error = e.what();
        auto colon = error.find(".schema:");
        if (colon != std::string::npos) error = error.substr(colon + 8);
    }
    std::filesystem::remove(path);
    return error;
}

}  // namespace

TEST(SchemaParser, RefusesMistakesWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"table 1 A\n  0 id int32\n  2 x int32\nend\n", "3: column x has index 2, expected 1 (indexes run from 0 without gaps)"},
        {"table 1 A\n  0 id enum Nope\nend\n", "2: unknown enum Nope"},
        {"table 1 A\n  0 class int32\nend\n", "2: member name class is a C++ keyword"},
        {"table 1 A\n  0 id int32 = yes\nend\n", "2: integer default expected"},
        {"table 1 A\n  0 id list int32 = 1\nend\n", "2: lists and containers start empty"},
        {"table 1 A\n  0 id int32\n  0 id int32\nend\n", "3: column id has index 0, expected 1 (indexes run from 0 without gaps)"},
        {"record R\n  0 x record Later\nend\nrecord Later\n  0 y int32\nend\n", "2: record Later must be declared before R"},
        {"table 1 A\n  0 id int32\n  derived d int32\n  1 x int32\nend\n", "4: columns come before derived members"},
        {"table 1 A\n  0 id int32\n", "2: missing 'end'"},
        {"enum E\n  A 0\n  A 1\nend\n", "3: enum value A declared twice"},
        {"table 1 A\n  0 id set int32\nend\n", "2: columns are scalars or lists"},
        {"table 1 A\n  0 id int32\n  derived c {mutable int}\nend\n",
         "3: derived members are filled by the presets, never mutable"},
    };
    for (auto [text, error] : cases) EXPECT_EQ(ParseError(text), error) << text;
    EXPECT_NE(ParseError("table 1 A\n  key name\n  0 id int32\nend\n").find("key name is not a column"), std::string::npos);
    EXPECT_NE(ParseError("table 1 A\n  0 id int32\nend\ntable 1 B\n  0 id int32\nend\n").find("table number 1 used twice"),
              std::string::npos);
    EXPECT_EQ(ParseError("table 1 A\n  key id\n  0 id int32\n  1..3 M{} int32\n  derived d map int32 fix64\nend\n"), "");
}
