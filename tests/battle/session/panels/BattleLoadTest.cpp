// The loading panel on the panel kit with the sample tables and maps: a one-sided load from the
// map file to the battle screen, and every map that cannot be had ending on the error dialog and
// the main screen with the stage back at UnBattle.
#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/BattleScene.h"
#include "config/Config.h"
#include "config/XTable.h"
#include "base/Log.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/Web.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace {

const std::string kSample = SAMPLE_DATA_DIR;

// The battle screen: keeps the two battle objects it was opened with.
class ScreenRecorder : public UIController {
public:
    static inline std::vector<std::pair<Battle*, Battle*>> opened;
    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        if (objs.size() != 2) {
            why = "two battle objects";
            return false;
        }
        auto battle = [](const std::any& a) {
            const auto* b = std::any_cast<Battle*>(&a);
            return b ? *b : nullptr;
        };
        opened.emplace_back(battle(objs[0]), battle(objs[1]));
        return true;
    }
};
class Plain : public UIController {};

class BattleLoad : public ::testing::Test {
protected:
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
        for (UIPanel p : {UIPanel::Main, UIPanel::PvpPair})
            kit.Register(p, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<Plain>(); });
        kit.LoadPanels();
        auto bytes = engine::Files::ReadBytes(kSample + "/Config.bin");
        EXPECT_TRUE(bytes);
        auto loaded = table::LoadConfigFile(*bytes);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        ResManager::Config = std::shared_ptr<const table::Config>(std::move(*loaded));
        auto map = engine::Files::ReadBytes(kSample + "/map1011.Text");
        EXPECT_TRUE(map);
        EXPECT_TRUE(engine::Files::WriteBytes(package.File("map1011.Text"), *map, engine::MissingFolders::Create));
        EXPECT_TRUE(engine::Files::WriteBytes(package.File("broken.Text"), std::vector<uint8_t>{1, 2, 3},
                                              engine::MissingFolders::Create));
        res = kit.root()->AddComponent<ResManager>();
        battles = kit.root()->AddComponent<BattleSystem>();
    }
    ~BattleLoad() override {
        BattleScene::Current = nullptr;
        engine::Web::Shutdown();
        ResManager::Config = nullptr;
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
    }

    // The sample campaign's first check point.
    static std::shared_ptr<BattleInfo> Campaign(const std::string& map) {
        auto info = std::make_shared<BattleInfo>();
        info->hero = BattleInfo::Hero(1001, 21, 2, 10011, true, ResManager::Config.get());
        for (int32_t id : {10101, 20101, 30101, 40101, 50101}) info->towerList.push_back({id, id / 100, id % 100});
        info->MapID = map;
        info->Mode = 101011;
        info->RandomSeed = 1011;
        info->BattleType = table::BattleType::Pve;
        info->Playerinfo.uid = 1;
        return info;
    }
    void OpenLoad(const std::shared_ptr<BattleInfo>& info) {
        auto table = std::make_shared<XTable>();
        table->Set("self", XValue::Of(info));
        kit.Open(UIPanel::BattleLoad, {table});
    }
    // Frames until the load has ended one way or the other (the map fetch runs on a thread).
    bool RunLoad() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (UIManager::IsOpened(UIPanel::BattleLoad)) {
            if (std::chrono::steady_clock::now() > end) return false;
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    testsupport::TempFolder package;
    testsupport::TempFolder persistent;
    testsupport::PanelKit kit;
    ResManager* res = nullptr;
    BattleSystem* battles = nullptr;
};

TEST_F(BattleLoad, AOneSidedBattleGoesFromItsMapFileToTheBattleScreen) {
    base::LogCapture log;
    OpenLoad(Campaign("map1011.Text"));
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
    ASSERT_TRUE(RunLoad());
    auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->failure.empty()) << load->failure;
    EXPECT_EQ(load->progress, 100);
    EXPECT_EQ(load->state, "loading over");

    ASSERT_EQ(ScreenRecorder::opened.size(), 1u);
    Battle* own = ScreenRecorder::opened[0].first;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ScreenRecorder::opened[0].second, nullptr);
    EXPECT_EQ(battles->m_battle, own);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PvpPair));

    auto scene = BattleScene::Current;
    ASSERT_NE(scene, nullptr);
    engine::Transform* root = scene->RootGo->transform();
    EXPECT_EQ(scene->RootGo->name(), "BattleRoot");
    for (const char* name : {"Self", "Pool", "Map", "Dummy"}) EXPECT_NE(root->Find(name), nullptr) << name;
    EXPECT_EQ(root->Find("Opponent"), nullptr);
    for (const char* pool : {"Unit", "Effect", "MinorEffect", "Path", "UI", "Audio"})
        EXPECT_NE(engine::PoolManager::Get(pool), nullptr) << pool;
    EXPECT_TRUE(scene->UnitPool->HasPrefab("emptyxyz"));
    EXPECT_EQ(scene->Builders.size(), 1u);
    EXPECT_EQ(scene->OwnMap->MapId, 1011);
    bool timed = false;
    for (const auto& line : log.Lines()) timed = timed || line.text.rfind("loading time ", 0) == 0;
    EXPECT_TRUE(timed);
}

TEST_F(BattleLoad, AMapThatCannotBeHadEndsOnTheErrorDialogAndTheMainScreen) {
    for (const char* map : {"broken.Text", "nowhere.Text", "maps/map1011.Text"}) {
        SCOPED_TRACE(map);
        OpenLoad(Campaign(map));
        ASSERT_TRUE(RunLoad());
        auto* load = kit.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
        EXPECT_FALSE(load->failure.empty());
        EXPECT_TRUE(ScreenRecorder::opened.empty());
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
        EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
        EXPECT_EQ(battles->m_battle, nullptr);
        EXPECT_EQ(BattleScene::Current, nullptr);
        kit.Close(UIPanel::WinOneButton);
        kit.Close(UIPanel::Main);
    }
}

TEST_F(BattleLoad, AClimbingFloorWhoseMapCannotBeReadEndsTheLoadInsteadOfWaiting) {
    auto info = Campaign("");
    info->BattleType = table::BattleType::ClimbingTower;
    const auto& floors = ResManager::Config->ClimbingTower;
    ASSERT_FALSE(floors.empty());
    info->Mode = floors.front().id;
    // The floor's map file is not in the package.
    OpenLoad(info);
    ASSERT_TRUE(RunLoad());
    EXPECT_TRUE(ScreenRecorder::opened.empty());
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
}

}  // namespace
