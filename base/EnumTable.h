#pragma once
// The names of an enumeration's values, declared once beside the enumeration, so that code can
// list, name and parse its values without reflection (XUtility's enumeration helpers need it):
//
//     enum class Shade : int32_t { Light = 1, Dark = 2 };
//     template <>
//     struct base::EnumTable<Shade> {
//         static constexpr std::array<base::EnumEntry<Shade>, 2> kEntries = {{
//             {Shade::Light, "Light"}, {Shade::Dark, "Dark"}}};
//     };
//
// An enumeration that already has a list of its values and a name function builds its table from
// them with MakeEnumEntries (core/ui/UIPanel.h does). Entries may come in any order; a number
// with two names has two entries.
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace base {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised by each enumeration that names its values; see above.
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumTable<E>::kEntries.size() } -> std::convertible_to<std::size_t>;
    { EnumTable<E>::kEntries[0].value } -> std::convertible_to<E>;
    { EnumTable<E>::kEntries[0].name } -> std::convertible_to<std::string_view>;
};

// The table of a value list, each value named by `nameOf`.
template <class E, std::size_t N, class NameOf>
constexpr std::array<EnumEntry<E>, N> MakeEnumEntries(const std::array<E, N>& values, NameOf nameOf) {
    std::array<EnumEntry<E>, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {values[i], nameOf(values[i])};
    return out;
}

// The entries in ascending order of their numbers read as unsigned (so -1 comes last), entries of
// one number in table order.
template <NamedEnum E>
constexpr auto EnumEntriesByValue() {
    auto entries = EnumTable<E>::kEntries;
    constexpr auto Unsigned = [](E v) {
        return static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(static_cast<std::underlying_type_t<E>>(v));
    };
    // Insertion sort: stable, and usable at compile time.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto entry = entries[i];
        std::size_t j = i;
        for (; j > 0 && Unsigned(entries[j - 1].value) > Unsigned(entry.value); --j) entries[j] = entries[j - 1];
        entries[j] = entry;
    }
    return entries;
}

}  // namespace base
