// Every column of every table the schemas declare, with values of its own (lists of three), through
// the writer and the reader. Tables added to the schemas are covered without changes here.
#include <gtest/gtest.h>

#include "TableBytes.h"

#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace {

// Makes rows for any schema from its column descriptions. One counter runs through all tables, so
// neighbouring columns and rows get different numbers and a swapped column would normally show.
struct ValueMaker {
    int64_t next = 1;

    nlohmann::json One(const table::ColumnMeta& c) {
        int64_t k = next++;
        switch (c.code) {
            // Starts at -493 for k = 1 and turns positive at k = 72, so both signs occur.
            case 1: return static_cast<int32_t>(k * 7 - 500);
            // Far below the 32-bit range, so a value cut to 32 bits would not read back.
            case 2: return k * 1000003 - (INT64_C(1) << 40);
            case 3: return static_cast<uint32_t>(k * 11);
            // Above 2^53, where a detour through a double would lose the low digits.
            case 4: return static_cast<uint64_t>(k) * 13 + (UINT64_C(1) << 60);
            // An eighth is exact in binary, so the values can be compared for equality.
            case 5: return static_cast<double>(k) + 0.125;
            // Ends in a two-byte UTF-8 character.
            case 6: return std::string(c.name) + "_" + std::to_string(k) + "_\xC3\xA9";
            case 7: return k % 2 == 0;
            case 8: {
                for (const auto& e : table::AllEnumMeta())
                    if (std::string(e.name) == c.enumName) {
                        // Mostly declared values (by name), sometimes a number it does not declare.
                        if (k % 5 == 0) return 1000 + static_cast<int32_t>(k);
                        return e.values[static_cast<size_t>(k) % e.values.size()].first;
                    }
                // ADD_FAILURE lets the function go on and return a value; a fatal assertion cannot
                // be used in a function with a result.
                ADD_FAILURE() << "no enumeration " << c.enumName;
                return 0;
            }
            // Nested records are filled by recursion, with the same counter.
            case 9: return Record(*table::FindRecordMeta(c.recordName));
            case 11: return (k % 2 ? -1 : 1) * (k * 37 % 100000);
        }
        ADD_FAILURE() << "type code " << c.code;
        return nullptr;
    }

    nlohmann::json Record(const table::RecordMeta& r) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& c : r.columns) {
            if (!c.list) {
                j[c.name] = One(c);
                continue;
            }
            nlohmann::json a = nlohmann::json::array();
            for (int i = 0; i < 3; ++i) a.push_back(One(c));
            j[c.name] = a;
        }
        return j;
    }
};

}  // namespace

TEST(AllColumnsRoundTrip, EveryDeclaredColumnReadsBack) {
    ValueMaker values;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& t : table::AllTableMeta()) {
        nlohmann::json rows = nlohmann::json::array();
        // Two rows, so a wrong row length shows in the second.
        for (int i = 0; i < 2; ++i) rows.push_back(values.Record(*table::FindRecordMeta(t.rowType)));
        doc[t.name] = rows;
    }
    table::ConfigTables tables;
    table::TablesFromJson(doc, tables, "generated");
    ASSERT_TRUE(table::CheckSampleKeys(tables).empty());
    auto c = tabletest::Loaded(table::LoadConfigFile(table::WriteConfigBin(tables)));
    ASSERT_NE(c, nullptr);
    nlohmann::json back = table::TablesToJson(*c);
    // Walks the generated document, so each column written is looked up in what came back.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ASSERT_EQ(back[it.key()].size(), 2u) << it.key();
        for (size_t i = 0; i < 2; ++i)
            for (auto col = it.value()[i].begin(); col != it.value()[i].end(); ++col)
                EXPECT_EQ(back[it.key()][i][col.key()], col.value()) << it.key() << "[" << i << "]." << col.key();
    }
}
