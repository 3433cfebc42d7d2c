/*
 * Builds a small model of a battle map from template objects. InitData and InitPvpData get the map
 * text through Fetch, parse it with the shared loader and hand the result to a callback;
 * InitMiniMap and InitPvpMiniMap clear the old model and place new copies under Parent. Parent
 * must therefore be set before building, which the two data methods do before they call back. Each
 * build ends by starting WaitForRotate, which enables the touch handler.
 */
#include "battle/view/render/MiniMapFactory.h"

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "core/ResManager.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Waits.h"

MiniMapFactory::MiniMapFactory() = default;
MiniMapFactory::~MiniMapFactory() = default;

// Made on first use, because it needs ResManager::Config. Until that is set the result is null and
// callers treat the map as not parsed; a later call tries again.
MapInfoLoad* MiniMapFactory::Loader() {
    if (!m_loader && ResManager::Config) m_loader = std::make_unique<::MapInfoLoad>(*ResManager::Config);
    return m_loader.get();
}

void MiniMapFactory::Fetch(const std::string& mapName, std::function<void(const std::string&)> done) {
    ResManager* res = ResManager::Instance;
    if (!res) return;
    // A name the resource manager will not join inside the data folder is a map that never comes.
    const std::string uri = res->GetFilePath(mapName);
    if (uri.empty()) {
        base::LogError("minimap: no map file for " + mapName);
        return;
    }
    // The text may arrive after this component is gone, and the callers' lambdas use its members.
    // The token is tested before done runs.
    engine::LifeToken life = Life();
    res->LoadTextUri(
        uri,
        [life, done = std::move(done)](const std::string& text) {
            if (life.Alive()) done(text);
        },
        [](const std::string&) {}, true);
}

void MiniMapFactory::InitData(const std::string& mapName, MapAction callback, engine::Transform* parent) {
    // The callback is read when the map is ready, so the one set last gets the answer. For a
    // cached name it runs before InitData returns.
    ActionLoadMapInfo = std::move(callback);
    Parent = parent;
    if (auto it = MiniMapInfos.find(mapName); it != MiniMapInfos.end()) {
        if (ActionLoadMapInfo) ActionLoadMapInfo(it->second);
        return;
    }
    Fetch(mapName, [this, mapName](const std::string& text) {
        MapInfoLoad* loader = Loader();
        std::string why;
        std::shared_ptr<MapInfo> map = loader ? loader->TryStringToData(text, 0, &why) : nullptr;
        if (!map) {
            base::LogError("minimap: " + mapName + " does not parse: " + why);
            return;
        }
        // Two requests for one name can both be under way before either is kept. The second then
        // answers with the map kept first, so everyone shares one object.
        if (!MiniMapInfos.contains(mapName)) MiniMapInfos.emplace(mapName, map);
        if (ActionLoadMapInfo) ActionLoadMapInfo(MiniMapInfos.at(mapName));
    });
}

void MiniMapFactory::InitPvpData(const std::string& mapName, PvpMapAction callback, engine::Transform* parent) {
    ActionLoadPvpMapInfo = std::move(callback);
    Parent = parent;
    Fetch(mapName, [this, mapName](const std::string& text) {
        MapInfoLoad* loader = Loader();
        std::string why;
        // The same text is parsed twice, once for each side. Both results are needed, or the
        // callback is not called.
        std::shared_ptr<MapInfo> side0 = loader ? loader->TryStringToData(text, 0, &why) : nullptr;
        std::shared_ptr<MapInfo> side1 = loader ? loader->TryStringToData(text, 1, &why) : nullptr;
        if (!side0 || !side1) {
            base::LogError("minimap: " + mapName + " does not parse: " + why);
            return;
        }
        if (ActionLoadPvpMapInfo) ActionLoadPvpMapInfo(side0, side1);
    });
}

engine::GameObject* MiniMapFactory::Template(const std::string& name) {
    if (auto it = ResDic.find(name); it != ResDic.end()) return it->second;
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("MiniMap/" + name);
    engine::GameObject* go = prefab ? prefab->gameObject() : nullptr;
    if (!go) base::LogError("minimap: no template MiniMap/" + name + ": skipped");
    // A null is stored as well, so a missing template is neither loaded nor logged again.
    ResDic.emplace(name, go);
    return go;
}

// Accepts null, so that the result of Template can be passed straight in. Each copy goes into
// MiniMapList, which is how Clear finds it later.
engine::GameObject* MiniMapFactory::Place(engine::GameObject* prefab, float x, float y, float z) {
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(prefab, Parent);
    copy->transform()->SetLocalPosition(engine::Vector3(x, y, z));
    copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    MiniMapList.push_back(copy);
    return copy;
}

void MiniMapFactory::Clear() {
    // Destroyed at once, so that the old pieces are gone before the same call places new ones
    // under the parent.
    for (engine::GameObject* go : MiniMapList)
        if (go) engine::Object::DestroyImmediate(go);
    MiniMapList.clear();
}

void MiniMapFactory::InitMiniMap(const MapInfo& map, ModelTouch* handler) {
    ModelRotate = handler;
    Clear();
    // The middle of the map's used area becomes the model's origin. The division is whole: bounds
    // 0 and 9 give 4, so a cell at x = 6 stands at 2.
    const int32_t cx = (map.ActualMapL + map.ActualMapR) / 2;
    const int32_t cy = (map.ActualMapU + map.ActualMapD) / 2;
    // Positions are kept in the centred form that the brushes below also use, so the two can be
    // compared directly.
    std::vector<engine::Vector3> doors;
    for (const std::shared_ptr<GridPath>& road : {map.PathListA, map.PathListB}) {
        if (!road || road->empty()) continue;
        const engine::Vector3 at(static_cast<float>(road->front().x - cx), 0, static_cast<float>(road->front().y - cy));
        doors.push_back(at);
        Place(Template("Door"), at.x, at.y, at.z);
    }
    for (const auto& event : map.EventInfos.ObjEventInfoList) {
        if (!event || static_cast<int32_t>(event->BrushType) == -1) continue;
        Place(Template(BrushTypeName(static_cast<int32_t>(event->BrushType))), static_cast<float>(event->X - cx), 0,
              static_cast<float>(event->Y - cy));
    }
    for (const auto& brush : map.MapBrushInfoList) {
        if (!brush || static_cast<int32_t>(brush->BrushType) == -1 || brush->PicNum == 0) continue;
        engine::GameObject* prefab = Template(BrushTypeName(static_cast<int32_t>(brush->BrushType)));
        const engine::Vector3 at(brush->Pos.x - static_cast<float>(cx), 0, brush->Pos.y - static_cast<float>(cy));
        // A door's cell shows the door only.
        if (std::find(doors.begin(), doors.end(), at) != doors.end()) continue;
        Place(prefab, at.x, at.y, at.z);
    }
    StartCoroutine(WaitForRotate());
}

void MiniMapFactory::InitPvpMiniMap(const MapInfo& map1, const MapInfo& map2, ModelTouch* handler) {
    ModelRotate = handler;
    Clear();
    // Both halves are centred on the middle of map1, which keeps them in their places relative to
    // each other; the bounds of map2 are not used.
    const int32_t a = (map1.ActualMapL + map1.ActualMapR) / 2;
    const int32_t b = (map1.ActualMapU + map1.ActualMapD) / 2;
    for (const auto& brush : map1.MapBrushInfoList) {
        if (!brush || static_cast<int32_t>(brush->BrushType) == -1) continue;
        Place(Template(BrushTypeName(static_cast<int32_t>(brush->BrushType))), brush->Pos.x - static_cast<float>(a), 0,
              brush->Pos.y - static_cast<float>(b));
    }
    // One material is shared by every renderer of the second half.
    auto tint = std::make_shared<engine::Material>();
    tint->name = "MiniMap/fbx/Materials/minnimaptx_1";
    for (const auto& brush : map2.MapBrushInfoList) {
        if (!brush || static_cast<int32_t>(brush->BrushType) == -1) continue;
        engine::GameObject* copy =
            Place(Template(BrushTypeName(static_cast<int32_t>(brush->BrushType))), brush->Pos.x - static_cast<float>(a),
                  0.1f, brush->Pos.y - static_cast<float>(b));
        if (!copy) continue;
        for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>(true)) r->SetSharedMaterial(tint);
    }
    StartCoroutine(WaitForRotate());
}

engine::Routine MiniMapFactory::WaitForRotate() {
    co_await engine::WaitForSeconds(0.5f);
    // The handler is read after the wait, so one set in the meantime is used and a null one ends
    // the routine. It must live through the wait.
    if (!ModelRotate) co_return;
    ModelRotate->SetEnabled(true);
    ModelRotate->RefreshRotateObj();
}
