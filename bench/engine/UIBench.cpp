// A screen of UI: 500 elements (panels of icons, labels and buttons) with 20 running tweens, one
// frame of it (tweens, layout and the geometry they dirty), and a UI ray cast over it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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

    Screen500() {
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
        for (int i = 0; i < 20; ++i) {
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

void BM_UIFrame500Elements20Tweens(benchmark::State& state) {
    Screen500 screen;
    for (auto _ : state) screen.Frame();
    state.SetItemsProcessed(state.iterations());
}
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
