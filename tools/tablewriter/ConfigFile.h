#pragma once
// Whole table files from rows: the decompressed data or "Config.bin" itself (LZF).
//
//   table::ConfigTables rows;
//   rows.ActiveSkill.emplace_back().id = 1001;
//   std::vector<uint8_t> bin = table::WriteConfigBin(rows);
//
// Rows from readable sources, with the file of each row kept for messages:
//
//   table::RowSources sources;
//   for (const std::string& path : paths) sources.Read(path, rows);   // throws TableJsonError
//   for (const std::string& p : table::CheckSampleKeys(rows, sources.Namer())) report(p);
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/gen/ConfigTables.h"
#include "tools/tablewriter/gen/TableWrite.h"

namespace table {

// Header and one root field per row, tables in number order.
std::vector<uint8_t> WriteTableData(const ConfigTables& tables);
// The same, LZF-compressed: the bytes of "Config.bin".
std::vector<uint8_t> WriteConfigBin(const ConfigTables& tables);

// Appends the rows of readable JSON table sources ({"Table": [row, ...]}) to `tables`.
// Throws TableJsonError naming the file and the place of a problem: a file that cannot be read,
// text that is not JSON, a member given twice in one object, an unknown table or column, a value
// of the wrong kind or one that the column cannot hold as written.
void ReadJsonSource(const std::string& path, ConfigTables& tables);

// Which source file each row came from, when the tables are read from several.
class RowSources {
public:
    // ReadJsonSource, keeping the rows it added under `path`.
    void Read(const std::string& path, ConfigTables& tables);
    // Row `row` of `table` as its file and its place there ("units.json.Tower[2]", the form of
    // the reader's own messages); rows not read through Read keep the plain "Tower[5]".
    std::string Place(std::string_view table, size_t row) const;
    RowNamer Namer() const {
        return [this](std::string_view table, size_t row) { return Place(table, row); };
    }

private:
    struct Span {
        std::string path;
        size_t first;
        size_t end;
    };
    std::map<std::string, std::vector<Span>, std::less<>> m_spans;
};

}  // namespace table
