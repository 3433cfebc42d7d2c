/*
 * Turns typed records into tables that can be searched by member name. MembersOf walks the
 * generated fields of a type and stores a getter per name, which casts an untyped row pointer back
 * and passes the member to ToRefValue. A nested record comes out as a pointer plus its own table,
 * so a caller can repeat the search one level down.
 */
#pragma once
// The member tables of config/DescMembers.h, made from the generated field walk. Included where
// member tables are made: config/DescMembers.cpp for the game's records, tests for their own.
#include <string>
#include <type_traits>

#include "config/DescMembers.h"
#include "config/FieldWalk.h"
#include "config/gen/TableFields.h"

namespace table {

// A member's value as a reference shows it.
template <class T>
RefValue ToRefValue(const T& v) {
    // These kinds pass through unchanged. They must be tested before the container branch, since
    // texts and vectors also have size() and begin() and would be flattened there.
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, Fix64> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::vector<int32_t>> || std::is_same_v<T, std::vector<Fix64>>) {
        return RefValue(v);
    } else if constexpr (WalkedRecord<T>) {
        // Holds the address of the member inside the row, so the row must outlive the result.
        return RefValue(RecordRef{&v, &MembersOf<T>()});
    } else if constexpr (std::is_enum_v<T>) {
        const char* name = EnumName(v);
        return RefValue(OtherValue{name ? std::string(name) : std::to_string(static_cast<int32_t>(v))});
    } else if constexpr (requires {
                             v.size();
                             v.begin();
                         }) {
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
const RecordMembers& MembersOf() {
    static_assert(WalkedRecord<T>, "a record type of the schemas");
    // Built on the first call and kept until the program ends, so RecordRef may point at it.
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
