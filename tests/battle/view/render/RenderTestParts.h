#pragma once
// What several render tests build their objects with, declared once: a test program compiles its
// files together, where two files' own copies would meet (scripts/check-unity-names.pl). A file
// brings in what it uses with a using-declaration.
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace rendertest {

// A new object of that name under the parent.
inline engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

}  // namespace rendertest
