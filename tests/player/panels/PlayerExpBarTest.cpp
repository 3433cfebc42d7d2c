// The experience bar on the manual clock over the sample museum levels: the sparks flown per
// amount, the top level, two fly-ins that overlap, the bar run to the new level's share after a
// level rise, and the spark pool made again after the bundles were cleaned.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PlayerPanelsFixture.h"
#include "core/ResManager.h"
#include "engine/Asset.h"
#include "engine/Resources.h"
#include "engine/SpawnPool.h"
#include "player/panels/PlayerExpBar.h"
#include "protocol/player/museum.h"

namespace playerpanelstest {
namespace {

// Each test calls Museum first, since Init reads the level and experience from that record, then
// drives the bar with AddExp and moves the clock by hand. AddExp starts a fly-in whose sparks come
// from a named pool, and the credit reaches the museum only later, where the subscription to
// onAddExp collects it in credits. Tests therefore look at three things at chosen moments: sparks
// in the air, credits made, and what the bar shows.
class PlayerExpBarTest : public PlayerPanelsFixture {
protected:
    // The three spark prefabs are registered before the bar is built, under the names experience1
    // to experience3. ResManager is added because the last test raises its CleanedAllBundle event
    // through the static Instance.
    PlayerExpBarTest() {
        kit.root()->AddComponent<ResManager>();
        RegisterPlayerExpBarAssets();
        for (int k = 1; k <= 3; ++k) {
            const std::string name = "experience" + std::to_string(k);
            engine::Resources::Add("UI/Sequence/" + name,
                                   std::make_shared<engine::PrefabAsset>(
                                       name, engine::TemplateBuilders::Build(PlayerExpBar::kSparkBuilder, name)));
        }
        engine::UINode node(kit.Find("UIRoot/UIpanel"));
        engine::UINode card = node.Child("PlayerExpBar");
        card.Size(600, 140);
        PlayerExpBar::Build(card);
        bar = card.Get<PlayerExpBar>();
        credited = museum->onAddExp.Subscribe([this](int32_t exp) { credits.push_back(exp); });
    }
    // Pools and resources are reached through static calls and outlive the fixture, so a pool left
    // here would be counted by Sparks in the next test of the same process.
    ~PlayerExpBarTest() override {
        engine::PoolManager::DestroyAll();
        engine::Resources::Clear();
    }
    void Museum(int64_t level, int64_t exp) {
        auto record = std::make_shared<SprotoType::player::Museum>();
        record->level(level);
        record->exp(exp);
        museum->museum = record;
    }
    // Gives -1 when there is no pool, which keeps a released pool apart from one that has no spark
    // out.
    int32_t Sparks() const {
        engine::SpawnPool* pool = engine::PoolManager::Get(PlayerExpBar::kPoolName);
        return pool ? pool->spawnedCount() : -1;
    }
    // The museum's experience credits of that amount.
    size_t Credits(int32_t exp) const { return static_cast<size_t>(std::count(credits.begin(), credits.end(), exp)); }
    float Value() const { return bar->ExpSlider->value(); }

    PlayerExpBar* bar = nullptr;
    std::vector<int32_t> credits;
    // Declared after credits, so it is destroyed before the vector its callback writes to.
    base::Subscription credited;
};

TEST_F(PlayerExpBarTest, OneSparkPerExperienceUpToTen) {
    Museum(1, 150);
    bar->Init();
    EXPECT_EQ(kit.TextOf("PlayerExpBar/ExpBar/Value"), "150/300");
    EXPECT_EQ(kit.TextOf("PlayerExpBar/Level"), "1");
    EXPECT_EQ(kit.TextOf("PlayerExpBar/Name"), "Returning Ranger");
    EXPECT_FLOAT_EQ(Value(), 0.5f);
    bar->AddExp(1);
    EXPECT_EQ(Sparks(), 1);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    // Dropping the pool restarts the count: the 10 sparks below belong to the 25 alone, and AddExp
    // has to make a new pool by itself.
    bar->ReleaseEffectPool();
    EXPECT_EQ(Sparks(), -1);
    bar->AddExp(25);
    EXPECT_EQ(Sparks(), 10);
    kit.StepSeconds(3.1);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(PlayerExpBarTest, AtTheTopLevelTheBarIsFullAndCreditingChangesNothing) {
    Museum(5, 0);
    bar->Init();
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(kit.TextOf("PlayerExpBar/ExpBar/Value"), "Top level");
    bar->AddExp(40);
    kit.StepSeconds(3.1);
    // The museum still raises the credit once at the top level; only the display stays as it was.
    EXPECT_EQ(Credits(40), 1u);
    EXPECT_FLOAT_EQ(Value(), 1.0f);
    EXPECT_EQ(kit.TextOf("PlayerExpBar/ExpBar/Value"), "Top level");
}

TEST_F(PlayerExpBarTest, TwoOverlappingFlyInsBothCredit) {
    Museum(2, 100);
    bar->Init();
    bar->AddExp(3);
    kit.StepSeconds(0.3);
    bar->AddExp(4);
    // At 0.3 s the first 3 sparks are still out, so the second call makes 3 + 4 = 7. Each amount
    // must then arrive as its own credit, not as one of 7.
    EXPECT_EQ(Sparks(), 7);
    kit.StepSeconds(1.5);
    EXPECT_EQ(Credits(3), 1u);
    EXPECT_EQ(Credits(4), 1u);
}

TEST_F(PlayerExpBarTest, ALevelRiseRunsTheBarToTheNewLevelsShare) {
    Museum(1, 270);
    bar->Init();
    EXPECT_FLOAT_EQ(Value(), 0.9f);
    // Level 1 needs 300: 270 + 60 = 330 leaves 30 for level 2, which needs 700, so the bar goes
    // from 0.9 to about 0.043.
    bar->AddExp(60);
    kit.StepSeconds(0.75);
    EXPECT_FLOAT_EQ(Value(), 0.9f) << "no target before the credit";
    // The credit at 1.0 s raises the museum to level 2 with 30 of 700.
    kit.StepSeconds(0.3);
    EXPECT_EQ(museum->museum->level(), 2);
    EXPECT_EQ(kit.TextOf("PlayerExpBar/ExpBar/Value"), "30/700");
    EXPECT_EQ(kit.TextOf("PlayerExpBar/Level"), "2");
    // This is 1.05 s after AddExp, just past the credit: the texts already show level 2, while the
    // slider is still on its way between the two shares.
    EXPECT_LT(Value(), 0.9f);
    EXPECT_GT(Value(), 30.0f / 700.0f) << "the bar steps, it does not jump";
    kit.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Value(), 30.0f / 700.0f);
    EXPECT_FALSE(bar->SliderChange);
}

TEST_F(PlayerExpBarTest, ThePoolIsMadeAgainAfterTheBundlesAreCleaned) {
    Museum(1, 0);
    bar->Init();
    bar->AddExp(2);
    ASSERT_NE(bar->effectPool, nullptr);
    // The bar must let go of its own pointer as well as the named pool, so the two checks below
    // look at each separately.
    ResManager::Instance->CleanedAllBundle.Raise();
    EXPECT_EQ(bar->effectPool, nullptr);
    EXPECT_EQ(Sparks(), -1);
    kit.StepSeconds(3.1);
    bar->AddExp(2);
    EXPECT_NE(bar->effectPool, nullptr);
    EXPECT_EQ(Sparks(), 2);
}

}  // namespace
}  // namespace playerpanelstest
