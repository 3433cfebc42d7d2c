#pragma once
// Writes the C++ of a resolved schema (see protocol/README.md for what comes out):
//   <set>/SprotoTypeFwd.h            every class declared; groups and message classes defined
//   <path>.h, <path>.cpp per file    its record classes (members, accessors, field table and walk)
//                                    and their encode, decode and text form
//   <set>/SprotoMessages.{h,cpp}     the set's tag table
// Everything about the records' shape is decided here; which file defines a class and which
// headers include which is decided by the Schema. Generic code over records uses the field walk
// and the tag table only, so the members and accessors may change without touching it.
#include <map>
#include <string>
#include <vector>

#include "Schema.h"

namespace sprotogen {

// Output file name (relative to the output folder) -> content.
using Outputs = std::map<std::string, std::string>;

Outputs Generate(const Schema& schema, const std::vector<SchemaFile>& files, const std::string& set);

}  // namespace sprotogen
