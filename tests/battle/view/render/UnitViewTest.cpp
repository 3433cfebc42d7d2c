// A unit's view on a bare engine: the shown buff effects against the pool "Effect", the colour
// side on "TD/Diffuse" renderers through their own material copies, the mushroom pulse, overlays,
// the selection outline and the reset a pooled model gets before it goes back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/ViewMarkers.h"
#include "core/Quality.h"
#include "core/SaveManager.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Paths.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"
#include "tests/support/TempFolder.h"

namespace {

// The length matters to the tests that count ticks: at speed 1 a default clip runs for 1 s, at
// speed 2 for 0.5 s.
engine::AnimationClip Clip(const char* name, float length = 1.0f) {
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    return c;
}

// Each test gets a model with two renderers that differ in shader: tinted sits on the "Rotate"
// child and uses the shader the view recolours, plain sits on the model itself and uses another.
// Tests compare the two to see what the view touches and what it leaves alone.
class UnitViewTest : public EngineTest {
protected:
    UnitViewTest() {
        // The view is not handed this pool; the two meet through the name "Effect", so the name
        // here has to match the one the view spawns from.
        pool = engine::PoolManager::Create("Effect");
        for (const char* name : {"fire", "ice"}) {
            engine::GameObject* prefab = engine::GameObject::Create(name);
            prefab->SetActive(false);
            pool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(prefab));
        }
        model = engine::GameObject::Create("Model");
        engine::GameObject* rotate = engine::GameObject::Create("Rotate");
        rotate->transform()->SetParent(model->transform(), false);
        // The test keeps its own pointer to this material, so it can tell whether a change landed
        // on the shared object or on the renderer's copy.
        shared = std::make_shared<engine::Material>();
        shared->shader = UnitViewComponent::TDShaderName;
        other = std::make_shared<engine::Material>();
        other->shader = "Other";
        tinted = rotate->AddComponent<engine::MeshRenderer>();
        tinted->SetSharedMaterial(shared);
        plain = model->AddComponent<engine::MeshRenderer>();
        plain->SetSharedMaterial(other);
        anim = model->AddComponent<engine::Animation>();
        // There is deliberately no clip for skill1: the PlayState test needs a state that the
        // model cannot play.
        for (const char* clip : {"run", "stand", "attack", "frozen"}) anim->AddClip(Clip(clip));
        // Added last, so the "Rotate" child, both renderers and the clips are in place by the time
        // the component exists.
        view = model->AddComponent<UnitViewComponent>();
    }
    // Pools are held by the static PoolManager and not by the fixture, so they are cleared here
    // before the next test creates "Effect" again.
    ~UnitViewTest() override { engine::PoolManager::DestroyAll(); }

    // Once the view has given the renderer its own copy, sharedMaterial() returns that copy. This
    // reader and Tint() therefore show what is drawn, while the member shared still shows the
    // untouched material.
    float Gray() const { return tinted->sharedMaterial()->GetFloat("_Gray"); }
    engine::Color Tint() const { return tinted->sharedMaterial()->GetColor("_Color"); }
    int32_t Spawned() const { return pool->spawnedCount(); }

    engine::SpawnPool* pool = nullptr;
    engine::GameObject* model = nullptr;
    std::shared_ptr<engine::Material> shared;
    std::shared_ptr<engine::Material> other;
    engine::MeshRenderer* tinted = nullptr;
    engine::MeshRenderer* plain = nullptr;
    engine::Animation* anim = nullptr;
    UnitViewComponent* view = nullptr;
};

// Keeps order and duplicates as given, so a test can hand the view the same pair twice.
UnitEffects With(std::vector<std::pair<table::AttachPos, std::string>> effects) {
    UnitEffects e;
    e.Effects = std::move(effects);
    return e;
}

// The list passed to AttachEffect is the full wanted state and not an addition: the view compares
// it with what is attached, spawns what is new and removes what is no longer listed.
TEST_F(UnitViewTest, EffectsFollowTheListedPairsOnly) {
    using P = table::AttachPos;
    view->AttachEffect(With({{P::Head, "fire"}, {P::Head, "fire"}}));
    EXPECT_EQ(Spawned(), 1) << "a name listed twice is spawned once";
    // The fixture makes no such child, so the attach point comes from the view.
    engine::Transform* head = view->GetAttachTr(P::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->name(), "_headPoint");
    engine::Transform* fire = head->Find("fire");
    ASSERT_NE(fire, nullptr);

    view->AttachEffect(With({{P::Head, "fire"}}));
    EXPECT_EQ(head->Find("fire"), fire) << "the same pair spawns and removes nothing";
    EXPECT_EQ(Spawned(), 1);

    // Only the point differs from the last call. The effect is identified by point and name
    // together, so this is one removal and one spawn, and the count stays at 1.
    view->AttachEffect(With({{P::Foot, "fire"}}));
    EXPECT_EQ(head->Find("fire"), nullptr) << "moved: removed at the old point";
    EXPECT_NE(view->GetAttachTr(P::Foot)->Find("fire"), nullptr) << "and spawned at the new one";
    EXPECT_EQ(Spawned(), 1);

    view->DespawnEffect();
    EXPECT_EQ(Spawned(), 0);
    // Unlike the head point, Rotate resolves to a child the model already has.
    EXPECT_EQ(view->GetAttachTr(P::Rotate)->gameObject()->name(), "Rotate");
}

TEST_F(UnitViewTest, ColoursTouchOnlyOwnCopiesOfTintableMaterials) {
    view->SetColor(engine::Color{1, 0, 0, 1});
    EXPECT_EQ(Tint().g, 0.0f);
    // The shared material's "_Color" was not set and reads 0, so a red of 1 here would mean that
    // the tint had leaked into each model using that material.
    EXPECT_EQ(shared->GetColor("_Color").r, 0.0f) << "the shared material is untouched";
    EXPECT_FALSE(plain->HasOwnMaterial()) << "another shader is left alone";

    view->SetGray(true);
    view->SetGray(true);
    EXPECT_EQ(engine::Tweens::TotalActive(), 1) << "one tween for two SetGray (true)";
    // 25 ticks of 0.1 s make 2.5 s, enough for the gray tween to reach its end value.
    for (int i = 0; i < 25; ++i) Tick(0.1);
    EXPECT_FLOAT_EQ(Gray(), 1.0f);

    view->BlinkColor();
    for (int i = 0; i < 6; ++i) Tick(0.1);
    EXPECT_FLOAT_EQ(tinted->sharedMaterial()->GetFloat("_HighLight"), 1.0f);
    // The blink finishes on white and does not bring back the red set at the start of the test.
    EXPECT_EQ(Tint(), (engine::Color{1, 1, 1, 1}));
}

// Tints reach every depth of the model's shown part, in the order of a search of its children,
// and pass over a hidden branch and a renderer without a material.
TEST_F(UnitViewTest, TintsReachTheShownModelAtEveryDepthOnly) {
    auto child = [](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    // All of these use the one shared material, so HasOwnMaterial() alone tells whether the view
    // has recoloured a given renderer.
    auto tintable = [&](engine::GameObject* go) {
        auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    };
    engine::GameObject* rotate = view->GetAttachTr(table::AttachPos::Rotate)->gameObject();
    // A renderer with no material at all: the search must step over it, and colouring must not
    // create one for it.
    engine::MeshRenderer* bare = child(rotate, "Bare")->AddComponent<engine::MeshRenderer>();
    engine::Renderer* deep = tintable(child(child(rotate, "Arm"), "Hand"));
    engine::GameObject* hidden = child(model, "Hidden");
    engine::Renderer* under = tintable(child(hidden, "Cape"));
    // Only the parent is switched off; "Cape" itself stays active. The search therefore has to
    // respect inactive ancestors and not just the renderer's own object.
    hidden->SetActive(false);

    // The renderer on the model is missing because of its shader, "Bare" for want of a material
    // and "Cape" because its parent is hidden.
    EXPECT_EQ(view->TintableRenderers(), (std::vector<engine::Renderer*>{tinted, deep}));
    view->SetColor(engine::Color{0, 0, 1, 1});
    EXPECT_EQ(deep->sharedMaterial()->GetColor("_Color"), (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(under->HasOwnMaterial()) << "a hidden branch keeps its shared material";
    EXPECT_EQ(bare->material(), nullptr);

    hidden->SetActive(true);
    // The list is worked out again on each call, so a branch shown later is picked up. It comes
    // last because "Hidden" was added to the model after "Rotate".
    EXPECT_EQ(view->TintableRenderers(), (std::vector<engine::Renderer*>{tinted, deep, under}));
}

TEST_F(UnitViewTest, GrayFadesBackFromWhereItGot) {
    view->SetGray(true);
    // Stops the fade after 0.5 s, somewhere in the middle; the wide bounds below avoid tying the
    // test to the exact easing.
    for (int i = 0; i < 5; ++i) Tick(0.1);
    const float halfway = Gray();
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    view->SetGray(false);
    // The step is kept tiny on purpose. A fade restarted from 1 would still be close to 1 after
    // 0.01 s, above the halfway value, which is below 0.9.
    Tick(0.01);
    EXPECT_LE(Gray(), halfway) << "no jump to 1 before fading back";
    EXPECT_GT(Gray(), 0.1f);
    for (int i = 0; i < 25; ++i) Tick(0.1);
    EXPECT_FLOAT_EQ(Gray(), 0.0f);
}

// The hit flash and the fade make one tween sequence per renderer per call: the two lowest
// qualities skip them; the red double flash and the mushroom pulse run at every quality.
TEST_F(UnitViewTest, FlashAndFadeAreSkippedAtTheTwoLowestQualities) {
    testsupport::TempFolder folder;
    // Set before the SaveManager is created, so that the manager works in the temporary folder
    // from the start.
    engine::Paths::SetPersistentDataPath(folder.Path());
    auto* saves = engine::GameObject::Create("Saves")->AddComponent<SaveManager>();
    struct Case {
        Quality quality;
        bool flashes;
    };
    for (const Case& c : {Case{Quality::Low, false}, Case{Quality::VeryLow, false}, Case{Quality::Medium, true},
                          Case{Quality::High, true}}) {
        // The same view serves all four cases, so the quality has to be read when an effect is
        // called and not remembered from creation.
        saves->m_device.QualityLevel = static_cast<int32_t>(c.quality);
        // TotalActive() counts tweens across the whole engine, so leftovers of the previous case
        // would spoil the counts below.
        engine::Tweens::KillAll();
        view->BlinkOneColor();
        view->FadeOut(2.5f);
        // The model has one tintable renderer, so the flash gives one sequence and the fade
        // another: 2 in total, or 0 when both are skipped.
        EXPECT_EQ(engine::Tweens::TotalActive(), c.flashes ? 2 : 0) << static_cast<int>(c.quality);
        engine::Tweens::KillAll();
        view->BlinkColor();
        view->Mushroom(true);
        // The mushroom pulse flashes red too: two flashes and the pulse.
        EXPECT_EQ(engine::Tweens::TotalActive(), 3) << static_cast<int>(c.quality);
    }
    engine::Tweens::KillAll();
    // The path is static while the folder object ends with this test, so the path must stop
    // pointing there.
    engine::Paths::SetPersistentDataPath("");
}

// Switching off plays its own animation even though this view was not a mushroom before: first up
// to 1.5, then down to normal size.
TEST_F(UnitViewTest, MushroomOffSwellsFirstAndEndsAtOne) {
    engine::Transform* rotate = view->RotatePart();
    view->Mushroom(false);
    float largest = 0;
    // Samples the scale over the first 0.2 s and keeps the peak, since a single reading could fall
    // before or after it.
    for (int i = 0; i < 4; ++i) {
        Tick(0.05);
        largest = std::max(largest, rotate->localScale().x);
    }
    EXPECT_NEAR(largest, 1.5f, 0.01f) << "swells to 1.5 in the first step";
    for (int i = 0; i < 25; ++i) Tick(0.1);
    EXPECT_NEAR(rotate->localScale().x, 1.0f, 0.001f);
    EXPECT_FALSE(view->IsMushroom());
}

TEST_F(UnitViewTest, UpgradeMaterialKeepsTextureAndNormalMaterialReplacesIt) {
    auto texture = std::make_shared<engine::Texture2D>("skin");
    // Put on the shared material before any switch, so both later materials can only have received
    // it through the view.
    shared->SetMainTexture(texture);
    view->SetToNormalMat();
    // Compares pointers: returning to normal without an earlier upgrade must not even replace the
    // material by an equal copy.
    EXPECT_EQ(tinted->sharedMaterial(), shared) << "nothing switched: nothing changes";
    view->SetToUpgradeMat();
    EXPECT_EQ(tinted->sharedMaterial()->name, "TowerUpgrade");
    EXPECT_EQ(tinted->sharedMaterial()->mainTexture(), texture);
    EXPECT_FLOAT_EQ(tinted->sharedMaterial()->GetColor("_TintColor").a, 0.5f);
    view->SetToNormalMat();
    // Going back does not restore the original object; the renderer gets a material named
    // "TowerNormal" that carries the old texture over.
    EXPECT_EQ(tinted->sharedMaterial()->name, "TowerNormal");
    EXPECT_EQ(tinted->sharedMaterial()->mainTexture(), texture);
    EXPECT_EQ(view->UpgradeRendererCount(), 0);
}

TEST_F(UnitViewTest, PlayStateQueuesStandOnlyWhereThereIsOne) {
    EXPECT_TRUE(view->PlayState(table::AnimState::attack, 2.0f));
    EXPECT_FLOAT_EQ(anim->GetState("attack")->speed, 2.0f);
    // At speed 2 the 1 s attack lasts 0.5 s, so after 0.7 s the queued "stand" has taken over.
    for (int i = 0; i < 7; ++i) Tick(0.1);
    EXPECT_FALSE(anim->IsPlaying("attack"));
    EXPECT_TRUE(anim->IsPlaying("stand"));
    // The return value tells whether a clip was started, and this model has none for skill1.
    EXPECT_FALSE(view->PlayState(table::AnimState::skill1, 1.0f));
    EXPECT_EQ(view->State(), table::AnimState::skill1) << "the state is noted even with no clip";

    UnitEffects e;
    // Maps a requested clip to the one played in its place: asking for run now starts "frozen".
    e.ReplaceAnim.insert({"run", "frozen"});
    view->AttachEffect(e);
    EXPECT_TRUE(view->PlayState(table::AnimState::run, 1.0f));
    EXPECT_TRUE(anim->IsPlaying("frozen"));

    // A model without "stand" plays its attack and queues nothing behind it.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* bareAnim = bare->AddComponent<engine::Animation>();
    bareAnim->AddClip(Clip("attack"));
    auto* bareView = bare->AddComponent<UnitViewComponent>();
    EXPECT_TRUE(bareView->PlayState(table::AnimState::attack, 1.0f));
    // 1.5 s is longer than the 1 s attack, so anything queued behind it would be playing by now.
    for (int i = 0; i < 15; ++i) Tick(0.1);
    EXPECT_FALSE(bareAnim->isPlaying());
    EXPECT_EQ(bareView->GetCurrPlayingAnimationClip(), "");
}

TEST_F(UnitViewTest, HiddenAndShownAgainRestartsTheLastState) {
    view->PlayState(table::AnimState::run, 1.0f);
    UnitEffects hide;
    hide.Hide = true;
    view->AttachEffect(hide);
    EXPECT_FALSE(model->activeSelf());
    // Stopped by hand, so that "run" playing at the end can only come from a restart when the
    // model is shown again.
    anim->Stop();
    view->AttachEffect(UnitEffects{});
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("run"));
}

TEST_F(UnitViewTest, OverlayShowsTheChildOfThatNumberByLastCharacter) {
    engine::GameObject* node = engine::GameObject::Create("stack");
    node->transform()->SetParent(model->transform(), false);
    std::vector<engine::GameObject*> children;
    // Created out of order, so name and position disagree: number 2 means "layer2", the third
    // child, whereas counting positions from 1 would pick "layer1".
    for (const char* name : {"layer3", "layer1", "layer2"}) {
        children.push_back(engine::GameObject::Create(name));
        children.back()->transform()->SetParent(node->transform(), false);
    }
    UnitEffects e;
    // The key is the name of a node under the model, the value is the number of the layer to show.
    e.OverlayNodes.insert({"stack", 2});
    view->AttachEffect(e);
    EXPECT_FALSE(children[0]->activeSelf());
    EXPECT_FALSE(children[1]->activeSelf());
    EXPECT_TRUE(children[2]->activeSelf());
    view->AttachEffect(UnitEffects{});
    for (auto* c : children) EXPECT_FALSE(c->activeSelf()) << "a dropped key resets to none";
}

TEST_F(UnitViewTest, SelectionOutlineComesOffWithDespawnEvenWhenPaused) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    auto* highlight = camera->AddComponent<Highlight>();
    view->highlightValue = highlight;
    view->AttachSelectionEffect();
    EXPECT_TRUE(highlight->Has(view->highlighter()));
    view->SetToUpgradeMat();
    // No Tick follows, so the outline and the upgrade material must both be undone inside this
    // call and not on a later frame, which a paused game might not deliver.
    view->DespawnEffect();
    EXPECT_EQ(highlight->Count(), 0);
    EXPECT_EQ(tinted->sharedMaterial()->name, "TowerNormal");
}

TEST_F(UnitViewTest, ABlockedOrSeparatelyMarkedBranchIsLeftOutOfTheOutline) {
    auto child = [&](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(model->transform(), false);
        return go->AddComponent<engine::SkinnedMeshRenderer>();
    };
    engine::Renderer* kept = child("cape");
    child("blocked")->gameObject()->AddComponent<HighlighterBlocker>();
    child("rider")->gameObject()->AddComponent<Highlighter>();
    std::vector<engine::Renderer*> grabbed;
    Highlighter::GrabRenderers(model->transform(), grabbed);
    // The root's renderer comes first, then the children in order. Unlike tinting, the outline
    // does not look at the shader or the material: plain is included, and so is the cape, which
    // has no material.
    EXPECT_EQ(grabbed, (std::vector<engine::Renderer*>{plain, tinted, kept}));
}

}  // namespace
