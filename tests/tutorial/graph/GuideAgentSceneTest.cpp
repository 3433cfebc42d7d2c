// The node-graph runner's dialogue and its opening scene on the guide layer of the panel test
// kit: which box a line goes to, the assistant's walk and where it ends, and when each scene
// routine runs its done action (the fade holding nothing of the guide manager's).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "tests/tutorial/GuideLayerFixture.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

using namespace guidetest;

// The battle screen as the scene sees it: only the hero's view object matters here.
class SceneBattleView : public GuideBattleView {
public:
    // Null until a test sets it, which is how the routines are run without a hero on the scene.
    engine::GameObject* hero = nullptr;
    // Handed out by reference, so it has to be a member that lives as long as the view.
    base::Event<int32_t> changed;

    int32_t InputState() const override { return kNormal; }
    base::Event<int32_t>& InputStateChanged() override { return changed; }
    void TapWithoutGesture() override {}
    void DragHeroToSelectHero() override {}
    void CancelMove() override {}
    void EndDragSkill(float, float) override {}
    void SelectTower(Tower*) override {}
    Unit* GetTouchUnit(const engine::Gesture&) override { return nullptr; }
    void NormalTap(const engine::Gesture&) override {}
    void SetCanControlCamera(bool) override {}
    void HideBattleInfoPage() override {}
    void SetUINodeVisible(bool) override {}
    engine::Camera* BattleCamera() override { return nullptr; }
    void Follow(Unit*) override {}
    void JumpTo(float, float, float) override {}
    engine::Vector3 LookAt() const override { return {}; }
    void SetLookAt(engine::Vector3) override {}
    float Distance() const override { return 0; }
    void SetDistance(float) override {}
    void SetSmoothing(bool) override {}
    engine::GameObject* CameraObject() override { return nullptr; }
    engine::GameObject* BattleRoot() override { return nullptr; }
    engine::GameObject* MapViewObject() override { return nullptr; }
    engine::GameObject* HeroViewObject() override { return hero; }
    engine::GameObject* UnitModel(Unit*) override { return nullptr; }
    void SetPathVisible(bool) override {}
};

// A character whose turning part is its child "Rotate".
engine::GameObject* Character(const char* name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetLocalPosition(at);
    engine::GameObject* rotate = engine::GameObject::Create("Rotate");
    rotate->transform()->SetParent(go->transform(), false);
    return go;
}

class GuideAgentScene : public GuideLayerFixture {
protected:
    // The base fixture is already built when this body runs, so the hook comes too late for the
    // guide manager that exists by then and is called once by hand for it. The manager gets the
    // address of the view member, so setting view.hero later in a test takes effect without
    // registering the view again.
    GuideAgentScene() {
        agent = kit.root()->AddComponent<XFlow::GuideAgent>();
        onFreshGuide = [this](GuideManager& g) { g.m_battleView.Set(&view); };
        onFreshGuide(*guide);
        kit.Step();
    }

    XFlow::GuideAgent* agent = nullptr;
    SceneBattleView view;
};

TEST_F(GuideAgentScene, ALineGoesToTheLeftBoxForDirectionZeroAndToTheRightOneOtherwise) {
    struct Case {
        int32_t dir;
        const char* shown;
        const char* hidden;
    };
    // The -3 shows that only zero means left: the choice is not made by the sign.
    for (const Case& c : {Case{0, "Dialogue_Left", "Dialogue_right"}, Case{1, "Dialogue_right", "Dialogue_Left"},
                          Case{-3, "Dialogue_right", "Dialogue_Left"}}) {
        // Both boxes are hidden first. The right one is expected twice in a row, and without this
        // the last case would pass on the box left open by the one before.
        kit.Find("Dialogue_Left")->SetActive(false);
        kit.Find("Dialogue_right")->SetActive(false);
        int32_t answers = 0;
        EXPECT_TRUE(agent->Say("leader1", c.dir, "Guide_Say_1", [&](int32_t) { ++answers; }));
        EXPECT_TRUE(kit.IsActive(c.shown)) << c.dir;
        EXPECT_FALSE(kit.IsActive(c.hidden)) << c.dir;
        kit.Step();
        EXPECT_TRUE(kit.Click(std::string(c.shown) + "/ButtonNext"));
        EXPECT_EQ(answers, 0) << "the box only shows";
    }
}

TEST_F(GuideAgentScene, TheAssistantStandsAFrameAtEachPointAndEndsOnTheLastTurnedToTheHero) {
    // The walk runs from (1, -1) by (1, 1) to (3, 1) on the ground: the second number of a path
    // point is the z of the scene, and y stays 0.
    engine::GameObject* assistant = Character("assistant", engine::Vector3(1, 0, -1));
    agent->assistGo = engine::Ref<engine::GameObject>(assistant);
    view.hero = engine::GameObject::Create("heroView");
    view.hero->transform()->SetPosition(engine::Vector3(3, 0, -4));
    int32_t done = 0;
    agent->StartCoroutine(agent->AssistMove({{1, 1}, {3, 1}}, [&] { ++done; }));
    std::vector<engine::Vector3> at{assistant->transform()->localPosition()};
    // The frame limit ends the loop when the done action never runs; the check of done after it
    // then stops the test.
    for (int32_t frame = 0; frame < 120 && !done; ++frame) {
        kit.Step();
        at.push_back(assistant->transform()->localPosition());
    }
    ASSERT_EQ(done, 1);
    // The frames it did not move, before the last one.
    std::vector<engine::Vector3> still;
    // Two equal samples in a row mean a frame without movement. With two path points exactly one
    // is expected here, the stop at the first point.
    for (size_t i = 1; i + 1 < at.size(); ++i)
        if (at[i] == at[i - 1]) still.push_back(at[i]);
    ASSERT_EQ(still.size(), 1u);
    // An intermediate point counts as reached within 0.05, and the small addition allows for float
    // rounding. The last point has no such tolerance.
    EXPECT_LE(engine::Vector3::Distance(still[0], engine::Vector3(1, 0, 1)), 0.05f + 1e-4f);
    EXPECT_EQ(at.back(), engine::Vector3(3, 0, 1)) << "placed exactly on the last point";
    // The facing is read a second after the done action, so that a turn still under way can
    // finish.
    kit.StepSeconds(1);
    // Toward the hero, who stands straight "below" it on the map: yaw 90 - atan2(-5, 0).
    const engine::Quaternion facing = assistant->transform()->Find("Rotate")->rotation();
    // The hero is at (3, -4) and the assistant at (3, 1), a difference of (0, -5): atan2 gives -90
    // degrees, so the yaw is 90 + 90 = 180. The angle between the rotations is compared because
    // different components can describe the same rotation.
    EXPECT_LT(engine::Quaternion::Angle(facing, engine::Quaternion::Euler(engine::Vector3(270, 180, 0))), 0.5f);
}

TEST_F(GuideAgentScene, AnEmptyPathEndsAtOnceAndATurnWithoutRotateChangesNothing) {
    engine::GameObject* assistant = Character("assistant", engine::Vector3(2, 0, 2));
    agent->assistGo = engine::Ref<engine::GameObject>(assistant);
    int32_t done = 0;
    agent->StartCoroutine(agent->AssistMove({}, [&] { ++done; }));
    // Checked before any frame is stepped: StartCoroutine runs the routine at once up to its first
    // wait, and an empty path has none.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(LogHas("the assistant's path has no point"));
    kit.Step(3);
    EXPECT_EQ(assistant->transform()->localPosition(), engine::Vector3(2, 0, 2));

    engine::GameObject* statue = engine::GameObject::Create("statue");
    engine::GameObject* part = engine::GameObject::Create("Body");
    part->transform()->SetParent(statue->transform(), false);
    // A start angle other than zero, so that a reset of the rotation would be noticed as well as a
    // turn.
    statue->transform()->SetLocalEulerAngles(engine::Vector3(0, 30, 0));
    const engine::Quaternion before = statue->transform()->localRotation();
    // Both values of the flag and two different directions, as neither way of turning may fall
    // back to the object itself or to another child.
    XFlow::GuideAgent::FaceToPos(statue, engine::Vector3(9, 0, 9), true);
    XFlow::GuideAgent::FaceToPos(statue, engine::Vector3(-9, 0, 9), false);
    kit.StepSeconds(1);
    EXPECT_EQ(statue->transform()->localRotation(), before);
    EXPECT_EQ(part->transform()->localRotation(), engine::Quaternion::identity());
}

TEST_F(GuideAgentScene, EachSceneRoutineRunsItsDoneActionAndTheFadeHoldsNoWait) {
    engine::GameObject* goblin = engine::GameObject::Create("goblin");
    agent->monsterGo = engine::Ref<engine::GameObject>(goblin);
    struct Case {
        const char* name;
        std::function<engine::Routine(std::function<void()>)> routine;
        double seconds;  // from the start to the done action
    };
    const Case cases[] = {
        {"Step", [&](auto done) { return agent->Step(std::move(done)); }, 9},
        {"Step1", [&](auto done) { return agent->Step1(std::move(done)); }, 0.05},
        // Not waiting for the goblin's four-second fall.
        {"Step2", [&](auto done) { return agent->Step2(std::move(done)); }, 10},
        // Without a scene hero its walk ends at once.
        {"Step3", [&](auto done) { return agent->Step3(std::move(done)); }, 4.5},
    };
    for (const Case& c : cases) {
        // The cases share one goblin, so it is put back at height 0 before each; the height check
        // for Step2 counts from there.
        goblin->transform()->SetLocalPosition(engine::Vector3(6, 0, 9));
        guide->waiting = false;
        // The -1 stands for "not yet": it keeps the loop going, and if the action never runs it
        // fails the comparison with the expected seconds.
        double elapsed = 0, doneAt = -1;
        // The action runs inside kit.Step, before that frame's 0.05 is added, so it records the
        // time at the start of its frame: done in the tenth step gives 0.45. The tolerance of
        // 0.051 below covers one such frame either way.
        agent->StartCoroutine(c.routine([&] { doneAt = elapsed; }));
        bool held = false;
        // 400 frames of 0.05 make 20 seconds, twice the longest expected time.
        for (int32_t frame = 0; frame < 400 && doneAt < 0; ++frame) {
            kit.Step();
            elapsed += 0.05;
            // Gathered over all frames, so that a wait set and released again before the end is
            // still seen.
            held = held || guide->waiting;
        }
        EXPECT_NEAR(doneAt, c.seconds, 0.051) << c.name;
        EXPECT_FALSE(held) << c.name;
        if (std::string(c.name) == "Step2") {
            // At the done action the goblin may have sunk by less than 0.3 from height 0, which
            // shows that the routine did not wait for the fall to end.
            EXPECT_GT(goblin->transform()->localPosition().y, -0.3f + 1e-3f);
        }
        // Without this pause, a tween left over from one case could still move the goblin during
        // the next.
        kit.StepSeconds(7);  // the fade and the tweens run out
    }
    // Counted over all four routines together: exactly one of them fades, and it does so once.
    EXPECT_EQ(LogCount("FadeIn"), 1u);
    EXPECT_FALSE(kit.IsActive("UIRoot/Guide/BlackGround")) << "the fade hides its black at its end";
}

}  // namespace
