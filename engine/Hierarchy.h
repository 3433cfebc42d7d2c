#pragma once
// Building a hierarchy in code, as the scene templates' builders do: a new object under a parent,
// at the parent's origin (its local pose kept, not its world one).
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

inline GameObject* NewChild(Transform* parent, std::string name) {
    GameObject* child = GameObject::Create(std::move(name));
    child->transform()->SetParent(parent, false);
    return child;
}
inline GameObject* NewChild(GameObject& parent, std::string name) {
    return NewChild(parent.transform(), std::move(name));
}

}  // namespace engine
