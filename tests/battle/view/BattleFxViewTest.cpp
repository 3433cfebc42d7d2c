// The battle's sights and sounds on a bare engine: pooled sounds, the icons flying to the HUD
// counters by item and count, the level-up effect and the particle effect's fading return.
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "battle/view/render/BattleFxView.h"
#include "battle/view/render/XShake.h"
#include "core/ui/EffectWidgets.h"
#include "engine/AudioSource.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "tutorial/GuideManager.h"

namespace {

// Sets up the pools and HUD counters that BattleFxView works with, so that its effects can be
// checked by counting spawned instances. The constructor fills an "Effect" pool and an "Audio"
// pool with inactive prefabs and gives the view two counter transforms. The tests then call the
// view, advance time with Tick where it matters, and read the pool or the returned object. The
// pools are registered with a static manager, so the destructor clears them before the next test.
// The shake tests further down use a fixture of their own with just a camera.
class BattleFxViewTest : public EngineTest {
protected:
    BattleFxViewTest() {
        effects = engine::PoolManager::Create("Effect");
        for (const char* name : {"goup", "gold1", "gold2", "gold3", "energy1", "energy2", "energy3", "spark"}) {
            engine::GameObject* prefab = engine::GameObject::Create(name);
            // The string_view compares characters; comparing the raw pointers would compare
            // addresses.
            if (std::string_view(name) == "spark") {
                // The particle system sits on a child, so code that looks only at the effect's
                // root would not find it.
                engine::GameObject* trail = engine::GameObject::Create("trail");
                trail->transform()->SetParent(prefab->transform(), false);
                trail->AddComponent<engine::ParticleSystem>();
            }
            prefab->SetActive(false);
            effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(prefab));
        }
        engine::SpawnPool* audio = engine::PoolManager::Create("Audio");
        engine::GameObject* hit = engine::GameObject::Create("hit");
        hit->AddComponent<engine::AudioSource>();
        hit->SetActive(false);
        audio->CreatePrefabPool(std::make_unique<engine::PrefabPool>(hit));
        fx.GoldTarget = engine::GameObject::Create("GoldText")->transform();
        fx.MovePointTarget = engine::GameObject::Create("MovePointText")->transform();
    }
    ~BattleFxViewTest() override { engine::PoolManager::DestroyAll(); }

    engine::SpawnPool* effects = nullptr;
    BattleFxView fx;
};

TEST_F(BattleFxViewTest, IconsFlyByItemAndCountToTheirCounter) {
    struct Case {
        BattleItemType type;
        int32_t count;
        bool guide;
        int32_t flown;
    };
    // The two MovePoint cases differ only in the guide flag, 8 icons against none, while Life
    // flies 4 with the flag off.
    for (const Case c : {Case{BattleItemType::Gold, 5, true, 0}, Case{BattleItemType::Gold, 95, true, 8},
                         Case{BattleItemType::MovePoint, 30, true, 8}, Case{BattleItemType::MovePoint, 30, false, 0},
                         Case{BattleItemType::Life, 40, false, 4}}) {
        engine::GameObject* guideGo = engine::GameObject::Create("Guide");
        guideGo->SetActive(false);
        auto* guide = guideGo->AddComponent<GuideManager>();
        guide->MovePointEffect = c.guide;
        GuideManager::Instance = guide;
        // Icons of earlier cases are still spawned, so each case measures the difference; by the
        // last one the pool already holds 16.
        const int32_t before = effects->spawnedCount();
        fx.FlyFx(FixVector3(), c.type, c.count, false);
        EXPECT_EQ(fx.LastFlown, c.flown) << c.count;
        EXPECT_EQ(effects->spawnedCount() - before, c.flown);
        // The instance pointer is static and would otherwise carry this guide into later calls and
        // tests.
        GuideManager::Instance = nullptr;
    }
    fx.GoldTarget = nullptr;
    // The same call flew 8 icons in the loop above, so the missing target alone makes the
    // difference.
    fx.FlyFx(FixVector3(), BattleItemType::Gold, 95, false);
    EXPECT_EQ(fx.LastFlown, 0) << "without a counter nothing flies";
}

TEST_F(BattleFxViewTest, SoundsComeFromTheAudioPoolOnlyForKnownNames) {
    engine::AudioSource* source = BattleFxView::PlayPooledSound("hit", true);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(BattleFxView::PlayPooledSound("missing", false), nullptr);
}

TEST_F(BattleFxViewTest, TheLevelUpEffectIsGoupAtThePoint) {
    fx.PlayLevelUpEffect(FixVector3(Fix64(2), Fix64(0), Fix64(3)));
    ASSERT_EQ(effects->spawnedCount(), 1);
}

TEST_F(BattleFxViewTest, ADespawnedParticleEffectStaysActiveFiveSecondsWithEmissionOff) {
    engine::Transform* spark = BattleFxView::SpawnParticleEffect(*effects, "spark");
    ASSERT_NE(spark, nullptr);
    auto* ps = spark->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->emission.enabled);
    BattleFxView::DespawnParticleEffect(*effects, spark);
    EXPECT_FALSE(ps->emission.enabled);
    // 48 ticks of 0.1 make 4.8 s, just short of the five seconds, and the 5 further ticks reach
    // 5.3 s. The margin on both sides keeps rounding of the step from deciding the result.
    for (int i = 0; i < 48; ++i) Tick(0.1);
    EXPECT_TRUE(spark->gameObject()->activeSelf());
    for (int i = 0; i < 5; ++i) Tick(0.1);
    EXPECT_FALSE(spark->gameObject()->activeSelf());
}

}  // namespace

namespace {

// Gives the view a camera away from the world origin, so that a return to the starting place can't
// be mistaken for a reset to zero.
class ShakeTest : public EngineTest {
protected:
    ShakeTest() {
        camera = engine::GameObject::Create("Camera");
        camera->transform()->SetPosition(engine::Vector3{1, 10, 2});
        fx.CameraObject = camera;
    }
    engine::GameObject* camera = nullptr;
    BattleFxView fx;
};

TEST_F(ShakeTest, AReRequestedShakeKeepsItsFirstOriginAndTheEndPutsTheCameraBack) {
    fx.Shake(1.0f, 2.0f, 0.05f, 1.15f);
    Tick(0.05);
    Tick(0.05);
    EXPECT_NE(camera->transform()->position(), (engine::Vector3{1, 10, 2})) << "it swings";
    // Asked for while the camera is displaced. Taking the origin afresh here would make the swung
    // position the resting place, and the camera would end up shifted.
    fx.Shake(1.0f, 2.0f, 0.05f, 1.15f);
    ASSERT_NE(camera->GetComponent<XShake>(), nullptr);
    EXPECT_EQ(camera->GetComponent<XShake>()->Origin(), (engine::Vector3{1, 10, 2}));
    // 30 ticks of 0.05 run 1.5 s, long enough for the repeated shake to finish.
    for (int i = 0; i < 30; ++i) Tick(0.05);
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 10, 2}));
    EXPECT_EQ(camera->GetComponent<XShake>(), nullptr) << "the shake is gone";
}

TEST_F(ShakeTest, StopPutsTheCameraBackAtOnce) {
    fx.Shake(1.5f, 2.0f, 0.05f, 1.15f);
    Tick(0.05);
    Tick(0.05);
    fx.StopShake();
    // The position is checked before any further tick, the component's removal only after two
    // more.
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 10, 2}));
    Tick(0.05);
    Tick(0.05);
    EXPECT_EQ(camera->GetComponent<XShake>(), nullptr);
    // Halfway from 0 to 2 along x gives 1.
    EXPECT_EQ(XShake::SpringFly({0, 0, 0}, {2, 0, 0}, 1.0f, 0.5f), (engine::Vector3{1, 0, 0}));
}

}  // namespace
