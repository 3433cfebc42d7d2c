/*
 * Runs tweens and sequences on a stepped clock and compares the animated values with ones worked
 * out by hand. Most tweens use linear easing, so the value follows directly from the elapsed time.
 * The tests cover real against scaled time, delays, loops, sequences, freed targets, rotation and
 * the order of callbacks. Tweens::TotalActive shows which tweens are still alive at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {
// Long steps are kept whole (the frame loop caps a step at a third of a second by default).
void LongSteps() { Time::SetMaximumDeltaTime(10); }
}  // namespace

TEST_F(EngineTest, RealTimeTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    LongSteps();
    float scaled = 0, real = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 10.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time; the one above follows game time.
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Tick(0.25);
    Tick(0.25);
    EXPECT_FLOAT_EQ(real, 5);
    EXPECT_FLOAT_EQ(scaled, 0);
    Time::SetTimeScale(2);
    // Real time reaches 0.75 s, giving 7.5. At scale 2 the same step is 0.5 s of game time, giving
    // 5.
    Tick(0.25);
    EXPECT_FLOAT_EQ(real, 7.5f);
    EXPECT_FLOAT_EQ(scaled, 5);
}

TEST_F(EngineTest, TweenMadeInAFrameFirstMovesInTheNext) {
    float x = 0;
    struct Starter : MonoBehaviour {
        float* x = nullptr;
        void Update() override {
            // Creates the tween during the first frame's Update. That frame's 0.25 s must not
            // count, so x first moves in the second frame.
            if (Time::frameCount() == 1)
                Tweens::To([this] { return *x; }, [this](float v) { *x = v; }, 1.f, 1.f).SetEase(Ease::Linear);
        }
    };
    GameObject::Create("S")->AddComponent<Starter>()->x = &x;
    Tick(0.25);
    EXPECT_FLOAT_EQ(x, 0);
    Tick(0.25);
    EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST_F(EngineTest, TweenTakesItsStartValueAfterItsDelayAndCallsBackInOrder) {
    LongSteps();
    float x = 0;
    std::vector<std::string> calls;
    Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 4.f, 1.f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    Tick(0.1);
    x = 2;  // moved before the tween starts: it starts from here
    // 0.4 s have passed, still within the 0.5 s delay, so the tween has not written to x.
    Tick(0.3);
    EXPECT_FLOAT_EQ(x, 2);
    Tick(0.3);  // 0.2 s into the run
    // The start value 2 was read when the delay ended, so a fifth of the way from 2 to 4 is 2.4.
    EXPECT_NEAR(x, 2 + 2 * 0.2f, 1e-5);
    Tick(1);
    EXPECT_FLOAT_EQ(x, 4);
    // OnKill also fires for a tween that finishes by itself, after OnComplete.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(EngineTest, LoopsRestartYoyoAndIncrement) {
    LongSteps();
    float r = 0, y = 0, inc = 0;
    Tweens::To([&] { return r; }, [&](float v) { r = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart);
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tweens::To([&] { return inc; }, [&](float v) { inc = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // A frame of zero length passes no time, so the next step alone sets the elapsed time.
    Tick(0);
    Tick(1.25);
    // At 1.25 s the second loop is a quarter done: Restart begins again from 0 and gives 0.25,
    // Yoyo runs back from 1 to 0.75, and Incremental builds on the first loop to 1.25.
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_FLOAT_EQ(inc, 1.25f);
    Tick(1);
    EXPECT_FLOAT_EQ(y, 0);  // ended at its start
    Tick(1);
    // At 3.25 s the three loops are over and the value rests at the end of the last one.
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(inc, 3.25f);
    EXPECT_EQ(Tweens::TotalActive(), 1);  // only the endless one
}

TEST_F(EngineTest, SequenceRunsAppendedJoinedAndCallbacksInTime) {
    LongSteps();
    float a = 0, b = 0;
    std::vector<std::string> calls;
    Sequence s = Tweens::MakeSequence();
    // The joined tween starts together with the appended one and lasts 2 s. The interval follows
    // the longer of the two, so the callback falls at 2 + 1 = 3 s.
    s.Append(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 1.f).SetEase(Ease::Linear))
        .Join(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 2.f, 2.f).SetEase(Ease::Linear))
        .AppendInterval(1)
        .AppendCallback([&] { calls.push_back("end"); });
    s.OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    // The two tweens inside the sequence are not counted on their own.
    EXPECT_EQ(Tweens::TotalActive(), 1);
    Tick(0);
    Tick(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Tick(1.0);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1.5f);
    EXPECT_TRUE(calls.empty());
    Tick(1.5);
    EXPECT_FLOAT_EQ(b, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "complete"}));
}

TEST_F(EngineTest, TweenOfAFreedObjectDiesQuietlyAndKillByTarget) {
    LongSteps();
    GameObject* go = GameObject::Create("Icon");
    bool completed = false;
    Tweens::LocalMove(go->transform(), {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    GameObject* other = GameObject::Create("Other");
    Tween scale = Tweens::Scale(other->transform(), 2.f, 10);
    Tick(0);
    Tick(0.5);
    Object::Destroy(go);
    Tick(0.1);
    Tick(1);
    // 1.6 s have passed, more than the 1 s duration, yet a tween whose target is gone ends without
    // OnComplete.
    EXPECT_FALSE(completed);
    // Passing true finishes the tween before killing it, so the scale is 2 at once although 10 s
    // were asked for. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_EQ(other->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(EngineTest, RotationTakesTheShortWayAndPauseHolds) {
    LongSteps();
    GameObject* go = GameObject::Create("Turn");
    // From 350 to 10 degrees the short way is 20 degrees up through 360, so the midpoint reads 0.
    // The long way round would read 180.
    go->transform()->SetLocalEulerAngles({0, 350, 0});
    Tween t = Tweens::LocalRotate(go->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    Tick(0);
    Tick(0.5);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 0, 1e-3);
    t.Pause();
    Tick(0.5);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 0, 1e-3);
    t.Play();
    t.Complete();
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 10, 1e-3);
    // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75. OutBack overshoots on the way but must still
    // end at 1.
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::OutBack, 1.0f), 1.0f, 1e-5);
}
