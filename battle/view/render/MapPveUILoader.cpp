/*
 * Builds small map previews under an object of its own, away from the scene's origin, and shows
 * them with its own camera. LoadMap queues requests and StartLoadMap works through them one at a
 * time: LoadOneMap asks the UI manager for the map, OnMapReceived starts the build, and OnMapBuilt
 * centres the result and releases the queue by clearing m_loading_one_map. LoadPvpMap goes round
 * the queue and builds both halves of a match under one root. Callbacks can arrive after the
 * loader is gone, so they check its life token first.
 */
#include "battle/view/render/MapPveUILoader.h"

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/view/input/BattleRegion.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/Waits.h"
#include "modes/map/PveMapUITouch.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battlefield.h"
#include "pvp/PvpSystem.h"

MapPveUILoader::MapPveUILoader() = default;
MapPveUILoader::~MapPveUILoader() = default;

// Can be called repeatedly: an object already placed under that name is returned as it is.
engine::GameObject* MapPveUILoader::PlaceInScene() {
    if (engine::GameObject* placed = engine::GameObject::Find(kObjectName)) return placed;
    engine::GameObject* root = engine::GameObject::Create(kObjectName);
    root->transform()->SetPosition(engine::Vector3{0, -200, 0});
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->transform()->SetParent(root->transform(), false);
    eye->transform()->SetLocalPosition(engine::Vector3{0, 20, -20});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    engine::GameObject* lookAt = engine::GameObject::Create("LookAt");
    lookAt->transform()->SetParent(root->transform(), false);
    lookAt->transform()->SetLocalPosition(engine::Vector3{0, 0, 10});
    // Tilted down onto the look-at point: 20 below and 30 ahead of the camera.
    eye->transform()->SetLocalEulerAngles(engine::Vector3{34, 0, 0});
    root->AddComponent<MapPveUILoader>()->m_camera_map = camera;
    return root;
}

void MapPveUILoader::Start() { SetCamera(false); }

void MapPveUILoader::SetCamera(bool on) {
    if (m_camera_map) m_camera_map->SetEnabled(on);
}

// Only the camera goes off. The built map stays, so LoadOneMap can show it again at once when the
// same name is asked for.
void MapPveUILoader::ClearMap() { SetCamera(false); }

void MapPveUILoader::LoadMap(const std::string& mapName, PveMapUITouch* touch, std::function<void()> finish) {
    // The three lists run in parallel, one entry of each per request, and must be added to and
    // erased from together.
    m_map_names.push_back(mapName);
    m_touchs.push_back(touch);
    m_finishs.push_back(std::move(finish));
    // A running routine checks the list again after each map, so it picks up this request itself.
    if (!m_loading_map) StartCoroutine(StartLoadMap());
}

engine::Routine MapPveUILoader::StartLoadMap() {
    m_loading_map = true;
    while (!m_map_names.empty()) {
        // The entry stays at the front until its load is over. LoadOneMap takes its name and
        // completion by value, because a LoadMap call during the wait can reallocate the lists.
        co_await LoadOneMap(m_map_names.front(), m_touchs.front(), m_finishs.front());
        m_map_names.erase(m_map_names.begin());
        m_touchs.erase(m_touchs.begin());
        m_finishs.erase(m_finishs.begin());
    }
    m_loading_map = false;
}

engine::Routine MapPveUILoader::LoadOneMap(std::string mapName, PveMapUITouch* touch, std::function<void()> finish) {
    m_loading_one_map = true;
    on_map_loaded = std::move(finish);
    // The map still standing from the last load is shown again without a request or a build.
    if (mapName == m_map_name && m_obj_rotate) {
        SetCamera(true);
        if (m_tower_root) m_tower_root->gameObject()->SetActive(true);
        if (touch) touch->m_obj_rotate = m_obj_rotate;
        if (on_map_loaded) on_map_loaded();
        m_loading_one_map = false;
        co_return;
    }
    DropRotateRoot();
    m_map_name = mapName;
    UIManager* ui = UIManager::Instance;
    if (!ui) {
        base::LogError("map preview: no UI manager for " + mapName);
        // Clearing the flag and returning lets the queue move on to its next request.
        m_loading_one_map = false;
        co_return;
    }
    // A map that never comes ends its request without its completion, so the queue goes on.
    m_failed = ui->on_map_failed.Subscribe([this, mapName](const std::string& failed) {
        if (failed != mapName || !m_loading_one_map) return;
        base::LogError("map preview: " + mapName + " did not arrive");
        on_map_loaded = nullptr;
        m_loading_one_map = false;
    });
    ui->LoadMapInfo(
        mapName,
        [this, touch, life = Life()](const MapInfo* map) {
            if (life.Alive() && map) OnMapReceived(*map, touch);
        },
        true);
    while (m_loading_one_map) co_await engine::WaitForSeconds(0.2f);
    // The wait above looks at the flag every 0.2 s, so the next request can start that much after
    // this one ended. From here on, failures no longer reach this request's handler.
    m_failed.Reset();
}

// Arrange hangs the map root under the rotate root, so destroying the latter takes the whole map
// with it, and both pointers must be cleared.
void MapPveUILoader::DropRotateRoot() {
    if (!m_obj_rotate) return;
    engine::Object::Destroy(m_obj_rotate);
    m_obj_rotate = nullptr;
    m_tower_root = nullptr;
}

void MapPveUILoader::NewMapRoot() {
    engine::GameObject* root = engine::GameObject::Create("MapRoot");
    root->transform()->SetParent(transform(), false);
    root->transform()->SetLocalPosition(engine::Vector3());
    m_tower_root = root->transform();
}

void MapPveUILoader::OnMapReceived(const MapInfo& map, PveMapUITouch* touch) {
    SetCamera(true);
    // LoadPvpMap is not queued and may have put up a root since this request began.
    DropRotateRoot();
    NewMapRoot();
    // The build reads the map by reference and can go on over several frames, so the loader keeps
    // a copy of its own.
    m_map = map.Clone();
    UIManager::Instance->MapGenerate(*m_map, m_tower_root, [this, touch, life = Life()] {
        if (life.Alive()) OnMapBuilt(touch);
    });
}

// Makes the map turn about its centre. The rotate root is first put on the centre, then the map
// root is hung under it with its world place kept: for a centre of (5, 3) the map root ends up at
// (-5, 0, -3) inside it. Swapping these two steps would leave the map turning about its corner.
void MapPveUILoader::Arrange(PveMapUITouch* touch, const MapInfo& centre) {
    const FloatPos c = centre.MapCenterPos();
    engine::GameObject* rotate = engine::GameObject::Create("RoateRoot");
    rotate->transform()->SetParent(transform(), false);
    rotate->transform()->SetLocalPosition(engine::Vector3(c.x, 0, c.y));
    m_obj_rotate = rotate;
    if (m_tower_root) m_tower_root->SetParent(rotate->transform(), true);
    if (!touch) return;
    touch->m_obj_rotate = rotate;
    if (engine::GameObject* lookAt = touch->m_obj_lookat.Get()) {
        // Setting the local position to zero afterwards brings the map's centre onto the look-at
        // object.
        rotate->transform()->SetParent(lookAt->transform(), true);
        rotate->transform()->SetLocalPosition(engine::Vector3());
    }
    touch->InitCameraPos(c.x, c.y);
}

void MapPveUILoader::OnMapBuilt(PveMapUITouch* touch) {
    // The root from an earlier request, when a build outran another.
    if (m_obj_rotate) {
        engine::Object::Destroy(m_obj_rotate);
        m_obj_rotate = nullptr;
    }
    if (m_map) Arrange(touch, *m_map);
    // The completion runs before the flag is cleared, so the next queued map cannot replace this
    // one while it runs.
    if (on_map_loaded) on_map_loaded();
    m_loading_one_map = false;
}

// Finds the player's entry in the match's battle field and returns its map_left value; without a
// match, a loaded player or an entry it warns and falls back to 0.
int32_t MapPveUILoader::OwnPvpSide() {
    const PvpSystem* pvp = PvpSystem::Instance;
    const PlayerModel* player = accessors::LoadedPlayer();
    if (!pvp || !pvp->m_battle_field || !player) {
        base::LogWarning("map preview: no battle field of a match: the own side is 0");
        return 0;
    }
    const auto& users = pvp->m_battle_field->user_info();
    const auto own = users.find(player->m_player_id);
    if (own == users.end() || !own->second) {
        base::LogWarning("map preview: the battle field has no entry for the player: the own side is 0");
        return 0;
    }
    return static_cast<int32_t>(own->second->map_left());
}

void MapPveUILoader::LoadPvpMap(const std::string& mapName, PveMapUITouch* touch, std::function<void()> finish) {
    m_map_name = mapName;
    UIManager* ui = UIManager::Instance;
    // Without a UI manager the request ends here and its completion is not called.
    if (!ui) return;
    ui->LoadPvpMapInfo(
        mapName,
        [this, touch, finish = std::move(finish), life = Life()](const MapInfo* side0, const MapInfo* side1) {
            if (!life.Alive() || !side0 || !side1) return;
            DropRotateRoot();
            SetCamera(true);
            NewMapRoot();
            m_pvp_maps[0] = side0->Clone();
            m_pvp_maps[1] = side1->Clone();
            engine::Transform* root = m_tower_root;
            // At once, before the halves are built.
            if (finish) finish();
            // The second half starts only when the first is done. Both go under the root captured
            // above, not under whatever m_tower_root points to by then.
            UIManager::Instance->MapGenerate(*m_pvp_maps[0], root, [this, touch, root, life] {
                if (!life.Alive()) return;
                UIManager::Instance->MapGenerate(*m_pvp_maps[1], root, [this, touch, root, life] {
                    if (!life.Alive()) return;
                    // The first map's centre serves as the turning point for both halves.
                    Arrange(touch, *m_pvp_maps[0]);
                    auto* region = root->gameObject()->GetOrAddComponent<BattleRegion>();
                    const int32_t own = OwnPvpSide();
                    // The region gets the player's own map first: side 1 passes map 1 and then map
                    // 0.
                    if (own != 0)
                        region->Init(own, root, *m_pvp_maps[1], *m_pvp_maps[0]);
                    else
                        region->Init(own, root, *m_pvp_maps[0], *m_pvp_maps[1]);
                });
            });
        },
        true);
}
