#pragma once
// Writes the C++ of a parsed and checked table schema (config/schema/README.md says what each file
// holds):
//   reader part   TableEnums.{h,cpp}, TableRecords.h, ConfigTables.{h,cpp}, ConfigTablesParts.h,
//                 TableFields.h, and ConfigTables_<stem>.cpp per schema file
//   writer part   TableWrite.h, TableWriteParts.h, TableWrite.cpp, TableWrite_<stem>.cpp per
//                 schema file, and TableRefs.h (the reference columns, for the data checks)
// Every decision about the generated code is made here, from the Schema alone; reading the schema
// files and writing the outputs is the caller's.
#include <map>
#include <string>
#include <vector>

#include "Schema.h"

namespace tablegen {

// Where the generated code lives. The emitters write the game's own names; another target moves
// the generated texts to another namespace (inside table::) and folders.
struct Target {
    std::string ns = "table";
    std::string readerDir = "config/gen";
    std::string writerDir = "tools/tablewriter/gen";
};

enum class Part { Reader, Writer };

// Output file name (in the output folder) -> content.
using Outputs = std::map<std::string, std::string>;

// `files` are the schema files in the order given, each of which gets its own units.
Outputs Generate(const Schema& schema, const std::vector<std::string>& files, Part part, const Target& target);

}  // namespace tablegen
