// The prologue played from its own scene (loaded, skipped by a finger, ended by its animation,
// or missing), the click-circle copies and the interface's unit model, on the guide fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/ResManager.h"
#include "core/ui/ListWidgets.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Messages.h"
#include "engine/Paths.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "tests/tutorial/GuideFixture.h"
#include "tutorial/GuidePrologue.h"
#include "tutorial/GuideTipsEffect.h"
#include "tutorial/GuideUnit.h"

namespace {

using namespace guidetest;

// Tests three guide components against the shared fixture: the prologue, the click-circle effect
// and the unit model shown in the interface. The prologue tests register a scene in code, run the
// guide's loading coroutine over a few steps, then end it by a click or an "OnPlayEnd" message and
// watch the guide's waiting flag and the scene's unloading. The unit tests write small bundle
// files to a temporary folder and point the streaming path there before adding the resource
// manager. Most outcomes are read through live objects, so steps must pass before anything that
// unloads or is replaced is checked.
enum class PrologueScene { Whole, NoCanvas, NoPrologue };

// The scene "prologue": PrologueCanvas (a canvas over everything) / Canvas (the prologue) /
// Button_skip (an image without a button).
void RegisterPrologue(PrologueScene kind) {
    engine::SceneManager::RegisterScene("prologue", [kind] {
        // NoCanvas still builds a complete root, only under another name, so the scene loads but a
        // search for "PrologueCanvas" finds nothing.
        engine::UINode root = engine::MakeCanvas(kind == PrologueScene::NoCanvas ? "OtherCanvas" : "PrologueCanvas");
        root.Get<engine::Canvas>()->sortingOrder = 1000;
        engine::UINode canvas = root.Child("Canvas");
        canvas.Stretch();
        // Both incomplete kinds leave the component out; NoPrologue differs from NoCanvas in
        // keeping the expected root name.
        if (kind == PrologueScene::Whole) canvas.Add<GuidePrologue>();
        canvas.Image("Button_skip").Size(160, 60).Pos(500, 300);
    });
}

class GuideComponents : public GuideFixture {
protected:
    // Null while no prologue instance is registered, so tests assert on it before using the
    // object.
    engine::GameObject* Prologue() const { return GuidePrologue::Ins ? GuidePrologue::Ins->gameObject() : nullptr; }
    bool PrologueLoaded() const { return engine::SceneManager::GetSceneByName("prologue") != nullptr; }
    // Raises the waiting flag by hand before starting the coroutine, so a later false shows that
    // the prologue's end, or its failure to load, released the guide.
    void Load() {
        guide->waiting = true;
        guide->StartCoroutine(guide->LoadPrologue());
        kit.Step(4);
    }
};

TEST_F(GuideComponents, SkippingThePrologueHidesItReleasesTheGuideAndUnloadsItsScene) {
    RegisterPrologue(PrologueScene::Whole);
    Load();
    ASSERT_NE(Prologue(), nullptr);
    EXPECT_TRUE(Prologue()->activeSelf()) << "playing";
    EXPECT_TRUE(guide->waiting);
    engine::GameObject* skip = Prologue()->transform()->Find("Button_skip")->gameObject();
    EXPECT_NE(skip->GetComponent<engine::Button>(), nullptr) << "a button was added";
    // The flag must fall within the click itself, while the scene's unloading is checked only
    // after two more steps.
    ASSERT_TRUE(kit.Click(*skip));
    EXPECT_FALSE(guide->waiting);
    kit.Step(2);
    EXPECT_FALSE(PrologueLoaded());
}

TEST_F(GuideComponents, TheAnimationsEndRunsTheEndActionOnceOnly) {
    RegisterPrologue(PrologueScene::Whole);
    Load();
    ASSERT_NE(Prologue(), nullptr);
    // Kept in a local so that both messages reach the same object, whatever the static instance
    // holds after the first one.
    engine::GameObject* canvas = Prologue();
    engine::Messages::SendMessage(canvas, "OnPlayEnd");
    EXPECT_FALSE(guide->waiting);
    // Raised again so that a second run of the end action would show: it would set the flag back
    // to false.
    guide->waiting = true;
    engine::Messages::SendMessage(canvas, "OnPlayEnd");
    EXPECT_TRUE(guide->waiting) << "the end action was forgotten";
    kit.Step(2);
    EXPECT_FALSE(PrologueLoaded());

    // The same on a prologue played by hand.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->AddComponent<AnimationEventReceiver>();
    auto* prologue = holder->AddComponent<GuidePrologue>();
    EXPECT_FALSE(holder->activeSelf()) << "asleep from its creation";
    // Counts runs of the end action; two messages must leave it at 1.
    int32_t ends = 0;
    prologue->Play([&] { ++ends; });
    EXPECT_TRUE(holder->activeSelf());
    engine::Messages::SendMessage(holder, "OnPlayEnd");
    engine::Messages::SendMessage(holder, "OnPlayEnd");
    EXPECT_EQ(ends, 1);
    prologue->Stop();
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(GuideComponents, AMissingPrologueEndsTheRoutineAndReleasesTheGuide) {
    struct Case {
        const char* name;
        std::function<void()> scene;
        const char* logged;
    };
    // The case without a scene has to come first, since the later ones register "prologue" and
    // nothing here takes it out again.
    const Case cases[] = {
        {"no scene", [] {}, "no scene \"prologue\""},
        {"no canvas", [] { RegisterPrologue(PrologueScene::NoCanvas); }, "has no prologue"},
        {"no component", [] { RegisterPrologue(PrologueScene::NoPrologue); }, "has no prologue"},
    };
    for (const Case& c : cases) {
        c.scene();
        Load();
        EXPECT_FALSE(guide->waiting) << c.name;
        EXPECT_TRUE(LogHas(c.logged)) << c.name;
        kit.Step(2);
        EXPECT_FALSE(PrologueLoaded()) << c.name;
    }
}

TEST_F(GuideComponents, ClickCirclesAreAwakeCopiesWithTheTemplatesOrTheNamedSprite) {
    // Registered under its full resource path, while the effect is asked for it by the last part
    // alone, "circle_gold".
    engine::Resources::Add("UI/Sprite/circle_gold", std::make_shared<engine::Sprite>("circle_gold"));
    engine::UINode layer(kit.Find("UIRoot/Guide"));
    engine::UINode tips = layer.Child("Tips");
    // The parent sleeps while it is put together, so the effect already has its template when it
    // is woken.
    tips.Active(false);
    engine::UINode circle = tips.Image("ClickCircle", "circle_white");
    auto* effect = tips.Add<GuideTipsEffect>();
    effect->m_click_circle = engine::Ref<engine::GameObject>(circle.gameObject());
    tips.Active(true);
    EXPECT_EQ(GuideTipsEffect::Ins, effect);
    EXPECT_FALSE(circle.gameObject()->activeSelf()) << "the template sleeps";
    struct Case {
        const char* sprite;
        const char* shown;
    };
    // The first copy keeps the sprite the template was built with, circle_white; the second must
    // show the circle_gold registered above.
    for (const Case& c : {Case{"", "circle_white"}, Case{"circle_gold", "circle_gold"}}) {
        engine::GameObject* copy = GuideTipsEffect::Ins->ExcuteEffect(c.sprite);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, circle.gameObject());
        EXPECT_TRUE(copy->activeSelf()) << c.sprite;
        EXPECT_EQ(copy->GetComponent<engine::Image>()->spriteName(), c.shown) << c.sprite;
    }
    // Resources are shared beyond this fixture, so the added sprite is removed before another test
    // runs.
    engine::Resources::Clear();
}

// Unit models in bundles of a package folder of the test's own: "catapult1" and "tower2", each a
// looping "idle" clip and a child "Rotate" turned 45 degrees.
class GuideUnitTest : public GuideFixture {
protected:
    GuideUnitTest() {
        // The manifests written below name this builder, which makes the model in code in place of
        // a real prefab.
        engine::TemplateBuilders::Register("GuideTestUnit", [](engine::GameObject& root) {
            auto* animation = root.AddComponent<engine::Animation>();
            engine::AnimationClip idle;
            idle.name = "idle";
            idle.length = 1;
            animation->AddClip(std::move(idle));
            engine::GameObject* rotate = engine::GameObject::Create("Rotate");
            rotate->transform()->SetParent(root.transform(), false);
            rotate->transform()->SetLocalEulerAngles(engine::Vector3(0, 45, 0));
        });
        // An output file stream doesn't create missing folders, so the folder has to exist before
        // the loop writes into it.
        std::filesystem::create_directories(package.File("Res"));
        for (const char* name : {"catapult1", "tower2"}) {
            // For "catapult1" this writes Res/catapult1, listing
            // Assets/Res/catapult1/catapult1.prefab. The stream is a temporary, so the file is
            // closed at the end of the statement, before the resource manager is added.
            std::ofstream(package.File(std::string("Res/") + name))
                << R"({"assets": [{"path": "Assets/Res/)" << name << "/" << name
                << R"(.prefab", "type": "GameObject", "builder": "GuideTestUnit"}]})";
        }
        engine::Paths::SetStreamingAssetsPath(package.Path());
        kit.root()->AddComponent<ResManager>();
        // A constructor can't use the fatal ASSERT macros, so a missing layer is recorded as a
        // plain failure.
        if (engine::LayerMask::NameToLayer("UI") < 0) ADD_FAILURE() << "no layer UI";
    }
    // The path is reset in the destructor's body, before the member folder it points to is
    // destroyed.
    ~GuideUnitTest() override { engine::Paths::SetStreamingAssetsPath(""); }

    // A holder asleep, given its unit, then woken.
    GuideUnit* Show(const std::string& unit) {
        engine::GameObject* holder = engine::GameObject::Create("UnitHolder");
        // Asleep first, because the model is made on enabling and both names must be set by then.
        holder->SetActive(false);
        auto* component = holder->AddComponent<GuideUnit>();
        component->UnitName = unit;
        component->AnimName = "idle";
        holder->SetActive(true);
        return component;
    }

    testsupport::TempFolder package;
};

TEST_F(GuideUnitTest, OnlyTheCatapultIsTurnedAndEachEnableReplacesTheModel) {
    // Equals the turn the builder gives "Rotate": the catapult must keep it, while the tower's
    // child must be brought back from 45 degrees to none.
    const engine::Quaternion turned = engine::Quaternion::Euler(engine::Vector3(0, 45, 0));
    struct Case {
        const char* unit;
        engine::Quaternion model;
        engine::Quaternion rotate;
    };
    for (const Case& c : {Case{"catapult1", engine::Quaternion::Euler(engine::Vector3(-85, 26, 150)), turned},
                          Case{"tower2", engine::Quaternion::identity(), engine::Quaternion::identity()}}) {
        GuideUnit* unit = Show(c.unit);
        engine::Transform* holder = unit->transform();
        ASSERT_EQ(holder->childCount(), 1) << c.unit;
        engine::Transform* model = holder->GetChild(0);
        // Compared by angle with a tenth of a degree to spare, as rotations reached by different
        // arithmetic may differ by rounding.
        EXPECT_LT(engine::Quaternion::Angle(model->localRotation(), c.model), 0.1f) << c.unit;
        EXPECT_LT(engine::Quaternion::Angle(model->Find("Rotate")->localRotation(), c.rotate), 0.1f) << c.unit;
        EXPECT_EQ(model->localScale(), engine::Vector3(108, 108, 108));
        EXPECT_EQ(model->localPosition(), engine::Vector3(0, 0, 0));
        const int32_t ui = engine::LayerMask::NameToLayer("UI");
        EXPECT_EQ(model->gameObject()->layer(), ui);
        EXPECT_EQ(model->Find("Rotate")->gameObject()->layer(), ui);
        auto* animation = model->gameObject()->GetComponent<engine::Animation>();
        EXPECT_TRUE(animation->IsPlaying("idle"));
        EXPECT_EQ((*animation)["idle"]->wrapMode, engine::WrapMode::Loop);

        // Asleep and awake again: the old model goes, a new one comes.
        engine::Ref<engine::GameObject> first(model->gameObject());
        unit->gameObject()->SetActive(false);
        unit->gameObject()->SetActive(true);
        // Gives a removal put off to the end of the frame time to happen, so the holder is counted
        // with one child, not two.
        kit.Step();
        EXPECT_EQ(first.Get(), nullptr) << c.unit;
        ASSERT_EQ(holder->childCount(), 1) << c.unit;
        EXPECT_LT(engine::Quaternion::Angle(holder->GetChild(0)->localRotation(), c.model), 0.1f) << c.unit;
    }
}

}  // namespace
