#pragma once
// Members of rows and nested records by their exact names, for the references of description
// texts (table::Ref: a table, a row id, a member named by Token and one of its record named by
// Field). Each type that a reference can reach has a table from member name to getter, made from
// the generated field walk (config/FieldWalk.h): every column and derived member, and every
// per-level getter, so a member added to a schema is offered with no further edit. Which types a
// reference reaches is listed in config/DescMembers.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/Fix64.h"
#include "config/gen/TableRecords.h"

namespace table {

struct RecordMembers;

// A nested record reached through a member.
struct RecordRef {
    const void* record = nullptr;
    const RecordMembers* members = nullptr;
};
// A member value of any other kind (an enumeration, a list of texts, a set), as its text.
struct OtherValue {
    std::string text;
};

// A member value: absent, a signed 32-bit integer, a 32-bit float, a Fix64, a text, a boolean,
// a list of integers, a per-level list of Fix64, a nested record or another value.
using RefValue = std::variant<std::monostate, int32_t, float, Fix64, std::string, bool, std::vector<int32_t>,
                              std::vector<Fix64>, RecordRef, OtherValue>;

struct RecordMembers {
    std::unordered_map<std::string, std::function<RefValue(const void*)>> fields;
    // Per-level getters by their full names ("GetSpeedByLevel").
    std::unordered_map<std::string, std::function<RefValue(const void*, int32_t)>> byLevel;
};

// The member table of a record type (defined in config/DescMembersOf.h; made for the reachable
// types in config/DescMembers.cpp).
template <class T>
const RecordMembers& MembersOf();
// The member table of a record type by its name ("BuffArgs", "ActiveSkillDefine"); nullptr for a
// type that no reference reaches.
const RecordMembers* MembersByName(std::string_view record);

}  // namespace table
