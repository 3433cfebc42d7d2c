/*
 * Lets the battle show, hide and animate a map piece through a component on it; a missing object
 * or animation makes the call do nothing.
 */
#include "battle/view/render/MapSceneObject.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

MapSceneObject* MapSceneObject::Of(engine::GameObject* go) {
    return go ? go->GetOrAddComponent<MapSceneObject>() : nullptr;
}

void MapSceneObject::SetActive(bool active) {
    if (engine::GameObject* go = gameObject()) go->SetActive(active);
}

void MapSceneObject::PlayAnim(std::string_view name) {
    engine::GameObject* go = gameObject();
    if (auto* animation = go ? go->GetComponent<engine::Animation>() : nullptr) animation->Play(name);
}
