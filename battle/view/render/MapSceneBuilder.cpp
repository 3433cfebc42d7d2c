/*
 * Builds template names from the map's data, asks the combiner for an object under each name, and
 * hangs the results under the map root. The small name helpers are shared by the building steps
 * and by AskedNames, so the list and the built scene follow the same rules. GenerateWorld drives
 * the private Place... steps: templates load first, then brushes are placed and linked to their
 * BrushInfo, and only then can TrimReflections and FindCellObject reach the pieces through that
 * link. A missing object travels as nullptr and each step tests for it.
 */
#include "battle/view/render/MapSceneBuilder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/view/render/MapElementCombine.h"
#include "battle/view/render/MapSceneObject.h"
#include "battle/view/render/MapWeatherController.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

namespace {

// Brushes, the door and treasure boxes sit this far above the background plate and water, which
// are placed at height 0, so flat pieces do not share their plane.
constexpr float kBrushHeight = 0.01f;

bool HasNoWater(EnumMapType type) {
    return type == EnumMapType::Sand || type == EnumMapType::Mountain || type == EnumMapType::Museum ||
           type == EnumMapType::Dungeons;
}

// The brush kinds whose pieces are named "<kind>^<kind><picture>"; the ground kinds add the theme.
bool IsPlainNamed(EnumBrushType type) {
    switch (type) {
        case EnumBrushType::Treasurebox:
        case EnumBrushType::Bone:
        case EnumBrushType::NeutralTower:
        case EnumBrushType::Statue:
        case EnumBrushType::Fence:
        case EnumBrushType::Villager:
        case EnumBrushType::SnowBall:
        case EnumBrushType::BigMushRoom:
        case EnumBrushType::Ufo:
        case EnumBrushType::House:
        case EnumBrushType::FourRuin:
        case EnumBrushType::Wall:
        case EnumBrushType::Empty:
        case EnumBrushType::Grave:
        case EnumBrushType::MuseumStatue:
        case EnumBrushType::WindowOut:
        case EnumBrushType::Story: return true;
        // A kind not listed above gets the themed name, so a new kind with plainly named templates
        // must be added here or its template will not be found.
        default: return false;
    }
}

// Picture 0 stands for no piece. PlaceBrushes and AskedNames both filter through this, which keeps
// the asked names equal to the placed ones.
bool GetsObject(const BrushInfo& brush) { return brush.BrushType != EnumBrushType::MuseumRoad && brush.PicNum != 0; }

// The enum's numeric value becomes part of the template name: a type with value 3 gives
// "grasscommon^water3". Renumbering EnumMapType would therefore ask for other templates.
std::string Numbered(std::string_view prefix, EnumMapType type) {
    return std::string(prefix) + std::to_string(static_cast<int32_t>(type));
}

// nullptr means the air has no weather object; both callers test for it before using the name.
const char* WeatherName(EnumMapAir air) {
    switch (air) {
        case EnumMapAir::Rain: return "grasscommon^rain1";
        case EnumMapAir::Snow: return "grasscommon^snow1";
        case EnumMapAir::WindSnow: return "grasscommon^snow2";
        default: return nullptr;
    }
}

// "a_b_c_d" as four whole numbers; none unless all four are.
std::optional<std::array<int32_t, 4>> WeatherGroup(std::string_view text) {
    std::array<int32_t, 4> out{};
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // For the last piece find returns npos, which min turns into the text's length, so the
        // piece runs to the end.
        const size_t end = std::min(text.find('_', at), text.size());
        const std::string_view piece = text.substr(at, end - at);
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out[i]);
        // The parse must use up the whole piece: "12x" stops early and is refused, as is a number
        // too large for int32_t.
        if (ec != std::errc() || p != piece.data() + piece.size() || piece.empty()) return std::nullopt;
        // "1_2_3" ends here at i = 2. Without this check the next start would lie one past the
        // text's length and substr would throw.
        if (end == text.size() && i + 1 < out.size()) return std::nullopt;
        at = end + 1;
    }
    return out;
}

engine::GameObject* Place(engine::GameObject* go, engine::Transform* parent, engine::Vector3 local) {
    if (!go) return nullptr;
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

// SetLayer is called on the object and then, by recursion, on each descendant, so the whole model
// ends up on one layer.
void SetLayerDeep(engine::Transform* t, int32_t layer) {
    t->gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

// The cast gives nullptr both for a null pointer and for an IMapSceneObject that is not a
// MapSceneObject, so callers can pass a brush's obj unchecked.
engine::GameObject* GameObjectOf(IMapSceneObject* obj) {
    auto* scene = dynamic_cast<MapSceneObject*>(obj);
    return scene ? scene->gameObject() : nullptr;
}

}  // namespace

// Both are defined here because m_ownCombine points to a type the header only declares; destroying
// it needs the full definition included above.
MapSceneBuilder::MapSceneBuilder() = default;
MapSceneBuilder::~MapSceneBuilder() = default;

// Runs as the initialiser of the quality member, so a builder keeps the setting it was made with.
// None is neither High nor Low: no weather is placed and the water stays.
Quality MapSceneBuilder::DeviceQuality() {
    return SaveManager::Instance ? static_cast<Quality>(SaveManager::Instance->m_device.QualityLevel) : Quality::None;
}

// The theme comes from the brush's own MapType, not the map's, so one map can mix themes;
// GenerateWorld loads the templates of each style in MapTypes for this.
std::string MapSceneBuilder::BrushObjectName(const BrushInfo& brush) {
    const std::string kind = BrushTypeName(static_cast<int32_t>(brush.BrushType));
    const std::string picture = std::to_string(brush.PicNum);
    if (IsPlainNamed(brush.BrushType)) return kind + "^" + kind + picture;
    const std::string theme = std::to_string(static_cast<int32_t>(brush.MapType));
    return kind + theme + "^" + kind + theme + "_" + picture;
}

std::string MapSceneBuilder::TreasureName(int32_t treasureType) {
    return "Treasurebox^Treasurebox" + std::to_string(treasureType);
}

// Repeats the conditions and order of GenerateWorld without building anything, so a change to what
// is asked for there has to be made here too.
std::vector<std::string> MapSceneBuilder::AskedNames(const MapInfo& mif, Quality quality, bool initEventModel) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The set detects repeats while the vector keeps the order: three brushes with the same
    // template give one entry, at the place of the first.
    auto add = [&](std::string name) {
        if (seen.insert(name).second) names.push_back(std::move(name));
    };
    if (mif.BattleSide == 0) {
        add(Numbered("grasscommon^backgroundcolour", mif.MapType));
        if (!HasNoWater(mif.MapType)) add(Numbered("grasscommon^water", mif.MapType));
        if (quality == Quality::High)
            if (const char* weather = WeatherName(mif.CurrentMapAir)) add(weather);
    }
    for (const auto& brush : mif.MapBrushInfoList)
        if (brush && GetsObject(*brush)) add(BrushObjectName(*brush));
    add(Numbered("grasscommon^doorway", mif.MapType));
    // Neutral towers are left out because their models come from ResManager, not from the
    // combiner.
    if (initEventModel)
        for (const auto& event : mif.EventInfos.ObjEventInfoList)
            if (event && event->BrushType == EnumBrushType::Treasurebox)
                if (const auto kind = TreasureEvent::GetTreasureType(event->EventStr))
                    add(TreasureName(static_cast<int32_t>(*kind)));
    return names;
}

// The routine can pause only while templates load; from the first placed object to the completion
// action it runs without a break. It reads the builder's members after those pauses, so the
// builder must outlive it as well.
engine::Routine MapSceneBuilder::GenerateWorld(MapInfo& mif, engine::Transform* mapTransform,
                                               std::function<void()> finish, MapElementCombine* combine,
                                               bool initEventModel, std::vector<MapWeatherController*>& weatherList) {
    weatherList.clear();
    // Held in a member, so it survives the routine; the next run without a combiner replaces it.
    if (!combine) {
        m_ownCombine = std::make_unique<MapElementCombine>();
        combine = m_ownCombine.get();
    }
    co_await combine->LoadShareRes();
    for (EnumMapType style : mif.MapTypes) co_await combine->LoadAll47Res(style);

    if (mif.BattleSide == 0) {
        if (auto prefab = engine::Resources::Load<engine::PrefabAsset>("Battle/HitObj");
            prefab && prefab->gameObject()) {
            engine::GameObject* hit = engine::Object::Instantiate(prefab->gameObject(), mapTransform);
            hit->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            hit->SetName("Hit");
        } else {
            base::LogError("MapSceneBuilder: no template Battle/HitObj");
        }
        // Multiplying by 0.5 in floating point keeps the half cell of an odd size: MapLeft 0 and
        // MapX 9 give a centre of 4.5.
        const float cx = static_cast<float>(mif.MapLeft) + static_cast<float>(mif.MapX) * 0.5f;
        const float cy = static_cast<float>(mif.MapDown) + static_cast<float>(mif.MapY) * 0.5f;
        if (engine::GameObject* plate = Place(combine->GetObj(Numbered("grasscommon^backgroundcolour", mif.MapType)),
                                              mapTransform, engine::Vector3(cx, 0, cy))) {
            // The map's second size goes into the plate's local y, while z keeps the template's
            // value. A map of 10 by 8 cells gets a scale of 600 by 480.
            const engine::Vector3 scale = plate->transform()->localScale();
            plate->transform()->SetLocalScale(
                engine::Vector3(static_cast<float>(mif.MapX) * 60.0f, static_cast<float>(mif.MapY) * 60.0f, scale.z));
        }
        if (!HasNoWater(mif.MapType))
            Place(combine->GetObj(Numbered("grasscommon^water", mif.MapType)), mapTransform, engine::Vector3(0, 0, 0));
        if (quality == Quality::High) PlaceWeather(mif, mapTransform, *combine, weatherList);
    }
    // Brushes come first because TrimReflections finds its pieces through the obj links that
    // PlaceBrushes sets.
    PlaceBrushes(mif, mapTransform, *combine);
    PlaceDoor(mif, mapTransform, *combine);
    TrimReflections(mif);
    // The water is looked up by the name it got when instantiated, so renaming it on placement, as
    // is done with the door, would leave it in the scene.
    if (quality == Quality::Low)
        if (engine::GameObject* water = engine::GameObject::Find("grasscommon^water1(Clone)"))
            engine::Object::Destroy(water);
    if (initEventModel) PlaceEventModels(mif, mapTransform, *combine);
    if (finish) finish();
}

// Controllers and parameter groups are paired by position: the object's child i takes
// WeatherPara[i], so the order of the children matters. The pairing relies on GenerateWorld having
// emptied weatherList.
void MapSceneBuilder::PlaceWeather(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine,
                                   std::vector<MapWeatherController*>& weatherList) {
    const char* name = WeatherName(mif.CurrentMapAir);
    if (!name) return;
    engine::GameObject* weather = combine.GetObj(name);
    if (!weather) return;
    SetupWeather(weather, mif, root, weatherList);
    for (size_t i = 0; i < weatherList.size(); ++i) {
        MapWeatherController* controller = weatherList[i];
        // The index is checked before the group is read, so a controller with no group is logged
        // and skipped just like one with a malformed group.
        const auto group = i < mif.WeatherPara.size() ? WeatherGroup(mif.WeatherPara[i]) : std::nullopt;
        if (!group) {
            base::LogError("MapSceneBuilder: weather group " + std::to_string(i) + " is not four whole numbers");
            continue;
        }
        // "10_5_2_1" gives Para1 = 10, Para2 = 5, Para3 = 2 and Para4 = 1; the update call follows
        // once all four are set.
        controller->Para1 = (*group)[0];
        controller->Para2 = (*group)[1];
        controller->Para3 = (*group)[2];
        controller->Para4 = (*group)[3];
        controller->UpdateInitInfo(true);
    }
}

// Appends to weatherList without emptying it, so a caller that reuses a list must clear it first.
void MapSceneBuilder::InitResInfo(engine::GameObject* weather, const MapInfo& mif,
                                  std::vector<MapWeatherController*>& weatherList) {
    weather->SetActive(true);
    // The halving is done on integers before the cast, so the offset is a whole number of cells:
    // MapLeft 0 and MapRight 10 give 9 / 2 = 4.
    weather->transform()->SetLocalPosition(engine::Vector3(static_cast<float>((mif.MapRight - mif.MapLeft - 1) / 2), 0,
                                                           static_cast<float>((mif.MapUp - mif.MapDown - 1) / 2)));
    engine::Transform* t = weather->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        auto* controller = child->GetOrAddComponent<MapWeatherController>();
        controller->Ps = child->GetComponent<engine::ParticleSystem>();
        weatherList.push_back(controller);
    }
}

void MapSceneBuilder::SetupWeather(engine::GameObject* weather, const MapInfo& mif, engine::Transform* mapRoot,
                                   std::vector<MapWeatherController*>& weatherList) {
    weather->transform()->SetParent(mapRoot, false);
    InitResInfo(weather, mif, weatherList);
}

void MapSceneBuilder::PlaceBrushes(MapInfo& mif, engine::Transform* root, const MapElementCombine& combine) {
    for (const auto& brush : mif.MapBrushInfoList) {
        // A brush that gets no object by rule is left out of the bounds too, unlike one whose
        // template is missing.
        if (!brush || !GetsObject(*brush)) continue;
        engine::GameObject* go = Place(combine.GetObj(BrushObjectName(*brush)), root,
                                       engine::Vector3(brush->Pos.x, kBrushHeight, brush->Pos.y));
        // This link is how the rest of the code, and the battle, reach the piece; without a
        // template obj is left as it was.
        if (go) brush->obj = MapSceneObject::Of(go);
        // The bounds follow the map's data, not its art: a missing piece still widens them.
        mif.SetBounds(static_cast<int32_t>(brush->Pos.x), static_cast<int32_t>(brush->Pos.y));
    }
}

void MapSceneBuilder::PlaceDoor(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine) {
    engine::GameObject* door = combine.GetObj(Numbered("grasscommon^doorway", mif.MapType));
    if (!door) return;
    door->transform()->SetParent(root, false);
    door->SetName("door");
    auto* box = door->GetOrAddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(1, 1, 1);
    box->center = engine::Vector3(0, 0, 0);
    if (mif.MapType == EnumMapType::Village)
        if (auto* animation = door->GetComponent<engine::Animation>()) {
            animation->playAutomatically = false;
            animation->Play("door");
        }
    // Without a road there is no place for the door, but it still exists under the root as "door",
    // only inactive.
    if (!mif.PathList || mif.PathList->empty()) {
        door->SetActive(false);
        return;
    }
    // The grid's y becomes the scene's z: a road starting at cell (3, 7) puts the door at (3,
    // 0.01, 7).
    const BattleGrid first = mif.PathList->front();
    door->transform()->SetLocalPosition(
        engine::Vector3(static_cast<float>(first.x), kBrushHeight, static_cast<float>(first.y)));
}

void MapSceneBuilder::TrimReflections(const MapInfo& mif) {
    // The outermost ring is skipped: bounds 0 and 10 visit columns 1 to 8. A span below three
    // cells visits none.
    for (int32_t x = mif.MapLeft + 1; x <= mif.MapRight - 2; ++x)
        for (int32_t y = mif.MapDown + 1; y <= mif.MapUp - 2; ++y) {
            const MapGridInfo* cell = mif.GetCell(x, y);
            // Pieces beside an empty cell keep their reflections; only those surrounded by filled
            // cells lose them.
            if (!cell || IsEdge(*cell, mif)) continue;
            for (const auto& brush : cell->BrushObjInfoList) {
                engine::GameObject* go = brush ? GameObjectOf(brush->obj) : nullptr;
                if (!go) continue;
                for (const char* name : {"reflection1", "reflection3"})
                    if (engine::Transform* found = go->transform()->FindDeep(name))
                        engine::Object::Destroy(found->gameObject());
            }
        }
}

// Handles two kinds of event and passes over the others. A bad entry is logged and skipped, so the
// remaining events still get their models.
void MapSceneBuilder::PlaceEventModels(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine) {
    for (const auto& event : mif.EventInfos.ObjEventInfoList) {
        if (!event) continue;
        if (event->BrushType == EnumBrushType::Treasurebox) {
            const auto kind = TreasureEvent::GetTreasureType(event->EventStr);
            if (!kind) {
                base::LogError("MapSceneBuilder: treasure text " + event->EventStr + " names no box");
                continue;
            }
            InitTreasure(combine, BattleGrid(event->X, event->Y), root, static_cast<int32_t>(*kind));
        } else if (event->BrushType == EnumBrushType::NeutralTower) {
            int32_t id = 0;
            const std::string& text = event->EventStr;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
            // The row is looked up only if the whole text is a number and the configuration is
            // loaded; "12a", an empty text and an unknown id all end in the same log entry.
            const table::TowerDefine* row = ec == std::errc() && p == text.data() + text.size() && ResManager::Config
                                                ? ResManager::Config->GetTowerByid(id)
                                                : nullptr;
            if (!row) {
                base::LogError("MapSceneBuilder: neutral tower " + text + " names no tower row");
                continue;
            }
            engine::GameObject* prefab =
                ResManager::Instance ? ResManager::Instance->LoadPrefab(base::AsciiLower(row->Model)) : nullptr;
            if (!prefab) continue;
            engine::GameObject* model = engine::Object::Instantiate(prefab, root);
            model->transform()->SetLocalPosition(
                engine::Vector3(static_cast<float>(event->X), 0, static_cast<float>(event->Y)));
            SetLayerDeep(model->transform(), engine::LayerMask::NameToLayer("UI"));
        }
    }
}

// Needs a combiner whose templates are already loaded. Returns nullptr when the box's template is
// missing.
engine::GameObject* MapSceneBuilder::InitTreasure(const MapElementCombine& combine, BattleGrid pos,
                                                  engine::Transform* parent, int32_t treasureType) {
    engine::GameObject* box =
        Place(combine.GetObj(TreasureName(treasureType)), parent,
              engine::Vector3(static_cast<float>(pos.x), kBrushHeight, static_cast<float>(pos.y)));
    // The box hides when it is picked up: the mesh combining must leave it a model of its own.
    if (box) box->GetOrAddComponent<SkipCombine>();
    return box;
}

// Diagonal neighbours count as well. On a map whose cells start at x = 0, a cell at x = 0 is an
// edge at the first step, since x = -1 has no cell.
bool MapSceneBuilder::IsEdge(const MapGridInfo& cell, const MapInfo& mif) {
    const int32_t x = cell.GridPosX;
    const int32_t y = cell.GridPosY;
    static constexpr std::array<std::array<int32_t, 2>, 8> around = {
        {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    for (const auto& [dx, dy] : around) {
        const MapGridInfo* n = mif.GetCell(x + dx, y + dy);
        if (!n || !n->BrushDefine || n->BrushDefine->id == -1) return true;
    }
    return false;
}

// The result is not tied to a visible piece: a cell without one yields a new placeholder on each
// call, so keep the result instead of asking again.
engine::GameObject* MapSceneBuilder::FindCellObject(const MapInfo& mif, engine::Transform* mapRoot, int32_t x,
                                                    int32_t y) {
    if (const MapGridInfo* cell = mif.GetCell(x, y))
        for (const auto& brush : cell->BrushObjInfoList)
            if (engine::GameObject* go = brush ? GameObjectOf(brush->obj) : nullptr) return go;
    return EmptyCellObject(mapRoot, x, y);
}

engine::GameObject* MapSceneBuilder::FindCellObject(const MapInfo& mif, engine::Transform* mapRoot, int32_t x,
                                                    int32_t y, EnumBrushType type) {
    if (const MapGridInfo* cell = mif.GetCell(x, y))
        for (const auto& brush : cell->BrushObjInfoList)
            if (brush && brush->BrushType == type)
                if (engine::GameObject* go = GameObjectOf(brush->obj)) return go;
    return EmptyCellObject(mapRoot, x, y);
}

// The placeholder gives callers a transform at the cell's position, at height 0 rather than
// kBrushHeight.
engine::GameObject* MapSceneBuilder::EmptyCellObject(engine::Transform* mapRoot, int32_t x, int32_t y) {
    engine::GameObject* go = engine::GameObject::Create();
    go->transform()->SetParent(mapRoot, false);
    go->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(x), 0, static_cast<float>(y)));
    go->SetActive(false);
    return go;
}
