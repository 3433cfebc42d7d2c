// A screen of UI: 500 elements (panels of icons, labels and buttons) with 20 running tweens, one
// frame of it (tweens, layout and the geometry they dirty), and a UI ray cast over it; the same
// screen standing still (what an idle frame costs: no layout, no geometry), and with one label
// changing each frame (one panel laid out again). Allocations per frame are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UITweens.h"

namespace {

struct Screen500 {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    std::vector<engine::Tween> tweens;

    explicit Screen500(bool tweening = true) {
        engine::UINode root = engine::MakeCanvas("UIRoot");
        int made = 0;
        // 25 panels of 19 children each (a background, 6 icons, 6 labels, 6 buttons) + the panels.
        for (int p = 0; p < 25 && made < 500; ++p, ++made) {
            engine::UINode panel = root.Image("Panel" + std::to_string(p), "panel_bg").Size(240, 140);
            panel.Pos(static_cast<float>((p % 5) * 250 - 500), static_cast<float>((p / 5) * 150 - 300));
            auto* grid = panel.Add<engine::GridLayoutGroup>();
            grid->cellSize = {40, 40};
            grid->constraint = engine::GridConstraint::FixedColumnCount;
            grid->constraintCount = 6;
            for (int k = 0; k < 19 && made < 500; ++k, ++made) {
                const std::string name = "E" + std::to_string(k);
                if (k % 3 == 0)
                    panel.Image(name, "icon");
                else if (k % 3 == 1)
                    panel.Text(name, "Lv." + std::to_string(k), 14);
                else
                    panel.Button(name, "btn");
            }
        }
        // 20 tweens in real time: fades of panels and a fill of icons, looping.
        for (int i = 0; i < (tweening ? 20 : 0); ++i) {
            engine::GameObject* panel = root.transform()->GetChild(i)->gameObject();
            auto* img = panel->GetComponent<engine::Image>();
            tweens.push_back(
                engine::UITweens::Fade(img, 0.2f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true));
        }
        Frame();
    }
    void Frame() {
        clock->Advance(1.0 / 30);
        eng.RunFrame();
    }
};

void CountAllocations(benchmark::State& state, int64_t before) {
    state.counters["allocs/frame"] = static_cast<double>(benchsupport::Allocations() - before) /
                                     static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_UIFrame500Elements20Tweens(benchmark::State& state) {
    Screen500 screen;
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) screen.Frame();
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}

void BM_UIFrame500ElementsIdle(benchmark::State& state) {
    Screen500 screen(false);
    screen.Frame();  // a layout may settle over two frames
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) screen.Frame();
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UIFrame500ElementsIdle)->Unit(benchmark::kMicrosecond);

void BM_UIFrame500ElementsOneLabelChanging(benchmark::State& state) {
    Screen500 screen(false);
    screen.Frame();
    // The first label of the middle panel shows a count, as a gold or timer label does.
    auto* text = engine::GameObject::Find("UIRoot/Panel12/E1")->GetComponent<engine::Text>();
    int n = 0;
    const int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        text->SetText(std::to_string(++n % 1000));
        screen.Frame();
    }
    CountAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UIFrame500ElementsOneLabelChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIFrame500Elements20Tweens)->Unit(benchmark::kMicrosecond);

void BM_UIRaycast500Elements(benchmark::State& state) {
    Screen500 screen;
    engine::EventSystem* es = engine::EventSystem::current();
    size_t hits = 0;
    for (auto _ : state) {
        auto r = es->RaycastAll({640 + 20, 360 + 10});
        hits += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UIRaycast500Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
