#pragma once
// A shown side's map view (IMapView) on the side's object ("Self", "Opponent"). Loading makes it
// and hands it to the side through the facade. It draws the main hero's route: one flat road
// sprite per cell from the pool "Path", shaped by the directions the route leaves the cell,
// grey for the own side's confirmed cells, red for the opponent's, green for the cells planned
// on the battle input's copy (the battle's own road never holds a plan: the confirm records it).
// The main hero's road sign stands on the route's last cell; the event objects come with the
// map view's own work. A sprite's colour is its renderer's "_Color" (the pooled road pieces carry
// one); fading the road in or out tweens its alpha over 2 s.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/BattleGrid.h"
#include "battle/sim/map/MapHost.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Tween.h"

class Map;
class UnitViewComponent;
namespace engine {
class SpawnPool;
class Transform;
}  // namespace engine

class MapView : public engine::MonoBehaviour, public IMapView {
public:
    MapView() = default;
    MapView(const MapView&) = delete;

    // The side's logical map, its pool of road sprites, whether it is the player's own side, and
    // the planned cells (the battle input's copy; none on a side without input).
    void Bind(const ::Map* map, engine::SpawnPool* pathPool, bool ownSide,
              const std::vector<BattleGrid>* planned = nullptr);
    // Once bound: one "road1" spawned and returned at once (the pool and its material ready before
    // the first route), and a redraw each time a hero of the side spawns.
    void Init() override;

    // Rebuilds every road sprite from the map's road and the planned cells.
    void RefreshPath() override;
    // Shows or hides the main hero's road sign (and notes it); RefreshPath puts the sign on the
    // route's last cell.
    void SetRoadSignVisible(bool visible) override;
    // Drops the drawing of a plan (the input clears its copy first).
    void CancelMove();
    // Fades the road sprites in or out over 2 s (shown at the fade-in's start, hidden at the
    // fade-out's end); a hidden road stays hidden when it is drawn again, so that a scripted scene
    // keeps the map bare while the road changes under it.
    void SetPathVisible(bool visible);
    bool PathVisible() const { return m_pathVisible; }

    // The sprite of a cell by the directions the route leaves it (+x, +y, -x, -y), "" for none.
    static std::string RoadSprite(const std::array<bool, 4>& mask);
    // The sprite of every cell of a route (a lone cell looks along +x).
    static std::vector<std::string> RouteSprites(const std::vector<BattleGrid>& route);

    // What is drawn, in route order: sprite names and colours; the spawned sprites where the
    // pool holds their templates.
    std::vector<std::string> PathNames;
    std::vector<engine::Color> PathColors;
    std::vector<engine::Ref<engine::Transform>> PathView;
    bool RoadSignShown = false;

    static constexpr engine::Color kConfirmed{90 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1};
    static constexpr engine::Color kOpponent{1, 0, 0, 1};
    static constexpr engine::Color kPlanned{50 / 255.0f, 180 / 255.0f, 0, 1};
    static constexpr float kFadeSeconds = 2;
    // A road sprite's colour as its renderer shows it; white without a renderer.
    static engine::Color SpriteColor(const engine::Transform& sprite);

private:
    void DespawnAllPath();
    static void SetSpriteColor(engine::Transform& sprite, engine::Color color);
    // The side's main hero's view, none without one.
    UnitViewComponent* HeroView() const;

    const ::Map* m_map = nullptr;
    engine::SpawnPool* m_pool = nullptr;
    bool m_own = true;
    const std::vector<BattleGrid>* m_planned = nullptr;
    bool m_pathVisible = true;
    std::vector<engine::Tween> m_fades;
    // The side whose hero spawns redraw the road (subscribed once per side).
    const void* m_spawnSide = nullptr;
};
