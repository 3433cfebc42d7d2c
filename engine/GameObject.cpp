/*
 * Builds game objects, gives them components and searches the scene tree by name, path or
 * component type. The object owns its components, while creation, activation and the handling of a
 * newly attached component go through the Engine. Name and path searches run depth first, a parent
 * before its children, and stop at the first match; an inactive object hides its whole subtree
 * from them.
 */
#include "engine/GameObject.h"

#include "base/Log.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
// One copy per thread, so threads share no answers; constinit guarantees that no initializer has
// to run at first use.
constinit thread_local std::array<CastAnswer, kCastAnswers> t_castAnswers{};
}  // namespace detail

namespace {

GameObject* FindActiveByName(Transform* t, std::string_view name) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindActiveByName(t->GetChild(i), name)) return found;
    return nullptr;
}

// The first active object at the end of the path, starting from any object named like its head.
GameObject* FindActiveByPath(Transform* t, std::string_view head, std::string_view rest) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == head) {
        Transform* end = t->Find(rest);
        // An inactive end does not finish the search: another object named head may lie deeper, so
        // the children are tried next.
        if (end && end->gameObject()->activeInHierarchy()) return end->gameObject();
    }
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindActiveByPath(t->GetChild(i), head, rest)) return found;
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, size_t componentRoom) : m_name(std::move(name)) {
    m_components.reserve(componentRoom);
    // The transform does not pass through Attach, so OnComponentAttached is not called for it and
    // m_cloner is not set here.
    auto t = std::unique_ptr<Component>(new Transform());
    t->m_isTransform = true;
    t->m_gameObject = this;
    // A raw pointer to what m_components will own; it must be taken before the move below empties
    // t.
    m_transform = static_cast<Transform*>(t.get());
    m_components.push_back(std::move(t));
}

GameObject* GameObject::Create(std::string name) { return Engine::Get().NewGameObject(std::move(name)); }

void GameObject::SetActive(bool value) {
    // The state it already has, outside its own activation change, is no change: the views set
    // their parts' states in every frame, nearly always to the state they have.
    if (value == m_activeSelf && !m_activating) return;
    // During its own change even an equal value is passed on, since an earlier request for the
    // other value may still be waiting.
    Engine::Get().SetActive(this, value);
}

bool GameObject::SetLayerByName(std::string_view layerName) {
    int32_t layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) return false;
    m_layer = layer;
    return true;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner, bool poolNotice) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_cloner = cloner;
    raw->m_poolNotice = poolNotice;
    // Ownership and the back pointer are in place before the Engine is told, so whatever it runs
    // can already find the component through its object.
    m_components.push_back(std::move(component));
    Engine::Get().OnComponentAttached(raw);
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    Component* c = ComponentRegistry::Add(*this, typeName);
    if (!c) base::LogWarning("AddComponent: no component type named '" + std::string(typeName) + "'");
    return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : m_components)
        if (ComponentRegistry::Is(c.get(), typeName)) return c.get();
    return nullptr;
}

namespace {

// Depth first; false as soon as visit says to stop. A plain function: the search runs for many
// objects a frame, and a wrapped recursive lambda cost an allocation and an indirect call each.
bool WalkInChildren(const GameObject* go, bool includeInactive, const std::function<bool(Component*)>& visit) {
    // True here means go on: the subtree is skipped but the siblings are still visited. False
    // would end the whole search.
    if (!includeInactive && !go->activeInHierarchy()) return true;
    for (size_t i = 0; i < go->componentCount(); ++i)
        if (!visit(go->GetComponentAt(i))) return false;
    const Transform* t = go->transform();
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (!WalkInChildren(t->GetChild(i)->gameObject(), includeInactive, visit)) return false;
    return true;
}

}  // namespace

void GameObject::CollectInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    WalkInChildren(this, includeInactive, visit);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Get();
    bool rootOnly = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rootOnly) nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    // "/A/B" has become "A/B" by now: slash is 1, head "A", rest "B". For a plain "A" slash is
    // npos and head is the whole text.
    size_t slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);

    std::vector<Scene*> scenes;
    for (auto& s : e.m_scenes) scenes.push_back(s.get());
    // The kept scene comes last, so of two matches the one in a loaded scene wins.
    scenes.push_back(e.m_keptScene.get());
    for (Scene* s : scenes) {
        for (GameObject* root : s->GetRootGameObjects()) {
            GameObject* found = nullptr;
            if (slash == std::string_view::npos)
                found = rootOnly ? (root->activeInHierarchy() && root->name() == head ? root : nullptr)
                                 : FindActiveByName(root->transform(), head);
            else if (rootOnly) {
                // With a leading slash only roots can match the head; a root whose path leads to
                // nothing active leaves the loop free to try the next root of that name.
                if (root->activeInHierarchy() && root->name() == head) {
                    Transform* end = root->transform()->Find(rest);
                    if (end && end->gameObject()->activeInHierarchy()) found = end->gameObject();
                }
            } else
                found = FindActiveByPath(root->transform(), head, rest);
            if (found) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
