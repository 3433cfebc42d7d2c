// The loading panel on the panel kit with the sample tables and maps: a one-sided load from the
// map file to the battle screen, and every map that cannot be had ending on the error dialog and
// the main screen with the stage back at UnBattle.
#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/PropController.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/BattleScene.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/render/MapSceneBuilder.h"
#include "battle/view/render/MeshCombine.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/ShadowProjector.h"
#include "battle/view/render/UnitSpawnViews.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/Quality.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/ui/UIManager.h"
#include "core/ui/WidgetHooks.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Paths.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/Web.h"
#include "pvp/PvpSystem.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"
#include "tests/battle/session/panels/PanelTestNames.h"

namespace {

using sessionpanels::kSample;

// The battle screen: keeps the two battle objects it was opened with.
class ScreenRecorder : public UIController {
public:
    // It is static because the UI kit creates the panel and a test has no pointer to it when the
    // load opens it. The list therefore outlives a test, so the fixture's constructor clears it,
    // and the test that loads several maps clears it again before each load. The pointers are not
    // owned.
    static inline std::vector<std::pair<Battle*, Battle*>> opened;
    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        if (objs.size() != 2) {
            why = "two battle objects";
            return false;
        }
        // The pointer form of any_cast yields null on another type instead of throwing. An
        // argument that holds no Battle* is thus recorded as nullptr, the same as an empty side,
        // and a test has to check the pointers and not just the number of entries.
        auto battle = [](const std::any& a) {
            const auto* b = std::any_cast<Battle*>(&a);
            return b ? *b : nullptr;
        };
        opened.emplace_back(battle(objs[0]), battle(objs[1]));
        return true;
    }
};
// Stands for the main screen, of which the tests ask nothing but whether it is open.
class Plain : public UIController {};
// The pair panel: takes the two records.
class PairPanel : public UIController {
public:
    // A wrong argument count makes the open fail without a reason text; the records themselves are
    // not looked at.
    bool TakeArgs(const UIObjects& objs, std::string&) override { return objs.size() == 2; }
};

// Fixture for loads that run through real files. The package folder plays the streaming assets,
// the kit supplies panels and frames, and each test opens the loading panel with one or two battle
// records and steps until something observable has happened.
class BattleLoad : public ::testing::Test {
protected:
    // The order matters. The paths must point at the temporary folders before a load fetches a
    // map, the panels must be registered before LoadPanels, and the config must be set before
    // Campaign() builds a hero from it.
    BattleLoad() {
        engine::Paths::SetStreamingAssetsPath(package.Path());
        engine::Paths::SetPersistentDataPath(persistent.Path());
        ScreenRecorder::opened.clear();
        kit.Register(UIPanel::BattleLoad, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<BattleLoadController>();
            BattleLoadController::Build(root);
        });
        kit.Register(UIPanel::Battle, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<ScreenRecorder>(); });
        kit.Register(UIPanel::WinOneButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<WinOneButtonController>();
            WinOneButtonController::Build(root);
        });
        kit.Register(UIPanel::Main, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<Plain>(); });
        kit.Register(UIPanel::PvpPair, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<PairPanel>(); });
        kit.LoadPanels();
        // The tables come straight from the sample folder, not through the package, so the package
        // holds nothing but the maps a test may ask for.
        auto bytes = engine::Files::ReadBytes(kSample + "/Config.bin");
        EXPECT_TRUE(bytes);
        auto loaded = table::LoadConfigFile(*bytes);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        ResManager::Config = std::shared_ptr<const table::Config>(std::move(*loaded));
        // The maps land in the top level of the package under their own names. A name outside this
        // list, or one with a folder in front, finds no file, which the failure test relies on.
        for (const char* name : {"map1011.Text", "map1031.Text", "map1041.Text", "map3001.Text"}) {
            auto map = engine::Files::ReadBytes(kSample + "/" + name);
            EXPECT_TRUE(map);
            EXPECT_TRUE(engine::Files::WriteBytes(package.File(name), *map, engine::MissingFolders::Create));
        }
        // This file can be fetched, but its three bytes do not make a map. It separates a failure
        // after the fetch from a failure of the fetch itself.
        EXPECT_TRUE(engine::Files::WriteBytes(package.File("broken.Text"), std::vector<uint8_t>{1, 2, 3},
                                              engine::MissingFolders::Create));
        // The builder has to be registered first, since Build looks it up by this name. The result
        // is added under the resource path of the battle root, and the sample bundle test clears
        // it again to load the published one.
        engine::TemplateBuilders::Register("BattleRoot", testsupport::BattleScreenKit::RootTemplate);
        rootTemplate =
            std::make_shared<engine::PrefabAsset>("battle", engine::TemplateBuilders::Build("BattleRoot", "battle"));
        engine::Resources::Add("Battle/battle", rootTemplate);
        // The managers become components of the kit's root, so the Instance pointers can be read
        // only after this call.
        testsupport::MakeManagers<ResManager, BattleSystem>(*kit.root());
        res = ResManager::Instance;
        battles = BattleSystem::Instance;
    }
    ~BattleLoad() override {
        // The scene, the config, the paths and the resources are static and would otherwise leak
        // into the next test. This body runs before the members are destroyed, so the web layer,
        // whose fetch runs on a thread, is shut down while the package folder still exists.
        BattleScene::Latest() = nullptr;
        engine::Web::Shutdown();
        ResManager::Config = nullptr;
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
        engine::Resources::Clear();
    }

    // The sample campaign's first check point.
    static std::shared_ptr<BattleInfo> Campaign(const std::string& map) {
        // Needs ResManager::Config to be set, because the hero is built from it. Each call returns
        // a fresh record, so a test may change its copy freely.
        auto info = std::make_shared<BattleInfo>();
        info->hero = BattleInfo::Hero(1001, 21, 2, 10011, true, ResManager::Config.get());
        // Each tower id is split at its last two digits: 10101 gives {10101, 101, 1} and 50101
        // gives {50101, 501, 1}.
        for (int32_t id : {10101, 20101, 30101, 40101, 50101}) info->towerList.push_back({id, id / 100, id % 100});
        info->MapID = map;
        info->Mode = 101011;
        info->RandomSeed = 1011;
        info->BattleType = table::BattleType::Pve;
        info->Playerinfo.uid = 1;
        return info;
    }
    // The opponent is left at its default, which makes the load one-sided. The open already does
    // work before the first frame: tests read the battle stage and the requested tip right after
    // it.
    void OpenLoad(const std::shared_ptr<BattleInfo>& info) { kit.Open(BattleLoadArgs{.self = info}); }
    // Frames until the load has ended one way or the other (the map fetch runs on a thread).
    bool RunLoad() {
        // The limit is wall-clock time, not a number of frames, because the fetch thread decides
        // how many frames pass. True means only that the panel has closed, which a failed load
        // does too, so callers also look at `failure`. False means it was still open after ten
        // seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (UIManager::IsOpened(UIPanel::BattleLoad)) {
            if (std::chrono::steady_clock::now() > end) return false;
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Dereferences the latest scene, so it may be called only after a load has built one. The
    // result is null when the camera object has no RtsCamera.
    RtsCamera* Camera() const { return BattleScene::Latest()->GameCamera->gameObject()->GetComponent<RtsCamera>(); }
    // A sample match: the player on side 1 against the robot on side 2 of map3001.
    std::pair<std::shared_ptr<BattleInfo>, std::shared_ptr<BattleInfo>> Match() {
        // Two separate records are made so that side, uid and hero can differ.
        auto own = Campaign("map3001.Text");
        auto robot = Campaign("map3001.Text");
        // Both sides must agree on these three values. They replace the campaign values that
        // Campaign() wrote, while the map name stays the same on both.
        for (auto* side : {own.get(), robot.get()}) {
            side->BattleType = table::BattleType::Pvp;
            side->Mode = 400001;
            side->RandomSeed = 3001;
        }
        own->Side = 1;
        robot->Side = 2;
        robot->IsRobot = true;
        robot->Playerinfo.uid = 2;
        robot->hero = BattleInfo::Hero(1002, 15, 2, 10021, true, ResManager::Config.get());
        return {own, robot};
    }
    // With an opponent given the load becomes a match. Whether it waits for a start signal depends
    // on the opponent's IsRobot.
    void OpenMatch(const std::shared_ptr<BattleInfo>& own, const std::shared_ptr<BattleInfo>& opponent) {
        kit.Open(BattleLoadArgs{.self = own, .opponent = opponent});
    }
    // Frames (50 ms each, the fetch on a thread) until `done`.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so the run stops on the first frame that
        // meets it and takes none if it already holds. Unlike RunLoad it also serves a live match,
        // whose loading panel stays open while it waits.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are destroyed in reverse order, so the kit with its panels and managers goes before
    // the two folders.
    std::shared_ptr<engine::PrefabAsset> rootTemplate;
    testsupport::TempFolder package;
    testsupport::TempFolder persistent;
    testsupport::PanelKit kit;
    // Both point at components on the kit's root and are not owned here.
    ResManager* res = nullptr;
    BattleSystem* battles = nullptr;
};

TEST_F(BattleLoad, AOneSidedBattleGoesFromItsMapFileToTheBattleScreen) {
    // The capture starts before the open so that it also holds the line with the loading time,
    // which is looked for further down.
    base::LogCapture log;
    OpenLoad(Campaign("map1011.Text"));
    // The stage changes with the open itself, before the map has been fetched. The failure tests
    // check that it is taken back.
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
    ASSERT_TRUE(RunLoad());
    // The controller can still be reached after its panel has closed, which is how the outcome of
    // a finished load is read.
    auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->failure.empty()) << load->failure;
    EXPECT_EQ(load->progress, 100);
    EXPECT_EQ(load->state, "loading over");

    ASSERT_EQ(ScreenRecorder::opened.size(), 1u);
    Battle* own = ScreenRecorder::opened[0].first;
    ASSERT_NE(own, nullptr);
    // The screen gets two arguments in a one-sided battle as well; the second is a null Battle*.
    EXPECT_EQ(ScreenRecorder::opened[0].second, nullptr);
    EXPECT_EQ(battles->m_battle, own);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PvpPair));

    auto scene = BattleScene::Latest();
    ASSERT_NE(scene, nullptr);
    engine::Transform* root = scene->RootGo->transform();
    EXPECT_EQ(scene->RootGo->name(), "BattleRoot");
    for (const char* name : {"Self", "Pool", "Map", "Dummy"}) EXPECT_NE(root->Find(name), nullptr) << name;
    EXPECT_EQ(root->Find("Opponent"), nullptr);
    for (const char* pool : {"Unit", "Effect", "MinorEffect", "Path", "UI", "Audio"})
        EXPECT_NE(engine::PoolManager::Get(pool), nullptr) << pool;
    EXPECT_TRUE(scene->UnitPool->HasPrefab("emptyxyz"));
    // One side needs one map builder; the robot match below ends with three.
    EXPECT_EQ(scene->Builders.size(), 1u);
    EXPECT_EQ(scene->OwnMap->MapId, 1011);
    bool timed = false;
    // rfind with position 0 matches at the start of the line only, so this asks whether a line
    // begins with the prefix. The time that follows varies and is not compared.
    for (const auto& line : log.Lines()) timed = timed || line.text.rfind("loading time ", 0) == 0;
    EXPECT_TRUE(timed);
    EXPECT_EQ(root->GetComponent<BattleInput>()->battle, own);
    EXPECT_EQ(root->GetComponent<BattleRegion>(), nullptr);
    // The side's units are shown (on this package's bare bundles only dummies have a model).
    EXPECT_NE(dynamic_cast<UnitSpawnViews*>(own->UnitViews.get()), nullptr);
    // No hero-born limit: the map's pieces are combined.
    EXPECT_NE(scene->MapGo->GetComponent<MeshCombine>(), nullptr);
    const MapInfo& m = *scene->OwnMap;
    auto* shadow = root->FindDeep("ShadowProjector")->gameObject()->GetComponent<ShadowProjector>();
    EXPECT_TRUE(shadow->initialised);
    // The centre is the map's lower left corner plus half its size, and the receiver is scaled by
    // an eighth of the size. A map with MapLeft 0 and MapX 16 would give a centre x of 8 and an x
    // scale of 2.
    EXPECT_EQ(shadow->center, engine::Vector2(m.MapLeft + m.MapX * 0.5f, m.MapDown + m.MapY * 0.5f));
    EXPECT_EQ(root->FindDeep("ShadowReceiver")->localScale(), engine::Vector3(m.MapX * 0.125f, 1, m.MapY * 0.125f));

    // The camera opens at 62 / 80 and reaches 45 / 35 after 2.0 s; smoothing starts then.
    RtsCamera* camera = Camera();
    // The load is over here but the opening camera move is not, so distance and tilt are still
    // above their final values.
    EXPECT_FALSE(camera->Smoothing);
    EXPECT_GT(camera->Distance, 45);
    EXPECT_FALSE(camera->BoundsWithEdge);
    const BattleGrid hero = m.GetHeroPathPos();
    EXPECT_EQ(camera->LookAt.x, static_cast<float>(hero.x));
    EXPECT_EQ(camera->LookAt.z, static_cast<float>(hero.y));
    EXPECT_EQ(camera->MaxBounds,
              engine::Vector3(static_cast<float>(m.MaxBounds.x), 0, static_cast<float>(m.MaxBounds.y)));
    // One second leaves the two-second move unfinished. The 1.1 s after it bring the total to 2.1
    // s, just past the end, where the exact final values hold.
    kit.StepSeconds(1.0);
    EXPECT_FALSE(camera->Smoothing);
    EXPECT_GT(camera->Tilt, 35);
    kit.StepSeconds(1.1);
    EXPECT_TRUE(camera->Smoothing);
    EXPECT_FLOAT_EQ(camera->Distance, 45);
    EXPECT_FLOAT_EQ(camera->Tilt, 35);
}

// Each case changes the map, the battle type or the device quality and reads the effect on three
// things: the automatic player, the combining of the map's pieces and the shadow.
TEST_F(BattleLoad, TheMapsLimitsAndTheDevicesQualityShapeTheLoad) {
    struct Case {
        const char* what;
        const char* map;
        table::BattleType type;
        Quality quality;
        bool automatic;  // UseDefenseAI after the load, and an automatic player
        bool combined;   // MeshCombine on "Map"
        bool shadow;
    };
    // The first two cases differ in battle type alone, so the map is what brings the automatic
    // player. The last two show that combining and shadow are independent: one has the shadow
    // without combining, the other the reverse.
    const Case cases[] = {
        {"a hero-replacing map in a card dungeon", "map1041.Text", table::BattleType::Dungen, Quality::High, true, true,
         true},
        {"a hero-replacing campaign map keeps its automatic player", "map1041.Text", table::BattleType::Pve,
         Quality::High, true, true, true},
        {"doors can be placed", "map1031.Text", table::BattleType::Pve, Quality::High, false, false, true},
        {"a very low device", "map1011.Text", table::BattleType::Pve, Quality::VeryLow, false, true, false},
    };
    auto* saves = kit.root()->AddComponent<SaveManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the open, because the load takes the device's quality into account while it
        // builds the scene.
        saves->m_device.QualityLevel = static_cast<int32_t>(c.quality);
        ScreenRecorder::opened.clear();
        auto info = Campaign(c.map);
        info->BattleType = c.type;
        OpenLoad(info);
        ASSERT_TRUE(RunLoad());
        auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
        ASSERT_TRUE(load->failure.empty()) << load->failure;
        ASSERT_EQ(ScreenRecorder::opened.size(), 1u);
        auto scene = BattleScene::Latest();
        EXPECT_EQ(info->UseDefenseAI, c.automatic);
        // The side's DefenseAI is checked only where it is expected; for the other cases the flag
        // on the record has to do.
        if (c.automatic) {
            EXPECT_NE(scene->Run->Side(0).DefenseAI, nullptr);
        }
        EXPECT_EQ(scene->MapGo->GetComponent<MeshCombine>() != nullptr, c.combined);
        auto* shadow =
            scene->RootGo->transform()->FindDeep("ShadowProjector")->gameObject()->GetComponent<ShadowProjector>();
        // The projector component exists on every device. What the quality decides is whether it
        // gets initialised.
        EXPECT_EQ(shadow->initialised, c.shadow);
    }
}

TEST_F(BattleLoad, ARobotMatchShowsThePairPanelBuildsThreeWorldsAndOpensTheScreenHalfASecondAfterTheClip) {
    auto [own, robot] = Match();
    OpenMatch(own, robot);
    // Two frames of 50 ms are far less than the pair panel's two seconds, so no scene may exist
    // yet.
    kit.Step(2);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PvpPair));
    EXPECT_EQ(BattleScene::Latest(), nullptr);  // the roots wait for the pair panel's 2 s
    // Waits for the battle screen, not for the loading panel, since the screen opening is what the
    // rest of the test examines.
    ASSERT_TRUE(RunUntil([] { return !ScreenRecorder::opened.empty(); }));
    auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    EXPECT_TRUE(load->failure.empty()) << load->failure;
    auto scene = BattleScene::Latest();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Builders.size(), 3u);
    EXPECT_NE(scene->RootGo->transform()->Find("Opponent"), nullptr);
    auto* region = scene->RootGo->GetComponent<BattleRegion>();
    ASSERT_NE(region, nullptr);
    // The region and the screen must hold the very same battle objects, so the pointers themselves
    // are compared.
    EXPECT_EQ(ScreenRecorder::opened[0].first, region->own);
    EXPECT_EQ(ScreenRecorder::opened[0].second, region->opponent);
    EXPECT_NE(region->opponent, nullptr);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PvpPair));
    // 205 is the message the live match test counts as the report of a finished load. A match
    // against a robot must not send one.
    for (const auto& sent : kit.sink().sent) EXPECT_NE(sent.tag, 205);
    // An item used on either side counts into the player's total.
    auto* props = kit.root()->AddComponent<PropSystem>();
    // Each side's handler is called once, so the total is 2 only if both sides feed the same
    // counter. The cast yields null if the side was given another kind of controller, and the
    // check stops the test before it is used.
    for (Battle* side : {region->own, region->opponent}) {
        auto* items = dynamic_cast<PropController*>(side->PropController.get());
        ASSERT_NE(items, nullptr);
        ASSERT_TRUE(items->OnPropUsed);
        items->OnPropUsed();
    }
    EXPECT_EQ(props->UsePropCount, 2);
}

TEST_F(BattleLoad, ALiveMatchReportsItsLoadOnceAndWaitsPausedForTheStartSignal) {
    auto* pvp = kit.root()->AddComponent<PvpSystem>();
    // This run asked for the match (a client sent into a running one would not wait).
    pvp->ReloginPushPvp = false;
    auto [own, opponent] = Match();
    opponent->IsRobot = false;
    own->lastFrameID = 3;
    OpenMatch(own, opponent);
    // The scene can exist before its Run does, so both are asked for, and the null check has to
    // come first.
    ASSERT_TRUE(RunUntil([] { return BattleScene::Latest() && BattleScene::Latest()->Run; }));
    // Many more frames pass while the match waits, so a report sent on each frame would show up as
    // a count above 1.
    kit.StepSeconds(3.0);
    int reports = 0;
    for (const auto& sent : kit.sink().sent) reports += sent.tag == 205;
    EXPECT_EQ(reports, 1);
    auto scene = BattleScene::Latest();
    // This is the waiting state: both sides built but paused, both loading panels still open, and
    // no battle screen.
    EXPECT_TRUE(scene->Run->Side(0).Pause());
    EXPECT_TRUE(scene->Run->Side(1).Pause());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleLoad));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PvpPair));
    EXPECT_TRUE(ScreenRecorder::opened.empty());

    // Calling an empty std::function throws, so the handler is checked first. That it is set shows
    // the waiting load has subscribed to the start signal.
    ASSERT_TRUE(pvp->OnPvpBattleStart);
    pvp->OnPvpBattleStart();
    // The screen follows half a second after the signal: 0.3 s is too early, and 0.6 s in total is
    // enough.
    kit.StepSeconds(0.3);
    EXPECT_TRUE(ScreenRecorder::opened.empty());
    kit.StepSeconds(0.3);
    ASSERT_EQ(ScreenRecorder::opened.size(), 1u);
    EXPECT_FALSE(scene->Run->Side(0).Pause());
    EXPECT_FALSE(scene->Run->Side(1).Pause());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
}

TEST_F(BattleLoad, AMapThatCannotBeHadEndsOnTheErrorDialogAndTheMainScreen) {
    // Three ways to fail: a file whose content is no map, a name without a file, and an existing
    // map asked for under a folder the package does not have.
    for (const char* map : {"broken.Text", "nowhere.Text", "maps/map1011.Text"}) {
        SCOPED_TRACE(map);
        OpenLoad(Campaign(map));
        ASSERT_TRUE(RunLoad());
        auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
        EXPECT_FALSE(load->failure.empty());
        EXPECT_TRUE(ScreenRecorder::opened.empty());
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
        // A failed load must leave nothing behind, neither a stage, a battle nor a scene, or the
        // next pass of this loop would start from a half-built state.
        EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
        EXPECT_EQ(battles->m_battle, nullptr);
        EXPECT_EQ(BattleScene::Latest(), nullptr);
        // Both are closed so that the next map has to open them itself; otherwise its checks would
        // pass on the panels left from this one.
        kit.Close(UIPanel::WinOneButton);
        kit.Close(UIPanel::Main);
    }
}

TEST_F(BattleLoad, AClimbingFloorWhoseMapCannotBeReadEndsTheLoadInsteadOfWaiting) {
    // The map name stays empty because for this battle type the map comes from the floor's row,
    // which is found through the mode.
    auto info = Campaign("");
    info->BattleType = table::BattleType::ClimbingTower;
    const auto& floors = ResManager::Config->ClimbingTower;
    // front() on an empty vector is undefined, so an empty table must end the test here.
    ASSERT_FALSE(floors.empty());
    // The floor is the mode argument, as the battle starter writes it.
    info->Mode = BattleFunc::GetMode(table::BattleType::ClimbingTower, floors.front().id);
    // The floor's map file is not in the package.
    OpenLoad(info);
    // A load that kept waiting for the map would leave the panel open, and RunLoad would return
    // false after ten seconds.
    ASSERT_TRUE(RunLoad());
    auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    EXPECT_NE(load->failure.find("the climbing floor's map cannot be read"), std::string::npos) << load->failure;
    EXPECT_TRUE(ScreenRecorder::opened.empty());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
}

// The load against the published sample set's own bundles and resource index: every template the
// tables (models in capitals among them) and the map ask for is there and registered.
TEST_F(BattleLoad, TheSampleBundlesGiveALoadEveryTemplateItAsksFor) {
    namespace fs = std::filesystem;
    // The files have to be in the package before the manifest is read from it.
    fs::copy(kSample + "/Res", package.File("Res"), fs::copy_options::recursive);
    fs::copy_file(kSample + "/Resources.json", package.File("Resources.json"));
    fs::copy_file(kSample + "/map2011.Text", package.File("map2011.Text"));
    battleview::RegisterBattleAssets();
    // Removes the bare battle root that the fixture registered, so that the root of this load
    // comes from the sample bundles. The manifest is loaded next, and the common prefabs after it.
    engine::Resources::Clear();
    res->LoadAssetBundleMainfest();
    res->CommonGameObjects = res->LoadAllPrefab("common");
    base::LogCapture log;
    OpenLoad(Campaign("map2011.Text"));
    ASSERT_TRUE(RunLoad());
    auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    ASSERT_TRUE(load->failure.empty()) << load->failure;
    // A missing template does not have to fail the load, so the log is searched as well. The
    // capture began after the setup and holds the lines of this load alone.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("no template"), std::string::npos) << line.text;

    auto scene = BattleScene::Latest();
    ASSERT_NE(Camera(), nullptr) << "the sample's Battle/battle has the battle camera";
    engine::Transform* map = scene->MapGo->transform();
    engine::Transform* ground = map->Find("Hit");
    ASSERT_NE(ground, nullptr);
    // The input's drops and taps cast their rays at the "Ground" layer only: the sample's ground
    // stands on it, so a ray down onto a cell hits it.
    EXPECT_EQ(ground->gameObject()->layer(), engine::LayerMask::NameToLayer("Ground"));
    // The ray starts at height 10 above x 3, z 3 and points straight down with a reach of 100. The
    // mask lets it hit nothing but the ground layer, as the input's own rays do.
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(engine::Ray(engine::Vector3(3, 10, 3), engine::Vector3(0, -1, 0)), hit, 100,
                                         engine::LayerMask::GetMask({"Ground"})));
    EXPECT_NE(map->Find("door"), nullptr);
    for (const auto& brush : scene->OwnMap->MapBrushInfoList) {
        // Empty slots, brushes with picture number 0 and museum roads are not expected to have an
        // object; every other brush must have one.
        if (brush && brush->PicNum != 0 && brush->BrushType != EnumBrushType::MuseumRoad) {
            EXPECT_NE(brush->obj, nullptr) << MapSceneBuilder::BrushObjectName(*brush);
        }
    }
    for (const char* unit : {"Barracks", "ArcherTower", "Ranger", "Goblin", "TrollKing", "Ufo", "emptyxyz"})
        EXPECT_TRUE(scene->UnitPool->HasPrefab(unit)) << unit;
    // Both effect pools are checked because each keeps its own prefabs, and a name registered in
    // one is not thereby in the other.
    for (const char* effect : {"fx_arrow_hit", "deathufo", "ufofx"}) {
        EXPECT_TRUE(scene->EffectPool->HasPrefab(effect)) << effect;
        EXPECT_TRUE(scene->MinorEffectPool->HasPrefab(effect)) << effect;
    }
    for (int32_t i = 1; i <= 10; ++i) EXPECT_TRUE(scene->PathPool->HasPrefab("road" + std::to_string(i))) << i;
    for (const char* widget : {"BuildingBar", "BloodBar", "TipsAddItem", "BigTipsAddItem", "TipsCrit"})
        EXPECT_TRUE(scene->UIPool->HasPrefab(widget)) << widget;
    EXPECT_FALSE(scene->AudioPool->prefabPools().empty());

    // The hero is shown by its model, with its road sign under the side's object.
    Battle& own = scene->Run->Side(0);
    ASSERT_NE(own.Hero, nullptr);
    UnitViewComponent* heroView = UnitSpawnViews::ViewOf(*own.Hero);
    ASSERT_NE(heroView, nullptr);
    EXPECT_EQ(heroView->gameObject()->name(), "Ranger");
    ASSERT_NE(heroView->RoadRange(), nullptr);
    // The range marker hangs under the side's object and not under the hero's model.
    EXPECT_EQ(heroView->RoadRange()->parent(), scene->BattleGo->transform());
    EXPECT_NE(heroView->RoadSign(), nullptr);
}

// The tip of a load: the first campaign check point's kind (1000), else the tip the picker chooses.
TEST_F(BattleLoad, TheFirstCheckPointShowsItsOwnKindOfTip) {
    // Replaces the source of the tips: it notes which overload was called and with what kind, and
    // always hands out the same row, so the row shown can be compared by address.
    struct Tips : UILoadingTipsSource {
        std::vector<int32_t> asked;  // -1: the picker's choice
        table::TipsDefine row;
        const table::TipsDefine* GetTips() override {
            asked.push_back(-1);
            return &row;
        }
        const table::TipsDefine* GetTips(int32_t type) override {
            asked.push_back(type);
            return &row;
        }
        void WriteBattleLog(std::string_view, bool) override {}
    } tips;
    tips.row.Content = "tips_1_1";
    // The kit keeps a pointer to this local object, so it is set back to null at the end of the
    // test.
    kit.ui().SetLoadingTipsSource(&tips);
    struct Case {
        table::BattleType type;
        int32_t modeArg;
        int32_t asked;
    };
    // The special tip needs both the campaign type and mode argument 1. Changing either one, as
    // the second and third cases do, leaves the choice to the picker.
    for (const Case c : {Case{table::BattleType::Pve, 1, 1000}, Case{table::BattleType::Pve, 1011, -1},
                         Case{table::BattleType::Endless, 1, -1}}) {
        SCOPED_TRACE(c.modeArg);
        tips.asked.clear();
        auto info = Campaign("map1011.Text");
        info->BattleType = c.type;
        info->Mode = BattleFunc::GetMode(c.type, c.modeArg);
        OpenLoad(info);
        // Checked before any frame has run, so the tip is requested by the open. Comparing the
        // whole list also proves that it is requested exactly once.
        EXPECT_EQ(tips.asked, std::vector<int32_t>{c.asked}) << c.modeArg;
        auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
        ASSERT_NE(load->TipsImage.get(), nullptr);
        EXPECT_EQ(load->TipsImage->tipsDefine, &tips.row);
        // The load is run to its end so that the next case opens a closed panel, not one still
        // loading.
        ASSERT_TRUE(RunLoad());
        // Whichever way the load ended.
        for (UIPanel shown : {UIPanel::Battle, UIPanel::WinOneButton, UIPanel::Main})
            if (UIManager::IsOpened(shown)) kit.Close(shown);
    }
    kit.ui().SetLoadingTipsSource(nullptr);
}

}  // namespace
