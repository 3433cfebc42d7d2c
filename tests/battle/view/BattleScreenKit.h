#pragma once
// The battle-screen kit: the panel kit with the sample tables, the sample maps in a package folder
// and the battle root's template, the loading panel and the battle screen registered for real,
// and the panels the screen opens (the replay loading, the invasion's continue, the encyclopedia,
// the main screen, the error dialog, the pair panel, the result screens, the scene switch) as
// recorders. A test makes real sides from a
// sample set-up (data/sample/battles/) or a record, loads them through the loading panel and gets
// the battle screen shown and running headless:
//
//     testsupport::BattleScreenKit kit;
//     ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
//     kit.panels.Step(10);
//     EXPECT_GT(kit.Own().Frame(), 0);
#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/convert/RunFiles.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/session/panels/BattleLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/ShadowProjector.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Web.h"
#include "engine/ui/UIBuilder.h"
#include "player/PlayerSystem.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"

namespace testsupport {

// A panel the battle screen opens: records each open's objects.
class OpenRecorder : public UIController {
public:
    static inline std::vector<std::pair<UIPanel, UIObjects>> opened;
    UIPanel panel = UIPanel::Main;
    bool TakeArgs(const UIObjects& objs, std::string&) override {
        opened.emplace_back(panel, objs);
        return true;
    }
};

class BattleScreenKit {
public:
    static inline const std::string kSample = SAMPLE_DATA_DIR;

    // `registerMore` registers further panel templates over the recorders (a panel a test needs
    // for real) before the panels are placed.
    explicit BattleScreenKit(const std::function<void(PanelKit&)>& registerMore = {}) {
        engine::Paths::SetStreamingAssetsPath(package.Path());
        engine::Paths::SetPersistentDataPath(persistent.Path());
        OpenRecorder::opened.clear();
        panels.Register(UIPanel::BattleLoad, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<BattleLoadController>();
            BattleLoadController::Build(root);
        });
        panels.Register(UIPanel::Battle, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<BattleController>();
            BattleController::Build(root);
        });
        for (UIPanel recorded : {UIPanel::BattleReplayLoad, UIPanel::BattleEndInvadeContinue, UIPanel::Pokedex,
                                 UIPanel::Main, UIPanel::WinOneButton, UIPanel::PvpPair, UIPanel::BattleEnd,
                                 UIPanel::BattleEndPvPReplay, UIPanel::ScenesLoad})
            panels.Register(recorded, PanelRootKind::AutoSorted,
                            [recorded](engine::UINode& root) { root.Add<OpenRecorder>()->panel = recorded; });
        if (registerMore) registerMore(panels);
        panels.LoadPanels();
        // The tips bar with its line template, where the battle's refusals and hints show.
        tips = MakeTipsBar(panels);
        auto bytes = engine::Files::ReadBytes(kSample + "/Config.bin");
        EXPECT_TRUE(bytes);
        auto loaded = table::LoadConfigFile(*bytes);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        config = std::shared_ptr<table::Config>(std::move(*loaded));
        ResManager::Config = config;
        for (const auto& entry : std::filesystem::directory_iterator(kSample))
            if (entry.path().extension() == ".Text") CopyMap(entry.path().filename().string());
        engine::TemplateBuilders::Register("BattleRoot", RootTemplate);
        engine::Resources::Add("Battle/battle", std::make_shared<engine::PrefabAsset>(
                                                    "battle", engine::TemplateBuilders::Build("BattleRoot", "battle")));
        testsupport::MakeManagers<ResManager, BattleSystem>(*panels.root());
        battles = BattleSystem::Instance;
        players = PlayerSystem::Instance;
    }
    ~BattleScreenKit() {
        BattleScene::Latest() = nullptr;
        engine::Web::Shutdown();
        ResManager::Config = nullptr;
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
        engine::Resources::Clear();
        engine::Time::SetTimeScale(1);
    }
    BattleScreenKit(const BattleScreenKit&) = delete;
    BattleScreenKit& operator=(const BattleScreenKit&) = delete;

    // A sample map under another name in the package folder (the map file name decides some rules).
    void CopyMap(const std::string& name, const std::string& as = "") {
        auto map = engine::Files::ReadBytes(kSample + "/" + name);
        EXPECT_TRUE(map) << name;
        EXPECT_TRUE(
            engine::Files::WriteBytes(package.File(as.empty() ? name : as), *map, engine::MissingFolders::Create));
    }

    // The set-up record of a side of a sample set-up.
    std::shared_ptr<BattleInfo> Setup(const std::string& name, size_t side = 0) const {
        const std::string file = std::string(SAMPLE_SETUPS_DIR) + "/" + name + ".json";
        auto text = engine::Files::ReadText(file);
        EXPECT_TRUE(text) << file;
        auto setup = battlerun::ReadSetup(text ? *text : "", file);
        EXPECT_TRUE(setup.Ok()) << setup.Error();
        auto info = battlerun::MakeInfo(setup->sides.at(side), *config);
        EXPECT_TRUE(info.Ok()) << info.Error();
        return *info;
    }

    // Loads the sides through the loading panel until the battle screen shows; false when the
    // load failed or took longer than ten seconds (the map fetch runs on a thread). The battle
    // starter knows the battle as a start would leave it.
    bool Load(const std::shared_ptr<BattleInfo>& own, const std::shared_ptr<BattleInfo>& opponent = nullptr) {
        battles->m_battle_type = own->BattleType;
        battles->BattleInfo = own;
        panels.Open(BattleLoadArgs{.self = own, .opponent = opponent});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (UIManager::IsOpened(UIPanel::BattleLoad) || !UIManager::IsOpened(UIPanel::Battle)) {
            auto* load = panels.ui().GetUI<BattleLoadController>(UIPanel::BattleLoad);
            if ((load && !load->failure.empty()) || std::chrono::steady_clock::now() > end) return false;
            panels.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    BattleController& Screen() const { return *panels.ui().GetUI<BattleController>(UIPanel::Battle); }
    BattleScene& Scene() const { return *BattleScene::Latest(); }
    Battle& Own() const { return Scene().Run->Side(0); }
    // The objects of the recorded opens of a panel.
    static std::vector<UIObjects> OpensOf(UIPanel panel) {
        std::vector<UIObjects> opens;
        for (const auto& [p, objs] : OpenRecorder::opened)
            if (p == panel) opens.push_back(objs);
        return opens;
    }

    TempFolder package;
    TempFolder persistent;
    PanelKit panels;
    std::shared_ptr<table::Config> config;
    BattleSystem* battles = nullptr;
    PlayerSystem* players = nullptr;
    TipsController* tips = nullptr;

    // "Battle/battle": a camera with the battle camera, the shadow's projector and receiver.
    static void RootTemplate(engine::GameObject& go) {
        auto child = [&](const char* name) {
            engine::GameObject* c = engine::GameObject::Create(name);
            c->transform()->SetParent(go.transform(), false);
            return c;
        };
        battleview::BuildBattleCamera(*child("Camera"));
        child("ShadowProjector")->AddComponent<ShadowProjector>();
        child("ShadowReceiver");
    }
};

}  // namespace testsupport
