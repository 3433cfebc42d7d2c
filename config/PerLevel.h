#pragma once
// The per-level rule shared by every per-level list of the configuration (skill and action
// arguments, tech and prop costs, buff and target arguments) and by the battle that reads them.
//
//   Fix64 range = table::GetArg(action.ActionArgs1, skillLevel);
//
// Levels count from 1. An empty list answers 0; level 0, a negative level and a level past the
// end all answer the first element (past the end falls back to the first value, not the last:
// data relies on a one-element list serving every level).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace table {

template <class T>
T GetArg(const std::vector<T>& list, int32_t level) {
    if (list.empty()) return T{};
    if (level >= 1 && static_cast<size_t>(level) <= list.size()) return list[static_cast<size_t>(level) - 1];
    return list.front();
}

// The same for a list that may be missing: a missing list answers 0 like an empty one.
template <class T>
T GetArg(const std::vector<T>* list, int32_t level) {
    return list ? GetArg(*list, level) : T{};
}

}  // namespace table
