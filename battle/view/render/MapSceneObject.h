#pragma once
// A map piece's scene object as the battle reaches it (IMapSceneObject): a component on the piece
// itself, so the battle's reference lives exactly as long as the object.
#include <string_view>

#include "battle/sim/map/MapTypes.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

class MapSceneObject : public engine::MonoBehaviour, public IMapSceneObject {
public:
    MapSceneObject() = default;
    MapSceneObject(const MapSceneObject&) = default;

    // The object's own component, added when it has none; nullptr for no object.
    static MapSceneObject* Of(engine::GameObject* go);

    void SetActive(bool active) override;
    // Plays the clip on the object's legacy animation; nothing without one.
    void PlayAnim(std::string_view name) override;
};
