// The target search of one skill over a side of 100 monsters on a road and 20 towers beside it,
// by rule: a circle around a tower (all in range), the first ones in scan order (Random), the
// nearest by road (Nearest) and a shuffle (RealRandom). The circle once more with more monsters
// in more rows of fifty behind the first two: the rows from the fifth on are out of reach, so the
// search finds about as many units whatever the length of the list; and with every other monster
// on a second road 30 cells off, as the waves of two doors walk in (neighbours in the list stand
// far apart).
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

    explicit Side(int32_t monsters = 100, bool twoRoads = false) {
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
        for (int32_t i = 0; i < monsters; ++i) {
            auto m = std::make_shared<Monster>(battle, *battle.config.GetMonsterByid(10), "", Fix64::One, Fix64::One);
            // Rows of fifty along the road, half a cell apart (two for 100 monsters).
            const int32_t k = twoRoads ? i / 2 : i;
            const int32_t y = 5 + k / 50 + (twoRoads && i % 2 == 1 ? 30 : 0);
            m->Prop->Pos(FixVector3(Fix64::FromRaw(int64_t{k % 50} * 2048 + 100), Fix64(), Fix64(y)));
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

void Search(benchmark::State& state, table::TargetRule rule, int32_t count, table::Tag team = table::Tag::Monster,
            int32_t monsters = 100, bool twoRoads = false) {
    Side side(monsters, twoRoads);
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

void BM_FindTargetCircleCrowd(benchmark::State& state) {
    Search(state, table::TargetRule::All, 1000, table::Tag::Monster, static_cast<int32_t>(state.range(0)));
}
BENCHMARK(BM_FindTargetCircleCrowd)->Arg(100)->Arg(400)->Arg(1600);

void BM_FindTargetCircleTwoRoads(benchmark::State& state) {
    Search(state, table::TargetRule::All, 1000, table::Tag::Monster, static_cast<int32_t>(state.range(0)), true);
}
BENCHMARK(BM_FindTargetCircleTwoRoads)->Arg(100)->Arg(400)->Arg(1600);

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
