#pragma once
// A small world for the skill tests: a configuration made in code (a ground brush, a tower with a
// normal attack that hits one monster in range, two monster rows, a hero, god tower and skin rows,
// footprints and models), the fixture map's 20 x 12 field with its straight road along row 5, and
// a side made through the facade with the standard rules. Tests add rows before the side is
// made, count the random draws from the battle's debug log and read the hub directly.
//
//   SkillWorld w;
//   w.skill(900).cd = Fix64(2);          // change or add rows first
//   w.Make();
//   Tower* t = w.hub().SpawnTower(101, FixVector2(Fix64(3), Fix64(3)), {}, {}, false, false);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/run/FixtureSide.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Actions.h"
#include "battle/skills/ActiveSkill.h"
#include "config/Config.h"

namespace skilltest {

inline constexpr int32_t kTower = 101;
inline constexpr int32_t kTowerAttack = 501;
inline constexpr int32_t kHitAction = 601;
inline constexpr int32_t kMonster = 10;
inline constexpr int32_t kMonster2 = 11;
inline constexpr int32_t kHero = 1001;
inline constexpr int32_t kGodTower = 2001;
inline constexpr int32_t kBareTower = 102;  // the fixture tower without a normal attack

// The row of an id in a table, added (with only its id set) when missing.
template <class Row>
Row& FindOrAdd(std::vector<Row>& rows, int32_t id) {
    for (Row& r : rows)
        if (r.id == id) return r;
    rows.emplace_back();
    rows.back().id = id;
    return rows.back();
}

inline table::TargetArgs Area(const std::string& r1, const std::string& team, int32_t count,
                              table::TargetRule rule = table::TargetRule::Nearest) {
    return FixtureSide::Area(r1, team, count, rule);
}

inline table::TargetArgs OptionTargets(const std::string& team) {
    table::TargetArgs a;
    a.Target = table::TargetType::Target;
    a.Team = team;
    a.Count = 1000;
    return a;
}

class SkillWorld {
public:
    SkillWorld() {
        FixtureSide::AddGroundRows(*config, -100);
        config->Grids.push_back(FixtureSide::OneCellFootprint());
        table::GridsDefine four;
        four.ID = 4;
        four.Grid = {0, 0, 1, 0, 0, 1, 1, 1};
        config->Grids.push_back(four);

        table::TowerDefine tower = FixtureSide::ArcherTower(kTower, kTowerAttack);
        tower.Scale = 1.5f;
        config->Tower.push_back(tower);

        config->ActiveSkill.push_back(FixtureSide::NormalAttack(kTowerAttack, kHitAction, Area("600", "12", 1)));
        table::ActiveSkillActionDefine hit;
        hit.id = kHitAction;
        hit.TriggerTime = table::TriggerTime::OnActionStart;
        hit.SkillAction = table::SkillAction::NormalAttack;
        hit.TargetArgs = OptionTargets("12");
        config->ActiveSkillAction.push_back(hit);

        for (int32_t id : {kMonster, kMonster2}) {
            table::MonsterDefine m;
            m.id = id;
            m.HP = 500;
            m.Gold = 5;
            m.Score = 3;
            m.MoveSpeed = Fix64(1);
            m.Tag = {12};
            m.Model = {"goblin", "goblin2"};
            m.Way = id == kMonster ? 1 : 2;
            m.CombatPower = 10;
            config->Monster.push_back(m);
        }
        table::HeroDefine hero;
        hero.id = kHero;
        hero.Life = {20};
        hero.MovePoint = 3;
        hero.MoveSpeed = Fix64(2);
        hero.Tag = {10};
        hero.Model = "knight";
        config->Hero.push_back(hero);
        table::GodTowerDefine god;
        god.id = kGodTower;
        god.Model = "sage";
        god.Tag = {50};
        config->GodTower.push_back(god);
        table::ModelDefine model;
        model.Model = "goblin";
        model.Height = Fix64(1);
        model.Center = Fix64::FromRaw(2048);
        model.Head = Fix64(1);
        config->Model.push_back(model);
        info = FixtureSide::Info(4242);
        info->hero.ID = kHero;
    }

    // The rows of a table by id, added when missing.
    table::ActiveSkillDefine& skill(int32_t id) { return FindOrAdd(config->ActiveSkill, id); }
    table::ActiveSkillActionDefine& action(int32_t id) { return FindOrAdd(config->ActiveSkillAction, id); }
    table::MonsterDefine& monster(int32_t id) { return FindOrAdd(config->Monster, id); }
    table::TowerDefine& tower(int32_t id) { return FindOrAdd(config->Tower, id); }
    table::BuffDefine& buff(int32_t id) { return FindOrAdd(config->Buff, id); }
    table::BulletDefine& bullet(int32_t id) { return FindOrAdd(config->Bullet, id); }
    table::EffectDefine& effect(int32_t id) { return FindOrAdd(config->Effect, id); }
    // A copy of the fixture tower under another id.
    table::TowerDefine& towerLike(int32_t id) {
        table::TowerDefine copy = tower(kTower);
        copy.id = id;
        return tower(id) = copy;
    }

    // Prepares the configuration and makes the side; the hero stands at the road's end.
    void Make(const BattleSystems& systems = {}) {
        config->BuildIndexes();
        config->PreSet();
        run = FixtureSide::MakeOn(*config, info, systems, mapText);
        battle().BattleLog->OpenFile([this](std::string_view line) { log.emplace_back(line); });
    }

    Battle& battle() { return run->Side(); }
    Actions& hub() { return static_cast<Actions&>(*battle().Actions); }
    // Draws of the battle's generator logged since the last call.
    int32_t Draws() {
        int32_t n = 0;
        for (size_t i = m_seen; i < log.size(); ++i)
            if (log[i].find("battleRandom") != std::string::npos) ++n;
        m_seen = log.size();
        return n;
    }
    Monster* SpawnMonster(int32_t id, int32_t x, int32_t y) {
        return hub().SpawnMonster(id, FixVector2(Fix64(x), Fix64(y)), Fix64(), Fix64::One, Fix64::One, false, nullptr);
    }
    Tower* SpawnTower(int32_t id, int32_t x, int32_t y, Fix64 duration = Fix64(), bool buildTime = false) {
        return hub().SpawnTower(id, FixVector2(Fix64(x), Fix64(y)), duration, Fix64(), false, buildTime);
    }

    std::unique_ptr<table::Config> config = std::make_unique<table::Config>();
    // The map the side is made on (the fixture's straight road unless a test writes another).
    std::string mapText = FixtureSide::MapText();
    std::shared_ptr<BattleInfo> info;
    std::unique_ptr<BattleRun> run;
    std::vector<std::string> log;

private:
    size_t m_seen = 0;
};

// The health a monster has lost so far, whatever its row's maximum.
inline Fix64 Lost(const Monster* m) { return m->Prop->MaxHP - m->Prop->HP; }

}  // namespace skilltest
