#pragma once
// Templates of ExecuteEvents (engine/ui/EventSystem.h).
#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

template <class Handler, class Data>
bool ExecuteEvents::Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (c->enabled() && dynamic_cast<Handler*>(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            (dynamic_cast<Handler*>(c)->*method)(data);
        } catch (const std::exception& e) {
            base::LogError(std::string("A UI event handler failed: ") + e.what());
        }
    }
    return !handlers.empty();
}

template <class Handler>
bool ExecuteEvents::CanHandle(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (c->enabled() && dynamic_cast<Handler*>(c)) return true;
    }
    return false;
}

template <class Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class Handler, class Data>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target) Execute<Handler>(target, data, method);
    return target;
}

}  // namespace engine
