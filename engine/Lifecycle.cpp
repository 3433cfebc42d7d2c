// The engine's side of the object life cycle: activation walks, enabling, destroying, freeing.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineCall.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// The children of a transform as they are now, before any callback can change them: on the stack
// for the few that most objects have, since the activation and destroy walks run for every object
// of a spawned or freed tree.
class ChildrenNow {
public:
    explicit ChildrenNow(const std::vector<Transform*>& live) {
        // Up to eight children are copied into the object itself; only a longer list costs an
        // allocation.
        if (live.size() <= kFew) {
            std::copy(live.begin(), live.end(), m_few.begin());
            m_view = std::span<Transform* const>(m_few.data(), live.size());
        } else {
            m_many = live;
            m_view = m_many;
        }
    }
    // The view points into this object's own storage, so a copied one would still refer to the
    // original's.
    ChildrenNow(const ChildrenNow&) = delete;
    ChildrenNow& operator=(const ChildrenNow&) = delete;
    auto begin() const { return m_view.begin(); }
    auto end() const { return m_view.end(); }

private:
    static constexpr size_t kFew = 8;
    std::array<Transform*, kFew> m_few;  // only the first m_view.size() are read
    std::vector<Transform*> m_many;
    std::span<Transform* const> m_view;
};

}  // namespace

// Makes an object with its active state already worked out, and runs no callbacks. Without a
// parent it becomes a root of the target scene; with one it takes the parent's scene and is active
// only if the parent is.
GameObject* Engine::NewGameObject(std::string name, size_t componentRoom, Transform* parent) {
    auto* go = new GameObject(std::move(name), componentRoom);
    ++m_objectCount;
    if (!parent) {
        Scene* scene = TargetScene();
        scene->m_roots.push_back(go);
        go->m_scene = scene;
        go->m_activeInHierarchy = go->m_activeSelf;
        return go;
    }
    // SetParent's steps for an object with no parent and no children yet.
    Transform* t = go->m_transform;
    Transform::BumpTreeVersion();
    t->Stamp();
    t->JoinParent(parent);
    go->m_scene = parent->m_gameObject->m_scene;
    go->m_activeInHierarchy = go->m_activeSelf && parent->m_gameObject->m_activeInHierarchy;
    return go;
}

void Engine::OnComponentAttached(Component* c) {
    if (Transform* t = c->m_gameObject->m_transform) t->MarkLayoutChanged();
    Transform::BumpTreeVersion();
    // The index lets the component be struck from the list later without a search. Both lists grow
    // together, so one slot number serves both.
    c->m_slot = m_behaviours.size();
    m_behaviours.push_back(c);
    m_skipped.push_back(0);
    GameObject* go = c->m_gameObject;
    // On an inactive object the component sleeps; RefreshActive wakes it when the object is
    // switched on. On an object being destroyed it is not woken at all.
    if (!go->m_activeInHierarchy || go->m_beingDestroyed) return;
    ++m_walkDepth;
    // Set before the call, so that an activation walk started from inside Awake does not wake the
    // component twice.
    c->m_awoken = true;
    if (!c->m_slotOffsets.empty()) c->BindSlots();
    Call(c, "Awake", [c] { c->Awake(); });
    // Checked again because Awake may have disabled the component or switched its object off.
    if (c->m_enabled && go->m_activeInHierarchy) EnableComponent(c);
    --m_walkDepth;
}

void Engine::EnableComponent(Component* c) {
    // Keeps OnEnable and OnDisable in strict turn: a second enable without a disable between them
    // does nothing. The flag changes before the callback, so a nested call returns here too.
    if (c->m_enableNotified) return;
    c->m_enableNotified = true;
    c->m_gameObject->m_transform->MarkLayoutChanged();
    Transform::BumpHierarchyVersion();
    Call(c, "OnEnable", [c] { c->OnEnable(); });
    // Start is not called here but waits in the queue, and a component that has started once is
    // not queued again.
    if (!c->m_started) m_startQueue.push_back(c);
}

void Engine::DisableComponent(Component* c) {
    if (!c->m_enableNotified) return;
    c->m_enableNotified = false;
    c->m_gameObject->m_transform->MarkLayoutChanged();
    Transform::BumpHierarchyVersion();
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::OnEnabledChanged(Component* c) {
    GameObject* go = c->m_gameObject;
    // On an inactive object only the component's own flag has changed; the next activation walk
    // reads it.
    if (!go || !go->m_activeInHierarchy) return;
    ++m_walkDepth;
    if (c->m_enabled)
        EnableComponent(c);
    else
        DisableComponent(c);
    --m_walkDepth;
}

void Engine::SetActive(GameObject* go, bool value) {
    if (go->m_activating) {
        // The object is in the middle of its own activation change: finish that first.
        m_deferredActive.push_back({Ref<GameObject>(go, go->Life()), value});
        return;
    }
    // Compares the object's own switch, not its effective state: under an inactive parent the
    // switch can change with no callbacks following.
    if (go->m_activeSelf == value) return;
    go->m_activeSelf = value;
    go->m_transform->MarkLayoutChanged();
    Transform::BumpHierarchyVersion();
    RefreshActive(go);
}

void Engine::RunDeferredActive() {
    // Waits until the outermost walk is over, so that a postponed change never starts inside
    // another one.
    if (m_activationDepth != 0) return;
    while (!m_deferredActive.empty()) {
        // The list is taken away first, because the changes made below can postpone more; the
        // outer loop picks up what is left. Objects freed in the meantime are skipped.
        auto pending = std::move(m_deferredActive);
        m_deferredActive.clear();
        for (auto& d : pending)
            if (GameObject* go = d.target.Get()) SetActive(go, d.value);
    }
}

// Brings the effective state in line with the object's own switch, its parent and any destruction
// under way, then walks the children. An object switched on under an inactive parent stays
// inactive, for example, and gets no callbacks.
void Engine::RefreshActive(GameObject* go) {
    Transform* parent = go->m_transform->m_parent;
    bool parentActive = parent ? parent->m_gameObject->m_activeInHierarchy : true;
    bool want = go->m_activeSelf && parentActive && !go->m_beingDestroyed;
    // An unchanged object ends the walk for its whole subtree, which relies on the children
    // already agreeing with it.
    if (want == go->m_activeInHierarchy) return;
    // Changed before any callback, so that callbacks see the new state and the children compute
    // theirs from it.
    go->m_activeInHierarchy = want;
    go->m_activating = true;
    ++m_activationDepth;
    ++m_walkDepth;
    const ChildrenNow children(go->m_transform->m_children);
    if (want) {
        // Enter top-down: this object's components, then the children.
        for (size_t i = 0; i < go->m_components.size() && go->m_activeInHierarchy; ++i) {
            // Fetched by index with the size read each time, since Awake and OnEnable may add
            // components and move the list's storage.
            Component* c = go->m_components[i].get();
            if (c->m_isTransform) continue;
            if (!c->m_awoken) {
                c->m_awoken = true;
                if (!c->m_slotOffsets.empty()) c->BindSlots();
                Call(c, "Awake", [c] { c->Awake(); });
            }
            if (c->m_enabled && go->m_activeInHierarchy) EnableComponent(c);
        }
        // A callback may have moved a child elsewhere; such a child is no longer this walk's
        // concern.
        for (Transform* t : children)
            if (t->m_parent == go->m_transform) RefreshActive(t->m_gameObject);
    } else {
        // Exit children first.
        for (Transform* t : children)
            if (t->m_parent == go->m_transform) RefreshActive(t->m_gameObject);
        for (size_t i = 0; i < go->m_components.size(); ++i) {
            Component* c = go->m_components[i].get();
            if (c->m_isTransform) continue;
            DisableComponent(c);
            // Deactivating an object stops its routines, as in the engine (a component that never
            // started one has none: no call for it).
            if (c->m_startedRoutines) m_routines.StopAll(c);
        }
    }
    --m_walkDepth;
    --m_activationDepth;
    // Cleared before the postponed changes run, or one aimed at this object would only be
    // postponed again.
    go->m_activating = false;
    if (!m_deferredActive.empty()) RunDeferredActive();
}

void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (auto* c = detail::CastTo<Component>(obj); c && c->m_isTransform) {
        base::LogError("Destroying the transform component is not allowed; destroy the game object instead");
        return;
    }
    if (delay > 0) {
        // The object is not marked as pending yet, so an immediate request can still overtake this
        // one. With the clock at 10 and a delay of 2.5 it falls due at the first run at or after
        // 12.5.
        m_timedDestroys.push_back({Ref<Object>(obj, obj->Life()), m_time.time + delay});
        return;
    }
    // Repeated requests collapse into one queue entry.
    if (obj->m_pendingDestroy) return;
    obj->m_pendingDestroy = true;
    m_destroyQueue.emplace_back(obj, obj->Life());
}

void Engine::RunDestroyQueue() {
    // The index moves on only past entries that stay, because erasing brings the next one into the
    // same place.
    for (size_t i = 0; i < m_timedDestroys.size();) {
        if (m_timedDestroys[i].due <= m_time.time) {
            // Copied out before the erase, which overwrites or removes the entry.
            Ref<Object> target = m_timedDestroys[i].target;
            m_timedDestroys.erase(m_timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            if (Object* o = target.Get()) RequestDestroy(o, 0);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; those go in the same frame.
    while (!m_destroyQueue.empty()) {
        auto queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        // A reference reads as null when its object went earlier, such as a child queued together
        // with its parent.
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = detail::CastTo<GameObject>(obj))
        DestroyTree(go);
    else if (auto* c = detail::CastTo<Component>(obj))
        DestroyComponent(c);
}

void Engine::MarkBeingDestroyed(GameObject* go) {
    // The whole tree is marked before any callback runs. From then on RefreshActive wants each of
    // these objects inactive, and components added to them are not woken.
    go->m_beingDestroyed = true;
    for (Transform* t : go->m_transform->m_children) MarkBeingDestroyed(t->m_gameObject);
}

void Engine::DestroyTree(GameObject* go) {
    if (go->m_beingDestroyed) return;
    ++m_walkDepth;
    MarkBeingDestroyed(go);
    RefreshActive(go);      // OnDisable, children first
    NotifyDestroyTree(go);  // OnDestroy, children first
    --m_walkDepth;
    // Unlinked before it is freed, so that neither the parent nor the scene is left holding a dead
    // pointer.
    RemoveFromParentOrScene(go);
    FreeTree(go);
}

void Engine::NotifyDestroyTree(GameObject* go) {
    const ChildrenNow children(go->m_transform->m_children);
    for (Transform* t : children)
        if (t->m_parent == go->m_transform) NotifyDestroyTree(t->m_gameObject);
    for (size_t i = 0; i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        if (c->m_isTransform) continue;
        // An object that was already inactive is passed over by RefreshActive, so its routines are
        // stopped here.
        if (c->m_startedRoutines) m_routines.StopAll(c);
        // A component that never woke gets no OnDestroy, and the second flag keeps the callback to
        // a single call.
        if (c->m_awoken && !c->m_destroyNotified) {
            c->m_destroyNotified = true;
            Call(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
}

void Engine::ForgetStart(const Component* c) {
    // Only a component that has not started can wait, and the queue is empty outside the frames
    // that enabled something.
    if (c->m_started || m_startQueue.empty()) return;
    // Replaced by null instead of erased, so the other entries keep their places; whoever runs the
    // queue has to skip nulls.
    std::replace(m_startQueue.begin(), m_startQueue.end(), const_cast<Component*>(c), static_cast<Component*>(nullptr));
}

// Frees from the leaves up and runs none of the life cycle callbacks; DestroyTree has sent those
// by now.
void Engine::FreeTree(GameObject* go) {
    for (Transform* t : go->m_transform->m_children) {
        // Cleared directly, because removing the child from the list would disturb the loop that
        // is reading it.
        t->m_parent = nullptr;
        FreeTree(t->m_gameObject);
    }
    go->m_transform->m_children.clear();
    for (auto& c : go->m_components) {
        ForgetStart(c.get());
        // The slot must still hold this very component before it is emptied. The entry becomes
        // null and is counted as freed, so the other components' slot numbers stay valid.
        if (c->m_slot < m_behaviours.size() && m_behaviours[c->m_slot] == c.get()) {
            m_behaviours[c->m_slot] = nullptr;
            ++m_freedSlots;
        }
    }
    --m_objectCount;
    delete go;
}

void Engine::DestroyComponent(Component* c) {
    if (c->m_isTransform) return;
    // Kept in a local because the component no longer exists once it leaves the list, and the
    // object is needed after that.
    GameObject* go = c->m_gameObject;
    if (c->m_startedRoutines) m_routines.StopAll(c);
    ++m_walkDepth;
    DisableComponent(c);
    if (c->m_awoken && !c->m_destroyNotified) {
        c->m_destroyNotified = true;
        Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    --m_walkDepth;
    if (c->m_slot < m_behaviours.size() && m_behaviours[c->m_slot] == c) {
        m_behaviours[c->m_slot] = nullptr;
        ++m_freedSlots;
    }
    // Must come before the erase below, which frees the component and would leave a dead pointer
    // waiting for its Start.
    ForgetStart(c);
    auto& list = go->m_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // Ends the component's life: the list owns it, so `c` must not be used past this line.
    if (it != list.end()) list.erase(it);
    if (go->m_transform) go->m_transform->MarkLayoutChanged();
    Transform::BumpTreeVersion();
}

void Engine::RemoveFromParentOrScene(GameObject* go) {
    Transform* t = go->m_transform;
    if (t->m_parent) {
        // Done while the parent link still exists, since it is cleared a few lines further on.
        t->m_parent->MarkLayoutChanged();
        Transform::BumpTreeVersion();
        auto& siblings = t->m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        t->m_parent = nullptr;
    } else if (go->m_scene) {
        // A root is there once; the newest roots, last in the list, are the ones most often moved.
        auto& roots = go->m_scene->m_roots;
        auto it = std::find(roots.rbegin(), roots.rend(), go);
        // A reverse iterator's base lies one place after its element. For B in the roots A, B, C,
        // it.base() is C, and stepping once more before taking the base gives B.
        if (it != roots.rend()) roots.erase(std::next(it).base());
    }
}

// Keeps every object of a tree in the same scene as its root.
void Engine::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->m_scene = scene;
    for (Transform* t : go->m_transform->m_children) SetSceneRecursive(t->m_gameObject, scene);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (go->m_transform->m_parent) {
        base::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // An object already kept is left alone, so repeated calls neither add it twice nor change its
    // place among the roots.
    if (go->m_scene == m_keptScene.get()) return;
    RemoveFromParentOrScene(go);
    m_keptScene->m_roots.push_back(go);
    SetSceneRecursive(go, m_keptScene.get());
}

// Copies an object and, by recursion, everything below it. The root comes back switched off for
// the caller to activate once the copy is complete.
GameObject* Engine::CloneTree(const GameObject* src, std::string name, Transform* parent, bool isRoot, CloneMap* map) {
    GameObject* go = NewGameObject(std::move(name), src->m_components.size(), parent);
    go->m_transform->m_children.reserve(src->m_transform->m_children.size());
    // Each copy is entered next to its source, so the finished map covers the whole tree.
    if (map) map->Add(src, go);
    // Built inactive so that no callback sees a half-made copy; the root is switched on last.
    go->m_activeSelf = false;
    go->m_activeInHierarchy = false;
    go->m_layer = src->m_layer;
    go->m_transform->m_localPosition = src->m_transform->m_localPosition;
    go->m_transform->m_localRotation = src->m_transform->m_localRotation;
    go->m_transform->m_localScale = src->m_transform->m_localScale;
    // The pose fields were written directly, without the transform's setters, so the stamp is made
    // by hand.
    go->m_transform->Stamp();
    for (const auto& c : src->m_components) {
        // The new object has its own transform already. A component without a cloner is left out
        // silently, while a cloner that returns nothing earns the warning below.
        if (c->m_isTransform || !c->m_cloner) continue;
        std::unique_ptr<Component> copy = c->m_cloner(*c);
        if (copy)
            go->Attach(std::move(copy), c->m_cloner, c->m_poolNotice);
        else
            base::LogWarning("Instantiate: a component of '" + src->m_name +
                             "' can be neither copied nor made afresh; left out");
    }
    for (Transform* child : src->m_transform->m_children)
        CloneTree(child->m_gameObject, child->m_gameObject->m_name, go->m_transform, false, map);
    if (!isRoot) go->m_activeSelf = src->m_activeSelf;  // the parent is still inactive
    return go;
}

}  // namespace engine
