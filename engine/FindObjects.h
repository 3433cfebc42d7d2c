#pragma once
// Every component of a type in the loaded scenes (and the objects kept through scene loads), in
// scene order, roots in order, depth first: the engine's find-all-of-type.
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (GameObject* root : e->RootObjects()) {
        std::vector<T*> found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine
