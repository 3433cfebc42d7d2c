#pragma once
// Whole table files from rows: the decompressed data or "Config.bin" itself (LZF).
//
//   table::ConfigTables rows;
//   rows.ActiveSkill.emplace_back().id = 1001;
//   std::vector<uint8_t> bin = table::WriteConfigBin(rows);
#include <cstdint>
#include <string>
#include <vector>

#include "config/gen/ConfigTables.h"

namespace table {

// Header and one root field per row, tables in number order.
std::vector<uint8_t> WriteTableData(const ConfigTables& tables);
// The same, LZF-compressed: the bytes of "Config.bin".
std::vector<uint8_t> WriteConfigBin(const ConfigTables& tables);

// Appends the rows of readable JSON table sources ({"Table": [row, ...]}) to `tables`.
// Throws TableJsonError naming the file and the place of a problem.
void ReadJsonSource(const std::string& path, ConfigTables& tables);

}  // namespace table
