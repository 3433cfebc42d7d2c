#pragma once
// An object of the scene tree: a name, an active flag, a layer, a transform (parent and ordered
// children) and a list of components. Game objects are made with Create or Object::Instantiate,
// belong to a scene, and are freed by Object::Destroy or with their scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/CastMemo.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Transform;
class Engine;
class PoolNotice;

class GameObject final : public Object {
public:
    // A new active root object of the scene being loaded, or else of the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // The first active object of that name among the roots and their descendants, scene by
    // scene; a path "A/B/C" starts at a root named A. Inactive objects are not found.
    static GameObject* Find(std::string_view nameOrPath);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Inside another activation change this takes effect once that change is complete.
    void SetActive(bool value);
    int32_t layer() const { return m_layer; }
    void SetLayer(int32_t layer) { m_layer = layer; }
    // False (and no change) for a name that is not a defined layer.
    bool SetLayerByName(std::string_view layerName);
    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetOrAddComponent();
    // Searches this object and its descendants, depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parent, and so on up.
    template <class T>
    T* GetComponentInParent() const;

    // By registered type name (engine/ComponentRegistry.h); nullptr for an unknown name.
    Component* AddComponent(std::string_view typeName);
    Component* GetComponent(std::string_view typeName) const;

    size_t componentCount() const { return m_components.size(); }
    Component* GetComponentAt(size_t i) const { return m_components[i].get(); }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Object;

    GameObject(std::string name, size_t componentRoom);
    // `poolNotice`: the component is a PoolNotice (engine/SpawnPool.h), noted so that a spawn finds
    // its listeners without casting every component of the instance.
    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner, bool poolNotice);
    void CollectInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const;

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_beingDestroyed = false;
    bool m_activating = false;  // its activation change is in progress
    int32_t m_layer = 0;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

namespace detail {
// The component as a T, or nullptr, by the answer kept for its exact type (engine/CastMemo.h):
// the frame's look-ups of rectangles, canvases and texts run by the thousand. A T that is not a
// component (an interface beside it) is a plain cross cast.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return CastTo<T>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(source)));
    } else if constexpr (std::is_default_constructible_v<T>) {
        return std::unique_ptr<Component>(new T());
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives from engine::Component");
    auto* raw = new T(std::forward<Args>(args)...);
    return static_cast<T*>(
        Attach(std::unique_ptr<Component>(raw), &detail::CloneComponent<T>, std::is_base_of_v<PoolNotice, T>));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components)
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    CollectInChildren(includeInactive, [&](Component* c) {
        found = detail::ComponentAs<T>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, [&](Component* c) {
        if (auto* t = detail::ComponentAs<T>(c)) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine

// Transform.h completes GetComponentInParent.
#include "engine/Transform.h"

inline engine::Transform* engine::Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

template <class T>
T* engine::Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
