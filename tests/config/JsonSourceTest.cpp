// The readable table sources that configpack packs: a value is taken only as written, a member
// given twice is refused, and every refusal names the source file, the table, the row and the
// column.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/DataReader.h"
#include "support/TempFolder.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

class JsonSource : public ::testing::Test {
protected:
    std::string Source(const std::string& name, const std::string& text) {
        const std::string path = m_dir.File(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // The error of reading one source, or "" when it reads.
    std::string Refusal(const std::string& text, table::ConfigTables& rows) {
        try {
            table::ReadJsonSource(Source("src.json", text), rows);
            return "";
        } catch (const table::TableJsonError& e) {
            return e.what();
        }
    }
    std::string Refusal(const std::string& text) {
        table::ConfigTables rows;
        return Refusal(text, rows);
    }
    testsupport::TempFolder m_dir;
};

}  // namespace

TEST_F(JsonSource, ValuesTheColumnCannotHoldAsWrittenAreRefused) {
    const std::string src = m_dir.File("src.json");
    struct Case {
        std::string text;
        std::string error;  // after the file's name
    };
    const std::string fix = ".Common[0].SpawnMonsterRandomTime[1] (hundredths): ";
    const std::string range = " is outside the fixed-point range (-2251799813685248 to 2251799813685247)";
    const Case cases[] = {
        // The shift by 12 fraction bits would wrap: 2^51 hundredths read back as -2^51.
        {R"({"Common": [{"SpawnMonsterRandomTime": [1, 2251799813685248]}]})", fix + "2251799813685248" + range},
        {R"({"Common": [{"SpawnMonsterRandomTime": [1, -2251799813685249]}]})", fix + "-2251799813685249" + range},
        {R"({"Common": [{"SpawnMonsterRandomTime": [1, 9223372036854775808]}]})",
         fix + "9223372036854775808 is out of range (-9223372036854775808 to 9223372036854775807)"},
        // Beyond the float range it would be stored as infinity, below its smallest step as 0.
        {R"({"Common": [{"PvpMaxTime": 1e300}]})", ".Common[0].PvpMaxTime: 1e+300 is outside the float range"},
        {R"({"Common": [{"PvpMaxTime": -3.5e38}]})", ".Common[0].PvpMaxTime: -3.5e+38 is outside the float range"},
        {R"({"Common": [{"PvpMaxTime": 1e-50}]})",
         ".Common[0].PvpMaxTime: 1e-50 is too small for a float: it would be 0"},
        {R"({"Common": [{"PvpMatchMaxCount": 2147483648}]})",
         ".Common[0].PvpMatchMaxCount: 2147483648 is out of range (-2147483648 to 2147483647)"},
        // One of two members must not silently win.
        {R"({"Common": [{"PvpMaxTime": 1, "TipsNum": 3, "PvpMaxTime": 2}]})",
         ".Common[0]: member \"PvpMaxTime\" given twice"},
        {R"({"Common": [{"TipsNum": 1}], "Hero": [], "Common": []})", ": member \"Common\" given twice"},
        {R"({"Common": [{"SpawnMonsterRandomTime": [1, 2]}, {"Effect": ["a"], "Effect": ["b"]}]})",
         ".Common[1]: member \"Effect\" given twice"},
        // Names from the file are quoted, their control bytes escaped.
        {"{\"Common\": [{\"Tips\\u001b[2JNum\": 1}]}", ".Common[0]: no column \"Tips\\x1B[2JNum\" in CommonDefine"},
        {R"({"Common": [{"TipsNum": 1},]})",
         ": not valid JSON: parse error at line 1, column 28: syntax error while parsing value - unexpected ']'; "
         "expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), src + c.error) << c.text;

    // The edges themselves are taken, and read back as written.
    table::ConfigTables rows;
    ASSERT_EQ(Refusal(R"({"Common": [{"SpawnMonsterRandomTime": [2251799813685247, -2251799813685248],
                                      "PvpMaxTime": 3.4e38, "PvpReadyTime": 1e-45}]})",
                      rows),
              "");
    const auto& row = rows.Common.at(0);
    EXPECT_EQ(table::RawToHundredths(row.SpawnMonsterRandomTime.at(0).RawValue()), 2251799813685247);
    EXPECT_EQ(table::RawToHundredths(row.SpawnMonsterRandomTime.at(1).RawValue()), -2251799813685248);
    EXPECT_EQ(row.PvpMaxTime, 3.4e38f);
    EXPECT_GT(row.PvpReadyTime, 0.0f);
}

TEST_F(JsonSource, ARepeatedKeyNamesBothRowsWithTheirFiles) {
    const std::string a = Source("a.json", R"({"Hero": [{"id": 1}, {"id": 2}]})");
    const std::string b = Source("b.json", R"({"Hero": [{"id": 3}, {"id": 1}], "Model": [{"Model": ""}]})");
    table::ConfigTables rows;
    table::RowSources sources;
    sources.Read(a, rows);
    sources.Read(b, rows);
    EXPECT_EQ(table::CheckSampleKeys(rows, sources.Namer()),
              (std::vector<std::string>{
                  b + ".Hero[1]: key id 1 used by an earlier row (" + a + ".Hero[0])",
                  b + ".Model[0]: empty key Model",
              }));
    EXPECT_EQ(sources.Place("Hero", 7), "Hero[7]") << "a row no source added";
}
