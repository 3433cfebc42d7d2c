// One planning tick of the automatic player with about 100 monsters and a ready circle skill: the
// circle search counts every monster at every searched point, its costly case.
#include <benchmark/benchmark.h>

#include "battle/ai/DefenseAI.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

constexpr int32_t kCircle = 100130;

struct BenchWorld : flowtest::FlowWorld {
    explicit BenchWorld(int32_t monsters) {
        table::ActiveSkillDefine s;
        s.id = kCircle;
        s.cd = Fix64(10);
        s.RangeOfHero = 5;
        s.MinTargetNum = 1;
        s.TargetArgs.RangeType = table::TargetRangeType{1};
        s.TargetArgs.R1 = "1000";  // the search square runs from below the group up to 1000 hundredths
        config->ActiveSkill.push_back(s);
        map.Waves.push_back(Wave({flowtest::kWalker}, {0}, {1}, {100}));
        Make();
        hero().AddActiveSkill(kCircle, 1, false);
        hero().Prop->movePoint = 0;  // no walk: the tick reaches the skills
        for (int32_t i = 0; i < monsters; ++i)
            run->PlaceMonster(flowtest::kWalker,
                              FixVector2(Fix64(1 + i % 10) / Fix64(3), Fix64(1 + i / 10) / Fix64(3)));
        ai().StartAI = true;
        ai().Update();  // the first tick's restart
        // Five more walked cells: every monster is ten or more road cells away.
        for (int32_t y = 6; y <= 10; ++y) ai().AlreadyWalkedPath.emplace_back(9, y);
    }
    DefenseAI& ai() { return *dynamic_cast<DefenseAI*>(battle().DefenseAI.get()); }
};

void BM_PlanningTickWithCircleSkill(benchmark::State& state) {
    BenchWorld w(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        w.ai().Update();
        w.info->BattleRecord->CurInput.reset();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanningTickWithCircleSkill)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CircleSearch(benchmark::State& state) {
    BenchWorld w(static_cast<int32_t>(state.range(0)));
    const FixVector2 p(Fix64(1), Fix64(1));
    for (auto _ : state) benchmark::DoNotOptimize(w.ai().GetCircleCenter(p, 1000.0f, 3));
}
BENCHMARK(BM_CircleSearch)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
