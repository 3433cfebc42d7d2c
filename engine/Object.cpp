#include "engine/Object.h"

#include "base/Log.h"
#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

namespace {

size_t ObjectsIn(const Transform* t) {
    size_t n = 1;
    for (int32_t i = 0; i < t->childCount(); ++i) n += ObjectsIn(t->GetChild(i));
    return n;
}

}  // namespace

Object::Object() {
    Engine* e = Engine::Current();
    m_instanceId = e ? e->m_nextInstanceId++ : 0;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (Engine* e = Engine::Current()) e->RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    Engine* e = Engine::Current();
    if (!e || !obj) return;
    if (e->m_walkDepth > 0) {
        // Freeing an object while callbacks run could pull it from under its caller.
        base::LogWarning("DestroyImmediate inside a frame walk is done at the end of the frame");
        e->RequestDestroy(obj, 0);
        return;
    }
    if (auto* c = detail::CastTo<Component>(obj); c && c->m_isTransform) {
        base::LogError("Destroying the transform component is not allowed; destroy the game object instead");
        return;
    }
    e->DestroyNow(obj);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        base::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    // The copy's name made in one piece: a copy of the name that then grows by the suffix would
    // be made twice.
    std::string name;
    name.reserve(original->name().size() + 7);
    name.append(original->name()).append("(Clone)", 7);
    // Room for every object at once: the map grew a few times for each copy.
    CloneMap map;
    map.Reserve(ObjectsIn(original->transform()));
    GameObject* copy = Engine::Get().CloneTree(original, std::move(name), parent, true, &map);
    // Every copy exists before any is redirected, and none has woken yet.
    for (const auto& [source, made] : map.pairs())
        for (size_t i = 0; i < made->componentCount(); ++i) {
            Component* c = made->GetComponentAt(i);
            if (!c->m_slotOffsets.empty()) c->RemapSlots(map);  // most components have none
            c->OnCloned(map);
        }
    copy->SetActive(original->activeSelf());
    return copy;
}

void Object::DontDestroyOnLoad(Object* obj) {
    Engine* e = Engine::Current();
    if (!e || !obj) return;
    if (auto* c = detail::CastTo<Component>(obj)) obj = c->gameObject();
    if (auto* go = detail::CastTo<GameObject>(obj)) e->DontDestroyOnLoad(go);
}

}  // namespace engine
