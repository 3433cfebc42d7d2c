/*
 * Drives coroutines on components frame by frame and checks when they resume, how they nest and
 * when their frames are freed. Each test starts routines on a component, advances the engine with
 * Tick and compares a trace, a flag or a counter with the expected frame. Routines report through
 * pointers to the test's locals. Guard objects inside the frames show whether stopping a routine
 * really destroyed it, and RunningCount shows whether the engine still tracks it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/Time.h"
#include "engine/Waits.h"

using engine::GameObject;
using engine::Routine;
using engine::Time;
using ::testing::ElementsAre;

namespace {

// Lets a test run its own code inside Update without declaring a component for it; an empty
// onUpdate does nothing.
struct Host : engine::MonoBehaviour {
    std::function<void(Host*)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(this);
    }
};

// Counts how many routine frames still hold one (its destructor runs when the frame is freed).
struct Guard {
    // Points at the test's counter, which must outlive the routine frames that hold a Guard.
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
};

Routine Scaled(float s, bool* done) {
    co_await engine::WaitForSeconds(s);
    *done = true;
}

Routine Real(float s, bool* done) {
    co_await engine::WaitForSecondsRealtime(s);
    *done = true;
}

Routine Steps(std::vector<std::string>* trace) {
    trace->push_back("a");
    // Awaiting nullptr waits one frame, just as NextFrame does below, so "b" and "c" land in
    // successive frames.
    co_await nullptr;
    trace->push_back("b");
    co_await engine::NextFrame();
    trace->push_back("c");
}

Routine Inner(std::vector<std::string>* trace) {
    trace->push_back("inner start");
    co_await engine::WaitForSeconds(0.15f);
    trace->push_back("inner end");
}

Routine Outer(std::vector<std::string>* trace) {
    trace->push_back("outer start");
    // Awaiting a Routine runs it as part of this one; the caller goes on once the inner body has
    // ended.
    co_await Inner(trace);
    trace->push_back("outer end frame " + std::to_string(Time::frameCount()));
}

Routine Forever(int* alive, int* steps) {
    // Lives in the coroutine frame, so it is destroyed with the frame even though the loop never
    // ends.
    Guard g(alive);
    for (;;) {
        ++*steps;
        co_await nullptr;
    }
}

// Holds a Guard of its own besides the one in Forever, so alive is 2 while both frames exist.
Routine ForeverNested(int* alive, int* steps) {
    Guard g(alive);
    co_await Forever(alive, steps);
}

}  // namespace

TEST_F(EngineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    bool scaledDone = false, realDone = false;
    host->StartCoroutine(Scaled(0.5f, &scaledDone));
    host->StartCoroutine(Real(0.5f, &realDone));
    Time::SetTimeScale(0);
    // 20 steps of 0.1 s make 2 s of real time, well past the 0.5 s wait, while game time stays at
    // 0.
    for (int i = 0; i < 20; ++i) Tick(0.1);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone) << "no game time passes at time scale 0";
    Time::SetTimeScale(1);
    // Four steps bring 0.4 s of game time, still short of 0.5 s; the fifth step below completes
    // the wait.
    for (int i = 0; i < 4; ++i) Tick(0.1);
    EXPECT_FALSE(scaledDone);
    Tick(0.1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(EngineTest, ARoutineStartedInUpdateRunsToItsFirstWaitBeforeStartReturns) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    std::vector<std::string> trace;
    host->onUpdate = [&](Host* h) {
        trace.push_back("before");
        h->StartCoroutine(Steps(&trace));
        trace.push_back("after");
        // Clears the hook so that later frames do not start a second routine and add to the trace.
        h->onUpdate = nullptr;
    };
    Tick();
    EXPECT_THAT(trace, ElementsAre("before", "a", "after")) << "not resumed again in the frame it started";
    Tick();
    Tick();
    EXPECT_THAT(trace, ElementsAre("before", "a", "after", "b", "c"));
}

TEST_F(EngineTest, NestedRoutinesContinueTheCallerWhenTheyEnd) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    std::vector<std::string> trace;
    engine::Coroutine c = host->StartCoroutine(Outer(&trace));
    // Both bodies have already run up to their first wait, without a Tick.
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start"));
    EXPECT_TRUE(c.IsRunning());
    Tick(0.1);
    // The 0.15 s wait is not over at 0.1 s but is at 0.2 s. Inner ends in frame 2 and Outer
    // continues within that same frame.
    Tick(0.1);
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start", "inner end", "outer end frame 2"));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(eng->routines().RunningCount(), 0u);
}

TEST_F(EngineTest, EndOfFrameWaitsRunAfterLateUpdate) {
    struct Late : engine::MonoBehaviour {
        std::vector<std::string>* trace;
        void Update() override { trace->push_back("update"); }
        void LateUpdate() override { trace->push_back("late"); }
    };
    std::vector<std::string> trace;
    auto* l = GameObject::Create("L")->AddComponent<Late>();
    l->trace = &trace;
    // The trace comes in as a parameter because a coroutine frame copies its parameters, while
    // lambda captures stay in the closure object and would dangle if that went away first.
    auto routine = [](std::vector<std::string>* t) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await engine::WaitForEndOfFrame();
            t->push_back("end");
        }
    };
    l->StartCoroutine(routine(&trace));  // between frames: waits for the end of the next one
    Tick();
    Tick();
    EXPECT_THAT(trace, ElementsAre("update", "late", "end", "update", "late", "end"));
}

TEST_F(EngineTest, WaitUntilChecksOncePerFrameAndSkipsWhenAlreadyTrue) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    int checks = 0;
    bool flag = false, done = false, immediate = false;
    auto until = [](int* n, bool* f, bool* d) -> Routine {
        co_await engine::WaitUntil([n, f] {
            ++*n;
            return *f;
        });
        *d = true;
    };
    auto already = [](bool* d) -> Routine {
        co_await engine::WaitUntil([] { return true; });
        *d = true;
    };
    host->StartCoroutine(until(&checks, &flag, &done));
    host->StartCoroutine(already(&immediate));
    EXPECT_TRUE(immediate);
    // The condition is tested once when the wait begins. Two frames add one test each, which gives
    // 3 below.
    EXPECT_EQ(checks, 1);
    Tick();
    Tick();
    EXPECT_EQ(checks, 3);
    flag = true;
    Tick();
    EXPECT_TRUE(done);
}

TEST_F(EngineTest, DestroyingTheOwnerStopsItsRoutinesAndFreesTheirFrames) {
    GameObject* go = GameObject::Create("H");
    auto* host = go->AddComponent<Host>();
    int alive = 0, steps = 0;
    host->StartCoroutine(ForeverNested(&alive, &steps));
    // One Guard in the outer frame and one in the nested frame.
    EXPECT_EQ(alive, 2);
    Tick();
    Tick();
    // One step at the start and one for each of the two frames.
    EXPECT_EQ(steps, 3);
    engine::Object::Destroy(go);
    Tick();  // still runs in the frame of the Destroy call
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(alive, 0) << "outer and nested frames freed";
    Tick();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(eng->routines().RunningCount(), 0u);
}

TEST_F(EngineTest, DeactivatingTheOwnerStopsItsRoutinesAndInactiveObjectsStartNone) {
    GameObject* go = GameObject::Create("H");
    auto* host = go->AddComponent<Host>();
    int alive = 0, steps = 0;
    host->StartCoroutine(Forever(&alive, &steps));
    // Frees the frame during the call; the check below passes without a Tick.
    go->SetActive(false);
    EXPECT_EQ(alive, 0);
    base::SetLogEcho(false);
    base::LogCapture capture;
    // Starting on an inactive object gives a handle that is not running and logs a message, and no
    // Guard is left alive.
    engine::Coroutine c = host->StartCoroutine(Forever(&alive, &steps));
    base::SetLogEcho(true);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(EngineTest, StopCoroutineFromOutsideAndFromInside) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    int alive = 0, steps = 0;
    engine::Coroutine c = host->StartCoroutine(Forever(&alive, &steps));
    host->StopCoroutine(c);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(c.IsRunning());

    std::vector<std::string> trace;
    engine::Coroutine self;
    // Takes the handle by pointer because the handle does not exist until StartCoroutine returns.
    // The body reads it only after its first wait, when self has been assigned.
    auto stopsItself = [](Host* h, engine::Coroutine* me, std::vector<std::string>* t) -> Routine {
        t->push_back("one");
        co_await nullptr;
        // A routine that stops itself is still executing, so it carries on to its next co_await
        // and is not resumed after that.
        h->StopCoroutine(*me);
        t->push_back("runs on to the next wait");
        co_await nullptr;
        t->push_back("never");
    };
    self = host->StartCoroutine(stopsItself(host, &self, &trace));
    Tick();
    Tick();
    EXPECT_THAT(trace, ElementsAre("one", "runs on to the next wait"));
    EXPECT_EQ(eng->routines().RunningCount(), 0u);
}

TEST_F(EngineTest, AThrowingRoutineIsLoggedAndEndsWithItsCallers) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    bool outerContinued = false;
    auto inner = []() -> Routine {
        co_await nullptr;
        // Thrown in the first Tick, after the wait. The error ends the awaiting outer routine too,
        // so the line after its co_await must not run.
        throw std::runtime_error("bad data");
    };
    auto outer = [inner](bool* cont) -> Routine {
        co_await inner();
        *cont = true;
    };
    base::SetLogEcho(false);
    base::LogCapture capture;
    host->StartCoroutine(outer(&outerContinued));
    Tick();
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Contains("bad data"));
    EXPECT_FALSE(outerContinued);
    EXPECT_EQ(eng->routines().RunningCount(), 0u);
}

TEST_F(EngineTest, ARoutineCanAwaitAnotherStartedOne) {
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    bool first = false, second = false;
    engine::Coroutine c = host->StartCoroutine(Scaled(0.2f, &first));
    auto waiter = [](engine::Coroutine other, bool* a, bool* b) -> Routine {
        // Waits on a routine that was started separately, through its handle. Copying *a into *b
        // makes second true only if the first routine had finished before this one resumed.
        co_await other;
        *b = *a;
    };
    host->StartCoroutine(waiter(c, &first, &second));
    Tick(0.1);
    EXPECT_FALSE(second);
    Tick(0.1);
    Tick(0.1);
    EXPECT_TRUE(second);
}
