// One fighting frame: 20 towers with normal attacks against 100 walking monsters. Until the unit
// states land, each frame casts as the stand and skill states do in one step (the first valid
// skill of each tower starts, acts and ends) and each monster walks one step to the hero.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "battle/run/BattleRun.h"
#include "battle/run/FixtureSide.h"
#include "battle/skills/Actions.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"
#include "config/ConfigPresets.h"

namespace {

std::unique_ptr<table::Config> MakeConfig() {
    auto config = std::make_unique<table::Config>();
    table::BrushDefine ground;
    ground.CanWalk = true;
    ground.CanSetTroops = true;
    ground.MovePoint = 1;
    config->Brush.push_back(ground);
    table::CommonDefine common;
    common.MaxReduceMoveSpeed = -80;
    common.MaxReduceAttackSpeed = -100;
    config->Common.push_back(common);
    table::GridsDefine one;
    one.ID = 1;
    one.Grid = {0, 0};
    config->Grids.push_back(one);
    table::TowerDefine tower;
    tower.id = 101;
    tower.TowerType = 1;
    tower.Level = 1;
    tower.HP = 100;
    tower.GridID = 1;
    tower.Tag = {11};
    tower.NormalAttack = 501;
    tower.AttackMin = {20};
    tower.AttackMax = {30};
    tower.DamageType = table::DamageType::Physic;
    config->Tower.push_back(tower);
    table::ActiveSkillDefine attack;
    attack.id = 501;
    attack.ActionList = {601};
    attack.cd = Fix64(1);
    attack.TargetArgs.Center = table::TargetType::Caster;
    attack.TargetArgs.RangeType = table::TargetRangeType::Circle;
    attack.TargetArgs.Rule = table::TargetRule::Nearest;
    attack.TargetArgs.R1 = "800";
    attack.TargetArgs.Team = "12";
    attack.TargetArgs.Count = 1;
    config->ActiveSkill.push_back(attack);
    table::ActiveSkillActionDefine hit;
    hit.id = 601;
    hit.TriggerTime = table::TriggerTime::OnActionStart;
    hit.SkillAction = table::SkillAction::NormalAttack;
    hit.TargetArgs.Target = table::TargetType::Target;
    hit.TargetArgs.Team = "12";
    config->ActiveSkillAction.push_back(hit);
    table::MonsterDefine monster;
    monster.id = 10;
    monster.HP = 100000;
    monster.MoveSpeed = Fix64(1);
    monster.Tag = {12};
    monster.Model = {"goblin"};
    config->Monster.push_back(monster);
    table::HeroDefine hero;
    hero.id = 1001;
    hero.Life = {20};
    hero.Tag = {10};
    config->Hero.push_back(hero);
    config->BuildIndexes();
    config->PreSet();
    return config;
}

void BM_FightingFrame(benchmark::State& state) {
    static const std::unique_ptr<table::Config> config = MakeConfig();
    std::shared_ptr<const MapInfo> map = MapInfoLoad(*config).StringToData(FixtureSide::MapText(), 0);
    auto made = BattleRun::Make(*config, BattleRun::SideSetup{FixtureSide::Info(7), map, {}});
    if (!made) throw std::runtime_error(made.Error());
    std::unique_ptr<BattleRun> run = std::move(*made);
    Battle& b = run->Side();
    for (int32_t i = 0; i < 20; ++i)
        b.Actions->SpawnTower(101, FixVector2(Fix64(i), Fix64(4 - (i / 20))), Fix64(), Fix64(), false, false);
    for (int32_t i = 0; i < 100; ++i)
        b.Actions->SpawnMonster(10, FixVector2(Fix64(i % 20), Fix64(6 + i / 20)), Fix64(), Fix64::One, Fix64::One,
                                false, nullptr);
    const FixVector2 hero(Fix64(19), Fix64(5));
    for (auto _ : state) {
        run->Step();
        for (size_t i = 0; i < b.Towers.size(); ++i)
            for (ActiveSkillBase* s : b.Towers[i]->ActiveSkills)
                if (s->IsValid(false)) {
                    b.Towers[i]->ResetSkillRandomRate();
                    s->StartSkill({}, {});
                    s->StartAction();
                    s->EndSkill();
                    break;
                }
        for (Unit* m : b.Monsters) m->MoveToTarget(hero);
        benchmark::DoNotOptimize(b.Random->random.randSeed);
    }
}
BENCHMARK(BM_FightingFrame);

}  // namespace
