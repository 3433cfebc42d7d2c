/*
 * Shows one of several map backdrops, each a child of "Styles", together with the tower camera.
 * Awake collects the backdrops, LoadMapTower turns one on and ClearMapTower turns it off. Loading
 * does not hide the backdrop shown before, so clear first when changing style.
 */
#include "screens/heroes/MapUILoader.h"

#include <string>

#include "base/Log.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

void MapUILoader::Awake() {
    // A style's number is its child's position, so the children must keep the order of MapUIStyle.
    m_roots.clear();
    if (engine::Transform* styles = transform()->Find("Styles"))
        for (int32_t i = 0; i < styles->childCount(); ++i) m_roots.push_back(styles->GetChild(i)->gameObject());
}

// An unknown style is logged and changes nothing; on_map_loaded is not called.
void MapUILoader::LoadMapTower(MapUIStyle style) {
    const auto index = static_cast<int32_t>(style);
    if (index < 0 || static_cast<size_t>(index) >= m_roots.size() || !m_roots[static_cast<size_t>(index)]) {
        base::LogWarning("MapUILoader: no backdrop root for style " + std::to_string(index));
        return;
    }
    m_current = m_roots[static_cast<size_t>(index)];
    if (m_tower_camera) m_tower_camera->SetEnabled(true);
    m_current->SetActive(true);
    // Called last, so the listener finds the camera and backdrop already on.
    if (on_map_loaded) on_map_loaded();
}

void MapUILoader::ClearMapTower() {
    if (!m_current) return;
    if (m_tower_camera) m_tower_camera->SetEnabled(false);
    m_current->SetActive(false);
    if (m_tower_model) m_tower_model->SetActive(false);
}

void MapUILoader::RegisterTemplate() {
    engine::TemplateBuilders::Register(kObjectName, [](engine::GameObject& root) {
        engine::GameObject* camera = engine::GameObject::Create("TowerCamera");
        camera->transform()->SetParent(root.transform(), false);
        camera->AddComponent<engine::Camera>()->SetEnabled(false);
        engine::GameObject* styles = engine::GameObject::Create("Styles");
        styles->transform()->SetParent(root.transform(), false);
        engine::GameObject* grassland = engine::GameObject::Create("Grassland");
        grassland->transform()->SetParent(styles->transform(), false);
        grassland->SetActive(false);
        // Added after "Styles" is in place, because Awake looks it up.
        root.AddComponent<MapUILoader>();
    });
}

engine::GameObject* MapUILoader::PlaceInScene() {
    if (engine::GameObject* placed = engine::GameObject::Find(kObjectName)) return placed;
    engine::GameObject* made = engine::TemplateBuilders::Build(kObjectName, kObjectName);
    if (!made) return nullptr;
    engine::GameObject* placed = engine::Object::Instantiate(made);
    engine::Object::Destroy(made);
    // The search above goes by name, so the copy must carry it or a later call would place a
    // second one.
    if (placed) placed->SetName(kObjectName);
    return placed;
}
