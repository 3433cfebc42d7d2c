#pragma once
// The scene half of reading a map: GenerateWorld turns a parsed MapInfo (battle/sim's engine-free
// parser) into scene objects under a map root, over frames while the tile templates load: the
// ground hit object, the background plate, the water plane and the weather (side 0 only), one
// object per brush, the entrance door at the road's start, the trimming of water reflections away
// from the map's edge, and, when asked, the models of treasure boxes and neutral towers. Then it
// calls its completion action. Everything here is presentation: the battle only keeps the brush
// objects (BrushInfo::obj) to hide them, and the camera bounds it widens (MapInfo::SetBounds), so
// a battle side, which clones its map, is made after its world was generated.
//
// A piece whose template is missing is skipped (the combiner logs its name), a weather group that
// is not four whole numbers leaves its controller as it was, and a neighbour IsEdge cannot find
// counts as empty: broken art never stops a map.
//
//   MapSceneBuilder builder;                 // the device's graphics quality
//   co_await builder.GenerateWorld(map, mapRoot, {}, &combine, false, weather);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/map/MapInfo.h"
#include "core/Quality.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class MapElementCombine;
class MapWeatherController;

class MapSceneBuilder {
public:
    MapSceneBuilder();
    ~MapSceneBuilder();
    MapSceneBuilder(const MapSceneBuilder&) = delete;
    MapSceneBuilder& operator=(const MapSceneBuilder&) = delete;

    // The graphics quality the objects are chosen for: weather only at High, the plain water at
    // Low.
    Quality quality = DeviceQuality();

    // The world of `mif` under `mapTransform`; `combine` none: a combiner of its own. The weather
    // controllers go into `weatherList` (emptied first). `mif`, `combine` and `weatherList` must
    // outlive the routine.
    engine::Routine GenerateWorld(MapInfo& mif, engine::Transform* mapTransform, std::function<void()> finish,
                                  MapElementCombine* combine, bool initEventModel,
                                  std::vector<MapWeatherController*>& weatherList);

    // Activates the weather object, centres it on the map and registers a controller for each
    // direct child, in child order.
    static void InitResInfo(engine::GameObject* weather, const MapInfo& mif,
                            std::vector<MapWeatherController*>& weatherList);
    // The same after parenting the object under the map root.
    static void SetupWeather(engine::GameObject* weather, const MapInfo& mif, engine::Transform* mapRoot,
                             std::vector<MapWeatherController*>& weatherList);
    // Whether one of the cell's eight neighbours is empty: a filler cell, a cell whose top brush is
    // the empty one, or no cell at all.
    static bool IsEdge(const MapGridInfo& cell, const MapInfo& mif);
    // The object of the cell's first brush that has one (of that brush type with the second form);
    // else a new inactive empty object under the root at (x, 0, y), recorded nowhere.
    static engine::GameObject* FindCellObject(const MapInfo& mif, engine::Transform* mapRoot, int32_t x, int32_t y);
    static engine::GameObject* FindCellObject(const MapInfo& mif, engine::Transform* mapRoot, int32_t x, int32_t y,
                                              EnumBrushType type);
    // The treasure box of a kind on a cell: "Treasurebox^Treasurebox" and the kind's number.
    static engine::GameObject* InitTreasure(const MapElementCombine& combine, BattleGrid pos, engine::Transform* parent,
                                            int32_t treasureType);

    // The template name a brush asks for ("Treasurebox^Treasurebox2", "GroundGrass1^GroundGrass1_3").
    static std::string BrushObjectName(const BrushInfo& brush);
    // Every template name the routine asks the combiner for without event models, in the order
    // it asks, each once (for the sample set's check); "Battle/HitObj" is a resource of the
    // package, not of the combiner, and is not listed.
    static std::vector<std::string> AskedNames(const MapInfo& mif, Quality quality);
    // The device's saved graphics quality (None without a save manager).
    static Quality DeviceQuality();

private:
    static engine::GameObject* EmptyCellObject(engine::Transform* mapRoot, int32_t x, int32_t y);
    void PlaceBrushes(MapInfo& mif, engine::Transform* root, const MapElementCombine& combine);
    void PlaceDoor(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine);
    void TrimReflections(const MapInfo& mif);
    void PlaceEventModels(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine);
    void PlaceWeather(const MapInfo& mif, engine::Transform* root, const MapElementCombine& combine,
                      std::vector<MapWeatherController*>& weatherList);

    // The combiner of a run that was given none.
    std::unique_ptr<MapElementCombine> m_ownCombine;
};
