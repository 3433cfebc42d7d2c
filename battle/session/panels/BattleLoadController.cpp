/*
 * Builds a whole battle while the loading panel is shown, then hands it to the battle screen. Open
 * starts Load, which makes the scene roots, reads and builds the map, fills the pools, creates the
 * simulated sides and sets up input and camera, in that order because each step uses what the
 * earlier ones left in `scene`. The work is spread over frames, and `m_load` tells a running
 * routine whether it still belongs to the current opening. Fail and a scene unload raise that
 * number, so a superseded load stops at its next check. A fresh live match pauses at the end of
 * Load and is finished by WaitOneMoment once the server starts it.
 */
#include "battle/session/panels/BattleLoadController.h"

#include "base/Log.h"
#include "battle/convert/BattleRequests.h"
#include "battle/session/BattleLogFiles.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSenders.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "battle/session/panels/BattleAssetPreload.h"
#include "battle/session/panels/BattleMapFile.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/skills/PropController.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleUnitSkill.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/BattleFxView.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/MeshCombine.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/ShadowProjector.h"
#include "battle/view/render/UnitSpawnViews.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "devtools/console/GMSystem.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "net/NetManager.h"
#include "pvp/PvpPanelArgs.h"
#include "pvp/PvpSystem.h"
#include "tutorial/BattleGuide.h"

namespace {

engine::GameObject* Child(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

// The first of that name among the children, then within each child in turn.
engine::Transform* FindChildRecursively(engine::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    // Direct children are compared before going deeper, so a direct child "Bar" wins over a "Bar"
    // nested in an earlier sibling.
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindChildRecursively(t->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void BattleLoadController::Build(engine::UINode& root) {
    engine::UINode tips = root.Child("TipsImage").Pos(0, -300);
    // The tip widget's references are set by hand here, from the nodes just built.
    auto* tip = tips.Add<::TipsImage>();
    tip->Text_Tips = tips.Text("Text").Get<engine::Text>();
    tip->Image = tips.Child("Picture").Active(false).Add<engine::RawImage>();
}

void BattleLoadController::GetMonsterModel(int32_t monsterId, std::vector<const table::MonsterDefine*>& monsterList) {
    BattleAssetPreload::GetMonsterModel(monsterId, monsterList);
}

void BattleLoadController::Awake() {
    // The battle's objects live in the game scene, this panel on the UI root, which a restart
    // keeps: once a scene load has taken the battle root, the load that builds on it stops and
    // the scene goes, so that neither works on freed objects.
    engine::SceneManager::sceneUnloaded().Add(
        [this](engine::Scene*) {
            // Unloads that leave the battle root alive, or that come while nothing is loaded, are
            // none of this panel's business.
            if (!scene || m_root.Get()) return;
            StopAllCoroutines();
            // Raised as well as stopping the routines, so that anything still comparing its own
            // number sees itself as outdated.
            ++m_load;
            // A shown battle's sides go with its screen, which still reads them.
            if (!m_shown && BattleScene::Latest() == scene) BattleScene::Latest() = nullptr;
            // Cleared whether the battle was shown or not: this only gives up the panel's share of
            // the scene.
            scene = nullptr;
            gameObject()->SetActive(false);
        },
        Life());
}

void BattleLoadController::Open() {
    UIController::Open();
    m_config = ResManager::Config.get();
    m_openedAt = engine::Time::realtimeSinceStartup();
    failure.clear();
    progress = 0;
    state.clear();
    // Each opening gets its own number. Load keeps it and compares after every wait: a load
    // holding 4 ends as soon as m_load is 5.
    const uint64_t load = ++m_load;
    // Back to false, so that an unload during this load drops the scene as unfinished.
    m_shown = false;
    battleInfo = args.self;
    opponentInfo = args.opponent;
    if (opponentInfo) {
        // One handler: a later two-sided load replaces an earlier one's.
        if (PvpSystem::Instance) PvpSystem::Instance->OnPvpBattleStart = [this] { OnPvpBattleStart(); };
    }
    // The pointer leads into the previous battle's run; from here until MakeSides sets it again,
    // no battle is current.
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle = nullptr;
    if (UIAutoFree* autoFree = UIAutoFree::Instance()) autoFree->Free();
    // Both are dereferenced all through the load, so this check has to come before the routine
    // starts.
    if (!battleInfo || !m_config) {
        Fail(!battleInfo ? "the loading panel was opened without the own set-up record" : "no configuration");
        return;
    }
    // Load begins by waiting for the end of the frame, so the rest of Open, the battling stage
    // included, is done before it can fail and reset that stage.
    StartCoroutine(Load(load));
    if (const auto* music = m_config->GetMusicByID(battleInfo->MapID, nullptr))
        if (AudioManager::Instance) AudioManager::Instance->PlayMusic(music->Music, true);
    // The first campaign check point shows the first tip of its own kind.
    constexpr int32_t kFirstCheckPointTips = 1000;
    if (!TipsImage)
        base::LogError("the loading panel has no tip widget");
    else if (battleInfo->BattleType == table::BattleType::Pve && BattleFunc::GetModeArg(battleInfo->Mode) == 1)
        TipsImage->Load(kFirstCheckPointTips);
    else
        TipsImage->Load();
    if (BattleSystem::Instance) BattleSystem::Instance->SetBattleStage(BattleSystem::BattleStage::Battling);
}

void BattleLoadController::Close() {
    UIController::Close();
    // Seconds become whole milliseconds: 2.5 s is logged as 2500.
    const double ms = (engine::Time::realtimeSinceStartup() - m_openedAt) * 1000.0;
    base::LogInfo("loading time " + std::to_string(static_cast<int64_t>(ms)));
}

// The second half of a live match's start, which Load left paused with this panel still open.
void BattleLoadController::OnPvpBattleStart() { StartCoroutine(WaitOneMoment()); }

void BattleLoadController::MakeSceneRoots() {
    scene = std::make_shared<BattleScene>();
    // Published before it is filled, so whoever asks for the latest scene during the load must
    // expect null members.
    BattleScene::Latest() = scene;
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Battle/battle");
    engine::GameObject* root = nullptr;
    if (prefab && prefab->gameObject()) {
        root = engine::Object::Instantiate(prefab->gameObject());
    } else {
        // The load goes on without the template: the camera stays null, PoolUI is told so, and
        // SetUpCamera later logs and returns.
        base::LogError("no template Battle/battle: the battle root has no camera");
        root = engine::GameObject::Create();
    }
    root->SetName("BattleRoot");
    scene->RootGo = root;
    // The unload handler in Awake watches this reference to learn that the root was freed.
    m_root = root;
    scene->GameCamera = root->GetComponentInChildren<engine::Camera>(true);
    UIController* screen = UIManager::Instance ? UIManager::Instance->GetUI(UIPanel::Battle) : nullptr;
    // Null when the battle screen does not exist yet or has no such node; the UI pool then uses
    // the fallback parent below.
    scene->UITr = screen ? FindChildRecursively(screen->transform(), "Bar") : nullptr;
    scene->BattleGo = Child("Self", root->transform());
    scene->OwnView = scene->BattleGo->AddComponent<MapView>();
    // The opponent's node and view exist only for a two-sided battle; later code tests for them or
    // for the side count.
    if (opponentInfo) {
        scene->OpponentGo = Child("Opponent", root->transform());
        scene->OpponentView = scene->OpponentGo->AddComponent<MapView>();
    }
    scene->PoolTr = Child("Pool", root->transform())->transform();
    scene->MapGo = Child("Map", root->transform());
    scene->DummyGo = Child("Dummy", root->transform());
    auto pool = [&](const char* name, engine::Transform* parent) {
        // An earlier load's pool of the name goes with its instances.
        engine::PoolManager::Destroy(name);
        return engine::PoolManager::Create(name, parent);
    };
    scene->UnitPool = pool("Unit", scene->PoolTr);
    scene->EffectPool = pool("Effect", scene->PoolTr);
    scene->MinorEffectPool = pool("MinorEffect", scene->PoolTr);
    scene->PathPool = pool("Path", scene->PoolTr);
    // The widgets live on the battle screen's bar; without the screen they wait in the pool node.
    scene->UIPool = pool("UI", scene->UITr ? scene->UITr : scene->PoolTr);
    // The group may hang under a UI node, so its scale is set explicitly and not left to the
    // parenting.
    scene->UIPool->group()->SetLocalScale(engine::Vector3(1, 1, 1));
    scene->AudioPool = pool("Audio", scene->PoolTr);
}

engine::Routine BattleLoadController::Load(uint64_t load) {
    // Lets Open finish and the panel be drawn before the heavy work begins.
    co_await engine::WaitForEndOfFrame();
    if (load != m_load) co_return;
    if (opponentInfo) {
        UIManager::Open(PvpPairArgs{.self = battleInfo, .opponent = opponentInfo});
        // Both players are shown for two seconds before any building starts; the panel stays up
        // until ClosePair or Fail closes it.
        co_await engine::WaitForSeconds(2.0f);
        if (load != m_load) co_return;
    }
    MakeSceneRoots();
    // The frame given up between steps lets the progress be drawn, and is also where the load can
    // be replaced.
    co_await engine::NextFrame();
    if (load != m_load) co_return;

    base::LogInfo("InitMap");
    co_await InitMap(load);
    // Fail has already closed the panels and dropped the scene, so this must return before
    // touching `scene` again.
    if (load != m_load || !failure.empty()) co_return;
    progress = 10;
    state = "InitMap";
    co_await engine::NextFrame();
    if (load != m_load) co_return;

    // Needs the finished own map, and so cannot be made before InitMap; the opponent is passed as
    // null in a one-sided battle.
    BattleAssetPreload preload(*m_config, *battleInfo, *scene->OwnMap, opponentInfo.get());
    base::LogInfo("PoolUnit");
    preload.PoolUnit(*scene->UnitPool);
    progress = 20;
    state = "poolTower";
    co_await engine::NextFrame();
    if (load != m_load) co_return;
    preload.PoolEffect(*scene->EffectPool, *scene->MinorEffectPool);
    progress = 40;
    state = "poolEffect";
    co_await engine::NextFrame();
    if (load != m_load) co_return;
    progress = 60;
    state = "Pool UI";
    preload.PoolUI(*scene->UIPool, scene->GameCamera != nullptr);
    co_await engine::NextFrame();
    if (load != m_load) co_return;
    progress = 70;
    state = "Pool Audio";
    preload.PoolAudio(*scene->AudioPool);
    co_await engine::NextFrame();
    if (load != m_load) co_return;
    progress = 80;
    state = "PoolPath";
    preload.PoolPath(*scene->PathPool);
    co_await engine::NextFrame();
    if (load != m_load) co_return;
    progress = 100;
    state = "loading over";
    if (MapSceneBuilder::DeviceQuality() != Quality::VeryLow) {
        // The centre is the low corner plus half the size: MapLeft -4 and MapX 20 give x = -4 + 10
        // = 6.
        const MapInfo& m = *scene->OwnMap;
        InitShadow(engine::Vector2(static_cast<float>(m.MapLeft) + static_cast<float>(m.MapX) * 0.5f,
                                   static_cast<float>(m.MapDown) + static_cast<float>(m.MapY) * 0.5f),
                   static_cast<float>(m.MapX), static_cast<float>(m.MapY));
    }

    // Asset loads still running must end before the sides are made; a missing resource manager
    // counts as finished, or this wait would never end.
    engine::WaitUntil loaded([] { return !ResManager::Instance || ResManager::Instance->IsLoadFinish(); });
    co_await loaded;
    if (load != m_load) co_return;
    // On false, Fail has already run and `scene` is null, so nothing may follow.
    if (!MakeSides()) co_return;
    // Made after the sides, since Init takes the own one, and before the map views, which are
    // given the address of its planned route.
    auto* input = scene->RootGo->GetOrAddComponent<BattleInput>();
    input->Init(&scene->Run->Side(0));
    // Each map view draws its side's road; the own side's also the plan on the input's copy.
    auto bindView = [&](MapView* view, Battle& side, bool own) {
        // A side without a map or a view is skipped, so its road is simply not drawn.
        if (!view || !side.Map) return;
        view->Bind(side.Map->Logical(), scene->PathPool, own, own ? &input->PlannedRoute : nullptr);
        view->RefreshPath();
    };
    bindView(scene->OwnView, scene->Run->Side(0), true);
    if (scene->Run->SideCount() > 1) bindView(scene->OpponentView, scene->Run->Side(1), false);
    if (scene->Run->SideCount() > 1)
        scene->RootGo->GetOrAddComponent<BattleRegion>()->Init(&scene->Run->Side(0), &scene->Run->Side(1));
    // Comes after the maps are known, as it reads their bounds and the hero's place.
    SetUpCamera();
    if (GMSystem::Instance)
        GMSystem::Instance->InitBattle(&scene->Run->Side(0),
                                       scene->Run->SideCount() > 1 ? &scene->Run->Side(1) : nullptr);

    const bool pvp = battleInfo->BattleType == table::BattleType::Pvp;
    const bool relogin = PvpSystem::Instance && PvpSystem::Instance->ReloginPushPvp;
    if (pvp && !battleInfo->IsOffline && !battleInfo->IsReplay && battleInfo->lastFrameID == 3 && !relogin) {
        // A fresh live match: the server starts it once both players have loaded. A replay of a
        // short match has the same last frame but nobody to wait for.
        if (NetManager::Instance) NetManager::Instance->Send(BattleRequests::PvpLoadUpdate());
        // Held until OnPvpBattleStart. This routine ends here for good: WaitOneMoment takes the
        // pause off and opens the screen.
        for (size_t i = 0; i < scene->Run->SideCount(); ++i) scene->Run->Side(i).Pause(true);
        co_return;
    }
    // Offline matches, replays and resumed matches have nobody to wait for, but their pair panel
    // still has to be closed.
    if (pvp) {
        co_await ClosePair();
        if (load != m_load) co_return;
    }
    OpenScreen();
}

engine::Routine BattleLoadController::InitMap(uint64_t load) {
    // This lambda is a coroutine and reads its captures after a suspension, so the closure itself
    // must live until the awaited build is done; as a local of InitMap it does.
    auto built = [this](MapInfo& map) -> engine::Routine {
        auto& builder = scene->Builders.emplace_back(std::make_unique<MapSceneBuilder>());
        auto& weather = scene->WeatherLists.emplace_back();
        co_await builder->GenerateWorld(map, scene->MapGo->transform(), {}, &scene->Combine, false, weather);
    };
    switch (battleInfo->BattleType) {
        case table::BattleType::Invade:
        case table::BattleType::DailyZone: {
            std::shared_ptr<MapInfo> prepared;
            // Both modes prepared their map before the battle was opened; only the place it is
            // kept differs.
            if (battleInfo->BattleType == table::BattleType::Invade) {
                if (PveSystem::Instance) prepared = PveSystem::Instance->m_invade_map;
            } else if (DailyInstanceZoneSystem::Instance && DailyInstanceZoneSystem::Instance->CurDailyData()) {
                prepared = DailyInstanceZoneSystem::Instance->CurDailyData()->MapInfo;
            }
            if (!prepared) {
                Fail("the mode has no prepared map for this battle");
                co_return;
            }
            // The battle gets its own copy, so what it changes does not reach the map that the
            // mode keeps.
            scene->OwnMap = prepared->Clone();
            co_await built(*scene->OwnMap);
            co_return;
        }
        case table::BattleType::ClimbingTower: {
            const auto* floor = m_config->GetClimbingTowerByid(BattleFunc::GetModeArg(battleInfo->Mode), nullptr);
            UIManager* ui = UIManager::Instance;
            if (!floor || !ui) {
                Fail("no climbing floor " + std::to_string(battleInfo->Mode));
                co_return;
            }
            struct Answer {
                std::shared_ptr<MapInfo> map;
                bool failed = false;
            };
            // Shared with the callbacks, because an answer may arrive after this routine has
            // stopped, and it must not write into a frame that is gone.
            auto answer = std::make_shared<Answer>();
            // Subscribed before the request below, so that a failure reported at once is not
            // missed.
            auto failed = ui->on_map_failed.Subscribe([answer](const std::string&) { answer->failed = true; });
            // A null map is not an answer by itself: the wait below ends on a map or on the
            // failure event.
            ui->LoadMapInfo(floor->MapMap, floor->MapMonster, 1, floor->MapLimitId, 1,
                            [answer](const MapInfo* m) { answer->map = m ? m->Clone() : nullptr; });
            engine::WaitUntil delivered([answer] { return answer->map || answer->failed; });
            co_await delivered;
            // Leaves `scene` alone when the load was replaced during the wait; it may by now be
            // null or another load's.
            if (load != m_load) co_return;
            if (!answer->map) {
                Fail("the climbing floor's map cannot be read: " + floor->MapMap);
                co_return;
            }
            scene->OwnMap = answer->map;
            co_await built(*scene->OwnMap);
            co_return;
        }
        default: break;
    }
    // The remaining battle types read their map from the file named by the map id, and one reading
    // serves all the sides taken from it.
    BattleMapFile file;
    co_await file.Read(battleInfo->MapID);
    if (load != m_load) co_return;
    scene->OwnMap = file.Side(*m_config, battleInfo->Side);
    std::shared_ptr<MapInfo> neutral;
    if (scene->OwnMap && opponentInfo) {
        scene->OpponentMap = file.Side(*m_config, opponentInfo->Side);
        // Side 2 is the ground between the players. It is kept only in this routine, as no
        // simulated side uses it.
        neutral = file.Side(*m_config, 2);
    }
    // All needed parts are checked before the first is built, so a half-readable file does not
    // leave a half-built world.
    if (!scene->OwnMap || (opponentInfo && (!scene->OpponentMap || !neutral))) {
        Fail(file.error);
        co_return;
    }
    // The maps are built one after another, each with its own builder and weather list, but with
    // the scene's shared mesh combining.
    co_await built(*scene->OwnMap);
    if (opponentInfo) {
        co_await built(*scene->OpponentMap);
        // The part of the map that belongs to neither player is only shown.
        co_await built(*neutral);
    }
}

// Creates the simulated side or pair from the set-up records and maps. False means that Fail has
// run and the scene is gone.
bool BattleLoadController::MakeSides() {
    // Set on the record before the sides are made from it.
    if (scene->OwnMap->IsReplaceHero(*m_config)) battleInfo->UseDefenseAI = true;
    BattleSystems systems;
    systems.Views.LogFile = BattleLogFiles::Maker();
    // The battle's sights and sounds, shared by both sides of a match.
    systems.Views.Fx = std::make_shared<BattleFxView>();
    // The build cards a forbid-tower skill greys are the shown screen's.
    systems.Views.Presentation = BattleUnitSkill::ScreenPresentation();
    // The tutorial's hooks in played battles; a replay keeps the silent slot, since its log holds
    // none of their direct changes.
    if (!battleInfo->IsReplay) systems.Views.BattleGuide = &BattleGuide::Make;
    systems.Views.UnitViews = MakeUnitViews();
    // Installed on the record before the run is made, so the side starts with its senders in
    // place.
    BattleSenders::Install(*battleInfo);
    BattleRun::SideSetup own;
    own.Info = battleInfo;
    own.Map = scene->OwnMap;
    // The last flag is true for the own side and false for the opponent's.
    own.Shown = MapPresentation{scene->OwnView, true, true};
    // The developer switches of the automatic player.
    own.AI = DefenseAISwitches{Setting::ISAIRandomCreat, Setting::AppointTowerID};
    // A starting value that both branches below replace.
    base::Result<std::unique_ptr<BattleRun>> run = base::Status::Fail("no side");
    if (opponentInfo) {
        BattleSenders::Install(*opponentInfo);
        BattleRun::SideSetup other;
        other.Info = opponentInfo;
        other.Map = scene->OpponentMap;
        other.Shown = MapPresentation{scene->OpponentView, true, false};
        // Copied before `own` is moved into MakePair; afterwards its contents could not be relied
        // on.
        other.AI = own.AI;
        run = BattleRun::MakePair(*m_config, std::move(own), std::move(other), systems);
    } else {
        run = BattleRun::Make(*m_config, std::move(own), systems);
    }
    if (!run) {
        // The error is read before Fail drops the scene; `run` is a local, so the text outlives
        // that.
        Fail(run.Error());
        return false;
    }
    scene->Run = std::move(*run);
    // Every item use of either side's bar counts into the player's total.
    for (size_t i = 0; i < scene->Run->SideCount(); ++i)
        if (auto* items = dynamic_cast<PropController*>(scene->Run->Side(i).PropController.get()))
            items->OnPropUsed = [] {
                if (PropSystem::Instance) ++PropSystem::Instance->UsePropCount;
            };
    // A plain pointer into the scene's run: it is valid only while the scene keeps that run, which
    // is why Fail and the next Open reset it.
    if (BattleSystem::Instance) BattleSystem::Instance->m_battle = &scene->Run->Side(0);
    return true;
}

std::shared_ptr<UnitSpawnViews> BattleLoadController::MakeUnitViews() const {
    UnitViewComponent::Initiallize();
    auto views = std::make_shared<UnitSpawnViews>(scene->DummyGo ? scene->DummyGo->transform() : nullptr);
    // Roots are registered under the address of the set-up record, so these must be the same
    // record objects that the sides are made with.
    if (scene->BattleGo) views->SetSideRoot(battleInfo.get(), scene->BattleGo->transform());
    if (opponentInfo && scene->OpponentGo) views->SetSideRoot(opponentInfo.get(), scene->OpponentGo->transform());
    views->SetCamera(scene->GameCamera);
    return views;
}

engine::Routine BattleLoadController::ClosePair() {
    if (UIController* pair = UIManager::Instance ? UIManager::Instance->GetUI(UIPanel::PvpPair) : nullptr)
        if (auto* animation = pair->gameObject()->GetComponent<engine::Animation>()) animation->Play("PvpPairOut");
    // The half second is waited even when there is no pair panel or animation, so both callers
    // keep the same timing.
    co_await engine::WaitForSeconds(0.5f);
    UIManager::Close(UIPanel::PvpPair);
}

engine::Routine BattleLoadController::WaitOneMoment() {
    co_await ClosePair();
    // The scene may have been unloaded or the load have failed during the wait, so both are tested
    // before the sides are touched.
    if (!scene || !scene->Run) co_return;
    for (size_t i = 0; i < scene->Run->SideCount(); ++i) scene->Run->Side(i).Pause(false);
    OpenScreen();
}

void BattleLoadController::OpenScreen() {
    // Set before anything is opened: from here a scene unload leaves the sides to the battle
    // screen and no longer clears the latest scene.
    m_shown = true;
    UIManager::Close(this);
    // The screen gets plain pointers; the sides themselves stay owned by the scene's run.
    Battle* own = &scene->Run->Side(0);
    Battle* opponent = scene->Run->SideCount() > 1 ? &scene->Run->Side(1) : nullptr;
    UIManager::Open(BattleArgs{.battle = own, .opponentBattle = opponent});
    if (!scene->OwnMap->IsPlaceDoor(*m_config)) scene->MapGo->GetOrAddComponent<MeshCombine>();
}

void BattleLoadController::InitShadow(engine::Vector2 center, float sizeX, float sizeY) {
    engine::Transform* root = scene->RootGo->transform();
    // Projector and receiver are looked up separately, and a template lacking either just goes
    // without it.
    if (engine::Transform* projector = root->FindDeep("ShadowProjector"))
        if (auto* shadow = projector->gameObject()->GetComponent<ShadowProjector>()) shadow->Init(center, sizeX, sizeY);
    if (engine::Transform* receiver = root->FindDeep("ShadowReceiver")) {
        receiver->SetLocalPosition(engine::Vector3(center.x, 0.03f, center.y));
        // An eighth of the map's size on each axis: a map 24 by 16 gives a scale of 3 by 2.
        receiver->SetLocalScale(engine::Vector3(sizeX * 0.125f, 1, sizeY * 0.125f));
    }
}

void BattleLoadController::StartSmoothing() {
    // Looks the camera up again, since two seconds have passed since the tween began, and does
    // nothing when it is gone.
    if (RtsCamera* camera = Camera()) camera->Smoothing = true;
}

RtsCamera* BattleLoadController::Camera() const {
    // Null while no scene is loaded, when its template had no camera, or when the camera lacks the
    // component.
    return scene && scene->GameCamera ? scene->GameCamera->gameObject()->GetComponent<RtsCamera>() : nullptr;
}

void BattleLoadController::SetUpCamera() {
    RtsCamera* camera = Camera();
    if (!camera) {
        base::LogError("the battle camera has no RtsCamera");
        return;
    }
    BattleGrid min = scene->OwnMap->MinBounds;
    BattleGrid max = scene->OwnMap->MaxBounds;
    // With two maps the camera may roam over both: own x from 0 to 20 and opposing x from 22 to 40
    // give 0 to 40, the gap included.
    if (scene->OpponentMap) {
        min = BattleGrid(std::min(min.x, scene->OpponentMap->MinBounds.x),
                         std::min(min.y, scene->OpponentMap->MinBounds.y));
        max = BattleGrid(std::max(max.x, scene->OpponentMap->MaxBounds.x),
                         std::max(max.y, scene->OpponentMap->MaxBounds.y));
    }
    // Grid x and y become world x and z; the height of both bounds is 0.
    camera->MinBounds = engine::Vector3(static_cast<float>(min.x), 0, static_cast<float>(min.y));
    camera->MaxBounds = engine::Vector3(static_cast<float>(max.x), 0, static_cast<float>(max.y));
    // Off during the opening zoom, whose tweens already change the values gradually.
    camera->Smoothing = false;
    const BattleGrid hero = scene->OwnMap->GetHeroPathPos();
    // Only x and z are replaced, so the look-at height stays as it was.
    camera->LookAt.x = static_cast<float>(hero.x);
    camera->LookAt.z = static_cast<float>(hero.y);
    camera->BoundsWithEdge = false;
    // Starts halfway between the limits: 0 and 90 would give 45.
    camera->Rotation = (camera->MaxRotation + camera->MinRotaion) * 0.5f;
    // The player's saved damping replaces the component's own only when a save manager exists.
    if (SaveManager* saves = SaveManager::Instance) {
        camera->ZoomDampening = saves->rtsCameraSave.BattleZoomDampening;
        camera->RotationDampening = saves->rtsCameraSave.BattleRotationDampening;
    }
    // The opening zoom starts here: distance runs from 62 to 45 and tilt from 80 to 35, over the
    // same two seconds.
    camera->Distance = 62;
    camera->Tilt = 80;
    // From here the camera's pose follows its wanted values every frame (smoothing comes on
    // when the opening zoom ends).
    camera->DrivesCamera = true;
    // Linked to the camera: a restart or a clean-up that frees it mid-zoom kills them (their start
    // values are read from it at their first step).
    engine::LifeToken life = camera->Life();
    engine::Tweens::To([camera] { return camera->Distance; },
                       [camera, life](float v) {
                           if (life.Alive()) camera->Distance = v;
                       },
                       45, 2.0f)
        .SetTarget(camera)
        .OnComplete([this, life, me = Life()] {
            // Both lives count: the camera's because the zoom was for it, the panel's because
            // StartSmoothing is called on `this`.
            if (life.Alive() && me.Alive()) StartSmoothing();
        });
    // Needs no completion handler of its own, as it lasts as long as the distance tween, which
    // turns smoothing on.
    engine::Tweens::To([camera] { return camera->Tilt; },
                       [camera, life](float v) {
                           if (life.Alive()) camera->Tilt = v;
                       },
                       35, 2.0f)
        .SetTarget(camera);
}

// The one way out of a load that cannot go on: it undoes what was built and brings the player back
// to the main panel. The text kept in `failure` is never empty, because Load tests it to see
// whether InitMap failed.
void BattleLoadController::Fail(const std::string& why) {
    failure = why.empty() ? "the battle could not be loaded" : why;
    base::LogError("battle load stopped: " + failure);
    // Outdates the running Load, which then returns at its next comparison.
    ++m_load;
    UIManager::Close(this);
    UIManager::Close(UIPanel::PvpPair);
    // The pool nodes, the map and both sides' nodes hang under this root and go with it.
    if (scene && scene->RootGo) engine::Object::Destroy(scene->RootGo);
    // Cleared only when it is this load's scene; an earlier battle's scene is left in place when
    // the failure came before MakeSceneRoots.
    if (BattleScene::Latest() == scene) BattleScene::Latest() = nullptr;
    scene = nullptr;
    if (BattleSystem::Instance) {
        BattleSystem::Instance->m_battle = nullptr;
        // Takes back the battling stage set at the end of Open, so the game does not go on as if a
        // battle were running.
        BattleSystem::Instance->SetBattleStage(BattleSystem::BattleStage::UnBattle);
    }
    // The main panel is opened before the message, so the player has somewhere to be once it is
    // dismissed.
    UIManager::Open(UIPanel::Main);
    UIManager::Open<UIPanel::WinOneButton>({.message = "The battle could not be loaded."});
}
