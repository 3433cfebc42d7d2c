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
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/Fix64.h"
#include "config/FieldWalk.h"
#include "config/gen/TableFields.h"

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

template <class T>
    requires WalkedRecord<T>
const RecordMembers& MembersOf();
// The member table of a record type by its name ("BuffArgs", "ActiveSkillDefine"); nullptr for a
// type that no reference reaches.
const RecordMembers* MembersByName(std::string_view record);

template <class T>
RefValue ToRefValue(const T& v) {
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, Fix64> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::vector<int32_t>> || std::is_same_v<T, std::vector<Fix64>>) {
        return RefValue(v);
    } else if constexpr (WalkedRecord<T>) {
        return RefValue(RecordRef{&v, &MembersOf<T>()});
    } else if constexpr (std::is_enum_v<T>) {
        const char* name = EnumName(v);
        return RefValue(OtherValue{name ? std::string(name) : std::to_string(static_cast<int32_t>(v))});
    } else if constexpr (requires { v.size(); v.begin(); }) {
        std::string text;
        for (const auto& e : v) {
            if (!text.empty()) text += ',';
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::string>) {
                text += e;
            } else if constexpr (std::is_enum_v<std::decay_t<decltype(e)>>) {
                text += std::to_string(static_cast<int32_t>(e));
            } else if constexpr (std::is_arithmetic_v<std::decay_t<decltype(e)>>) {
                text += std::to_string(e);
            } else {
                text += "?";
            }
        }
        return RefValue(OtherValue{text});
    } else {
        return RefValue(OtherValue{"System.Object"});
    }
}

template <class T>
    requires WalkedRecord<T>
const RecordMembers& MembersOf() {
    static const RecordMembers members = [] {
        RecordMembers m;
        Fields<T>::Walk([&m](const FieldInfo& f, auto member) {
            m.fields.emplace(f.name, [member](const void* p) { return ToRefValue(static_cast<const T*>(p)->*member); });
        });
        Fields<T>::WalkLevelGetters([&m](const char* name, auto getter) {
            m.byLevel.emplace(name, [getter](const void* p, int32_t level) {
                return RefValue((static_cast<const T*>(p)->*getter)(level));
            });
        });
        return m;
    }();
    return members;
}

}  // namespace table
