#pragma once
// One row of the client's manager table (app/ManagerTable.h), as the root and the tests read it.
#include <span>
#include <string_view>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace clientmanagers {

// A manager type's identity, for the peers' lists.
using TypeKey = const void*;
template <class T>
struct KeyTag {
    static constexpr char tag = 0;
};
template <class T>
constexpr TypeKey Key() {
    return &KeyTag<T>::tag;
}

// One manager of the creation order: its name, how it is added to the root object, whether its
// instance lives, and its peers' identities.
struct Entry {
    std::string_view name;
    engine::Component* (*add)(engine::GameObject& root);
    bool (*alive)();
    bool (*is)(const engine::Component* component);
    TypeKey key;
    std::span<const TypeKey> peers;
};

}  // namespace clientmanagers
