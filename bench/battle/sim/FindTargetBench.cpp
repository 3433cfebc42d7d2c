// The target search of one skill over a side of 100 monsters on a road and 20 towers beside it,
// by rule: a circle around a tower (all in range), the first ones in scan order (Random), the
// nearest by road (Nearest) and a shuffle (RealRandom).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

// A straight road along y = 5: a position's path index is its cell's x.
class Road final : public unittest::NoMap {
public:
    int32_t InPathIndex(FixVector2 pos) const override {
        const int32_t x = BattleFunc::GetGridPos(pos).x;
        return x < 0 ? 0 : (x > 99 ? 99 : x);
    }
};

struct Side {
    unittest::TestBattle battle;
    Road road;
    std::vector<std::shared_ptr<Unit>> units;
    Tower* tower = nullptr;

    Side() {
        table::MonsterDefine monster;
        monster.id = 10;
        monster.HP = 500;
        battle.config.Monster.push_back(monster);
        table::TowerDefine row;
        row.id = 101;
        row.TowerType = 1;
        row.Level = 1;
        battle.config.Tower.push_back(row);
        battle.Finish();
        battle.map = &road;
        for (int32_t i = 0; i < 100; ++i) {
            auto m = std::make_shared<Monster>(battle, *battle.config.GetMonsterByid(10), "", Fix64::One, Fix64::One);
            // Two rows of fifty along the road, half a cell apart.
            m->Prop->Pos(FixVector3(Fix64::FromRaw(int64_t{i % 50} * 2048 + 100), Fix64(), Fix64(5 + i / 50)));
            m->Prop->HP = Fix64(100 + i % 7);
            m->Tags.AddTags({static_cast<int32_t>(table::Tag::Monster)});
            battle.monsters.push_back(m.get());
            units.push_back(m);
        }
        for (int32_t i = 0; i < 20; ++i) {
            auto t = std::make_shared<Tower>(battle, *battle.config.GetTowerByid(101), false, false, 1);
            t->Prop->Pos(FixVector3(Fix64(i * 2), Fix64(), Fix64(3)));
            t->Tags.AddTags({static_cast<int32_t>(table::Tag::Tower)});
            battle.towers.push_back(t.get());
            units.push_back(t);
        }
        battle.quadTree.Init(60, 12, 0, 0);
        battle.UpdateTowerQuadTree();
        tower = static_cast<Tower*>(battle.towers[10]);
    }
};

table::TargetArgs Args(table::TargetRule rule, int32_t count, table::Tag team = table::Tag::Monster) {
    table::TargetArgs a;
    a.Target = table::TargetType::None;
    a.Center = table::TargetType::Caster;
    a.RangeType = table::TargetRangeType::Circle;
    a.Rule = rule;
    a.R1List = {1200};  // a radius of 6 cells
    a.Count = count;
    a.TeamList = {static_cast<int32_t>(team)};
    return a;
}

void Search(benchmark::State& state, table::TargetRule rule, int32_t count, table::Tag team = table::Tag::Monster) {
    Side side;
    const table::TargetArgs args = Args(rule, count, team);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<Unit*> targets =
            BattleFunc::FindTarget(side.battle, side.tower, args, 1, nullptr, false, FixVector2());
        found = targets.size();
        benchmark::DoNotOptimize(targets.data());
    }
    state.counters["targets"] = static_cast<double>(found);
}

void BM_FindTargetCircle(benchmark::State& state) { Search(state, table::TargetRule::All, 1000); }
BENCHMARK(BM_FindTargetCircle);

void BM_FindTargetRandom(benchmark::State& state) { Search(state, table::TargetRule::Random, 1); }
BENCHMARK(BM_FindTargetRandom);

void BM_FindTargetNearest(benchmark::State& state) { Search(state, table::TargetRule::Nearest, 1); }
BENCHMARK(BM_FindTargetNearest);

void BM_FindTargetRealRandom(benchmark::State& state) { Search(state, table::TargetRule::RealRandom, 3); }
BENCHMARK(BM_FindTargetRealRandom);

// Towers through the quad tree: a circle search of the tower team around the middle tower.
void BM_FindTargetTowers(benchmark::State& state) { Search(state, table::TargetRule::All, 1000, table::Tag::Tower); }
BENCHMARK(BM_FindTargetTowers);

}  // namespace
