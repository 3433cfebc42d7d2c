// Reads and writes of unit numbers, as skills, states and target searches make them every frame.
#include <benchmark/benchmark.h>

#include "battle/sim/units/Monster.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

// One monster whose panel and buff numbers are set, so the reads work on non-zero values. The row
// must be in the config before Finish and the lookup by id. The monster is declared after the
// battle it refers to and so is destroyed before it.
struct Side {
    unittest::TestBattle battle;
    std::unique_ptr<Monster> monster;
    Side() {
        table::MonsterDefine row;
        row.id = 1;
        row.HP = 500;
        row.MoveSpeed = Fix64(2);
        row.Scale = Fix64::One;
        battle.config.Monster.push_back(row);
        battle.Finish();
        monster = std::make_unique<Monster>(battle, *battle.config.GetMonsterByid(1), "", Fix64::One, Fix64::One);
        UnitProperty& p = *monster->Prop;
        // Different bounds give Attack() a real span to draw from.
        p.panelMinAttack = Fix64(10);
        p.panelMaxAttack = Fix64(40);
        p.PanelRange(Fix64(3));
        p.RangeBuff(Fix64(15));
    }
};

void BM_TotalsRead(benchmark::State& state) {
    Side side;
    const UnitProperty& p = *side.monster->Prop;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Range);
        benchmark::DoNotOptimize(p.GetSkillTriggerProp(Fix64(30)));
        benchmark::DoNotOptimize(p.MaxAttack());
        benchmark::DoNotOptimize(p.BuffTimeRate());
    }
}
BENCHMARK(BM_TotalsRead);

// One random draw per read.
void BM_AttackRead(benchmark::State& state) {
    Side side;
    const UnitProperty& p = *side.monster->Prop;
    for (auto _ : state) benchmark::DoNotOptimize(p.Attack());
}
BENCHMARK(BM_AttackRead);

void BM_ModifierWrite(benchmark::State& state) {
    Side side;
    UnitProperty& p = *side.monster->Prop;
    int32_t i = 0;
    for (auto _ : state) {
        // The masks cycle the values through 0 to 31 and 0 to 15, so no write repeats the one
        // before it: i = 20 writes 20 and 4.
        p.RangeBuff(Fix64(i & 31));
        p.SkillTriggerProbBuff(Fix64(i & 15));
        ++i;
    }
    benchmark::DoNotOptimize(p.Range);
}
BENCHMARK(BM_ModifierWrite);

// A slow buff starting and ending: sort of the modifiers and the speed recomputation.
void BM_SpeedModifiers(benchmark::State& state) {
    Side side;
    MonsterProperty& p = *side.monster->Prop;
    // Two modifiers stay for the whole run, about +0.5 and -0.3 (raw 4096 is one), so the list
    // being sorted is never empty.
    p.AddSpdBuff(Fix64::FromRaw(2048));
    p.AddSpdBuff(Fix64::FromRaw(-1228));
    for (auto _ : state) {
        // Removal goes by value, and -409 differs from both standing modifiers. Each pass
        // therefore leaves the list as it found it, at two entries, however many iterations run.
        p.AddSpdBuff(Fix64::FromRaw(-409));
        p.RemoveSpdBuff(Fix64::FromRaw(-409));
    }
    benchmark::DoNotOptimize(p.MoveSpd);
}
BENCHMARK(BM_SpeedModifiers);

}  // namespace
