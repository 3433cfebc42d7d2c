#pragma once
// Real units on a fixture side: a configuration with one tower, one monster and one hero row, state
// classes that do nothing (towers stand, monsters stand where they were put), and spawning in the
// order the action hub uses (construct, place, list, Init, start work, ids).
#include <memory>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/TowerQuadTree.h"
#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "config/Config.h"
#include "tests/battle/sim/battle/BattleFixture.h"

namespace battletest {

constexpr int32_t FixtureTowerID = 101;
constexpr int32_t FixtureMonsterID = 10;
constexpr int32_t FixtureBossID = 11;
constexpr int32_t FixtureHeroID = 1001;

class IdleState : public IState {};

inline std::shared_ptr<const StateRegistry> IdleStates() {
    auto r = std::make_shared<StateRegistry>();
    for (const char* name : {"StandState", "SkillState", "StunState", "MonsterRunState", "HeroRunState",
                             "SandBugRunState", "SandBugStandState", "DummySkillState"})
        r->Register<IdleState>(name);
    return r;
}

inline std::unique_ptr<table::Config> UnitsConfig() {
    auto config = std::make_unique<table::Config>();
    table::TowerDefine tower;
    tower.id = FixtureTowerID;
    tower.TowerType = 1;
    tower.Level = 1;
    config->Tower.push_back(tower);
    for (int32_t id : {FixtureMonsterID, FixtureBossID, BattleTableID::UFO}) {
        table::MonsterDefine monster;
        monster.id = id;
        monster.HP = 500;
        monster.Gold = 5;
        monster.MoveSpeed = Fix64(1);
        if (id == FixtureBossID) monster.Tag = {static_cast<int32_t>(table::Tag::Boss)};
        config->Monster.push_back(monster);
    }
    table::HeroDefine hero;
    hero.id = FixtureHeroID;
    hero.Life = {20};
    hero.MovePoint = 3;
    config->Hero.push_back(hero);
    config->BuildIndexes();
    config->LoadTowerTypeLevel();
    return config;
}

inline Tower* SpawnTower(Battle& battle, int32_t x, int32_t y) {
    const table::TowerDefine* row = battle.Config().GetTowerByid(FixtureTowerID);
    auto tower = battle.Adopt(std::make_shared<Tower>(battle.Units(), *row, false, false, 1));
    tower->Prop->Pos(FixVector3(Fix64(x), Fix64(), Fix64(y)));
    tower->Init();
    tower->StartWork();
    tower->Prop->ID = battle.NextUnitID();
    tower->Prop->TowerID = battle.NextTowerUnitID();
    return tower;
}

inline Monster* SpawnMonster(Battle& battle, int32_t x, int32_t y, int32_t id = FixtureMonsterID) {
    const table::MonsterDefine* row = battle.Config().GetMonsterByid(id);
    auto monster = battle.Adopt(std::make_shared<Monster>(battle.Units(), *row, "", Fix64(1), Fix64(1)));
    monster->Prop->Pos(FixVector3(Fix64(x), Fix64(), Fix64(y)));
    battle.Monsters.push_back(monster);
    monster->Init();
    monster->Prop->ID = battle.NextUnitID();
    battle.BattleEvent->DispatchMonsterSpawn(monster);
    return monster;
}

// The action hub's hero spawn: the hero is the battle's before its Init.
class HeroActions : public QuietActions {
public:
    explicit HeroActions(Battle& b) : b(b) {}
    ::Hero* SpawnHero(int32_t heroID, FixVector2 pos) override {
        const table::HeroDefine* row = b.Config().GetHeroByid(heroID);
        if (!row) return nullptr;
        auto hero = b.Adopt(std::make_shared<::Hero>(b.Units(), *row));
        hero->Prop->Pos(FixVector3(pos.x, Fix64(), pos.y));
        b.Hero = hero;
        hero->Init();
        hero->Prop->ID = b.NextUnitID();
        return hero;
    }
    void Kill(Monster* monster, bool) override { monster->IsDead = true; }
    Battle& b;
};

// The recording fakes with the real tower index, the hero spawn above, the plain skill bases and
// the idle states; a test replaces what it needs.
inline BattleSystems UnitsSystems(Trace& t, Knobs& k) {
    BattleSystems systems = RecordingSystems(t, k);
    systems.Rules.QuadTreeManager = [](Battle& b) { return std::make_unique<TowerQuadTree>(b); };
    systems.Rules.Actions = [](Battle& b) { return std::make_unique<HeroActions>(b); };
    systems.Rules.States = IdleStates();
    return systems;
}

// A side of `towers` towers in a row and `monsters` monsters standing on a road, with a hero.
// `change` may replace systems of UnitsSystems before the battle is made.
struct UnitsSide {
    std::unique_ptr<table::Config> config = UnitsConfig();
    Trace trace;
    Knobs knobs;
    BattleInfo info;
    std::unique_ptr<Battle> battle;

    UnitsSide(int32_t towers, int32_t monsters, int32_t seed = 4242,
              const std::function<void(BattleSystems&)>& change = {}) {
        info.RandomSeed = seed;
        info.hero.ID = FixtureHeroID;
        // A map with no gold, the hero at the zero cell and no road.
        knobs.mapInitGold = 0;
        knobs.heroPath = BattleGrid(0, 0);
        knobs.validEndIndex = 0;
        BattleSystems systems = UnitsSystems(trace, knobs);
        if (change) change(systems);
        battle = std::make_unique<Battle>(info, *config, std::move(systems));
        battle->Init();
        for (int32_t i = 0; i < towers; ++i) SpawnTower(*battle, i % 10, 2 + i / 10);
        for (int32_t i = 0; i < monsters; ++i) SpawnMonster(*battle, i % 20, 6 + i / 20);
    }
};

}  // namespace battletest
