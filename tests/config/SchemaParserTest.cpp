// Mistakes in schema files stop the build with the file and line of the mistake.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/tablegen/Schema.h"

namespace {

// Returns the parser's complaint as "LINE: MESSAGE", or an empty string when the text is accepted,
// so one helper serves both the refused and the accepted cases.
std::string ParseError(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("schema_test_" + std::to_string(getpid()) + ".schema");
    {
        // The inner scope closes the stream before ParseSchemas opens the same path; with the
        // stream still open, the text could sit unread in its buffer.
        std::ofstream out(path);
        out << text;
    }
    std::string error;
    try {
        // The parsed schema is dropped, since these tests look only at whether an error is thrown
        // and what it says.
        tablegen::ParseSchemas({path.string()});
    } catch (const tablegen::SchemaError& e) {
        error = e.what();
        auto colon = error.find(".schema:");
        // Skips the 8 characters of ".schema:" so that expectations begin at the line number and
        // do not depend on the temporary directory.
        if (colon != std::string::npos) error = error.substr(colon + 8);
    }
    std::filesystem::remove(path);
    return error;
}

}  // namespace

TEST(SchemaParser, RefusesMistakesWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"table 1 A\n  0 id int32\n  2 x int32\nend\n",
         "3: column x has index 2, expected 1 (indexes run from 0 without gaps)"},
        {"table 1 A\n  0 id enum Nope\nend\n", "2: unknown enum Nope"},
        {"table 1 A\n  0 class int32\nend\n", "2: member name class is a C++ keyword"},
        {"table 1 A\n  0 id int32 = yes\nend\n", "2: integer default expected"},
        {"table 1 A\n  0 id list int32 = 1\nend\n", "2: lists and containers start empty"},
        {"table 1 A\n  0 id int32\n  0 id int32\nend\n",
         "3: column id has index 0, expected 1 (indexes run from 0 without gaps)"},
        {"record R\n  0 x record Later\nend\nrecord Later\n  0 y int32\nend\n",
         "2: record Later must be declared before R"},
        {"table 1 A\n  0 id int32\n  derived d int32\n  1 x int32\nend\n", "4: columns come before derived members"},
        {"table 1 A\n  0 id int32\n", "2: missing 'end'"},
        {"enum E\n  A 0\n  A 1\nend\n", "3: enum value A declared twice"},
        {"table 1 A\n  0 id set int32\nend\n", "2: columns are scalars or lists"},
        {"table 1 A\n  0 id int32\n  derived c {mutable int}\nend\n",
         "3: derived members are filled by the presets, never mutable"},
    };
    // The whole message is compared, so a case fails when either the line or the wording changes.
    // A missing 'end' is reported at the last line of the text: two lines, hence "2:".
    for (auto [text, error] : cases) EXPECT_EQ(ParseError(text), error) << text;
    // These two look only for the core of the message and leave open which line it is reported at.
    EXPECT_NE(ParseError("table 1 A\n  key name\n  0 id int32\nend\n").find("key name is not a column"),
              std::string::npos);
    EXPECT_NE(
        ParseError("table 1 A\n  0 id int32\nend\ntable 1 B\n  0 id int32\nend\n").find("table number 1 used twice"),
        std::string::npos);
    // The counterpart that must pass: a key, a column range with {} in its name, and a derived
    // member placed after the columns.
    EXPECT_EQ(ParseError("table 1 A\n  key id\n  0 id int32\n  1..3 M{} int32\n  derived d map int32 fix64\nend\n"),
              "");
}

// A "ref" that names a table or column no schema declares, or does not fit its column, stops the
// build naming the file, the line, the table and the column.
TEST(SchemaParser, RefusesReferencesToWhatDoesNotExist) {
    const std::string a = "table 1 A\n  key id\n  0 id int32\n  1 s string\n";
    // The first member is std::string rather than const char* because most texts are joined at run
    // time and the array has to own them.
    const std::pair<std::string, const char*> cases[] = {
        {a + "  2 x int32 ref Ab\nend\n", "5: A.x: ref Ab names no table of the schemas"},
        {a + "  2 x int32 ref A.ids\nend\n", "5: A.x: ref A.ids: table A has no column ids"},
        {a + "  2 x string ref A\nend\n", "5: A.x: ref A.id: a string column refers to a single string column"},
        {a + "  2 x list int32 ref A.s\nend\n", "5: A.x: ref A.s: an int32 column refers to a single int32 column"},
        {"table 1 K\n  0 id int32 ref K\nend\n",
         "2: K.id: ref K: the table has no key, so name its column (ref K.COLUMN)"},
        {a + "  2 x int32 ref A pairs\nend\n", "5: 'pairs' is for list int32 columns"},
        {a + "  2 x string ref A.s or 0\nend\n", "5: 'or 0' is for int32 columns; a string column has 'or \"\"'"},
        {a + "  2 x int32 ref map-file\nend\n", "5: map files are named by string columns"},
        {a + "  2 x int32 ref A or 1\nend\n",
         "5: after 'ref TARGET' only 'pairs', 'or 0' (or 'or \"\"' for texts) and 'also \"TEXT\"' may follow"},
        {a + "  2 x int32 ref A also \"boss\"\nend\n", "5: 'also \"TEXT\"' is for string columns"},
        {a + "  2 x bool ref A\nend\n", "5: a reference column holds int32 or string values"},
        {"record R\n  0 x int32 ref A\nend\n" + a + "end\n", "2: 'ref' is for the columns of tables"},
        {a + "  derived d int32 ref A\nend\n", "5: expected '= DEFAULT' or the end of the line"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(ParseError(text), error) << text;
    // All the suffixes in allowed combinations. Column t refers to A.s, which is declared two
    // columns later, so a reference may point forward within its table, while a nested record must
    // be declared before its user. The bare "ref A" stands for the key column, id.
    EXPECT_EQ(
        ParseError(
            "table 1 A\n  key id\n  0 id int32\n  1 l list int32 ref A pairs or 0\n  2 t string ref A.s\n"
            "  3 m list string ref map-file or \"\"\n  4 s string\n  5 u string ref map-file or \"\" also \"boss\"\n"
            "end\n"),
        "");
}
