/*
 * Draws a battle route as flat sprites, one per cell. Bind stores the sources and runs Init, which
 * subscribes to hero spawns; the drawing happens in RefreshPath, which joins the map's path with
 * the planned cells, has RouteSprites pick a name for each cell and rebuilds the parallel lists
 * PathNames, PathColors and PathView. SetPathVisible fades the sprites held in PathView, and
 * RefreshPath kills those fades before it sets colours itself. Both use m_pathVisible, so a redraw
 * respects a hidden road.
 */
#include "battle/view/render/MapView.h"

#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/render/UnitViewComponent.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// Height of the sprites and the road sign, just above y = 0. A cell's grid y becomes world z.
constexpr float kPathY = 0.01f;

// The direction from a cell to a neighbouring one: 0 +x, 1 +y, 2 -x, 3 -y; -1 when not adjacent.
int32_t DirTo(BattleGrid from, BattleGrid to) {
    // A diagonal step, a jump or the same cell twice fits none of the four cases: (2,3) to (2,4)
    // gives 1, but (2,3) to (3,4) gives -1.
    const int32_t dx = to.x - from.x;
    const int32_t dy = to.y - from.y;
    if (dx == 1 && dy == 0) return 0;
    if (dx == 0 && dy == 1) return 1;
    if (dx == -1 && dy == 0) return 2;
    if (dx == 0 && dy == -1) return 3;
    return -1;
}

}  // namespace

// Every link from the map to the hero is tested, so the result is null as soon as one is missing;
// callers must test it too.
UnitViewComponent* MapView::HeroView() const {
    IMapHost* host = m_map ? m_map->Host() : nullptr;
    UnitBattle* side = host ? host->Side() : nullptr;
    ::Hero* hero = side ? side->Hero() : nullptr;
    return hero ? UnitViewComponent::Of(hero->View) : nullptr;
}

void MapView::SetRoadSignVisible(bool visible) {
    // Noted even without a hero view, so this holds the last request and not what is on screen.
    RoadSignShown = visible;
    if (UnitViewComponent* view = HeroView()) view->SetRoadSignVisible(visible);
}

void MapView::Bind(const ::Map* map, engine::SpawnPool* pathPool, bool ownSide,
                   const std::vector<BattleGrid>* planned) {
    // Only pointers are kept, so the map, the pool and the planned list must stay alive while this
    // view uses them. The planned list is read anew in each RefreshPath; Bind itself draws
    // nothing.
    m_map = map;
    m_pool = pathPool;
    m_own = ownSide;
    m_planned = planned;
    Init();
}

void MapView::Init() {
    if (!m_map) return;
    if (m_pool && m_pool->HasPrefab("road1"))
        if (engine::Transform* first = m_pool->Spawn("road1")) m_pool->Despawn(first);
    IMapHost* host = m_map->Host();
    UnitBattle* side = host ? host->Side() : nullptr;
    // Init may run again for the same side. Without this test a second subscription would redraw
    // the road twice for each spawn.
    if (!side || side == m_spawnSide) return;
    m_spawnSide = side;
    side->BattleEvent().HeroSpawn.Add([this](::Hero*) { RefreshPath(); }, Life());
}

engine::Color MapView::SpriteColor(const engine::Transform& sprite) {
    // The argument true includes inactive children, which matters because a hidden road piece is
    // inactive and its colour is still read and set.
    auto* renderer = sprite.gameObject()->GetComponentInChildren<engine::Renderer>(true);
    if (!renderer) return engine::Color(1, 1, 1, 1);
    const std::shared_ptr<engine::Material> material = renderer->material();
    return material ? material->GetColor("_Color") : engine::Color(1, 1, 1, 1);
}

void MapView::SetSpriteColor(engine::Transform& sprite, engine::Color color) {
    auto* renderer = sprite.gameObject()->GetComponentInChildren<engine::Renderer>(true);
    if (!renderer) return;
    if (const std::shared_ptr<engine::Material> material = renderer->material()) material->SetColor("_Color", color);
}

std::string MapView::RoadSprite(const std::array<bool, 4>& mask) {
    struct Row {
        std::array<bool, 4> mask;
        const char* name;
    };
    // The ten rows are the four single directions and the six pairs. A cell has at most two
    // neighbours in a route, so only a cell with no adjacent neighbour falls through to "".
    static constexpr Row kRows[] = {
        {{false, false, false, true}, "road1"}, {{true, false, false, true}, "road2"},
        {{false, false, true, true}, "road3"},  {{false, true, false, true}, "road4"},
        {{true, true, false, false}, "road5"},  {{false, true, true, false}, "road6"},
        {{false, true, false, false}, "road7"}, {{true, false, false, false}, "road8"},
        {{true, false, true, false}, "road9"},  {{false, false, true, false}, "road10"},
    };
    for (const Row& row : kRows)
        if (row.mask == mask) return row.name;
    return "";
}

// Each cell's mask is built from the cells before and after it. For the route (0,0), (1,0), (1,1)
// the first cell sees only +x and gives "road8", the middle one sees -x and +y and gives "road6",
// and the last sees only -y and gives "road1". An empty route gives an empty list.
std::vector<std::string> MapView::RouteSprites(const std::vector<BattleGrid>& route) {
    std::vector<std::string> names;
    const size_t n = route.size();
    for (size_t i = 0; i < n; ++i) {
        std::array<bool, 4> mask{};
        auto set = [&](size_t other) {
            if (const int32_t dir = DirTo(route[i], route[other]); dir >= 0) mask[static_cast<size_t>(dir)] = true;
        };
        if (n == 1) {
            mask[0] = true;
        } else if (i == 0) {
            set(1);
        } else {
            set(i - 1);
            if (i + 1 < n) set(i + 1);
        }
        names.push_back(RoadSprite(mask));
    }
    return names;
}

void MapView::DespawnAllPath() {
    for (engine::Tween& fade : m_fades) fade.Kill();
    m_fades.clear();
    for (const engine::Ref<engine::Transform>& sprite : PathView)
        if (sprite && m_pool) m_pool->Despawn(sprite.Get());
    PathView.clear();
    PathNames.clear();
    PathColors.clear();
}

void MapView::RefreshPath() {
    if (!m_map) {
        DespawnAllPath();
        return;
    }
    std::vector<BattleGrid> route = m_map->Path;
    const int32_t confirmed = m_map->ValidEndIndex();
    // With 5 path cells, confirmed at 2 and 2 planned cells, the route is cut to 3 and grows back
    // to 5; indices 3 and 4 are then drawn as planned. A confirmed of -1 wraps to a length of 0,
    // so that only the plan remains.
    if (m_planned && !m_planned->empty()) {
        // A plan continues from the last confirmed cell, as the map's planned move would.
        if (static_cast<size_t>(confirmed) + 1 < route.size()) route.resize(static_cast<size_t>(confirmed) + 1);
        route.insert(route.end(), m_planned->begin(), m_planned->end());
    }
    std::vector<std::string> names = RouteSprites(route);
    // A piece already out for the same sprite at the same place in the route stays out: only its
    // cell and colour are set again. The others go back first, so that the new pieces reuse them as
    // a redraw from nothing would.
    for (engine::Tween& fade : m_fades) fade.Kill();
    m_fades.clear();
    // Indexed by place in the route; a null entry means that the cell needs a new sprite. Without
    // a pool nothing is kept.
    std::vector<engine::Ref<engine::Transform>> kept(names.size());
    for (size_t i = 0; i < PathView.size(); ++i) {
        engine::Transform* sprite = PathView[i].Get();
        if (!sprite || !m_pool) continue;
        if (i < names.size() && i < PathNames.size() && PathNames[i] == names[i] && m_pool->IsSpawned(sprite))
            kept[i] = PathView[i];
        else
            m_pool->Despawn(sprite);
    }
    PathView.clear();
    PathColors.clear();
    // Replaced only now, because the loop above compares the old names with the new ones.
    PathNames = std::move(names);
    const engine::Quaternion flat = engine::Quaternion::Euler(90, 0, 0);
    for (size_t i = 0; i < route.size(); ++i) {
        const std::string& name = PathNames[i];
        const engine::Color color = static_cast<int32_t>(i) > confirmed ? kPlanned : (m_own ? kConfirmed : kOpponent);
        PathColors.push_back(color);
        // A kept sprite on a hidden road matches neither branch below: it must not be activated,
        // and spawning would put a second piece on its cell.
        engine::Transform* sprite = kept[i].Get();
        if (sprite && m_pathVisible)
            sprite->gameObject()->SetActive(true);
        else if (!sprite && m_pool && m_pool->HasPrefab(name))
            sprite = m_pool->Spawn(name);
        if (sprite) {
            sprite->SetPosition(
                engine::Vector3(static_cast<float>(route[i].x), kPathY, static_cast<float>(route[i].y)));
            sprite->SetRotation(flat);
            // Only the shown copy loses its alpha on a hidden road; PathColors keeps the full
            // colour.
            engine::Color shown = color;
            if (!m_pathVisible) {
                shown.a = 0;
                sprite->gameObject()->SetActive(false);
            }
            SetSpriteColor(*sprite, shown);
        }
        // Added even when null, so that the index of a cell is the same in all three lists.
        PathView.emplace_back(sprite);
    }
    // The sign stands on the route's last cell, planned or not.
    if (!route.empty())
        if (UnitViewComponent* view = HeroView())
            view->SetRoadSignPosition(
                engine::Vector3(static_cast<float>(route.back().x), kPathY, static_cast<float>(route.back().y)));
}

void MapView::SetPathVisible(bool visible) {
    m_pathVisible = visible;
    // A running fade would go on writing its own colours against the new one.
    for (engine::Tween& fade : m_fades) fade.Kill();
    m_fades.clear();
    for (const engine::Ref<engine::Transform>& sprite : PathView) {
        engine::Transform* t = sprite.Get();
        if (!t) continue;
        if (visible) t->gameObject()->SetActive(true);
        // The fade starts from the colour on screen, so turning round halfway does not jump: a
        // piece at alpha 0.4 goes from 0.4 to 1.
        engine::Color target = SpriteColor(*t);
        target.a = visible ? 1.0f : 0.0f;
        // The callbacks run in later frames, when the piece may be gone. They hold this reference
        // and test it each time.
        engine::Ref<engine::Transform> held = sprite;
        engine::Tween fade = engine::Tweens::To([held] { return held ? SpriteColor(*held.Get()) : engine::Color(); },
                                                [held](engine::Color c) {
                                                    if (engine::Transform* s = held.Get()) SetSpriteColor(*s, c);
                                                },
                                                target, kFadeSeconds);
        if (!visible)
            fade.OnComplete([held] {
                // Deactivated only at the end, since an inactive piece would vanish at once
                // instead of fading.
                if (engine::Transform* s = held.Get()) s->gameObject()->SetActive(false);
            });
        m_fades.push_back(std::move(fade));
    }
}

void MapView::CancelMove() {
    // With the planned list empty, this redraw leaves the map's own path.
    RefreshPath();
    SetRoadSignVisible(false);
}
