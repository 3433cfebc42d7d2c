#pragma once
// What Object::Instantiate made of what: every object of the template to its copy. A component
// that holds pointers into its own template overrides Component::OnCloned and redirects them, so
// a copied button points at the copy's label and not at the template's.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class CloneMap {
public:
    void Reserve(size_t objects) { m_pairs.reserve(objects); }
    void Add(const GameObject* source, GameObject* copy) { m_pairs.emplace_back(source, copy); }
    // The copy of an object of the template; the object itself when it lies outside the template.
    GameObject* Map(GameObject* source) const {
        for (const auto& [s, c] : m_pairs)
            if (s == source) return c;
        return source;
    }
    // The copy's component in the same place; the component itself when its object lies outside
    // the template; nullptr stays nullptr.
    template <class T>
    T* Map(T* source) const {
        if (!source) return nullptr;
        GameObject* go = source->gameObject();
        GameObject* copy = Map(go);
        if (copy == go) return source;
        for (size_t i = 0; i < go->componentCount(); ++i)
            if (go->GetComponentAt(i) == source && i < copy->componentCount())
                return dynamic_cast<T*>(copy->GetComponentAt(i));
        return nullptr;
    }
    template <class T>
    Ref<T> Map(const Ref<T>& source) const {
        return Ref<T>(Map(source.Get()));
    }
    const std::vector<std::pair<const GameObject*, GameObject*>>& pairs() const { return m_pairs; }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> m_pairs;
};

}  // namespace engine
