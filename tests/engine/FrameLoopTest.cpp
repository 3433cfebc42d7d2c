/*
 * Tests the frame loop: how a frame moves time, when keys, posted work and notices reach
 * components, how Run paces and ends, and how the engine keeps its services. The tests step the
 * manual clock with Tick or let Run do it, then read static state such as Time or what a component
 * recorded in Update. Key events and posted work wait for the next frame, so the order of calls
 * and Ticks matters.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Service.h"
#include "engine/Time.h"

using engine::GameObject;
using engine::Time;

namespace {

struct FrameRecorder : engine::MonoBehaviour {
    std::vector<std::string> notices;
    bool backKey = false;
    int64_t queueRanInFrame = -1;
    // Holds on to a press once seen, so a test can ask after the frame; it has to clear backKey
    // itself before the next check.
    void Update() override { backKey = backKey || engine::Input::GetKeyDown(engine::KeyCode::Escape); }
    void OnApplicationPause(bool p) override { notices.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { notices.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { notices.push_back("quit"); }
};

}  // namespace

TEST_F(EngineTest, MaximumDeltaCapsTheRealStepBeforeTheTimeScale) {
    struct Case {
        double step;
        float scale, maxDelta;
        float unscaled, scaled;
    };
    const Case cases[] = {
        {0.1, 1, 0.25f, 0.1f, 0.1f},
        {0.1, 0.5f, 0.25f, 0.1f, 0.05f},
        {2.0, 1, 0.25f, 0.25f, 0.25f},
        // Capped first, then scaled: 0.25 * 2, not min(4, 0.25).
        {2.0, 2, 0.25f, 0.25f, 0.5f},
        {2.0, 0, 0.25f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        Time::SetTimeScale(c.scale);
        Time::SetMaximumDeltaTime(c.maxDelta);
        // time() runs on over the cases, so each one checks only its own gain.
        double before = Time::time();
        Tick(c.step);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.unscaled) << c.step << " x" << c.scale;
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.scaled) << c.step << " x" << c.scale;
        EXPECT_NEAR(Time::time() - before, c.scaled, 1e-6);
    }
    EXPECT_EQ(Time::frameCount(), 5);
    // Real time since start-up is neither capped nor scaled.
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.1 + 0.1 + 2 + 2 + 2);
    // Adds up the capped steps without the scale: 0.95 s, against 6.2 s of real time.
    EXPECT_NEAR(Time::unscaledTime(), 0.1 + 0.1 + 0.25 * 3, 1e-6);
}

TEST_F(EngineTest, RealTimeIsReadLiveFromTheClock) {
    clock->Advance(1.5);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 1.5);
    EXPECT_EQ(Time::frameCount(), 0);
}

TEST_F(EngineTest, TargetFrameRatePacesTheLoop) {
    engine::Application::SetTargetFrameRate(30);
    // The first frame runs at once, so 31 frames have 30 gaps of 1/30 s between them, which gives
    // the 1.0 s below.
    EXPECT_EQ(eng->Run(31), 31);
    // The manual clock jumps to each frame's slot instead of sleeping.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 30, 1e-6);
    // Zero is not kept as given: it reads back as -1.
    engine::Application::SetTargetFrameRate(0);
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
}

TEST_F(EngineTest, QuitEndsTheLoopAfterTheFrameAndNotifiesOnce) {
    auto* r = GameObject::Create("R")->AddComponent<FrameRecorder>();
    int quitting = 0;
    auto sub = engine::Application::quitting().Subscribe([&] { ++quitting; });
    eng->Run(2);
    engine::Application::Quit();
    // Quit called between runs lets the next run finish one frame before it stops, so it returns 1
    // of the 10 asked for. The explicit NotifyQuit after it must not lead to a second notice.
    EXPECT_EQ(eng->Run(10), 1);
    eng->NotifyQuit();
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(r->notices, std::vector<std::string>{"quit"});
}

TEST_F(EngineTest, PauseAndFocusNoticesReachEnabledComponentsAndListeners) {
    auto* r = GameObject::Create("R")->AddComponent<FrameRecorder>();
    auto* off = GameObject::Create("Off")->AddComponent<FrameRecorder>();
    off->SetEnabled(false);
    std::vector<bool> paused;
    auto sub = engine::Application::pauseChanged().Subscribe([&](bool p) { paused.push_back(p); });
    eng->NotifyPause(true);
    EXPECT_TRUE(engine::Application::isPaused());
    eng->NotifyFocus(false);
    eng->NotifyFocus(true);
    eng->NotifyPause(false);
    // No Tick runs in this test, so the notices arrive during the Notify calls themselves, in call
    // order.
    EXPECT_EQ(r->notices, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
    EXPECT_TRUE(off->notices.empty());
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, BackKeyIsDownForExactlyTheNextFrame) {
    auto* r = GameObject::Create("R")->AddComponent<FrameRecorder>();
    Tick();
    engine::Input::PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    Tick();
    EXPECT_TRUE(r->backKey);
    r->backKey = false;
    Tick();
    EXPECT_FALSE(r->backKey);
}

TEST_F(EngineTest, AKeyReleaseIsSeenForExactlyTheNextFrameAndIsNoPress) {
    struct Keys : engine::MonoBehaviour {
        std::vector<std::string> seen;
        void Update() override {
            for (auto key : {engine::KeyCode::Alpha1, engine::KeyCode::Alpha0})
                if (engine::Input::GetKeyUp(key)) seen.push_back("up " + std::to_string(static_cast<int>(key)));
            if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) seen.push_back("down");
        }
    };
    auto* keys = GameObject::Create("K")->AddComponent<Keys>();
    Tick();
    engine::Input::ReleaseKey(engine::KeyCode::Alpha1);
    engine::Input::ReleaseKey(engine::KeyCode::Alpha0);
    EXPECT_FALSE(engine::Input::GetKeyUp(engine::KeyCode::Alpha1));
    Tick();
    // The order is that of the keys in Update's list; 49 and 48 are the values of Alpha1 and
    // Alpha0. No "down" shows up, as a release alone is not a press.
    EXPECT_EQ(keys->seen, (std::vector<std::string>{"up 49", "up 48"}));
    Tick();
    EXPECT_EQ(keys->seen.size(), 2u);
}

TEST_F(EngineTest, MainThreadWorkRunsOncePerFrameBeforeUpdates) {
    std::vector<std::string> order;
    struct U : engine::MonoBehaviour {
        std::vector<std::string>* order;
        void Update() override { order->push_back("update"); }
    };
    GameObject::Create("U")->AddComponent<U>()->order = &order;
    engine::MainThreadQueue::Post([&] {
        order.push_back("posted");
        // Work posted by work waits for the next frame.
        engine::MainThreadQueue::Post([&] { order.push_back("posted later"); });
    });
    Tick();
    Tick();
    // Frame one gives the first two entries and frame two the last two: in both, the posted work
    // runs ahead of Update.
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update", "posted later", "update"}));
}

namespace {

// Many service types, so that some share a place in the engine's table of those found lately.
template <int N>
struct Numbered : engine::EngineService {
    int value = N;
};

struct Freed : engine::EngineService {
    int value = 7;
    // Tells the possible reads apart: 7 comes from a service newly made, 99 from the one the test
    // changed, -1 from one already destroyed.
    ~Freed() override { value = -1; }
};

// Made before Freed, so freed after it: what it reads as it goes must be a Freed made anew.
struct ReadsFreedAsItGoes : engine::EngineService {
    int* seen = nullptr;
    ~ReadsFreedAsItGoes() override {
        if (seen) *seen = engine::Engine::Get().GetService<Freed>().value;
    }
};

// Looks every type up repeatedly. The first pass may create the services; the second must return
// the same addresses, and each value must equal its own N, which catches a lookup that mixes up
// two types.
template <int... N>
bool EachFindsItsOwn(engine::Engine& e, std::integer_sequence<int, N...>) {
    const std::vector<engine::EngineService*> first{&e.GetService<Numbered<N>>()...};
    const std::vector<engine::EngineService*> again{&e.GetService<Numbered<N>>()...};
    return first == again && ((e.GetService<Numbered<N>>().value == N) && ...);
}

}  // namespace

TEST_F(EngineTest, EachServiceTypeFindsItsOwnServiceAndAServiceGoingFindsNoFreedOne) {
    EXPECT_TRUE(EachFindsItsOwn(*eng, std::make_integer_sequence<int, 80>{}));
    for (int round = 0; round < 3; ++round) EXPECT_TRUE(EachFindsItsOwn(*eng, std::make_integer_sequence<int, 80>{}));

    int seen = 0;
    eng->GetService<ReadsFreedAsItGoes>().seen = &seen;
    eng->GetService<Freed>().value = 99;
    // Frees the services while the local seen is still there to be written to. ReadsFreedAsItGoes
    // asks the engine for Freed during this, so Engine::Get and GetService must still work while
    // the engine goes down.
    eng.reset();
    EXPECT_EQ(seen, 7);
}
