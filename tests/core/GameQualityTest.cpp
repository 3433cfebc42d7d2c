// The battle's quality watch: slow-frame windows from the common row's CheckFps stepping the
// quality down through the settings screen's switch, the end restoring the saved level, and no
// minor effects at four-fold speed.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/ui/GameQuality.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/UIHooks.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;

class SettingsSwitch : public UIController, public ResolutionSwitcher {
public:
    std::vector<int32_t> switched;
    void SwitchResolution(int32_t quality) override { switched.push_back(quality); }
};

class QualityWatch : public ::testing::Test {
protected:
    QualityWatch() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        UseCheck({25, 300, 30});
        kit.Register(UIPanel::Setting, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<SettingsSwitch>(); });
        kit.LoadPanels();
        settings = kit.ui().GetUI<SettingsSwitch>(UIPanel::Setting);
        save = kit.root()->AddComponent<SaveManager>();
        save->m_device.QualityLevel = static_cast<int32_t>(Quality::High);
        fps = kit.root()->AddComponent<Fps>();
        engine::GameObject* battle = engine::GameObject::Create("Battle");
        battle->SetActive(false);
        watch = battle->AddComponent<GameQuality>();
        watch->Begin();
    }
    ~QualityWatch() override {
        ResManager::Config = nullptr;
        engine::Paths::SetPersistentDataPath("");
    }
    static void UseCheck(std::vector<int32_t> check) {
        ResManager::Config =
            tabletest::Prepared([&](table::ConfigTables& t) { t.Common.emplace_back().CheckFps = check; });
    }
    // One window of `frames` checks of which the first `slow` are below the floor.
    void Window(int32_t frames, int32_t slow) {
        for (int32_t i = 0; i < frames; ++i) {
            fps->value = i < slow ? 20.0f : 60.0f;
            watch->CheckFps();
        }
    }
    testsupport::TempFolder folder;
    PanelKit kit;
    SettingsSwitch* settings = nullptr;
    SaveManager* save = nullptr;
    Fps* fps = nullptr;
    GameQuality* watch = nullptr;
};

TEST_F(QualityWatch, NinetyOneSlowFramesOfThreeHundredLowerTheQuality) {
    EXPECT_EQ(watch->fps.Get(), fps);
    EXPECT_EQ(watch->quality, Quality::High);
    Window(300, 90);  // 90/300 = 30 %: not above
    EXPECT_EQ(watch->quality, Quality::High);
    EXPECT_EQ(watch->checkTimes, 0);
    EXPECT_EQ(watch->lowTimes, 0);
    EXPECT_TRUE(settings->switched.empty());
    Window(300, 91);
    EXPECT_EQ(watch->quality, Quality::Medium);  // one step per window
    EXPECT_EQ(settings->switched, (std::vector<int32_t>{2}));
    // The window's last frame is not sampled: 90 slow among the first 299 and a slow last one.
    Window(299, 90);
    fps->value = 1;
    watch->CheckFps();
    EXPECT_EQ(watch->quality, Quality::Medium);
    Window(300, 300);
    Window(300, 300);
    EXPECT_EQ(watch->quality, Quality::VeryLow);
    EXPECT_EQ(settings->switched, (std::vector<int32_t>{2, 1, 4}));
    Window(300, 300);  // at VeryLow nothing happens
    EXPECT_EQ(watch->checkTimes, 0);
    EXPECT_EQ(settings->switched.size(), 3u);
    EXPECT_EQ(save->m_device.QualityLevel, 3);  // the saved level is kept

    watch->End();
    EXPECT_EQ(settings->switched.back(), 3);
    watch->Begin();
    EXPECT_EQ(watch->quality, Quality::High);
    watch->End();  // nothing lowered: nothing switched
    EXPECT_EQ(settings->switched.size(), 4u);
}

TEST_F(QualityWatch, AWindowOfNoFramesNeverLowers) {
    UseCheck({25, 0, 30});
    Window(10, 10);
    EXPECT_EQ(watch->quality, Quality::High);
    UseCheck({25});  // a broken row checks nothing
    Window(10, 10);
    EXPECT_EQ(watch->checkTimes, 0);
}

TEST_F(QualityWatch, NoMinorEffectsAtFourFoldSpeed) {
    engine::GameObject* fx = engine::GameObject::Create("fx_hit");
    fx->SetActive(false);
    engine::SpawnPool* pool = engine::PoolManager::Create(EffectSpawn::kPoolName);
    engine::PrefabPool* pp = pool->CreatePrefabPool(EffectSpawn::kSettings.Make(fx));
    watch->gameObject()->SetActive(true);  // the battle screen is shown: the watch runs each frame
    engine::Time::SetTimeScale(2);
    kit.Step();
    EXPECT_EQ(pp->limitAmount, 3);
    engine::Time::SetTimeScale(4);
    kit.Step();
    EXPECT_EQ(pp->limitAmount, 0);
    EXPECT_EQ(pool->Spawn(fx), nullptr);
    engine::Time::SetTimeScale(2);
    kit.Step();
    EXPECT_EQ(pp->limitAmount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(pool->Spawn(fx), nullptr);
    EXPECT_EQ(pool->Spawn(fx), nullptr);
    engine::Time::SetTimeScale(1);
}

}  // namespace
