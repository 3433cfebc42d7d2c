#pragma once
// What a state machine needs to know of a state enumeration: its values and their names. An
// enumeration E takes part by specialising StateEnumTraits<E> with a static Values array.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/sim/core/BattleStateWriter.h"

struct StateEnumValue {
    int32_t value;
    std::string_view name;
    // The state hash's step over the name as a group kind, worked out once per enumeration; none
    // where a list of values is made by hand.
    const StateKindHash* hash = nullptr;
};

struct StateEnumInfo {
    std::string_view Name;
    // In any order; the machine takes them in ascending numeric order.
    std::vector<StateEnumValue> Values;
    // What the values' hash steps point at.
    std::vector<StateKindHash> Hashes;
};

template <class E>
struct StateEnumTraits;  // static constexpr std::string_view Name; static constexpr StateEnumValue Values[]

template <class E>
    requires std::is_enum_v<E>
const StateEnumInfo& StateEnumOf() {
    static const StateEnumInfo info = [] {
        StateEnumInfo i;
        i.Name = StateEnumTraits<E>::Name;
        for (const StateEnumValue& v : StateEnumTraits<E>::Values) i.Hashes.push_back(StateKindHash::Of(v.name));
        // Moving the info keeps the steps where they are.
        size_t k = 0;
        for (StateEnumValue v : StateEnumTraits<E>::Values) {
            v.hash = &i.Hashes[k++];
            i.Values.push_back(v);
        }
        return i;
    }();
    return info;
}
