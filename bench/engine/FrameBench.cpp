// One frame of the loop with many active components, and an event raise with many handlers.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Waits.h"

namespace {

// The update does next to nothing, so the frame time is mostly the engine's own cost per
// component.
struct Spinner : engine::MonoBehaviour {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// Counts one step, then gives control back to the engine. It never finishes, so the number of live
// routines stays the same through the run.
engine::Routine Ticker(int* n) {
    for (;;) {
        ++*n;
        co_await nullptr;
    }
}

void BM_FrameWithActiveComponents(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(clock);
    const int count = static_cast<int>(state.range(0));
    engine::GameObject* root = engine::GameObject::Create("Root");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Unit");
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<Spinner>();
    }
    // The first frame is run outside the timing, so the one-time start of the components is not in
    // the figure.
    eng.RunFrame();  // Start
    for (auto _ : state) {
        // The clock moves only by hand, so each frame sees 1/30 s without any waiting.
        clock->Advance(1.0 / 30);
        eng.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(1000);

void BM_FrameWithRoutines(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(clock);
    const int count = static_cast<int>(state.range(0));
    int steps = 0;
    // One component hosts all the routines, so its own update is a single small addition to each
    // frame.
    auto* host = engine::GameObject::Create("Host")->AddComponent<Spinner>();
    for (int i = 0; i < count; ++i) host->StartCoroutine(Ticker(&steps));
    for (auto _ : state) {
        clock->Advance(1.0 / 30);
        eng.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000);

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> e;
    int64_t sum = 0;
    // Each handler adds to a shared sum that is read after the loop, so the calls have a result
    // that must be kept.
    for (int i = 0; i < state.range(0); ++i) e.Add([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
    // Items are handler calls, not raises: with 100 handlers, one raise counts as 100.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(100);

}  // namespace
