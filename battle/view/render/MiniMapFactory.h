#pragma once
// The small 3D model of a battle map in the level windows: one model per brush type on its
// cells, models for the object events and a door at the start of each road, under a parent the
// screen chooses, turned by a touch-rotation handler once it is built. The match form models
// both halves of a match's map, the second raised and tinted. It also fetches and caches the
// maps it shows. A type without a template under "MiniMap/" is skipped with a log line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/sim/map/MapTypes.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class MapInfo;
class MapInfoLoad;
class ModelTouch;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MiniMapFactory : public engine::MonoBehaviour {
public:
    MiniMapFactory();
    MiniMapFactory(const MiniMapFactory&) = delete;
    ~MiniMapFactory() override;

    using MapAction = std::function<void(std::shared_ptr<MapInfo>)>;
    using PvpMapAction = std::function<void(std::shared_ptr<MapInfo>, std::shared_ptr<MapInfo>)>;

    MapAction ActionLoadMapInfo;
    PvpMapAction ActionLoadPvpMapInfo;
    std::vector<engine::GameObject*> MiniMapList;
    engine::Transform* Parent = nullptr;
    base::OrderedMap<std::string, std::shared_ptr<MapInfo>> MiniMapInfos;
    ModelTouch* ModelRotate = nullptr;

    // A cached name answers at once; else the file is fetched, parsed for side 0 and kept (a name
    // already kept keeps its first map). A fetch that fails answers nothing.
    void InitData(const std::string& mapName, MapAction callback, engine::Transform* parent);
    // Both halves of a match's map (sides 0 and 1), not cached.
    void InitPvpData(const std::string& mapName, PvpMapAction callback, engine::Transform* parent);
    void InitMiniMap(const MapInfo& map, ModelTouch* handler);
    void InitPvpMiniMap(const MapInfo& map1, const MapInfo& map2, ModelTouch* handler);
    // 0.5 s, then the handler turns the model from its reset rotation.
    engine::Routine WaitForRotate();

    // The template of a brush type ("MiniMap/" + its name), the door's ("MiniMap/Door"); loaded
    // once and kept; none (logged once) when the resources lack it.
    engine::GameObject* Template(const std::string& name);

private:
    engine::GameObject* Place(engine::GameObject* prefab, float x, float y, float z);
    void Clear();
    MapInfoLoad* Loader();
    void Fetch(const std::string& mapName, std::function<void(const std::string&)> done);

    std::map<std::string, engine::GameObject*> ResDic;
    std::unique_ptr<::MapInfoLoad> m_loader;
};
