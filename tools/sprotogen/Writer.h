#pragma once
// Writes the C++ of a parsed schema: one header and one source per schema file, a header with the
// group and message classes that everything else nests in, and one header that includes it all.
#include <map>
#include <string>
#include <vector>

#include "Schema.h"

namespace sprotogen {

// Output file name (relative to the output folder) -> content.
using Outputs = std::map<std::string, std::string>;

Outputs Generate(const Schema& schema, const std::vector<SchemaFile>& files, const std::string& set);

}  // namespace sprotogen
