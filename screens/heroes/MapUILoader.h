#pragma once
// The 3D backdrop stage of the tower screens, the component on the scene object "TowerBGUIRoot"
// (the panel manager keeps that object as UIManager::MapLoader; callers take this component from
// it). The stage has a tower camera and one root per backdrop style, in MapUIStyle order under
// "Styles"; a loaded style shows its root with the camera on, a clear hides it again.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Slot.h"

namespace engine {
class GameObject;
}  // namespace engine

enum class MapUIStyle : int32_t { Grassland = 0 };

class MapUILoader : public engine::MonoBehaviour {
public:
    static constexpr const char* kObjectName = "TowerBGUIRoot";

    MapUILoader() = default;
    MapUILoader(const MapUILoader&) = default;

    engine::Slot<engine::Camera> m_tower_camera{this, "TowerCamera"};
    // Raised after a style was loaded, when set.
    std::function<void()> on_map_loaded;
    // The tower model shown on the stage, set by whoever shows one; hidden by a clear.
    engine::GameObject* m_tower_model = nullptr;

    // The style's root becomes the current backdrop, the camera is enabled and the root shown; a
    // style without a root is logged and changes nothing.
    void LoadMapTower(MapUIStyle style);
    // With a current backdrop: the camera disabled, the root and the tower model hidden; without
    // one nothing happens.
    void ClearMapTower();
    engine::GameObject* CurrentRoot() const { return m_current; }
    const std::vector<engine::GameObject*>& StyleRoots() const { return m_roots; }

    // The stage's template ("TowerBGUIRoot": the camera, disabled, and the Grassland root, hidden)
    // registered by name, and its placing in the game scene (once).
    static void RegisterTemplate();
    static engine::GameObject* PlaceInScene();

protected:
    void Awake() override;

private:
    std::vector<engine::GameObject*> m_roots;
    engine::GameObject* m_current = nullptr;
};
