// The battle's sights and sounds on a bare engine: pooled sounds (none with battle sound off),
// loop sounds, effect objects, tips, the icons flying to the HUD counters by item and count, the
// level-up effect and the particle effect's fading return; and on a loaded battle screen: the
// loading's fx, the talk box, red tips, time scale, music rows and the stepper switch.
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/BattleStepper.h"
#include "battle/view/hud/TalkBubbles.h"
#include "battle/view/render/BattleFxView.h"
#include "battle/view/render/FacePath.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/XShake.h"
#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/EffectWidgets.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "support/ClientParts.h"
#include "tutorial/GuideManager.h"

namespace {

// Gives a test a bare engine with two pools, "Effect" and "Audio", and a BattleFxView that finds
// its templates in them by name. A test fires an effect through fx and then counts what the pool
// has out, so the spawned count is the main evidence here. The pools live in the static
// PoolManager, not in the fixture, which is why the fixture has to take them down itself.
class BattleFxViewTest : public EngineTest {
protected:
    BattleFxViewTest() {
        effects = engine::PoolManager::Create("Effect");
        for (const char* name : {"goup", "gold1", "gold2", "gold3", "energy1", "energy2", "energy3", "spark"}) {
            // A template is built whole and switched off before its pool gets it, so the template
            // itself is neither seen nor ticked. A child added to it after this would come too
            // late for the pool's set-up.
            engine::GameObject* prefab = engine::GameObject::Create(name);
            // "spark" carries its particle system on a child, not on its root, so the fading test
            // also covers the search through the children.
            if (std::string_view(name) == "spark") {
                engine::GameObject* trail = engine::GameObject::Create("trail");
                trail->transform()->SetParent(prefab->transform(), false);
                trail->AddComponent<engine::ParticleSystem>();
            }
            prefab->SetActive(false);
            effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(prefab));
        }
        engine::SpawnPool* audio = engine::PoolManager::Create("Audio");
        engine::GameObject* hit = engine::GameObject::Create("hit");
        hit->AddComponent<engine::AudioSource>()->clip = std::make_shared<engine::AudioClip>("hit", 1.0f);
        hit->SetActive(false);
        audio->CreatePrefabPool(std::make_unique<engine::PrefabPool>(hit));
        // The counters the icons fly to. Just these two are set, and the Life case below expects
        // its four icons with nothing more.
        fx.GoldTarget = engine::GameObject::Create("GoldText")->transform();
        fx.MovePointTarget = engine::GameObject::Create("MovePointText")->transform();
    }
    // PoolManager is static, so a pool left behind would be met again by the next test that
    // creates "Effect" or "Audio". This body runs before fx and the base fixture are destroyed.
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
    for (const Case c : {Case{BattleItemType::Gold, 5, true, 0}, Case{BattleItemType::Gold, 95, true, 8},
                         Case{BattleItemType::MovePoint, 30, true, 8}, Case{BattleItemType::MovePoint, 30, false, 0},
                         Case{BattleItemType::Life, 40, false, 4}}) {
        engine::GameObject* guideGo = engine::GameObject::Create("Guide");
        // The guide's object stays inactive. The test needs no running tutorial, just the
        // MovePointEffect flag that is read through GuideManager::Instance: with 30 move points it
        // decides between eight icons and none.
        guideGo->SetActive(false);
        auto* guide = guideGo->AddComponent<GuideManager>();
        guide->MovePointEffect = c.guide;
        GuideManager::Instance = guide;
        // No time passes between the cases, so icons of earlier cases are still out. The
        // difference to this count is what the present case adds.
        const int32_t before = effects->spawnedCount();
        fx.FlyFx(FixVector3(), c.type, c.count, false);
        EXPECT_EQ(fx.LastFlown, c.flown) << c.count;
        EXPECT_EQ(effects->spawnedCount() - before, c.flown);
        // The static pointer would outlive this test. Without the reset the call after the loop,
        // and later tests, would find the last case's guide.
        GuideManager::Instance = nullptr;
    }
    // The Life case left LastFlown at 4, so the 0 below shows that a call which flies nothing
    // still writes the field. The same 95 gold flew eight icons while the counter was there.
    fx.GoldTarget = nullptr;
    fx.FlyFx(FixVector3(), BattleItemType::Gold, 95, false);
    EXPECT_EQ(fx.LastFlown, 0) << "without a counter nothing flies";
}

// No AudioManager is made in this test and the sound still comes, so the battle sound switch is
// not needed for a source to be given.
TEST_F(BattleFxViewTest, SoundsComeFromTheAudioPoolOnlyForKnownNames) {
    engine::AudioSource* source = BattleFxView::PlayPooledSound("hit", true);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(BattleFxView::PlayPooledSound("missing", false), nullptr);
}

TEST_F(BattleFxViewTest, BattleSoundOffGivesNoSoundEvenWithTheTemplate) {
    engine::GameObject* go = engine::GameObject::Create("Managers");
    // The managers have to exist before their Instance pointers are used, and the settings are
    // loaded before the switch is set, so the loaded value cannot overwrite the one the test
    // chooses.
    testsupport::MakeManagers<SaveManager, AudioManager>(*go);
    SaveManager::Instance->LoadSetting();
    auto* audio = AudioManager::Instance;
    audio->m_battle_sound_on(false);
    // The "hit" template is in the pool, so the null here comes from the switch and not from a
    // failed lookup. The loop sound obeys the same switch.
    EXPECT_EQ(BattleFxView::PlayPooledSound("hit", false), nullptr);
    EXPECT_EQ(fx.PlayLoopSound("hit"), nullptr);
    audio->m_battle_sound_on(true);
    FxSound* loop = fx.PlayLoopSound("hit");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsPlaying());
    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(engine::PoolManager::Get("Audio")->spawnedCount(), 0) << "a stopped loop goes back to its pool";
    // Stopping twice must be harmless. Nothing is checked after it, so the test fails here just by
    // crashing; the handle therefore has to stay valid after the first Stop.
    loop->Stop();
}

TEST_F(BattleFxViewTest, AnEffectObjectTurnsStretchesItsBulletPlaysDeathAndGoesBack) {
    engine::GameObject* model = engine::GameObject::Create("arrow");
    engine::GameObject* bullet = engine::GameObject::Create("bullet");
    // StretchLength is expected to reach this child's renderer in the spawned copy, so both the
    // name "bullet" and the place under the model matter.
    bullet->transform()->SetParent(model->transform(), false);
    bullet->AddComponent<engine::ParticleSystemRenderer>();
    auto* anim = model->AddComponent<engine::Animation>();
    engine::AnimationClip death;
    death.name = "death";
    death.length = 0.75f;
    anim->AddClip(death);
    model->SetActive(false);
    effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(model));

    EXPECT_EQ(fx.SpawnEffectObject("Effect", "missing", FixVector3()), nullptr);
    EffectObject* arrow = fx.SpawnEffectObject("Effect", "arrow", FixVector3(Fix64(1), Fix64(0), Fix64(1)));
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(effects->spawnedCount(), 1);
    // Facing +x from (1, 0, 1): a quarter turn about y, answered at once.
    const BodyRotation r = arrow->FaceTo(FixVector3(Fix64(5), Fix64(0), Fix64(1)), 0.0f);
    // The rotation comes back as the four parts of a quaternion. The way from (1, 0, 1) to (5, 0,
    // 1) is (4, 0, 0), which is 90 degrees about y; the tolerance takes up the rounding of the
    // conversion.
    const engine::Vector3 e = engine::Quaternion(r.x, r.y, r.z, r.w).eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 0.01f);
    arrow->StretchLength(2.5f);
    // The false leaves inactive objects out, so the switched-off template cannot be taken for the
    // copy.
    const auto drawn = effects->group()->gameObject()->GetComponentsInChildren<engine::ParticleSystemRenderer>(false);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0]->lengthScale, 2.5f) << "the copy's \"bullet\" child";
    // The answer is the length of the "death" clip in seconds. An object without such a clip
    // answers with a negative number, as "goup" does below, so callers must test the sign before
    // they use it as a waiting time.
    EXPECT_FLOAT_EQ(arrow->PlayDeath(), 0.75f);
    fx.DespawnEffectObject("Effect", arrow);
    EXPECT_EQ(effects->spawnedCount(), 0);
    // The pointer is used on purpose after the object went back. Code that still holds an effect
    // may call it late, so neither the switch-on nor a second return may bring the copy out again
    // or upset the pool's count.
    arrow->SetActive(true);
    fx.DespawnEffectObject("Effect", arrow);
    EXPECT_EQ(effects->spawnedCount(), 0) << "a given-back object does nothing more";

    EffectObject* goup = fx.SpawnEffectObject("Effect", "goup", FixVector3());
    ASSERT_NE(goup, nullptr);
    EXPECT_LT(goup->PlayDeath(), 0.0f) << "no death clip";
}

TEST_F(BattleFxViewTest, TheCriticalTipShowsTheDamageAndAnItemTipTheItem) {
    engine::SpawnPool* ui = engine::PoolManager::Create("UI");
    engine::UINode crit = engine::MakeCanvas("TipsCritCanvas").Child("TipsCrit");
    crit.Text("Num");
    // The tip is switched off before it becomes a template; its "Num" text has to exist by then,
    // as the copy's number is written there.
    crit.gameObject()->SetActive(false);
    ui->CreatePrefabPool(std::make_unique<engine::PrefabPool>(crit.gameObject()));
    fx.TipsCrit(FixVector3(), 1234);
    ASSERT_EQ(ui->spawnedCount(), 1);
    auto* text = engine::PoolManager::Get("UI")->group()->gameObject()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "1234");
    // The "UI" pool has no "TipsAddItem" template, so the count stays at the one critical tip
    // already out.
    fx.ShowItemTip("TipsAddItem", 200002, 5, FixVector3());
    EXPECT_EQ(ui->spawnedCount(), 1) << "no template, no tip";
}

TEST_F(BattleFxViewTest, ABattlePointComesToTheUiLayerAtTheSameScreenPointAndDepth) {
    auto* game = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
    game->transform()->SetPosition(engine::Vector3{0, 10, -10});
    auto* ui = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    ui->orthographic = true;
    // The interface camera stands elsewhere and is orthographic, so a point handed back unchanged
    // would land on another pixel and fail. The battle point is 5 - (-10) = 15 in front of the
    // game camera, and the placed point must be 15 in front of this one.
    ui->transform()->SetPosition(engine::Vector3{100, 0, 0});
    const engine::Vector3 point{1, 10, 5};
    const engine::Vector3 screen = game->WorldToScreenPoint(point);
    const engine::Vector3 placed = BattleFxView::GamePosition2UIPosition(game, ui, point);
    // Projecting the placed point again compares the two cameras on the screen itself, x and y for
    // the pixel and z for the depth.
    const engine::Vector3 back = ui->WorldToScreenPoint(placed);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, screen.z, 1e-3f);
    EXPECT_EQ(BattleFxView::GamePosition2UIPosition(nullptr, ui, point), point) << "without a camera, as it is";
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
    // 48 ticks make 4.8 s, just short of the five seconds, and five more make 5.3 s, just past
    // them. The margins keep the summing of 0.1 from deciding the result. The object is switched
    // off and not destroyed, so spark may still be read at the end.
    for (int i = 0; i < 48; ++i) Tick(0.1);
    EXPECT_TRUE(spark->gameObject()->activeSelf());
    for (int i = 0; i < 5; ++i) Tick(0.1);
    EXPECT_FALSE(spark->gameObject()->activeSelf());
}

}  // namespace

namespace {

// Places the camera away from the world's zero, so a shake that ends by setting it to zero, and
// not to where it began, is caught. CameraObject has to be set before a shake is asked for.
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
    // Asked for in the middle of a swing, when the camera is off its place. Taking the origin anew
    // here would make the swung position the one it returns to, and the camera would wander with
    // each repeated shake.
    fx.Shake(1.0f, 2.0f, 0.05f, 1.15f);
    ASSERT_NE(camera->GetComponent<XShake>(), nullptr);
    EXPECT_EQ(camera->GetComponent<XShake>()->Origin(), (engine::Vector3{1, 10, 2}));
    // 30 ticks of 0.05 s are 1.5 s, well past the 1 s asked for.
    for (int i = 0; i < 30; ++i) Tick(0.05);
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 10, 2}));
    EXPECT_EQ(camera->GetComponent<XShake>(), nullptr) << "the shake is gone";
}

TEST_F(ShakeTest, AReRequestTakesTheNewValuesAndRestartsItsTime) {
    fx.Shake(1.0f, 2.0f, 0.05f, 1.15f);
    Tick(0.05);
    Tick(0.05);
    fx.Shake(0.5f, 1.0f, 0.1f, 1.0f);
    auto* shake = camera->GetComponent<XShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_FLOAT_EQ(shake->TimeLength, 0.5f);
    EXPECT_FLOAT_EQ(shake->Frequency, 0.1f) << "the swing length starts again from the request";
    // The old shake had already run 0.1 s. Had that time been kept, these 0.45 s would bring it to
    // 0.55 s, past the new 0.5 s, and the component would be gone. Two further ticks then reach
    // 0.55 s of the new time.
    for (int i = 0; i < 9; ++i) Tick(0.05);
    EXPECT_NE(camera->GetComponent<XShake>(), nullptr) << "0.45 s into the new 0.5 s";
    Tick(0.05);
    Tick(0.05);
    EXPECT_EQ(camera->GetComponent<XShake>(), nullptr);
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 10, 2}));
}

TEST_F(ShakeTest, StopPutsTheCameraBackAtOnce) {
    fx.Shake(1.5f, 2.0f, 0.05f, 1.15f);
    Tick(0.05);
    Tick(0.05);
    fx.StopShake();
    // Checked before another tick, as the place must be restored within the call. The component is
    // looked for two ticks later, which leaves room for a removal that is not immediate.
    EXPECT_EQ(camera->transform()->position(), (engine::Vector3{1, 10, 2}));
    Tick(0.05);
    Tick(0.05);
    EXPECT_EQ(camera->GetComponent<XShake>(), nullptr);
    // With 1.0 and 0.5 the point is exactly halfway between the two ends.
    EXPECT_EQ(XShake::SpringFly({0, 0, 0}, {2, 0, 0}, 1.0f, 0.5f), (engine::Vector3{1, 0, 0}));
}

}  // namespace

namespace {

using testsupport::BattleScreenKit;

TEST(BattleFxOnScreen, TheLoadingInstallsTheFxAndItsTalkTipsTimeAndStepperReachTheScreen) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    Battle& own = kit.Own();
    auto* fx = dynamic_cast<BattleFxView*>(own.Fx.get());
    ASSERT_NE(fx, nullptr) << "the loading gives the battle its real fx";

    // 2 and not the usual 1, so closing the talk box is shown to restore the earlier speed and not
    // just a default.
    engine::Time::SetTimeScale(2);
    fx->ShowTalk("Map_Event_Text");
    // The true also finds a box that is inactive, so its active state can be checked on its own.
    auto* talk = kit.Screen().gameObject()->GetComponentInChildren<BgTalk>(true);
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    talk->CloseButton->onClick.Invoke();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);

    fx->SetTimeScale(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    fx->ShowRedTip("Battle_Tower_Max");
    EXPECT_EQ(testsupport::LastRedTip(*kit.tips), Corvane::UILocalize::Get("Battle_Tower_Max"));

    // The tech choice is the dungeon page's; a page without one ignores it.
    fx->HideTechChoice();

    // The hero's view (a model of its own here): effects under it, its place between frames, and
    // hidden once when asked at the start.
    engine::GameObject* model = engine::GameObject::Create("HeroModel");
    auto* view = model->AddComponent<UnitViewComponent>();
    // The hero's own view is kept and put back before the battle goes on, since the model used
    // here belongs to the test and not to the battle.
    UnitView* before = own.Hero->View;
    own.Hero->View = view;
    engine::SpawnPool* effects = engine::PoolManager::Create("Effect");
    engine::GameObject* aura = engine::GameObject::Create("odinfx3");
    aura->SetActive(false);
    effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(aura));
    EffectObject* onHero = fx->SpawnEffectOnUnit("Effect", "odinfx3", *own.Hero, 1.5f);
    ASSERT_NE(onHero, nullptr);
    ASSERT_EQ(model->transform()->childCount(), 1);
    EXPECT_EQ(model->transform()->GetChild(0)->localPosition(), (engine::Vector3{0, 1.5f, 0}));
    fx->DespawnEffectObject("Effect", onHero);
    EXPECT_EQ(model->transform()->childCount(), 0) << "given back out from under the hero";
    // The hiding is checked after the next placing. Shown again by hand and placed once more, the
    // model must stay visible: the request is used up by the first time, or a hero shown later
    // would vanish at the next frame.
    fx->HideHeroView();
    fx->SetUnitViewPosition(*own.Hero, 1, 2, 3);
    EXPECT_EQ(model->transform()->localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_FALSE(model->activeSelf());
    model->SetActive(true);
    fx->SetUnitViewPosition(*own.Hero, 1, 2, 4);
    EXPECT_TRUE(model->activeSelf()) << "hidden once only";
    own.Hero->View = before;

    auto* stepper = kit.Scene().RootGo->GetComponent<BattleStepper>();
    ASSERT_NE(stepper, nullptr);
    fx->DisableStepper();
    EXPECT_FALSE(stepper->enabled());
    const int32_t frame = own.Frame();
    // Ten engine frames pass, yet the battle's own frame count must stand still.
    kit.panels.Step(10);
    EXPECT_EQ(own.Frame(), frame) << "no further frames";
}

TEST(BattleFxOnScreen, ADecorationOnARoadCellFacesTheCellBeforeIt) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    const IBattleMap& map = *kit.Own().Map;
    // Guards the reads of path cells 1 and 2 below.
    ASSERT_GE(map.ValidEndIndex(), 2);
    const BattleGrid on = map.Path()[2];
    const BattleGrid before = map.Path()[1];
    engine::GameObject* deco = engine::GameObject::Create("Flower");
    // Inactive until it stands on its cell, so that FacePath does not start from another position.
    // A cell's y is the world's z.
    deco->SetActive(false);
    deco->transform()->SetPosition(engine::Vector3{static_cast<float>(on.x), 0, static_cast<float>(on.y)});
    auto* face = deco->AddComponent<FacePath>();
    deco->SetActive(true);
    EXPECT_EQ(face->GetPathPos(), (engine::Vector2{static_cast<float>(before.x), static_cast<float>(before.y)}));
}

// The map is built and shown before the battle screen starts the stepper: a decoration shown then
// faces the world's (0, 0) until the screen turns it toward the road once the battle runs.
TEST(BattleFxOnScreen, ADecorationShownBeforeTheBattleRunsFacesTheRoadOnceTheScreenOpens) {
    BattleScreenKit kit;
    engine::GameObject* deco = engine::GameObject::Create("Statue");
    deco->transform()->SetPosition(engine::Vector3{3, 0, 9});
    // The deco is active, so its component may start as soon as it is added; the "Rotate" child
    // has to hang under it by then.
    engine::GameObject::Create("Rotate")->transform()->SetParent(deco->transform(), false);
    auto* face = deco->AddComponent<FacePath>();
    const engine::Vector3 before = face->rotateTr()->eulerAngles();
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    // Read before FacePos turns the object by hand. Read afterwards, it would be compared with
    // itself and the test could not fail.
    const engine::Vector3 shown = face->rotateTr()->eulerAngles();
    face->FacePos(face->GetPathPos());
    const engine::Vector3 road = face->rotateTr()->eulerAngles();
    ASSERT_NE(road, before) << "the road lies in another direction than the world's (0, 0)";
    EXPECT_EQ(shown, road);
}

}  // namespace
