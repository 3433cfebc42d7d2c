/*
 * Builds the museum scene from a map file and then runs its statues, tourists, camera and taps.
 * LoadMap makes the root and asks for the text, OnMapText parses it and starts the world build,
 * and OnWorldReady places statues, plinths and tourists. Update closes the loading panel once the
 * load is no longer counted and a minimum time has passed. The callbacks of a load hold a weak
 * token that Teardown ends, so a late reply does nothing. Afterwards museum events replace single
 * statues, and gestures move the camera or pick a statue.
 */
#include "museum/map/MuseumMap.h"

#include <algorithm>
#include <cmath>

#include "base/IntParse.h"
#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/view/render/MapSceneBuilder.h"
#include "battle/view/render/RtsCamera.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ClientKept.h"
#include "core/ResManager.h"
#include "core/ui/UIArgs.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Hierarchy.h"
#include "engine/ImageEffects.h"
#include "engine/LayerMask.h"
#include "engine/Light.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "museum/map/TouristManAI.h"
#include "tutorial/GuideManager.h"

using engine::NewChild;

namespace {

// The map's tourists draw from one source per client, which lives as long as the client.
struct MapTouristSource {
    std::optional<museum::TouristRandom> source;
};
std::optional<museum::TouristRandom>& TouristSource() { return ClientKept<MapTouristSource>().source; }

void AddStatueCollider(engine::GameObject& obj) {
    auto* box = obj.GetComponent<engine::BoxCollider>();
    if (!box) box = obj.AddComponent<engine::BoxCollider>();
    box->size = {0.5f, 1, 0.5f};
    box->center = {0, 0.8f, 0};
}

}  // namespace

// ---- tourists' shared source ----

museum::TouristRandom& MuseumMap::Tourist::random() {
    // The first draw seeds the source from the time, unless SeedRandom has put one there, which
    // makes the draws repeatable.
    if (!TouristSource()) TouristSource().emplace(museum::TouristRandom::TimeSeed());
    return *TouristSource();
}

void MuseumMap::Tourist::SeedRandom(uint32_t seed) { TouristSource().emplace(seed); }

// The next draw after this seeds a new source from the time.
void MuseumMap::Tourist::ResetRandom() { TouristSource().reset(); }

// The walker component and the animation are in place before StartTourist, whose delayed step
// looks up the one and has captured the other. The cell's y becomes the scene's z.
MuseumMap::Tourist::Tourist(MuseumMap& map, engine::GameObject* gameObject, int32_t x_, int32_t y_)
    : gameObject_(gameObject), x(x_), y(y_) {
    gameObject->AddComponent<TouristManAI>();
    gameObject->transform()->SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(y)});
    map.m_touristsList.push_back(gameObject);
    animation_ = gameObject->GetComponent<engine::Animation>();
    map.StartTourist(*this);
}

// ---- life ----

MuseumMap::MuseumMap() {
    Instance = this;
    // Statues and plinths are put on this layer by name and taps are cast against it, so it is
    // defined ahead of both.
    engine::LayerMask::DefineFree(MuseumStatueLayer);
}

// Copies only the settings. The roots, statue maps, tourists and subscriptions are left at their
// defaults, so a copy starts with no map loaded and does not share another's objects.
MuseumMap::MuseumMap(const MuseumMap& other)
    : MonoBehaviour(other),
      GuideMuseumView(other),
      exportNavData(other.exportNavData),
      TouristModels(other.TouristModels),
      m_offersGuide(other.m_offersGuide) {}

MuseumMap::~MuseumMap() {
    // Another map may have taken Instance since, and it must stay registered.
    if (Instance == this) Instance = nullptr;
}

// Chapters go by hundreds of the reach level: 350 gives 3, 205 gives 2, and 99 gives 0, which is
// raised to 1. Chapter 0 is kept for the newbie museum.
int32_t MuseumMap::ChapterOf(bool newbie, int32_t lastReachLevel) {
    if (newbie) return 0;
    const int32_t chapter = lastReachLevel / 100;
    return chapter == 0 ? 1 : chapter;
}

void MuseumMap::Awake() {
    // The map's objects live in the game scene, this component on the UI root, which a restart
    // keeps: once a scene load has taken the root, the rest of the map goes with it, the world
    // build that works on it first. The load takes the navigation scene as well.
    engine::SceneManager::sceneUnloaded().Add(
        [this](engine::Scene*) {
            // museumRoot_ is a plain pointer and stays set when the object dies, while m_root
            // notices it. Only the two together tell a root that was taken from one that was never
            // made.
            if (!museumRoot_ || m_root.Get()) return;
            // Chapter 0 keeps Teardown from unloading a navigation scene that the scene load has
            // already removed.
            m_currChapter = 0;
            Teardown(false);
        },
        Life());
}

void MuseumMap::OnEnable() {
    Instance = this;
    // Covers a map whose world became ready while this component was disabled, when OnWorldReady
    // leaves the gestures alone.
    if (museumRoot_) Subscribe();
    ShowMask();
}

void MuseumMap::OnDisable() { Unsubscribe(); }

void MuseumMap::OnDestroy() {
    UnloadMap();
    if (Instance == this) Instance = nullptr;
}

// Covers the screen in black for half a second, then fades it out over another 1.5 seconds.
// Touches are held back for the full 2 seconds, until the fade completes.
void MuseumMap::ShowMask() {
    engine::Image* mask = screen ? screen->maskImage() : nullptr;
    if (!mask) return;
    mask->color = engine::Color(0, 0, 0, 1);
    mask->raycastTarget = true;
    // The delayed call and the fade both carry the mask as their target, so this ends either one
    // left from an earlier showing; otherwise an old fade could clear the new mask early.
    engine::Tweens::Kill(mask);
    // The mask can be destroyed while the tweens wait, so they hold a reference that turns empty
    // instead of the pointer.
    engine::Ref<engine::Image> alive(mask);
    engine::Tweens::DelayedCall(0.5f, [alive] {
        engine::Image* m = alive.Get();
        if (!m) return;
        // The loading panel stays open until the loading ends; only its look goes with the mask.
        if (UIManager* ui = UIManager::Instance; ui && ui->IsRegistered(UIPanel::ScenesLoad))
            if (UIController* loading = ui->GetUI(UIPanel::ScenesLoad)) loading->gameObject()->SetActive(false);
        engine::Tweens::To([alive] { return alive ? alive->color.a : 0.0f; },
                           [alive](float a) {
                               if (alive) alive->color.a = a;
                           },
                           0.0f, 1.5f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(m)
            .OnComplete([alive] {
                if (alive) alive->raycastTarget = false;
            });
    }).SetTarget(mask);
}

// ---- loading ----

void MuseumMap::LoadMap(const std::string& mapFile, int32_t touristCount, bool newbie) {
    // Asking again for the map that is up or on its way changes nothing. Another file replaces it,
    // and the loading panel is kept because the new load opens it anyway.
    if (museumRoot_) {
        if (mapFile_ == mapFile) return;
        Teardown(true);
    }
    const int32_t reach = PveSystem::Instance ? PveSystem::Instance->LastReachLevel() : 0;
    const int32_t chapter = ChapterOf(newbie, reach);
    engine::SceneManager::LoadSceneAsync(NavScene(chapter), engine::LoadSceneMode::Additive);
    m_currChapter = chapter;
    m_newbie = newbie;
    m_touristCount = touristCount;
    if (exportNavData) engine::GameObject::Create("blocks");
    base::LogInfo("MuseumMap.LoadMap start create root node");
    UIManager::Open(ScenesLoadArgs{.type = table::BattleType::Museum});
    // The start time doubles as the mark of a load that still has to be closed by Update; 0 means
    // none.
    stopLoadingTime_ = engine::Time::realtimeSinceStartup();
    asyncLoadObjectCount_ += 1;
    // Remembers that this load holds one unit of the count, so that OnWorldReady or Teardown gives
    // it back, and not both.
    m_loadCounted = true;
    mapFile_ = mapFile;
    CreateRoot();
    base::LogInfo("MuseumMap.LoadMap start load map file:" + mapFile);
    // Each load has its own token, made before the read is asked for. Callbacks test a weak copy,
    // so a reply for a map that was torn down or replaced does not touch the current one.
    m_loadLife = std::make_shared<int>(0);
    std::weak_ptr<int> life = m_loadLife;
    if (ResManager* res = ResManager::Instance) {
        res->LoadTextUri(
            res->GetFilePath(mapFile),
            [this, life](const std::string& text) {
                if (!life.expired()) OnMapText(text);
            },
            [this, life, mapFile](const std::string& error) {
                if (!life.expired()) FailLoad("museum map " + mapFile + " cannot be read: " + error);
            },
            true);
    } else {
        FailLoad("museum map " + mapFile + " cannot be read: no resource manager");
    }
    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(false);
}

void MuseumMap::CreateRoot() {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Museum/museum");
    if (prefab && prefab->gameObject()) {
        museumRoot_ = engine::Object::Instantiate(prefab->gameObject());
    } else {
        base::LogError("MuseumMap: no template Museum/museum");
        // A bare root lets the load go on, but it has no rig, camera or light. This is one reason
        // why later code checks rtsCamera_ and Camera before using them.
        museumRoot_ = engine::GameObject::Create();
    }
    museumRoot_->SetName("MuseumRoot");
    // The same object held as a reference that notices its destruction; Teardown and the
    // scene-unload handler rely on it.
    m_root = museumRoot_;
    if (auto* light = museumRoot_->GetComponentInChildren<engine::Light>(true)) {
        light->transform()->SetLocalEulerAngles({58.8f, -317.2f, 237});
        light->color = engine::Color::white();
        light->intensity = 0.5f;
    }
    rtsCamera_ = museumRoot_->GetComponentInChildren<RtsCamera>(true);
    // The rig places the camera every frame at its look-at point, distance and tilt: the opening
    // zoom, the guides' camera moves, drags and pinches all go through it, and taps are cast from
    // that camera.
    if (rtsCamera_) rtsCamera_->DrivesCamera = true;
    Camera = rtsCamera_ ? rtsCamera_->gameObject()->GetComponent<engine::Camera>() : nullptr;
    vignet_ = rtsCamera_ ? rtsCamera_->gameObject()->GetComponent<engine::VignetteEffect>() : nullptr;
    engine::Transform* root = museumRoot_->transform();
    mapRoot_ = NewChild(root, "mapRoot");
    statueRoot_ = NewChild(root, "statueRoot");
    touristRoot_ = NewChild(root, "TouristRoot");
}

void MuseumMap::FailLoad(const std::string& cause) {
    base::LogError(cause);
    // The load is still counted: the unload closes the loading panel and drops its count.
    UnloadMap();
}

void MuseumMap::OnMapText(const std::string& text) {
    base::LogInfo("MuseumMap.LoadMap load map file:" + mapFile_ + " finish");
    const table::Config* config = ResManager::Config.get();
    if (!config) {
        FailLoad("museum map " + mapFile_ + " cannot be parsed: no configuration");
        return;
    }
    std::string error;
    std::unique_ptr<MapInfo> parsed = MapInfoLoad(*config).TryStringToData(text, 0, &error);
    if (!parsed) {
        FailLoad("museum map " + mapFile_ + " cannot be parsed: " + error);
        return;
    }
    // Must come before the build: the builder works from mapInfo_, and OnWorldReady needs the
    // statue places and road cells read here.
    ReadMap(std::shared_ptr<MapInfo>(std::move(parsed)));
    base::LogInfo("MuseumMap.LoadMap start generate world");
    m_builder = std::make_shared<MapSceneBuilder>();
    std::weak_ptr<int> life = m_loadLife;
    // The builder is a member so that it outlives this call, and the handle is kept so that
    // Teardown can stop a build halfway.
    m_worldBuild = StartCoroutine(m_builder->GenerateWorld(
        *mapInfo_, mapRoot_->transform(),
        [this, life] {
            if (!life.expired()) OnWorldReady();
        },
        nullptr, false, m_weather));
}

void MuseumMap::ReadMap(std::shared_ptr<MapInfo> map) {
    mapInfo_ = std::move(map);
    for (const StatueInfo& place : museum::ReadStatuePlaces(*mapInfo_)) {
        (place.quality != 0 ? newbieStatueInfoMap_ : normalStatueInfoMap_)[place.type] = place;
        // The centre statue's place sets the opening view. LookAtUnlockStatue may move it later to
        // a waiting statue.
        if (place.type == MuseumMapCenterStatueType && rtsCamera_)
            rtsCamera_->LookAt = {static_cast<float>(place.x), 0, static_cast<float>(place.y)};
    }
    base::LogInfo("MuseumMap.LoadMap statue info finish");
    for (const auto& brush : mapInfo_->MapBrushInfoList) {
        if (!brush || brush->BrushType != EnumBrushType::MuseumRoad) continue;
        // Only the key matters, the 1 is a mere mark. A cell brushed twice becomes one entry, so
        // LoadTourists offers it once.
        roadGrids_[PackCell(static_cast<int32_t>(brush->Pos.x), static_cast<int32_t>(brush->Pos.y))] = 1;
    }
}

void MuseumMap::OnWorldReady() {
    base::LogInfo("MuseumMap.LoadMap  generate world finish");
    // The newbie museum shows a statue for each of its places, at the quality the place names and
    // regardless of the player's record. The regular one shows what the record holds.
    if (m_newbie) {
        for (const auto& [type, place] : newbieStatueInfoMap_)
            CreateStatue(MuseumSystem::GetStatueId(type, place.quality), false, nullptr, true);
    } else {
        LoadStatues();
    }
    // Runs after the statues because it skips each type that already has one. Both position lists
    // are then filled before the tourists need destinations.
    CreateStatueBase(m_newbie);
    LoadTourists(m_touristCount);
    if (mapInfo_) {
        minBounds_ = {mapInfo_->MinBounds.x, mapInfo_->MinBounds.y};
        maxBounds_ = {mapInfo_->MaxBounds.x, mapInfo_->MaxBounds.y};
        // The camera keeps its look-at point over the map from the start, not from the first drag.
        if (rtsCamera_) {
            rtsCamera_->MinBounds = {static_cast<float>(minBounds_.first), 0, static_cast<float>(minBounds_.second)};
            rtsCamera_->MaxBounds = {static_cast<float>(maxBounds_.first), 0, static_cast<float>(maxBounds_.second)};
        }
    }
    // When disabled, the gestures wait for OnEnable, which subscribes because the root exists by
    // then.
    if (isActiveAndEnabled()) Subscribe();
    SubscribeMuseum();
    LookAtUnlockStatue();
    // Giving the unit back is what lets Update close the loading panel. The flag is cleared with
    // it so that a later Teardown does not lower the count again.
    if (m_loadCounted) asyncLoadObjectCount_ -= 1;
    m_loadCounted = false;
    base::LogInfo("MuseumMap.LoadMap finish!");
    if (exportNavData && mapRoot_) {
        engine::GameObject* blocks = engine::GameObject::Find("blocks");
        // Children are gathered first and moved afterwards, since changing a parent during the
        // walk would shift the remaining indices and skip some.
        std::vector<engine::Transform*> moved;
        engine::Transform* mapT = mapRoot_->transform();
        for (int32_t i = 0; i < mapT->childCount(); ++i) {
            engine::Transform* child = mapT->GetChild(i);
            const std::string& n = child->gameObject()->name();
            for (const char* part : {"signlegrounddecorate", "signlewaterdecorate", "stagedecorate", "stone"})
                if (n.find(part) != std::string::npos) {
                    moved.push_back(child);
                    break;
                }
        }
        if (blocks)
            for (engine::Transform* child : moved) child->SetParent(blocks->transform());
    }
}

void MuseumMap::SubscribeMuseum() {
    MuseumSystem* museum = MuseumSystem::Instance;
    // A filled list means the events are already connected; a second connection would build each
    // statue twice.
    if (!museum || !m_museumOff.empty()) return;
    const auto unlock = museum->onUnlockStatue.Add([this](int32_t id) { UnlockStatue(id); }, Life());
    const auto active = museum->onActiveStatue.Add(
        [this](int32_t id, int32_t type, int32_t exp) { ActiveStatue(id, type, exp); }, Life());
    m_museumOff.push_back([unlock, active] {
        // The manager is looked up again at removal time because it may have gone before the map
        // is torn down.
        if (MuseumSystem* m = MuseumSystem::Instance) {
            m->onUnlockStatue.Remove(unlock);
            m->onActiveStatue.Remove(active);
        }
    });
}

// Does nothing on most frames. It acts once per load, when no load is counted any more and the
// minimum display time is over: it closes the loading panel and starts the opening camera move.
void MuseumMap::Update() {
    if (asyncLoadObjectCount_ > 0 || stopLoadingTime_ == 0) return;
    if (stopLoadingTime_ + MinLoadingTime > engine::Time::realtimeSinceStartup()) return;
    // Back to 0 so that the closing and the zoom below run only once. Teardown does the same for
    // an abandoned load, which therefore gets no zoom.
    stopLoadingTime_ = 0;
    UIManager::Close(UIPanel::ScenesLoad);
    if (!rtsCamera_) return;
    // The tweens set distance and tilt frame by frame, so the rig's own smoothing is off until the
    // zoom completes. In 2 seconds the distance goes from 80 to 40 and the tilt from 80 to 35.
    rtsCamera_->Smoothing = false;
    engine::Ref<RtsCamera> cam(rtsCamera_);
    rtsCamera_->Distance = 80;
    rtsCamera_->Tilt = 80;
    engine::Tweens::To([cam] { return cam ? cam->Distance : 0.0f; },
                       [cam](float v) {
                           if (cam) cam->Distance = v;
                       },
                       40.0f, 2.0f)
        .SetTarget(rtsCamera_)
        .OnComplete([cam] {
            if (cam) cam->Smoothing = true;
        });
    engine::Tweens::To([cam] { return cam ? cam->Tilt : 0.0f; },
                       [cam](float v) {
                           if (cam) cam->Tilt = v;
                       },
                       35.0f, 2.0f)
        .SetTarget(rtsCamera_);
}

// ---- statues ----

engine::GameObject* MuseumMap::LoadModel(std::string_view name) {
    // A model source, when set, answers alone and ResManager is not asked, even if the source
    // returns null.
    if (modelSource) return modelSource(name);
    return ResManager::Instance ? ResManager::Instance->LoadPrefab(name) : nullptr;
}

// Waiting statues come first, and a placed one of the same type is left out. With a quality 1
// placed and a quality 2 waiting, the waiting sculpture is shown; creating the placed one
// afterwards would replace it.
void MuseumMap::LoadStatues() {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum) return;
    const auto& record = *museum->museum;
    for (const auto& [type, statue] : record.unlock_statues())
        CreateStatue(static_cast<int32_t>(statue->id()), true, nullptr, false);
    for (const auto& [type, statue] : record.statues())
        if (!record.unlock_statues().contains(type))
            CreateStatue(static_cast<int32_t>(statue->id()), false, nullptr, false);
}

// Puts one statue on its type's place and takes over from whatever stood there, so unlocking and
// activating both come through here. Without a row, a place on this map or a statue root it
// returns early and onFinish is not called.
void MuseumMap::CreateStatue(int32_t id, bool unlock, std::function<void(engine::GameObject*)> onFinish, bool newbie) {
    const table::Config* config = ResManager::Config.get();
    const table::MuseumStatueDefine* row = config ? config->GetMuseumStatueById(id) : nullptr;
    if (!row) {
        base::LogWarning("MuseumMap: statue " + std::to_string(id) + " has no row; its place keeps its plinth");
        return;
    }
    const auto& places = newbie ? newbieStatueInfoMap_ : normalStatueInfoMap_;
    const auto placeIt = places.find(row->Type);
    if (placeIt == places.end() || !statueRoot_) return;
    const StatueInfo& place = placeIt->second;
    if (auto it = statueMap_.find(row->Type); it != statueMap_.end()) {
        // A type has at most one statue object, so the former one goes before the new one is
        // stored under the same key.
        engine::Object::Destroy(it->second);
        statueMap_.erase(it);
    } else if (auto base = statueBaseMap_.find(row->Type); base != statueBaseMap_.end()) {
        // The plinth stays in view under the statue but gives up its collider at once. It carries
        // the same number as its name and would otherwise still take taps.
        if (auto* box = base->second->GetComponent<engine::BoxCollider>()) engine::Object::DestroyImmediate(box);
        statueBaseMap_.erase(base);
    }
    // A waiting statue shows the same sculpture whatever its row; its own model appears once it is
    // activated.
    const std::string model = unlock ? std::string("newsculpture") : row->Model;
    base::LogInfo("start load Status " + model);
    engine::GameObject* prefab = LoadModel(model);
    base::LogInfo("finish load Status " + model);
    // A missing model gives an empty object, which still gets its name, layer and collider, so the
    // place can be tapped.
    engine::GameObject* statue = prefab ? engine::Object::Instantiate(prefab) : engine::GameObject::Create();
    statue->SetActive(true);  // templates may be kept inactive
    // The name is the statue's type in digits, which On_SimpleTap parses to learn what was hit.
    statue->SetName(std::to_string(row->Type));
    statue->SetLayer(engine::LayerMask::NameToLayer(MuseumStatueLayer));
    statue->transform()->SetParent(statueRoot_->transform(), false);
    statue->transform()->SetLocalPosition({static_cast<float>(place.x), 0, static_cast<float>(place.y)});
    // Only the statue's own model follows the place's direction; the waiting sculpture stands
    // unturned. Each dir step is a quarter turn: 1 gives -90 degrees, 2 gives -180.
    if (!unlock) {
        if (place.dir >= 1) statue->transform()->SetEulerAngles({0, -90.0f * static_cast<float>(place.dir), 0});
        // Mirrored along x only: a zero on the other axes would flatten the model.
        if (place.rotate == 1) statue->transform()->SetLocalScale({-1, 1, 1});
    }
    AddStatueCollider(*statue);
    statueMap_[row->Type] = statue;
    m_statusPosList.push_back(statue->transform()->position());
    // Called last, so the callback finds the statue placed, named and registered.
    if (onFinish) onFinish(statue);
}

// Makes the empty places tappable. The plinth is not created here but found among the objects of
// the world build, then given the type as its name, the statue layer and a collider, just like a
// statue.
void MuseumMap::CreateStatueBase(bool newbie) {
    if (!mapInfo_ || !mapRoot_) return;
    engine::GameObject* blocks = exportNavData ? engine::GameObject::Find("blocks") : nullptr;
    for (const auto& [type, place] : newbie ? newbieStatueInfoMap_ : normalStatueInfoMap_) {
        // Types with a statue are left out: the statue takes their taps.
        if (statueMap_.contains(type)) continue;
        engine::GameObject* plinth =
            MapSceneBuilder::FindCellObject(*mapInfo_, mapRoot_->transform(), place.x, place.y, EnumBrushType::Base);
        if (!plinth) continue;
        plinth->SetName(std::to_string(type));
        plinth->SetLayer(engine::LayerMask::NameToLayer(MuseumStatueLayer));
        if (!plinth->GetComponent<engine::BoxCollider>()) plinth->AddComponent<engine::BoxCollider>();
        statueBaseMap_[type] = plinth;
        m_blocksPosList.push_back(plinth->transform()->position());
        if (blocks) {
            // For the export the plinth counts as an obstacle. The new name replaces the type
            // number, so a tap on it no longer reads as a statue.
            plinth->SetName("block");
            plinth->transform()->SetParent(blocks->transform());
        }
    }
}

// Of the waiting statues, the one with the highest type is shown. If that type has no regular
// place on this map the view stays where it was.
void MuseumMap::LookAtUnlockStatue() {
    MuseumSystem* museum = MuseumSystem::Instance;
    if (!museum || !museum->museum || museum->museum->unlock_statues().empty() || !rtsCamera_) return;
    int64_t largest = 0;
    bool first = true;
    for (const auto& [type, statue] : museum->museum->unlock_statues()) {
        // The flag lets the first type in without comparing it with the starting 0, so the result
        // is a type from the record whatever its value.
        if (first || type > largest) largest = type;
        first = false;
    }
    auto it = normalStatueInfoMap_.find(static_cast<int32_t>(largest));
    if (it != normalStatueInfoMap_.end())
        rtsCamera_->LookAt = {static_cast<float>(it->second.x), 0, static_cast<float>(it->second.y)};
}

void MuseumMap::UnlockStatue(int32_t id) { CreateStatue(id, true, nullptr, false); }

void MuseumMap::ActiveStatue(int32_t id, int32_t /*type*/, int32_t exp) {
    if (AudioManager::Instance) AudioManager::Instance->PlayUISound("OpenNewStatue");
    // The effect and the flying experience are in the callback, so they appear only when the
    // statue was really placed. The sound above plays in any case.
    CreateStatue(
        id, false,
        [this, exp](engine::GameObject* statue) {
            const engine::Vector3 above = statue->transform()->position() + engine::Vector3{0, 1, 0};
            engine::Vector3 start = above;
            if (Camera) {
                // The map and the UI have different cameras but share viewport coordinates. Going
                // through them gives the UI point that lies over the statue on screen, where the
                // experience starts to fly.
                const engine::Vector3 viewport = Camera->WorldToViewportPoint(above);
                engine::Camera* ui = UIManager::Instance ? UIManager::Instance->UICamera() : nullptr;
                start = ui ? ui->ViewportToWorldPoint(viewport) : viewport;
            }
            if (screen) screen->FlyExp(exp, start);
            if (engine::GameObject* fx = LoadModel("newsculpturefx")) {
                engine::GameObject* made = engine::Object::Instantiate(fx, statue->transform());
                made->SetActive(true);
                made->transform()->SetLocalPosition({0, 0, 0});
                // The effect hangs on the statue and removes itself after kEffectLife, so it needs
                // no further care here.
                engine::Object::Destroy(made, kEffectLife);
            }
        },
        false);
}

// Moves the camera to a close view of a statue or plinth and remembers the view it came from. A
// type that has neither only restores the remembered view, which is also how a focus ends.
void MuseumMap::FocusStatue(int32_t statueType) {
    // Restoring comes before saving. When the focus goes straight from one statue to another, the
    // free view is saved again and not the first close-up.
    if (focusStatue_ && rtsCamera_) {
        rtsCamera_->BoundMargin = boundMargin_;
        rtsCamera_->MinDistance = minDistance_;
        rtsCamera_->MinTilt = minTilt_;
        rtsCamera_->Distance = distance_;
        rtsCamera_->Tilt = tilt_;
        rtsCamera_->LookAt = lookAt_;
        if (vignet_) {
            vignet_->intensity = vignetIntensity_;
            vignet_->blur = vignetBlur_;
            vignet_->blurSpread = vignetBlurSpread_;
        }
    }
    focusStatue_ = false;
    engine::GameObject* target = nullptr;
    if (auto it = statueMap_.find(statueType); it != statueMap_.end())
        target = it->second;
    else if (auto base = statueBaseMap_.find(statueType); base != statueBaseMap_.end())
        target = base->second;
    // Without a target or a rig the method ends with focusStatue_ false, so the next call does not
    // restore a second time.
    if (!target || !rtsCamera_) return;
    boundMargin_ = rtsCamera_->BoundMargin;
    minDistance_ = rtsCamera_->MinDistance;
    minTilt_ = rtsCamera_->MinTilt;
    distance_ = rtsCamera_->Distance;
    tilt_ = rtsCamera_->Tilt;
    lookAt_ = rtsCamera_->LookAt;
    const engine::Vector3 at = target->transform()->position();
    // The limits move together with the values: the wide margin lets the view centre near the
    // map's edge, and the minimums equal the distance and tilt set below.
    rtsCamera_->BoundMargin = 100;
    rtsCamera_->MinDistance = 21;
    rtsCamera_->MinTilt = 25;
    rtsCamera_->Distance = 21;
    rtsCamera_->Tilt = 25;
    // The view centres beside the statue, not on it. For a statue at x 10, z 20 it looks at 8.5
    // and 22.2.
    rtsCamera_->LookAt = {at.x - 1.5f, 0, at.z + 2.2f};
    rtsCamera_->MoveDampening = 5;
    rtsCamera_->ZoomDampening = 4;
    if (vignet_) {
        vignetIntensity_ = vignet_->intensity;
        vignetBlur_ = vignet_->blur;
        vignetBlurSpread_ = vignet_->blurSpread;
        vignet_->intensity = 0.2f;
        vignet_->blur = 0.6f;
        vignet_->blurSpread = 1;
    }
    // Set only after all values are saved, since the restore at the top trusts them when this is
    // true.
    focusStatue_ = true;
}

engine::GameObject* MuseumMap::GetFirstGrid() const {
    if (!mapInfo_ || !mapRoot_) return nullptr;
    return MapSceneBuilder::FindCellObject(*mapInfo_, mapRoot_->transform(), 0, 0);
}

// ---- gestures ----

void MuseumMap::Subscribe() {
    // OnEnable and OnWorldReady can both come here for one map. Connecting twice would apply each
    // drag and pinch twice.
    if (!m_gestures.empty()) return;
    using engine::Gestures;
    auto on = [this](engine::Event<const engine::Gesture&>& event, void (MuseumMap::*handler)(const engine::Gesture&)) {
        // The event is stored with its token so that Unsubscribe can undo each connection without
        // naming the gestures again.
        m_gestures.emplace_back(&event,
                                event.Add([this, handler](const engine::Gesture& g) { (this->*handler)(g); }, Life()));
    };
    on(Gestures::On_SwipeStart(), &MuseumMap::On_SwipeStart);
    on(Gestures::On_Swipe(), &MuseumMap::On_Swipe);
    on(Gestures::On_SwipeEnd(), &MuseumMap::On_SwipeEnd);
    // A move that began on a statue is a drag: it pans the same.
    on(Gestures::On_DragStart(), &MuseumMap::On_SwipeStart);
    on(Gestures::On_Drag(), &MuseumMap::On_Swipe);
    on(Gestures::On_DragEnd(), &MuseumMap::On_SwipeEnd);
    on(Gestures::On_Pinch(), &MuseumMap::On_Pinch);
    on(Gestures::On_SimpleTap(), &MuseumMap::On_SimpleTap);
}

void MuseumMap::Unsubscribe() {
    for (auto& [event, token] : m_gestures) event->Remove(token);
    m_gestures.clear();
}

void MuseumMap::On_SwipeStart(const engine::Gesture&) {
    if (!lockCamera_ && rtsCamera_) rtsCamera_->BeginDrag();
}

void MuseumMap::On_Swipe(const engine::Gesture& gesture) {
    if (lockCamera_ || !rtsCamera_ || !Camera) return;
    rtsCamera_->MinBounds = {static_cast<float>(minBounds_.first), 0, static_cast<float>(minBounds_.second)};
    rtsCamera_->MaxBounds = {static_cast<float>(maxBounds_.first), 0, static_cast<float>(maxBounds_.second)};
    // The drag gets the finger's previous and present position. At 300 with a move of 20 it pans
    // from 280 to 300.
    rtsCamera_->Drag(*Camera, gesture.position - gesture.deltaPosition, gesture.position);
}

void MuseumMap::On_SwipeEnd(const engine::Gesture&) {
    if (!lockCamera_ && rtsCamera_) rtsCamera_->EndDrag();
}

void MuseumMap::On_Pinch(const engine::Gesture& gesture) {
    if (lockCamera_ || !rtsCamera_) return;
    // Fingers apart bring the camera nearer, within its distance limits.
    rtsCamera_->Distance =
        std::clamp(rtsCamera_->Distance - gesture.deltaPinch * 0.1f, rtsCamera_->MinDistance, rtsCamera_->MaxDistance);
}

void MuseumMap::On_SimpleTap(const engine::Gesture& gesture) {
    // Taps are raised over the UI too: one on the screen's buttons or a dragged drop is theirs,
    // not the statue's behind it.
    if (engine::GestureOverUI(gesture)) return;
    if (lockClick_ || !Camera) return;
    const engine::Ray ray = Camera->ScreenPointToRay({gesture.position.x, gesture.position.y, 0});
    engine::RaycastHit hit;
    // The Default layer is cast against as well, so an object in front of a statue takes the tap,
    // and one on anything else can still be answered below.
    if (!engine::Physics::Raycast(ray, hit, kTapReach, engine::LayerMask::GetMask({MuseumStatueLayer, "Default"})))
        return;
    engine::GameObject* obj = hit.transform() ? hit.transform()->gameObject() : nullptr;
    if (!obj) return;
    int32_t type = 0;
    // A name that is a number is a statue or a plinth, and the number is its type. Any other
    // object only asks the screen for its movie.
    if (base::ParseInt32(obj->name(), type) == base::IntParse::Ok) {
        GuideManager* guide = GuideManager::Instance;
        // While the guide waits for a certain statue, taps on others are ignored. 0 means it waits
        // for none.
        if (guide && guide->m_click_statue != 0 && guide->m_click_statue != type) return;
        if (screen) screen->OnClickStatue(obj, type);
        if (guide) guide->OnStatueClick(type);
    } else if (screen) {
        screen->PlayMovie();
    }
}

void MuseumMap::SetCameraPos(float x, float y, float dist) {
    if (!rtsCamera_) return;
    // The second argument is a map coordinate, so it goes to the scene's z; height stays 0.
    rtsCamera_->JumpTo({x, 0, y});
    rtsCamera_->Distance = dist;
}

// ---- unload ----

void MuseumMap::UnloadMap() { Teardown(false); }

// Ends a load at any stage or removes a finished map, and can be called with nothing loaded. The
// load count and the panel are settled first, then the build is stopped, and only then are the
// objects it works on destroyed. keepLoadingPanel is true when another load follows at once.
void MuseumMap::Teardown(bool keepLoadingPanel) {
    if (m_loadCounted) {
        // The load is abandoned: its count goes, or the next load would wait for it forever.
        m_loadCounted = false;
        asyncLoadObjectCount_ = std::max(0, asyncLoadObjectCount_ - 1);
        stopLoadingTime_ = 0;
        if (!keepLoadingPanel && UIManager::IsOpened(UIPanel::ScenesLoad)) UIManager::Close(UIPanel::ScenesLoad);
    }
    // The build adds objects under the map root, so it must not run on once that root is
    // destroyed.
    StopCoroutine(m_worldBuild);
    m_worldBuild = {};
    if (!museumRoot_) return;
    if (m_currChapter != 0) engine::SceneManager::UnloadSceneAsync(NavScene(m_currChapter));
    m_blocksPosList.clear();
    m_statusPosList.clear();
    m_touristsScriptList.clear();
    m_touristsList.clear();
    newbieStatueInfoMap_.clear();
    normalStatueInfoMap_.clear();
    roadGrids_.clear();
    statueMap_.clear();
    statueBaseMap_.clear();
    touristMap_.clear();
    // From here on the text and world callbacks of this load find their token expired and return.
    m_loadLife.reset();
    // Asked through the reference because a scene load may have destroyed the root already.
    // Destroying the root takes statues, plinths and tourists with it, so the maps above need only
    // be cleared.
    if (engine::GameObject* root = m_root.Get()) engine::Object::DestroyImmediate(root);
    m_root = nullptr;
    mapInfo_.reset();
    m_builder.reset();
    m_weather.clear();
    museumRoot_ = mapRoot_ = statueRoot_ = touristRoot_ = nullptr;
    rtsCamera_ = nullptr;
    Camera = nullptr;
    vignet_ = nullptr;
    focusStatue_ = false;
    Unsubscribe();
    // The events are disconnected and the list emptied, which SubscribeMuseum needs to connect
    // again for the next map.
    for (auto& off : m_museumOff) off();
    m_museumOff.clear();
    // Comes last, when the map's objects and pointers are gone and its assets can count as unused.
    engine::Resources::UnloadUnusedAssets();
    base::LogInfo("Museum.UnloadMap");
}

// ---- tourists ----

void MuseumMap::LoadTourists(int32_t count) {
    std::vector<int32_t> cells;
    for (const auto& [cell, one] : roadGrids_) cells.push_back(cell);
    if (count > static_cast<int32_t>(cells.size())) {
        base::LogWarning("MuseumMap: " + std::to_string(count) + " tourists asked for " + std::to_string(cells.size()) +
                         " road cells; one a cell");
        // The cap keeps the list from running empty during the loop, where the draw would have no
        // cell to choose from.
        count = static_cast<int32_t>(cells.size());
    }
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t idx = Tourist::random().Next(static_cast<int32_t>(cells.size()));
        const int32_t cell = cells[static_cast<size_t>(idx)];
        // The drawn cell is overwritten by the last one and the list is shortened. Drawing index 1
        // from A, B, C, D leaves A, D, C, so B cannot come up again.
        if (idx != static_cast<int32_t>(cells.size()) - 1) cells[static_cast<size_t>(idx)] = cells.back();
        cells.pop_back();
        const auto [x, y] = UnpackCell(cell);
        CreateTourist(i, x, y, nullptr);
        base::LogInfo("loadTourists whileing");
    }
}

void MuseumMap::CreateTourist(int32_t id, int32_t x, int32_t y, std::function<void()> afterFinish) {
    if (!touristRoot_) return;
    // The draw is 0 or 1, so one of the first two models is used.
    const std::string& model = TouristModels[static_cast<size_t>(Tourist::random().Next(2))];
    base::LogInfo("start load tourist " + model);
    engine::GameObject* prefab = LoadModel(model);
    base::LogInfo("finish load tourist " + model);
    engine::GameObject* made = prefab ? engine::Object::Instantiate(prefab) : engine::GameObject::Create();
    made->SetActive(true);
    made->SetName(std::to_string(id));
    // The parent is set before the Tourist is made, because its constructor places the object
    // relative to that parent.
    made->transform()->SetParent(touristRoot_->transform(), false);
    touristMap_[id] = std::make_unique<Tourist>(*this, made, x, y);
    if (afterFinish) afterFinish();
}

// Prepares the walking agent but leaves it off for 0.2 seconds. After that the agent is enabled,
// the walker gets its means to ask for destinations, and the first one is given.
void MuseumMap::StartTourist(Tourist& tourist) {
    engine::GameObject* obj = tourist.gameObject_;
    auto* agent = obj->GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = obj->AddComponent<engine::NavMeshAgent>();
    base::LogInfo("navMeshAgentScript = " + obj->name());
    // The draw is 2 to 9, upper bound excluded, which gives speeds from 0.2 to 0.9.
    agent->speed = static_cast<float>(Tourist::random().Next(2, 10)) / 10.0f;
    agent->SetEnabled(false);
    // An unload within the delay destroys the tourist, so the callback checks this reference
    // before it touches anything, this map's lists included.
    engine::Ref<engine::GameObject> alive(obj);
    engine::Animation* animation = tourist.animation_;
    engine::Sequence seq = engine::Tweens::MakeSequence();
    base::LogInfo("seq_ = " + obj->name());
    seq.AppendInterval(0.2f).AppendCallback([this, alive, animation] {
        engine::GameObject* o = alive.Get();
        if (!o) return;
        base::LogInfo("OnComplete ");
        if (auto* a = o->GetComponent<engine::NavMeshAgent>()) a->SetEnabled(true);
        auto* walker = o->GetComponent<TouristManAI>();
        if (!walker) return;
        // A walker joins the list only once it is started, so attractTourists does not reach one
        // whose agent is still off.
        m_touristsScriptList.push_back(walker);
        // The walker keeps this callback to come back for another destination, so the round goes
        // on without Update.
        walker->init(o, animation, [this, walker] { NextDestination(*walker); });
        NextDestination(*walker);
    });
    seq.SetTarget(obj);
}

void MuseumMap::NextDestination(TouristManAI& walker) {
    const std::vector<engine::Vector3>& list = getDestList();
    if (list.empty()) {
        // Nowhere to go: stand where it is and draw again after the stand.
        walker.stand(walker.m_body ? walker.m_body->transform()->position() : engine::Vector3{});
        return;
    }
    const int32_t idx = Tourist::random().Next(0, static_cast<int32_t>(list.size()));
    walker.autoAction(list[static_cast<size_t>(idx)]);
}

// With both lists filled, the draws 0, 1 and 2 out of 0 to 9 choose the empty plinths, so about
// three walks in ten go there and the rest to statues. If one list is empty the other is used. If
// both are, the empty list is returned and NextDestination lets the tourist stand.
const std::vector<engine::Vector3>& MuseumMap::getDestList() {
    if (m_statusPosList.empty()) return m_blocksPosList;
    if (!m_blocksPosList.empty() && Tourist::random().Next(0, 10) < 3) return m_blocksPosList;
    return m_statusPosList;
}

// Sends the started tourists towards one point.
void MuseumMap::attractTourists(engine::Vector3 point) {
    for (TouristManAI* walker : m_touristsScriptList)
        if (walker) walker->attractToPosition(point);
}
