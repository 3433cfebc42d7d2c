#pragma once
// The rotatable 3D preview of a battle map inside a screen, on the scene object "MapPVEUIRoot"
// (UIManager::MapPveLoader holds the object; callers take this component): requests are queued
// and built one at a time, each map loaded through the UI manager's cached full parse and built
// by its map builder, centred under a rotate root ("RoateRoot") that hangs under the asking
// screen's look-at object. Asking again for the map already built only shows it again. A map
// that never arrives (the UI manager's failure notice) or a build that fails ends its request
// without its completion action, and the queue serves the next. A second entry builds both
// halves of a match's map into one preview.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class MapInfo;
class PveMapUITouch;
namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class MapPveUILoader : public engine::MonoBehaviour {
public:
    MapPveUILoader();
    MapPveUILoader(const MapPveUILoader&) = delete;
    ~MapPveUILoader() override;

    engine::Camera* m_camera_map = nullptr;
    std::string m_map_name;
    engine::Transform* m_tower_root = nullptr;
    engine::GameObject* m_obj_rotate = nullptr;
    std::function<void()> on_map_loaded;
    bool m_loading_map = false;
    std::vector<std::string> m_map_names;
    std::vector<PveMapUITouch*> m_touchs;
    std::vector<std::function<void()>> m_finishs;
    bool m_loading_one_map = false;

    void LoadMap(const std::string& mapName, PveMapUITouch* touch, std::function<void()> finish);
    // The camera off; the built map stays.
    void ClearMap();
    // Both halves of a match's map, outside the queue; `finish` runs as soon as they arrive.
    void LoadPvpMap(const std::string& mapName, PveMapUITouch* touch, std::function<void()> finish);
    // The own side of the current match: `map_left` of the own player's entry of the battle field;
    // 0 (logged) while the client has no battle field or no entry for the player.
    static int32_t OwnPvpSide();

    // The preview's scene object, made once per scene before the panel manager looks it up: the
    // loader, its camera ("Camera", off until a map is shown) and the screens' look-at point
    // ("LookAt"), away from the campaign map so that neither shows in the other's camera.
    static constexpr const char* kObjectName = "MapPVEUIRoot";
    static engine::GameObject* PlaceInScene();

protected:
    void Start() override;

private:
    engine::Routine StartLoadMap();
    engine::Routine LoadOneMap(std::string mapName, PveMapUITouch* touch, std::function<void()> finish);
    void OnMapReceived(const MapInfo& map, PveMapUITouch* touch);
    void OnMapBuilt(PveMapUITouch* touch);
    void DropRotateRoot();
    void NewMapRoot();
    void Arrange(PveMapUITouch* touch, const MapInfo& centre);
    void SetCamera(bool on);

    std::unique_ptr<MapInfo> m_map;
    std::unique_ptr<MapInfo> m_pvp_maps[2];
    base::Subscription m_failed;
};
