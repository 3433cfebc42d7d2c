#pragma once
// The scene objects of one battle load, which the battle screen, the input and the views read
// (the battle itself includes no engine): the root "BattleRoot" with its camera, the side objects
// "Self" and "Opponent", "Map" with every generated world, "Dummy", "Pool" and the pooled
// spawner's pools, the weather controllers, the tile cache the worlds shared, the parsed maps and
// the run that owns the battle sides. The loading panel fills it; `Latest()` is the latest load's.
#include <memory>
#include <vector>

#include "battle/run/BattleRun.h"
#include "battle/view/render/MapElementCombine.h"
#include "battle/view/render/MapSceneBuilder.h"

namespace engine {
class Camera;
class GameObject;
class SpawnPool;
class Transform;
}  // namespace engine
class MapInfo;
class MapView;
class MapWeatherController;

struct BattleScene {
    // The latest load's scene of this client (nullptr without one): the engine keeps it, so a
    // second client in the process has its own. Needs an engine.
    static std::shared_ptr<BattleScene>& Latest();

    engine::GameObject* RootGo = nullptr;
    engine::Camera* GameCamera = nullptr;
    engine::GameObject* BattleGo = nullptr;
    engine::GameObject* OpponentGo = nullptr;
    // The sides' map views, on "Self" and "Opponent".
    MapView* OwnView = nullptr;
    MapView* OpponentView = nullptr;
    engine::GameObject* MapGo = nullptr;
    engine::GameObject* DummyGo = nullptr;
    engine::Transform* PoolTr = nullptr;
    engine::Transform* UITr = nullptr;
    engine::SpawnPool* UnitPool = nullptr;
    engine::SpawnPool* EffectPool = nullptr;
    engine::SpawnPool* MinorEffectPool = nullptr;
    engine::SpawnPool* PathPool = nullptr;
    engine::SpawnPool* UIPool = nullptr;
    engine::SpawnPool* AudioPool = nullptr;

    // One autotiler for every world of the load.
    MapElementCombine Combine;
    // Per generated world: its builder and weather controllers (own side first).
    std::vector<std::unique_ptr<MapSceneBuilder>> Builders;
    std::vector<std::vector<MapWeatherController*>> WeatherLists;
    // The own and the opponent's map (the sides run on clones made after the worlds were built).
    std::shared_ptr<MapInfo> OwnMap;
    std::shared_ptr<MapInfo> OpponentMap;
    // The sides; none until the load has made them.
    std::unique_ptr<BattleRun> Run;
};
