// The museum map on the panel kit with the real museum manager and resource manager: map files
// written in code into a package folder, models and the museum rig built by test templates, the
// screen a recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/view/render/RtsCamera.h"
#include "config/Lzf.h"
#include "core/ui/PanelLinks.h"
#include "core/ui/UIController.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Gestures.h"
#include "engine/ImageEffects.h"
#include "engine/LayerMask.h"
#include "engine/Light.h"
#include "engine/NavMeshAgent.h"
#include "engine/Paths.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "museum/MuseumFixture.h"
#include "museum/map/MuseumMap.h"
#include "museum/map/TouristManAI.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideMuseumView.h"

using engine::Vector3;
using museumtest::MuseumFixture;
using sp = museumtest::sp;

namespace {

constexpr int32_t kBase = 15, kStatue = 40, kRoad = 42;

struct Recorder : MuseumMapScreen {
    std::vector<std::pair<std::string, int32_t>> clicks;
    int movies = 0;
    std::vector<std::pair<int32_t, Vector3>> flights;
    engine::Image* mask = nullptr;
    engine::Image* maskImage() override { return mask; }
    void OnClickStatue(engine::GameObject* statue, int32_t type) override { clicks.emplace_back(statue->name(), type); }
    void PlayMovie() override { ++movies; }
    void FlyExp(int32_t count, Vector3 start) override { flights.emplace_back(count, start); }
};

// The loading panel's stand-in: it takes the museum's "type" argument.
struct LoadingPanel : UIController {
    bool TakeArgs(const UIObjects&, std::string&) override { return true; }
};

struct MapPlace {
    int32_t x, y;
    std::string text;
};

// A museum map: a plinth brush on every statue cell, road cells apart.
MapTextWriter Museum(const std::vector<MapPlace>& places, const std::vector<BattleGrid>& roads) {
    MapTextWriter w;
    w.MapX = 10;
    w.MapY = 10;
    w.HeaderBounds = MapTextWriter::Bounds{9, 0, 0, 9};
    for (const MapPlace& p : places) {
        w.Self.push_back({p.x, p.y, {{0, kBase, 1}}, {}});
        w.Events.push_back({kStatue, p.x, p.y, p.text});
    }
    for (BattleGrid r : roads) w.Self.push_back({r.x, r.y, {{0, kRoad, 1}}, {}});
    w.RoadA = {{0, 9}, {1, 9}};
    return w;
}

struct MapTest : MuseumFixture {
    testsupport::TempFolder package;
    Recorder screen;
    ResManager* res = nullptr;
    engine::GameObject* host = nullptr;
    MuseumMap* map = nullptr;
    std::vector<std::string> scenesBuilt;

    MapTest() {
        engine::Paths::SetStreamingAssetsPath(package.Path());
        // The loading panel: only whether it is open and its object shown matter here.
        kit.Register(UIPanel::ScenesLoad, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<LoadingPanel>(); });
        kit.LoadPanels();
        res = kit.root()->AddComponent<ResManager>();
        ResManager::Config = museumtest::Tables([](table::ConfigTables& t) {
            for (auto& row : t.MuseumStatue) row.Model = "statue" + std::to_string(row.Type);
            for (int32_t id : {kBase, kStatue, kRoad}) {
                table::BrushDefine b;
                b.id = id;
                b.CanWalk = id == kRoad;
                t.Brush.push_back(b);
            }
        });
        for (int chapter = 0; chapter <= 2; ++chapter) {
            const std::string name = MuseumMap::NavScene(chapter);
            engine::SceneManager::RegisterScene(name, [this, name] { scenesBuilt.push_back(name); });
        }
        engine::TemplateBuilders::Register("TestMuseumRig", [](engine::GameObject& root) {
            engine::GameObject* light = engine::GameObject::Create("Light");
            light->transform()->SetParent(root.transform(), false);
            light->AddComponent<engine::Light>();
            engine::GameObject* rig = engine::GameObject::Create("Rig");
            rig->transform()->SetParent(root.transform(), false);
            // The limits of the sample rig: the opening zoom from 80 to 40 stays within them.
            auto* camera = rig->AddComponent<RtsCamera>();
            camera->MinDistance = 25;
            camera->MaxDistance = 80;
            camera->MinTilt = 25;
            camera->MaxTilt = 80;
            rig->AddComponent<engine::Camera>();
            rig->AddComponent<engine::VignetteEffect>();
        });
        engine::Resources::Add("Museum/museum",
                               std::make_shared<engine::PrefabAsset>(
                                   "TestMuseumRig", engine::TemplateBuilders::Build("TestMuseumRig", "TestMuseumRig")));
        host = engine::GameObject::Create("MuseumScreen");
        map = host->AddComponent<MuseumMap>();
        map->screen = &screen;
        map->modelSource = [this](std::string_view name) { return Model(std::string(name)); };
        MuseumMap::Tourist::SeedRandom(3);
        TouristManAI::SeedRandom(5);
    }
    ~MapTest() override {
        MuseumMap::Tourist::ResetRandom();
        TouristManAI::ResetRandom();
    }

    std::map<std::string, engine::GameObject*> models;
    std::vector<std::string> asked;
    engine::GameObject* Model(const std::string& name) {
        asked.push_back(name);
        auto it = models.find(name);
        if (it != models.end()) return it->second;
        engine::GameObject* m = engine::GameObject::Create(name);
        m->SetActive(false);
        if (name.starts_with("tourist")) {
            m->AddComponent<engine::NavMeshAgent>();
            auto* animation = m->AddComponent<engine::Animation>();
            for (const char* clip : {"run", "stand1", "stand2", "stand3"}) {
                engine::AnimationClip c;
                c.name = clip;
                animation->AddClip(c);
            }
        }
        models[name] = m;
        return m;
    }

    void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(engine::Files::WriteBytes(package.File(file), bytes).Ok());
    }
    // Files are read by the download workers: frames on the manual clock, real time between.
    bool StepUntil(const std::function<bool()>& done) {
        return done() || testsupport::StepUntil([&] { kit.Step(); }, done, std::chrono::seconds(10));
    }
    // Loads and runs frames until the loading panel's close.
    bool LoadAndSettle(const std::string& file, int32_t tourists, bool newbie) {
        map->LoadMap(file, tourists, newbie);
        StepUntil([&] { return map->asyncLoadObjectCount_ <= 0 && map->stopLoadingTime_ == 0; });
        return map->museumRoot_ && map->asyncLoadObjectCount_ == 0;
    }
    // Frames with real time between, for reads still in flight to arrive.
    void StepAWhile() {
        for (int i = 0; i < 20; ++i) {
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    engine::GameObject* Statue(int32_t type) const {
        auto it = map->statueMap_.find(type);
        return it == map->statueMap_.end() ? nullptr : it->second;
    }
    // A tap on the screen point of a world point, the camera straight above it; overUI as the
    // gesture library marks a tap over a UI element.
    void TapAt(Vector3 world, bool overUI = false) {
        engine::Transform* cam = map->Camera->transform();
        cam->SetPosition({world.x, 20, world.z});
        cam->SetEulerAngles({90, 0, 0});
        const Vector3 s = map->Camera->WorldToScreenPoint(world);
        engine::Gesture g;
        g.position = {s.x, s.y};
        g.isOverGui = overUI;
        map->On_SimpleTap(g);
    }
};

// The regular museum: types 1, 2, 4 and 1010 (no row) with regular places, a new-player place of
// types 1 and 2, three road cells.
const std::vector<MapPlace> kPlaces = {{2, 2, "1#0#0#0"},    {4, 2, "2#1#1#0"}, {6, 2, "4#0#0#0#extra"},
                                       {5, 5, "1010#0#0#0"}, {2, 6, "1#0#0#2"}, {4, 6, "2#0#0#1"},
                                       {7, 7, "3#0"},  // too few parts
                                       {8, 8, "x#0#0#0"}};
const std::vector<BattleGrid> kRoads = {{1, 1}, {1, 3}, {3, 4}};

}  // namespace

TEST(MuseumMapRules, ChaptersFollowTheReachLevelAndCellsPackXAboveY) {
    struct Case {
        bool newbie;
        int32_t reach;
        int32_t chapter;
    };
    for (Case c :
         {Case{true, 250, 0}, {false, 0, 1}, {false, 99, 1}, {false, 199, 1}, {false, 200, 2}, {false, 299, 2}})
        EXPECT_EQ(MuseumMap::ChapterOf(c.newbie, c.reach), c.chapter) << c.reach;
    EXPECT_EQ(MuseumMap::PackCell(3, 7), 3 * 65536 + 7);
    EXPECT_EQ(MuseumMap::UnpackCell(MuseumMap::PackCell(32767, 65535)), std::make_pair(32767, 65535));
}

TEST_F(MapTest, TheRegularMuseumShowsOwnedAndWaitingStatuesPlinthsAndTouristsThenPlaysTheIntro) {
    Load(3, [](sp::Museum& m) {
        Place(m, 10001);  // type 1, quality 1
        Wait(m, 20002);   // type 2, quality 2, waiting
    });
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 2, false));
    EXPECT_EQ(map->m_currChapter, 1);
    EXPECT_EQ(scenesBuilt, std::vector<std::string>{"Scenes/nav/1"});
    // Only the regular places; the broken entries are skipped.
    EXPECT_EQ(map->normalStatueInfoMap_.size(), 4u);
    EXPECT_EQ(map->newbieStatueInfoMap_.size(), 2u);
    ASSERT_NE(Statue(1), nullptr);
    ASSERT_NE(Statue(2), nullptr);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "statue1"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "newsculpture"), asked.end());
    EXPECT_EQ(Statue(1)->layer(), engine::LayerMask::NameToLayer("MuseumStatue"));
    EXPECT_EQ(Statue(1)->transform()->localPosition(), Vector3(2, 0, 2));
    const auto* box = Statue(1)->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector3(0.5f, 1, 0.5f));
    EXPECT_EQ(box->center, Vector3(0, 0.8f, 0));
    // The waiting statue's placeholder is neither turned nor mirrored.
    EXPECT_EQ(Statue(2)->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(Statue(2)->transform()->eulerAngles().y, 0, 1e-3f);
    // Plinths for the places without a statue, 1010 among them.
    EXPECT_EQ(map->statueBaseMap_.size(), 2u);
    EXPECT_TRUE(map->statueBaseMap_.contains(4));
    EXPECT_TRUE(map->statueBaseMap_.contains(1010));
    EXPECT_EQ(map->statueBaseMap_[4]->name(), "4");
    // The camera looks at the largest waiting type rather than the centre place.
    EXPECT_EQ(map->rtsCamera_->LookAt, Vector3(4, 0, 2));
    // Two tourists on distinct road cells.
    ASSERT_EQ(map->m_touristsList.size(), 2u);
    std::set<std::pair<float, float>> cells;
    for (auto* t : map->m_touristsList)
        cells.insert({t->transform()->localPosition().x, t->transform()->localPosition().z});
    EXPECT_EQ(cells.size(), 2u);
    // The intro: 80 to 40 and 80 to 35 over two seconds.
    kit.Step(45, 0.05);
    EXPECT_NEAR(map->rtsCamera_->Distance, 40, 1e-3f);
    EXPECT_NEAR(map->rtsCamera_->Tilt, 35, 1e-3f);
    EXPECT_TRUE(map->rtsCamera_->Smoothing);
    // The same file again changes nothing; another unloads the old museum and its scene first.
    engine::GameObject* root = map->museumRoot_;
    map->LoadMap("Museum1.Text", 2, false);
    EXPECT_EQ(map->museumRoot_, root);
    Write("Museum2.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum2.Text", 0, false));
    EXPECT_NE(map->museumRoot_, root);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Scenes/nav/1") != nullptr, true);
}

TEST_F(MapTest, TheNewPlayerMuseumShowsItsQualitiesWithoutTouristsAndMirrorsOnlyAlongX) {
    Load(3);
    Write("Museum0.Text", Museum({{2, 6, "1#0#0#2"}, {4, 6, "2#1#1#1"}, {2, 2, "4#0#0#0"}}, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum0.Text", 0, true));
    EXPECT_EQ(map->m_currChapter, 0);
    EXPECT_EQ(scenesBuilt, std::vector<std::string>{"Scenes/nav/0"});
    ASSERT_NE(Statue(1), nullptr);
    ASSERT_NE(Statue(2), nullptr);
    EXPECT_EQ(Statue(4), nullptr);
    EXPECT_TRUE(map->m_touristsList.empty());
    EXPECT_EQ(Statue(2)->transform()->localScale(), Vector3(-1, 1, 1));
    EXPECT_NEAR(std::fmod(Statue(2)->transform()->eulerAngles().y + 360, 360), 270, 1e-2f);
    // Unload keeps the chapter-0 scene.
    map->UnloadMap();
    EXPECT_EQ(map->museumRoot_, nullptr);
    EXPECT_TRUE(map->statueMap_.empty());
}

TEST_F(MapTest, AnUnreadableOrUnparsableMapEndsTheLoadingAndTheNextLoadTriesAgain) {
    Load(3);
    for (const bool present : {false, true}) {
        if (present) Write("Museum1.Text", table::LzfCompress(std::vector<uint8_t>{'n', 'o', 'p', 'e'}));
        map->LoadMap("Museum1.Text", 0, false);
        EXPECT_TRUE(StepUntil([&] { return !map->museumRoot_; })) << present;
        EXPECT_EQ(map->asyncLoadObjectCount_, 0);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
    }
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    EXPECT_TRUE(LoadAndSettle("Museum1.Text", 0, false));
}

TEST_F(MapTest, AnUnloadDuringALoadAbandonsItAndTheNextLoadClosesTheLoadingAndPlaysTheIntro) {
    Load(3);
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    Write("Museum2.Text", Museum({{3, 3, "4#0#0#0"}}, kRoads).ToFile());
    struct Case {
        const char* name;
        bool building;  // the file read, the world not yet built; else the read still in flight
        bool closed;    // the screen closes (UnloadMap); else another file is asked for
    };
    for (Case c : {Case{"closed while reading", false, true},
                   {"closed while building", true, true},
                   {"switched while reading", false, false},
                   {"switched while building", true, false}}) {
        SCOPED_TRACE(c.name);
        map->LoadMap("Museum1.Text", 0, false);
        if (c.building) {
            ASSERT_TRUE(StepUntil([&] { return map->mapInfo_ != nullptr; }));
            ASSERT_EQ(map->asyncLoadObjectCount_, 1);  // the world still building
        }
        if (c.closed) {
            map->UnloadMap();
            EXPECT_EQ(map->asyncLoadObjectCount_, 0);
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
            // Neither the late read nor the stopped world brings the old museum back.
            EXPECT_EQ(engine::Engine::Get().routines().RunningCount(map), 0u);
            StepAWhile();
            EXPECT_EQ(map->museumRoot_, nullptr);
            EXPECT_EQ(map->asyncLoadObjectCount_, 0);
        }
        ASSERT_TRUE(LoadAndSettle("Museum2.Text", 0, false));
        StepAWhile();
        // Only the new map's places and its one load counted.
        EXPECT_EQ(map->mapFile_, "Museum2.Text");
        EXPECT_EQ(map->asyncLoadObjectCount_, 0);
        ASSERT_EQ(map->normalStatueInfoMap_.size(), 1u);
        EXPECT_TRUE(map->statueBaseMap_.contains(4));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::ScenesLoad));
        kit.Step(45, 0.05);
        EXPECT_NEAR(map->rtsCamera_->Distance, 40, 1e-3f);
        EXPECT_NEAR(map->rtsCamera_->Tilt, 35, 1e-3f);
        map->UnloadMap();
    }
}

TEST_F(MapTest, TapsReachTheScreenAndTheGuideUnlessLockedOrAnotherStatueIsAskedFor) {
    Load(3, [](sp::Museum& m) { Place(m, 10001); });
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 0, false));
    TapAt({2, 0.8f, 2});
    // A plinth reports its type like a model (made visible: a hidden one takes no tap).
    engine::GameObject* plinth = map->statueBaseMap_[4];
    plinth->SetActive(true);
    TapAt(plinth->transform()->position() + Vector3{0, 0.5f, 0});
    EXPECT_EQ(screen.clicks, (std::vector<std::pair<std::string, int32_t>>{{"1", 1}, {"4", 4}}));
    // Any other object of the Default layer plays the movie; nothing within reach does nothing.
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    floor->transform()->SetPosition({9, 0, 9});
    TapAt({9, 0.5f, 9});
    EXPECT_EQ(screen.movies, 1);
    TapAt({30, 0, 30});
    EXPECT_EQ(screen.movies, 1);
    // The guide asks for type 4: a tap on type 1 does nothing, one on 4 reaches both, the movie
    // still plays.
    auto* guides = kit.root()->AddComponent<GuideManager>();
    PanelLinks::Renew();
    guides->m_click_statue = 4;
    TapAt({2, 0.8f, 2});
    TapAt({9, 0.5f, 9});
    EXPECT_EQ(screen.clicks.size(), 2u);
    EXPECT_EQ(screen.movies, 2);
    TapAt(plinth->transform()->position() + Vector3{0, 0.5f, 0});
    EXPECT_EQ(screen.clicks.size(), 3u);
    EXPECT_EQ(guides->m_click_statue, 0);
    // Locked taps are dropped.
    GuideMuseumView* guide = GuideManager::MuseumView();
    ASSERT_EQ(guide, map) << "the map offers itself to a guide manager made after it";
    guide->SetLockClick(true);
    TapAt({9, 0.5f, 9});
    TapAt({2, 0.8f, 2});
    EXPECT_EQ(screen.movies, 2);
    EXPECT_EQ(screen.clicks.size(), 3u);
}

TEST_F(MapTest, ATapOverTheScreensUIReachesNeitherAStatueNorTheMovie) {
    // A waiting statue under a drop or a button of the screen: the tap is theirs.
    Load(3, [](sp::Museum& m) { Wait(m, 20002); });
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 0, false));
    ASSERT_NE(Statue(2), nullptr);
    const Vector3 waiting = Statue(2)->transform()->position() + Vector3{0, 0.8f, 0};
    engine::GameObject* floor = engine::GameObject::Create("floor");
    floor->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    floor->transform()->SetPosition({9, 0, 9});
    TapAt(waiting, true);
    TapAt({9, 0.5f, 9}, true);
    EXPECT_TRUE(screen.clicks.empty());
    EXPECT_EQ(screen.movies, 0);
    // The same taps beside the UI reach them.
    TapAt(waiting);
    TapAt({9, 0.5f, 9});
    EXPECT_EQ(screen.clicks, (std::vector<std::pair<std::string, int32_t>>{{"2", 2}}));
    EXPECT_EQ(screen.movies, 1);
}

TEST_F(MapTest, AFocusSavesAndRestoresTheCameraAndVignetteAndSettingUpAStatueFliesItsExperience) {
    Load(3, [](sp::Museum& m) { Wait(m, 10001); });
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 0, false));
    kit.Step(45, 0.05);
    RtsCamera& cam = *map->rtsCamera_;
    engine::VignetteEffect& vignette = *map->vignet_;
    const float distance = cam.Distance, tilt = cam.Tilt, intensity = vignette.intensity;
    const Vector3 look = cam.LookAt;
    map->FocusStatue(4);
    EXPECT_TRUE(map->focusStatue_);
    EXPECT_FLOAT_EQ(cam.Distance, 21);
    EXPECT_FLOAT_EQ(cam.Tilt, 25);
    EXPECT_EQ(cam.LookAt, Vector3(6 - 1.5f, 0, 2 + 2.2f));
    EXPECT_FLOAT_EQ(vignette.intensity, 0.2f);
    EXPECT_FLOAT_EQ(vignette.blur, 0.6f);
    // A second focus first restores, so the saved values stay the unfocused ones.
    map->FocusStatue(1);
    map->FocusStatue(0);
    EXPECT_FALSE(map->focusStatue_);
    EXPECT_FLOAT_EQ(cam.Distance, distance);
    EXPECT_FLOAT_EQ(cam.Tilt, tilt);
    EXPECT_EQ(cam.LookAt, look);
    EXPECT_FLOAT_EQ(vignette.intensity, intensity);
    EXPECT_FLOAT_EQ(cam.MoveDampening, 5);
    EXPECT_FLOAT_EQ(cam.ZoomDampening, 4);
    map->FocusStatue(777);
    EXPECT_FALSE(map->focusStatue_);

    // Setting the waiting statue up replaces the placeholder and flies its experience.
    engine::GameObject* placeholder = Statue(1);
    map->ActiveStatue(10001, 1, 10);
    ASSERT_NE(Statue(1), placeholder);
    EXPECT_EQ(Statue(1)->transform()->localPosition(), Vector3(2, 0, 2));
    ASSERT_EQ(screen.flights.size(), 1u);
    EXPECT_EQ(screen.flights[0].first, 10);
    ASSERT_EQ(Statue(1)->transform()->childCount(), 1);
    EXPECT_EQ(Statue(1)->transform()->GetChild(0)->gameObject()->name(), "newsculpturefx(Clone)");
    kit.Step(90, 0.05);
    EXPECT_EQ(Statue(1)->transform()->childCount(), 1);
    kit.Step(20, 0.05);
    EXPECT_EQ(Statue(1)->transform()->childCount(), 0);
}

TEST_F(MapTest, TouristsAreCappedAtTheRoadCellsAndWalkToPlinthsWhenNoStatueStands) {
    Load(3);
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 5, false));
    ASSERT_EQ(map->m_touristsList.size(), kRoads.size());
    std::set<std::pair<int32_t, int32_t>> used;
    for (auto& [id, tourist] : map->touristMap_) used.insert({tourist->x, tourist->y});
    EXPECT_EQ(used, (std::set<std::pair<int32_t, int32_t>>{{1, 1}, {1, 3}, {3, 4}}));
    for (auto* t : map->m_touristsList) {
        const float speed = t->GetComponent<engine::NavMeshAgent>()->speed;
        EXPECT_GE(speed, 0.2f - 1e-4f);
        EXPECT_LE(speed, 0.9f + 1e-4f);
    }
    kit.Step(10, 0.05);
    ASSERT_EQ(map->m_touristsScriptList.size(), kRoads.size());
    // No statue model stands: every destination is a plinth.
    ASSERT_TRUE(map->m_statusPosList.empty());
    for (TouristManAI* w : map->m_touristsScriptList) {
        if (!w->m_running) continue;
        float nearest = 1e9f;
        for (Vector3 p : map->m_blocksPosList) nearest = std::min(nearest, Vector3::Distance(p, w->m_destPosition));
        EXPECT_NEAR(nearest, 0.4f, 1e-3f);
    }
    // The guide's tourist and camera.
    kit.root()->AddComponent<GuideManager>();
    PanelLinks::Renew();
    GuideMuseumView* guide = GuideManager::MuseumView();
    ASSERT_EQ(guide, map);
    bool made = false;
    guide->CreateTourist(9, 2, 3, [&] { made = true; });
    EXPECT_TRUE(made);
    EXPECT_TRUE(map->touristMap_.contains(9));
    guide->SetCameraPos(3, 4, 30);
    EXPECT_EQ(map->rtsCamera_->LookAt, Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(map->rtsCamera_->Distance, 30);
}

TEST_F(MapTest, ShowingTheScreenFadesItsMaskAndOnlyAShownMuseumTakesGestures) {
    Load(3, [](sp::Museum& m) { Place(m, 10001); });
    Write("Museum1.Text", Museum(kPlaces, kRoads).ToFile());
    ASSERT_TRUE(LoadAndSettle("Museum1.Text", 0, false));
    screen.mask = engine::GameObject::Create("Mask")->AddComponent<engine::Image>();
    // The loading panel open again, as while a map loads: its look goes as the fade starts.
    UIManager::Open(ScenesLoadArgs{.type = table::BattleType::Museum});
    engine::GameObject* loading = UIManager::Instance->GetUI(UIPanel::ScenesLoad)->gameObject();
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_EQ(screen.mask->color, engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(screen.mask->raycastTarget);
    kit.Step(9, 0.05);  // still waiting
    EXPECT_FLOAT_EQ(screen.mask->color.a, 1);
    EXPECT_TRUE(loading->activeSelf());
    kit.Step(2, 0.05);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::ScenesLoad));
    UIManager::Close(UIPanel::ScenesLoad);
    kit.Step(38, 0.05);
    EXPECT_FLOAT_EQ(screen.mask->color.a, 0);
    EXPECT_FALSE(screen.mask->raycastTarget);
    // A pinch zooms while shown, not while hidden or locked.
    engine::Gesture pinch;
    pinch.deltaPinch = 50;
    map->rtsCamera_->Distance = 100;
    map->rtsCamera_->MaxDistance = 160;
    map->rtsCamera_->MinDistance = 20;
    engine::Gestures::On_Pinch().Raise(pinch);
    const float zoomed = map->rtsCamera_->Distance;
    EXPECT_LT(zoomed, 100);
    host->SetActive(false);
    engine::Gestures::On_Pinch().Raise(pinch);
    EXPECT_FLOAT_EQ(map->rtsCamera_->Distance, zoomed);
    host->SetActive(true);
    map->SetLockCamera(true);
    engine::Gestures::On_Pinch().Raise(pinch);
    EXPECT_FLOAT_EQ(map->rtsCamera_->Distance, zoomed);
}
