// The tower index: the rebuild each logic frame and the square queries of target searches.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/sim/quadtree/QuadTreeManager.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

// A side with only towers, scattered over 20 by 12 cells; several may share a cell. The units own
// themselves here while battle.towers holds bare pointers to them. As units is declared after
// battle, it is destroyed first, while the battle its units refer to still exists.
struct Field {
    unittest::TestBattle battle;
    std::vector<std::unique_ptr<Unit>> units;
    explicit Field(int32_t towers) {
        battle.Finish();
        battle.quadTree.Init(20, 12, 0, 0);
        SRandom r(11);
        for (int32_t i = 0; i < towers; ++i) {
            auto u = std::make_unique<Unit>(battle);
            u->SetProp(std::make_unique<UnitProperty>(battle, u.get(), 1, Fix64::One, ""));
            u->Prop->Pos(FixVector3(Fix64(static_cast<int32_t>(r.Next(20u))), Fix64::Zero,
                                    Fix64(static_cast<int32_t>(r.Next(12u)))));
            battle.towers.push_back(u.get());
            units.push_back(std::move(u));
        }
        // Fills the tree once, so the query benchmark finds the towers without a rebuild of its
        // own.
        battle.quadTree.Update(battle.towers);
    }
};

void BM_QuadTreeRebuild(benchmark::State& state) {
    Field field(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) field.battle.quadTree.Update(field.battle.towers);
}
BENCHMARK(BM_QuadTreeRebuild)->Arg(10)->Arg(40)->Arg(100);

void BM_QuadTreeQuery(benchmark::State& state) {
    Field field(static_cast<int32_t>(state.range(0)));
    int32_t i = 0;
    for (auto _ : state) {
        // The square moves diagonally and wraps on each axis: i = 25 gives (5, 1). The pair
        // repeats after 60 steps, so the queries do not all hit one spot.
        const XRect square(Fix64(i % 20), Fix64(i % 12), Fix64(6), Fix64(6));
        benchmark::DoNotOptimize(field.battle.quadTree.RetrieveTowers(square));
        ++i;
    }
}
BENCHMARK(BM_QuadTreeQuery)->Arg(10)->Arg(40)->Arg(100);

}  // namespace
