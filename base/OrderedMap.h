#pragma once
// Insertion-ordered containers: every map whose iteration order can reach a result uses these.
#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

namespace base {

template <class Key, class T, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, T, Hash, KeyEqual>;

template <class Key, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedSet = tsl::ordered_set<Key, Hash, KeyEqual>;

}  // namespace base
