// The debug switch's counter and latency meter on the root, the loading-scene showcase turned
// by drags, tilt and pinch, and the level-up bar animation.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/Debuger.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/LoadingWidgets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/Touch.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Empty on purpose: the test needs a type it can register under Debuger::PingComponentName and
// count afterwards, not one that measures anything.
class FakePing : public engine::MonoBehaviour {};

class Loading : public CoreTest {};

// The registry may already hold the name when this test starts, so the missing-type branch runs
// only if it does not. In that branch the first Init must still add the Fps counter although the
// latency component cannot be made, and the later calls then also prove that a counter from a
// partly failed Init is reused.
TEST_F(Loading, InitPutsTheCounterAndTheLatencyMeterOnTheRootOnce) {
    const bool registered = engine::ComponentRegistry::Has(Debuger::PingComponentName);
    if (!registered) {
        base::LogCapture log;
        Debuger::Init(root);
        EXPECT_TRUE(log.Contains("component type not registered: OmbrelPing"));
        EXPECT_NE(root->GetComponent<Fps>(), nullptr);
        engine::ComponentRegistry::Register<FakePing>(std::string(Debuger::PingComponentName));
    }
    Debuger::Init(root);
    Fps* fps = root->GetComponent<Fps>();
    ASSERT_NE(fps, nullptr);
    EXPECT_FALSE(fps->ShowFps);  // no marker file
    WriteFile(persistent.File("DebugOn"), std::string_view(""));
    // Init looks for the marker again and updates the Fps that is already there. The check goes
    // through the pointer taken before this call, so a replaced component would not satisfy it.
    Debuger::Init(root);
    EXPECT_TRUE(fps->ShowFps);
    EXPECT_EQ(root->GetComponents<Fps>().size(), 1u);
    // The latency component is counted through the registry by name, because the test must accept
    // whichever type is registered under it, FakePing or another.
    int pings = 0;
    for (size_t i = 0; i < root->componentCount(); ++i)
        pings += engine::ComponentRegistry::Is(root->GetComponentAt(i), Debuger::PingComponentName) ? 1 : 0;
    EXPECT_EQ(pings, 1);
}

class Showcase : public CoreTest {
protected:
    // Gyroscope support and gravity are set before the control exists, because it picks its mode
    // and its zero position from them. The screen stays inactive until ObjScene is assigned, so
    // the control has its model when it is activated. The closing Tick gives it a first frame
    // before the test sends input.
    LodingSceneControl* Make(bool gyroscope) {
        engine::Gyroscope::SetSupported(gyroscope);
        engine::Gyroscope::SetGravity({0, -1, 0});
        model = GameObject::Create("Showcase");
        GameObject* screen = GameObject::Create("Loading");
        screen->SetActive(false);
        auto* control = screen->AddComponent<LodingSceneControl>();
        control->ObjScene = model;
        screen->SetActive(true);
        Tick();
        return control;
    }
    // Null until Make runs. The control turns this object through ObjScene, so tests read the
    // applied pose here and the wanted angles from the control.
    GameObject* model = nullptr;
};

// Without a gyroscope the control falls back to touch. The horizontal distance from the press at x
// = 600 sets the y angle: 700 gives 5, 800 gives 10, and 1000 would give 20 but is held at 10.
TEST_F(Showcase, DragTurnsTheModelWithinItsTenDegrees) {
    LodingSceneControl* control = Make(false);
    EXPECT_FALSE(control->sensorEnable);
    engine::Touches::Down({600, 300});
    Tick();
    engine::Touches::Move({700, 300});
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.y, 5, 1e-4);  // 100 px * 0.05
    engine::Touches::Move({800, 300});
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.y, 10, 1e-4);
    engine::Touches::Move({1000, 300});
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.y, 10, 1e-4);  // the bound
    // The axes have opposite signs: a growing screen x raises the y angle, while a screen y
    // falling from 300 to 100 raises the x angle.
    engine::Touches::Move({1000, 100});                   // down the screen tilts up, within its bound
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.x, 10, 1e-4);
    // The angles kept by the control must also reach the transform. The tolerance is wider here
    // because the value is read back from the model's rotation.
    const Vector3 e = model->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 10, 1e-3);
    engine::Touches::Up({1000, 100});
    Tick();
    EXPECT_FALSE(control->isDraging);
    // A new drag starts from where the model stands.
    engine::Touches::Down({500, 300});
    Tick();
    // The model stands at 10 degrees, and 200 pixels to the left take off 10, which gives 0. A
    // drag that started from zero would end at -10, and one measured from the previous release
    // point would be off as well.
    engine::Touches::Move({300, 300});
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.y, 0, 1e-4);
    engine::Touches::Up({300, 300});
    Tick();
}

// The gravity present at the start becomes the offset, and later angles come from the difference
// to it plus a fixed 0.3 on the y component. With gravity unchanged the difference is 0, so the
// model is already tilted to its bound.
TEST_F(Showcase, TiltFollowsGravityFromWhereItWasMeasured) {
    LodingSceneControl* control = Make(true);
    EXPECT_TRUE(control->sensorEnable);
    EXPECT_EQ(control->mSensorOffset, (Vector3{0, -1, 0}));
    Tick();
    EXPECT_NEAR(control->mLocalEulerAngles.x, -10, 1e-4);  // -40 * (0 + 0.3) = -12, bounded
    engine::Gyroscope::SetGravity({0.1f, -1.35f, 0});
    Tick();
    // Gravity y of -1.35 less the offset of -1 is -0.35, and adding 0.3 leaves -0.05, so the angle
    // is 2. Gravity x has no such added term.
    EXPECT_NEAR(control->mLocalEulerAngles.x, 2, 1e-3);   // -40 * (-0.35 + 0.3)
    EXPECT_NEAR(control->mLocalEulerAngles.y, -4, 1e-3);  // -40 * 0.1
    // rot_Z does not come from the sensor: the value set here is passed on to the model's z angle
    // in the next frame.
    control->rot_Z = 5;
    Tick();
    EXPECT_NEAR(model->transform()->localEulerAngles().z, 5, 1e-3);
    // Wrapping: 350 degrees is -10.
    control->ApplyRotation(350, 355);
    // Wrapping has to come before the bound. Clamped directly, 350 would become 10 and tilt the
    // model the opposite way.
    EXPECT_NEAR(control->mLocalEulerAngles.x, -10, 1e-4);
    EXPECT_NEAR(control->mLocalEulerAngles.y, -5, 1e-4);
    // The gyroscope must be off as soon as the call returns, while the model and the screen are
    // looked up only after a frame. From then on neither control nor model may be used.
    control->CloseScene();
    EXPECT_FALSE(engine::Gyroscope::enabled());
    Tick();
    EXPECT_EQ(GameObject::Find("Showcase"), nullptr);
    EXPECT_EQ(GameObject::Find("Loading"), nullptr);
}

// Both fingers start at one point, so their distance is 0. Distances count in screen widths of
// 1280 pixels: 640 pixels are 0.5 and 1280 are 1.0. A spread that grows by 0.5 lowers the model's
// z by the same 0.5.
TEST_F(Showcase, PinchMovesTheModelByTheChangeOfDistance) {
    LodingSceneControl* control = Make(true);
    engine::Touches::Down({640, 360}, 0);
    engine::Touches::Down({640, 360}, 1);
    Tick();
    // Resetting the stored distance gives the first OnPressDouble a known starting value. The
    // model's z is read after that call, so the final check covers the second change alone.
    control->mTouchesRange = 0;
    engine::Touches::Move({0, 360}, 0);
    Tick();
    control->OnPressDouble();  // fingers half a screen apart now
    EXPECT_NEAR(control->mTouchesRange, 0.5f, 1e-5);
    const float z = model->transform()->localPosition().z;
    engine::Touches::Move({1280, 360}, 1);
    Tick();
    control->OnPressDouble();
    EXPECT_NEAR(control->mTouchesRange, 1.0f, 1e-5);
    EXPECT_NEAR(model->transform()->localPosition().z, z - 0.5f, 1e-5);
    engine::Touches::Up({0, 360}, 0);
    engine::Touches::Up({1280, 360}, 1);
    Tick();
}

// Records what a TweenLevelUp reports. Bind stores lambdas that capture this, so a Reports object
// must stay where it is and outlive the last step of the bar it is bound to. The item id is
// checked inside the callbacks, where a wrong one shows at once.
struct Reports {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> progress;
    std::vector<int32_t> levels;
    int ends = 0;
    void Bind(TweenLevelUp& t) {
        t.m_on_update = [this](int32_t exp, int32_t need, int32_t id) {
            EXPECT_EQ(id, 9);
            progress.emplace_back(exp, need, id);
        };
        t.m_on_level_up = [this](int32_t level, int32_t id) {
            EXPECT_EQ(id, 9);
            levels.push_back(level);
        };
        t.m_on_end = [this](int32_t id) {
            EXPECT_EQ(id, 9);
            ++ends;
        };
    }
};

// The bar starts at 50 of 100 and gains 300, ending at a running total of 350. The needs add up to
// 100 and then 300, so two nodes are passed and 50 of the third level's 300 remain, which is the
// last progress reported.
TEST_F(Loading, LevelUpBarPassesTwoLevelsInThreeAndAHalfSeconds) {
    auto* bar = root->AddComponent<TweenLevelUp>();
    Reports r;
    r.Bind(*bar);
    bar->Init(50, 300, {100, 200, 300}, 9);
    EXPECT_EQ(bar->nodes(), (std::vector<int32_t>{100, 300}));
    EXPECT_FLOAT_EQ(bar->timeTotal(), 3.5f);
    bar->Step(0);  // where the bar starts
    // The bar hangs on the root, so Tick drives it. Eighty frames of 0.05 make 4 seconds, enough
    // for the 3.5, and the cap ends the loop should the bar never stop.
    for (int i = 0; i < 80 && bar->started(); ++i) Tick(0.05);
    EXPECT_FALSE(bar->started());
    EXPECT_EQ(std::get<0>(r.progress.front()), 50);
    EXPECT_EQ(std::get<1>(r.progress.front()), 100);
    EXPECT_EQ(r.progress.back(), std::make_tuple(50, 300, 9));
    EXPECT_EQ(r.levels, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(r.ends, 1);
}

// This bar belongs to no game object, so the test calls Step itself. Twenty steps of 0.05 allow
// one second for an animation of 0.75.
TEST_F(Loading, SmallGainWithoutALevelTakesThreeQuartersOfASecond) {
    TweenLevelUp bar;
    Reports r;
    r.Bind(bar);
    bar.Init(0, 30, {100}, 9);
    EXPECT_TRUE(bar.nodes().empty());
    EXPECT_FLOAT_EQ(bar.timeTotal(), 0.75f);
    for (int i = 0; i < 20 && bar.started(); ++i) bar.Step(0.05f);
    EXPECT_EQ(r.progress.back(), std::make_tuple(30, 100, 9));
    EXPECT_TRUE(r.levels.empty());
    EXPECT_EQ(r.ends, 1);
    // No gain: no level-up point.
    bar.Init(50, 0, {100}, 9);
    EXPECT_TRUE(bar.nodes().empty());
}

// The needs add up to 100, 101, 102 and 103, and the gain ends exactly on the last of them, which
// still counts as reached. The need of 5 stays open and adds no node.
TEST_F(Loading, LevelsReachedInTheLastFrameAreAllReported) {
    TweenLevelUp bar;
    Reports r;
    r.Bind(bar);
    bar.Init(0, 103, {100, 1, 1, 1, 5}, 9);
    EXPECT_EQ(bar.nodes(), (std::vector<int32_t>{100, 101, 102, 103}));
    EXPECT_FLOAT_EQ(bar.timeTotal(), 5.5f);
    bar.Step(5.4f);  // 101 reached: one level a frame while running
    EXPECT_EQ(r.levels, (std::vector<int32_t>{1}));
    // Only 0.1 seconds are left, so this step overshoots the end. Levels 2, 3 and 4 must then be
    // reported in order and the end once, because no later frame could deliver them.
    bar.Step(0.3f);  // the last frame: 103
    EXPECT_EQ(r.levels, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(r.ends, 1);
    EXPECT_FALSE(bar.started());
}

}  // namespace
