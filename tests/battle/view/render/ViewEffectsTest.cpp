// The outline on the battle camera's image (its lazily recorded draw list and the passes of one
// image), the overlay node, and the small view effects on a bare engine: the PvP prop flight, the
// decoration facing the road, the effect left behind when an object is taken down.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/render/FacePath.h"
#include "battle/view/render/FlyObj.h"
#include "battle/view/render/ViewMarkers.h"
#include "engine/Animator.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/RenderData.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "tests/battle/view/render/RenderTestParts.h"

namespace {

using rendertest::Child;

// Builds a tower whose parts cover the cases of the outline: a renderer on the root and one on a
// child that are drawn, an inactive child, and a branch under a blocker.
class HighlightTest : public EngineTest {
protected:
    HighlightTest() {
        // Must come before the Highlight is created, because the size of its texture is taken from
        // the screen.
        engine::Screen::SetResolution(800, 600, false);
        highlight = engine::GameObject::Create("Camera")->AddComponent<Highlight>();
        tower = engine::GameObject::Create("Tower");
        body = tower->AddComponent<engine::MeshRenderer>();
        Child(tower, "hidden")->AddComponent<engine::MeshRenderer>()->gameObject()->SetActive(false);
        engine::GameObject* blocked = Child(tower, "flag");
        blocked->AddComponent<HighlighterBlocker>();
        // The blocker sits on the parent and the renderer on its child, so the block has to cover
        // the whole branch and not only its own object.
        Child(blocked, "cloth")->AddComponent<engine::MeshRenderer>();
        cape = Child(tower, "cape")->AddComponent<engine::SkinnedMeshRenderer>();
        marker = tower->AddComponent<Highlighter>();
        // Created directly and not taken from the temporary textures, so source and dest do not
        // show up in TemporaryCount().
        source = std::make_shared<engine::RenderTexture>(800, 600, 24);
        dest = std::make_shared<engine::RenderTexture>(800, 600, 24);
    }
    Highlight* highlight = nullptr;
    engine::GameObject* tower = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::SkinnedMeshRenderer* cape = nullptr;
    Highlighter* marker = nullptr;
    std::shared_ptr<engine::RenderTexture> source;
    std::shared_ptr<engine::RenderTexture> dest;
};

TEST_F(HighlightTest, OneImageDrawsTheSilhouettesBlursThemAndAddsTheOutline) {
    ASSERT_NE(highlight->renderTexture(), nullptr);
    // Half the screen in each direction: 800 by 600 becomes 400 by 300.
    EXPECT_EQ(highlight->renderTexture()->width, 400);
    EXPECT_EQ(highlight->renderTexture()->height, 300);
    EXPECT_EQ(highlight->commandBuffer()->name, "outline highlight");
    highlight->AddHighlighter(marker);
    EXPECT_TRUE(highlight->commandBuffer()->DrawnRenderers().empty()) << "recorded only before the next image";
    // Changed after the highlighter was added and still used below, so the colour is passed to the
    // material when the image is drawn.
    highlight->outLineColor = engine::Color{1, 0, 0, 1};
    highlight->OnRenderImage(source, dest);

    // The hidden part and the blocked branch get no outline.
    EXPECT_EQ(highlight->commandBuffer()->DrawnRenderers(), (std::vector<const engine::Renderer*>{body, cape}));
    EXPECT_EQ(highlight->outlinePrePassMat()->GetColor("_OutlineCol"), (engine::Color{1, 0, 0, 1}));
    const auto& blits = engine::Graphics::Blits();
    // Three blur pairs make 6 blits, plus 1 for the outline and 1 for the composite. This is an
    // ASSERT because the lines below index up to 7.
    ASSERT_EQ(blits.size(), 8u) << "a blur pair, two more pairs, the outline and the composite";
    const engine::Vector4 vertical{0, 1, 0, 0}, horizontal{1, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(blits[i].pass, 0);
        // Each pair blurs vertically and then horizontally: even indices carry the vertical
        // direction, odd ones the horizontal.
        EXPECT_EQ(blits[i].vectors.front().second, i % 2 == 0 ? vertical : horizontal) << i;
    }
    EXPECT_EQ(blits[0].source, highlight->renderTexture());
    EXPECT_EQ(blits[6].pass, 1);
    // The outline pass reads the same texture that the first blur started from.
    EXPECT_EQ(blits[6].source, highlight->renderTexture());
    EXPECT_EQ(blits[7].pass, 2);
    // Only the final pass takes the camera's picture; it combines it with the outline and writes
    // the result to dest.
    EXPECT_EQ(blits[7].source, source);
    EXPECT_EQ(blits[7].dest, dest);
    // The one still counted is the component's own silhouette texture, which it keeps from image
    // to image until it is disabled.
    EXPECT_EQ(engine::RenderTexture::TemporaryCount(), 1) << "the two blur textures went back";

    // Removing the last highlighter makes the next image an unchanged copy.
    engine::Graphics::ClearRecords();
    highlight->RemoveHighlighter(marker);
    highlight->OnRenderImage(source, dest);
    ASSERT_EQ(engine::Graphics::Blits().size(), 1u);
    // Pass -1 marks a blit for which no particular pass was chosen, here the plain copy from
    // source to dest.
    EXPECT_EQ(engine::Graphics::Blits()[0].pass, -1);
    EXPECT_TRUE(engine::Graphics::Executed().empty());

    highlight->SetEnabled(false);
    // Disabling hands the kept texture back, which brings the count of temporaries down to 0.
    EXPECT_EQ(highlight->renderTexture(), nullptr);
    EXPECT_EQ(engine::RenderTexture::TemporaryCount(), 0);
}

// Registering a unit covers its own renderers only. A child with its own Highlighter counts as a
// separate unit, so a rider is not outlined just because its carrier is selected.
TEST_F(HighlightTest, ANestedUnitIsOutlinedOnlyWhenItsOwnHighlighterIsRegistered) {
    engine::GameObject* rider = Child(tower, "rider");
    auto* riderMesh = rider->AddComponent<engine::MeshRenderer>();
    auto* riderMarker = rider->AddComponent<Highlighter>();
    highlight->AddHighlighter(marker);
    highlight->OnRenderImage(source, dest);
    EXPECT_EQ(highlight->commandBuffer()->DrawnRenderers(), (std::vector<const engine::Renderer*>{body, cape}));
    // Registering after an image was drawn must cause a new recording. body and cape appear once
    // each in the result, so the old list is dropped first and not appended to.
    highlight->AddHighlighter(riderMarker);
    highlight->OnRenderImage(source, dest);
    EXPECT_EQ(highlight->commandBuffer()->DrawnRenderers(),
              (std::vector<const engine::Renderer*>{body, cape, riderMesh}));
}

TEST_F(HighlightTest, WithoutTheOutlineShaderTheComponentSwitchesItselfOff) {
    // Has to happen before the new component is created, since that is when it checks the shader
    // and switches itself off.
    engine::Graphics::SetShaderSupported(Highlight::PostEffectShader, false);
    auto* other = engine::GameObject::Create("Camera2")->AddComponent<Highlight>();
    EXPECT_FALSE(other->enabled());
    EXPECT_EQ(other->renderTexture(), nullptr);
    // Called directly although the component is off: the image must still reach dest, as a plain
    // copy.
    other->OnRenderImage(source, dest);
    ASSERT_EQ(engine::Graphics::Blits().size(), 1u);
    EXPECT_EQ(engine::Graphics::Blits()[0].pass, -1);
}

class SortNodeTest : public EngineTest {};

TEST_F(SortNodeTest, OverlayShowsTheChildByTheLastCharacterOfItsName) {
    engine::GameObject* node = engine::GameObject::Create("Overlay");
    std::vector<engine::GameObject*> children;
    // The order of creation differs from the numbers: overlay 3 shows "stack3", which is the first
    // child, and overlay 2 shows the last.
    for (const char* name : {"stack3", "stack1", "stack2"}) children.push_back(Child(node, name));
    auto* sort = node->AddComponent<SortNodeByName>();
    struct Case {
        int32_t overlay;
        std::vector<bool> shown;
    };
    for (const Case& c :
         {Case{2, {false, false, true}}, Case{3, {true, false, false}}, Case{0, {false, false, false}}}) {
        // One component runs through 2, 3 and 0 in turn, so each call must also hide what the
        // previous one showed; 0 matches no child and hides them all.
        sort->SetOverlay(c.overlay);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->activeSelf(), c.shown[i]) << c.overlay << " " << children[i]->name();
    }
}

// ---- the PvP prop flight ----

class FlyObjTest : public EngineTest {
protected:
    // Sets up a flight between two points at x -400 and 400, both at height 50, with the middle of
    // the arc at height 100. The two default stage times split the last second into equal halves.
    FlyObj* Flight(float flyTime, float first = 0.5f, float second = 0.5f) {
        engine::GameObject* page = engine::GameObject::Create("Page");
        engine::GameObject* model = Child(page, "FlyObjModel");
        auto* fly = model->AddComponent<FlyObj>();
        engine::GameObject* from = Child(page, "PosFrom");
        from->transform()->SetLocalPosition(engine::Vector3{-400, 50, 0});
        engine::GameObject* to = Child(page, "PosTo");
        to->transform()->SetLocalPosition(engine::Vector3{400, 50, 0});
        fly->PosFrom = from->transform();
        fly->PosTo = to->transform();
        // The object that flies is also the one carrying the FlyObj component, so it is this
        // object that goes when the flight ends.
        fly->CloneObj = model;
        fly->FlyTime = flyTime;
        fly->FirstStageTime = first;
        fly->SecondStageTime = second;
        fly->YPos = 100;
        // Points to the model of the latest flight; a test that calls this again gets the new
        // model here.
        moving = model->transform();
        return fly;
    }
    engine::Transform* moving = nullptr;
};

TEST_F(FlyObjTest, EachKindEndsOnItsSideAndTheObjectGoesAtTheEnd) {
    struct Case {
        EnumFlyType type;
        float start, end;
    };
    // The type picks both ends. When they are on the same side, x starts and ends at the same
    // value but the prop still rises to the middle and comes down again.
    for (const Case c : {Case{EnumFlyType::SelfToEnemy, -400, 400}, Case{EnumFlyType::SelfToSelf, -400, -400},
                         Case{EnumFlyType::EnemyToSelf, 400, -400}, Case{EnumFlyType::EnemyToEnemy, 400, 400}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        FlyObj* fly = Flight(1.0f);
        fly->Init(c.type, 0, nullptr);
        EXPECT_FLOAT_EQ(moving->localPosition().x, c.start);
        EXPECT_FLOAT_EQ(fly->MiddlePos.y, 100);
        float maxY = 0;
        // 40 steps of 1/30 s cover about 1.33 s, more than the 1 s flight, and the limit keeps a
        // flight that does not arrive from looping for good.
        for (int i = 0; i < 40 && !fly->ReachTarget; ++i) {
            fly->Step(1.0f / 30);
            maxY = std::max(maxY, moving->localPosition().y);
        }
        EXPECT_TRUE(fly->ReachTarget);
        // The position is built up from separate steps, so it ends close to the target and not
        // exactly on it.
        EXPECT_NEAR(moving->localPosition().x, c.end, 2.0f);
        EXPECT_NEAR(maxY, 100, 2.0f) << "through the arc's middle";
        EXPECT_EQ(fly->CloneObj.get(), nullptr) << "the flight's object goes";
        Tick(0.01);
    }
}

TEST_F(FlyObjTest, AFlightLongerThanOneSecondWaitsWithoutMovingAndAGapBetweenStagesStandsStill) {
    // The stage times act as marks on the time left. With 0.6 and 0.3 there is a stretch between
    // the stages that belongs to neither.
    FlyObj* fly = Flight(1.5f, 0.6f, 0.3f);
    fly->Init(EnumFlyType::SelfToEnemy, 0, nullptr);
    for (int i = 0; i < 4; ++i) fly->Step(0.1f);
    EXPECT_FLOAT_EQ(moving->localPosition().x, -400) << "1.1 s left: above FactorTime";
    // Takes the time left from 1.1 s to about 0.6 s, the end of the first stage, so the position
    // noted next is where the prop should rest.
    for (int i = 0; i < 5; ++i) fly->Step(0.1f);
    const engine::Vector3 inGap = moving->localPosition();
    fly->Step(0.05f);  // 0.55 s left: between 0.3 and 0.6
    EXPECT_EQ(moving->localPosition(), inGap);
    // One stage's steps add up to the whole distance (the first step, at elapsed 0, moves nothing).
    engine::Vector3 sum;
    // SpringFly returns the movement of a single step and not a position: it takes the ends, the
    // stage's duration, the time elapsed and the step. Ten steps of 0.1 s fill the 1 s stage.
    for (int i = 0; i < 10; ++i)
        sum = sum + FlyObj::SpringFly({0, 0, 0}, {10, 0, 0}, 1.0f, static_cast<float>(i) * 0.1f, 0.1f);
    EXPECT_NEAR(sum.x, 10.0f, 0.1f);
    EXPECT_EQ(FlyObj::SpringFly({0, 0, 0}, {10, 0, 0}, 1.0f, 0.0f, 0.1f), (engine::Vector3{}));
}

// ---- the road-facing decoration, the effect left behind ----

class ViewEffectTest : public EngineTest {};

TEST_F(ViewEffectTest, ADecorationWithoutABattleFacesTheWorldOriginWithItsRotatePart) {
    engine::GameObject* deco = engine::GameObject::Create("Tree");
    // "Rotate" lies two levels down, so the component has to search below the direct children.
    engine::GameObject* rotate = Child(Child(deco, "Body"), "Rotate");
    deco->transform()->SetPosition(engine::Vector3{3, 0, 4});
    // The object is off while the component is added, so that it becomes active with its position
    // and the "Rotate" child already in place.
    deco->SetActive(false);
    auto* face = deco->AddComponent<FacePath>();
    deco->SetActive(true);
    EXPECT_EQ(face->rotateTr(), rotate->transform());
    EXPECT_EQ(face->GetPathPos(), (engine::Vector2{0, 0}));
    // From (3, 4) to the origin the direction is (-3, -4), which gives an angle of about -126.87
    // degrees. The expected turn is then 90 + 126.87 = 216.87 degrees; 57.29578 converts radians
    // to degrees.
    const float angle = std::atan2(-4.0f, -3.0f) * 57.29578f;
    // Compares the angle between two rotations, because different Euler values can describe the
    // same one.
    EXPECT_LT(engine::Quaternion::Angle(rotate->transform()->rotation(), engine::Quaternion::Euler(270, 90 - angle, 0)),
              0.01f);
}

TEST_F(ViewEffectTest, AnObjectTakenDownLeavesAegisdieWhereItWas) {
    engine::SpawnPool* effects = engine::PoolManager::Create("Effect");
    for (const char* name : {"aegisdie", "shield"}) {
        engine::GameObject* prefab = engine::GameObject::Create(name);
        // Only "shield" leaves something behind. The component goes on the prefab before the pool
        // is made, so that spawned copies carry it.
        if (std::string(name) == "shield") prefab->AddComponent<SpawnEffect>();
        prefab->SetActive(false);
        effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(prefab));
    }
    engine::Transform* shield = effects->Spawn("shield");
    shield->SetPosition(engine::Vector3{2, 1, 5});
    effects->Despawn(shield);
    // The shield has gone back and one "aegisdie" has come out in its place, so the count is 1 and
    // not 0.
    ASSERT_EQ(effects->spawnedCount(), 1);
    const auto left = effects->group()->gameObject()->GetComponentsInChildren<engine::Transform>(false);
    bool found = false;
    // Matches the start of the name, so a suffix on the spawned copy does no harm, and looks for
    // one that is active exactly where the shield stood.
    for (engine::Transform* t : left)
        if (t->gameObject()->name().starts_with("aegisdie") && t->gameObject()->activeSelf())
            found = found || t->position() == engine::Vector3{2, 1, 5};
    EXPECT_TRUE(found);
    engine::PoolManager::DestroyAll();
}

TEST_F(ViewEffectTest, AnEffectWithADeathClipLeavesItsUnitAndGoesBack20sLaterOneWithoutStays) {
    engine::SpawnPool* effects = engine::PoolManager::Create("Effect");
    for (const char* name : {"burn", "mark"}) {
        engine::GameObject* prefab = engine::GameObject::Create(name);
        auto* anim = prefab->AddComponent<engine::Animation>();
        // Both effects have an Animation, but only "burn" has a clip named "death"; that clip is
        // what decides the two outcomes.
        if (std::string(name) == "burn") {
            engine::AnimationClip death;
            death.name = "death";
            anim->AddClip(death);
        }
        prefab->AddComponent<DespawnEffect>();
        prefab->SetActive(false);
        effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(prefab));
    }
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    engine::Transform* burn = effects->Spawn("burn", unit->transform());
    engine::Transform* mark = effects->Spawn("mark", unit->transform());
    burn->gameObject()->GetComponent<DespawnEffect>()->Run();
    mark->gameObject()->GetComponent<DespawnEffect>()->Run();
    EXPECT_EQ(mark->parent(), unit->transform()) << "no death clip: it stays attached";
    // Moved from the unit to the pool's group, so the death clip can play on independently of the
    // unit.
    EXPECT_EQ(burn->parent(), effects->group());
    EXPECT_TRUE(burn->gameObject()->GetComponent<engine::Animation>()->IsPlaying("death"));
    // 195 ticks make 19.5 s and the 10 after them 20.5 s, so the two checks enclose the 20 s mark
    // without depending on the exact frame.
    for (int i = 0; i < 195; ++i) Tick(0.1);
    EXPECT_TRUE(effects->IsSpawned(burn));
    for (int i = 0; i < 10; ++i) Tick(0.1);
    EXPECT_FALSE(effects->IsSpawned(burn)) << "20 s on";
    engine::PoolManager::DestroyAll();
}

}  // namespace
