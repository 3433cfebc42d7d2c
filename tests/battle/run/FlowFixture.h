#pragma once
// A side for the battle-flow tests, made through the facade with the standard rules: a
// configuration made in code (ground, road, swamp, poison, holy, stage, base and tornado brushes,
// towers, walking and flying monsters, a hero, a god tower, footprints, limit rows) and a map made
// with the map text writer: a 20 x 12 field of ground whose road runs along row 5 from (0, 5) to
// the hero at (9, 5). Tests change the rows and the map before Make.
//
//   flowtest::FlowWorld w;
//   w.map.Waves.push_back(w.Wave({10}, {0}, {3}, {200}));
//   w.Make();
//   w.Steps(30);
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/run/BattleRun.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/SkillFactory.h"
#include "config/Config.h"
#include "config/ConfigPresets.h"

namespace flowtest {

inline constexpr int32_t kTower = 101;        // type 1, cost 90, upgrades to 102
inline constexpr int32_t kTowerTop = 102;     // type 1, level 2, the top
inline constexpr int32_t kRoadTower = 103;    // type 306 on the road (CanSetWalk)
inline constexpr int32_t kBigTower = 104;     // type 2, a 2 x 2 footprint
inline constexpr int32_t kWalker = 10;        // way 0, speed 1, damage 2
inline constexpr int32_t kFlyer = 11;         // way 4
inline constexpr int32_t kRandomWalker = 12;  // way 3
inline constexpr int32_t kHero = 1001;
inline constexpr int32_t kGodTower = 2001;  // cost 30, sell ratio 50
inline constexpr int32_t kRoadY = 5;
inline constexpr int32_t kHeroX = 9;

// Buff managers that keep the buffs added to them (the buff system is not in the battle yet), with
// the standard skills.
class KeptBuffs : public BuffManagerBase {
public:
    BuffBase* AddBuff(Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) override {
        auto b = std::make_unique<BuffBase>();
        b->Source = source;
        b->buffDefine = rows ? rows->GetBuffByid(buffID) : nullptr;
        b->Level = level;
        b->rate = rate;
        added.push_back({buffID, duration});
        buffs.push_back(std::move(b));
        return buffs.back().get();
    }
    std::vector<BuffBase*> Buffs() const override {
        std::vector<BuffBase*> out;
        for (const auto& b : buffs) out.push_back(b.get());
        return out;
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& [id, duration] : added) ids.push_back(id);
        return ids;
    }
    const table::Config* rows = nullptr;
    std::vector<std::unique_ptr<BuffBase>> buffs;
    std::vector<std::pair<int32_t, Fix64>> added;
};

class KeptBuffFactory : public ISkillFactory {
public:
    std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) override { return skills.NewActiveSkill(locked); }
    std::unique_ptr<NormalAttackBase> NewNormalAttack() override { return skills.NewNormalAttack(); }
    std::unique_ptr<PassiveSkillBase> NewPassiveSkill() override { return skills.NewPassiveSkill(); }
    std::unique_ptr<BuffManagerBase> NewBuffManager() override {
        auto m = std::make_unique<KeptBuffs>();
        m->rows = rows;
        return m;
    }
    SkillFactory skills;
    const table::Config* rows = nullptr;
};

inline KeptBuffs& BuffsOf(Unit& unit) { return static_cast<KeptBuffs&>(*unit.BuffManager); }

class FlowWorld {
public:
    FlowWorld() {
        Brush(0, true, true, 1, 1);
        Brush(9, true, false, 2, 3);
        Brush(10, true, true, 2, 1);
        Brush(11, true, false, 9, 1);
        Brush(12, true, true, 2, 1);
        Brush(13, true, true, 2, 1);
        Brush(7, true, true, 3, 1);
        Brush(15, true, true, 3, 1);
        Brush(34, true, false, 4, 1);
        table::CommonDefine common;
        common.MaxReduceMoveSpeed = -80;
        common.MaxReduceBuffRate = -50;
        common.MaxReduceDeBuffRate = -50;
        common.MaxReduceAttackSpeed = -50;
        common.PassWaveBasicTime = 20;
        common.PassWaveTimeCA = 0;
        common.PassWaveTimeCB = 50;
        common.PassWaveTimePvpC = 100;
        common.SpawnMonsterRandomGrid = {1, 3};
        common.Mushroom = {7001, 5};
        common.Ufo = {0, 0, 2};
        config->Common.push_back(common);
        for (auto [id, grid] :
             std::vector<std::pair<int32_t, std::vector<int32_t>>>{{1, {0, 0}}, {4, {0, 0, 1, 0, 0, 1, 1, 1}}}) {
            table::GridsDefine g;
            g.ID = id;
            g.Grid = grid;
            config->Grids.push_back(g);
        }
        Tower(kTower, 1, 1, 90, 1).UpgradeTo = kTowerTop;
        Tower(kTowerTop, 1, 2, 120, 1).UpgradeTo = -1;
        Tower(kRoadTower, 306, 1, 10, 1).CanSetWalk = true;
        Tower(kBigTower, 2, 1, 10, 4);
        Monster(kWalker, 0);
        Monster(kFlyer, 4);
        Monster(kRandomWalker, 3);
        table::HeroDefine hero;
        hero.id = kHero;
        hero.Life = {20};
        hero.MovePoint = 10;
        hero.MoveSpeed = Fix64(2);
        hero.Tag = {10};
        config->Hero.push_back(hero);
        table::GodTowerDefine god;
        god.id = kGodTower;
        god.Cost = 30;
        god.SellRatio = 50;
        god.Tag = {50};
        config->GodTower.push_back(god);

        map.FileName = "flow.Text";
        map.MapX = 20;
        map.MapY = 12;
        for (int32_t x = 0; x < map.MapX; ++x)
            for (int32_t y = 0; y < map.MapY; ++y) map.Self.push_back({x, y, {{0, 0, 1}}, {}});
        for (int32_t x = 0; x <= kHeroX; ++x) map.RoadA.push_back(BattleGrid(x, kRoadY));
        info = std::make_shared<BattleInfo>();
        info->RandomSeed = 4242;
        info->hero.ID = kHero;
        info->MapID = "flow.Text";
        info->Playerinfo.uid = 1;
        info->IsTest = true;
    }

    table::TowerDefine& Tower(int32_t id, int32_t type, int32_t level, int32_t cost, int32_t grid) {
        table::TowerDefine t;
        t.id = id;
        t.TowerType = type;
        t.Level = level;
        t.Cost = cost;
        t.SellRatio = 50;
        t.GridID = grid;
        t.HP = 100;
        t.MaxPlaceCount = 10;
        config->Tower.push_back(t);
        return config->Tower.back();
    }
    table::MonsterDefine& Monster(int32_t id, int32_t way) {
        table::MonsterDefine m;
        m.id = id;
        m.HP = 100;
        m.Gold = 5;
        m.MoveSpeed = Fix64(1);
        m.Damage = 2;
        m.Count = 1;
        m.Way = way;
        config->Monster.push_back(m);
        return config->Monster.back();
    }
    void Brush(int32_t id, bool walk, bool troops, int32_t priority, int32_t cost) {
        table::BrushDefine b;
        b.id = id;
        b.CanWalk = walk;
        b.CanSetTroops = troops;
        b.Priority = priority;
        b.MovePoint = cost;
        config->Brush.push_back(b);
    }
    // A cell's brushes, replacing the ground.
    void Cell(int32_t x, int32_t y, std::vector<MapTextWriter::Brush> brushes) {
        for (MapTextWriter::Cell& c : map.Self)
            if (c.X == x && c.Y == y) c.Brushes = std::move(brushes);
    }
    static MapTextWriter::Wave Wave(std::vector<int32_t> monsters, std::vector<int32_t> appear,
                                    std::vector<int32_t> number, std::vector<int32_t> interval) {
        MapTextWriter::Wave w;
        w.MonsterID = std::move(monsters);
        w.TimeToAppear = std::move(appear);
        w.MonsterNumber = std::move(number);
        w.IntervalMonster = std::move(interval);
        return w;
    }

    // The standard rules with buff managers that keep their buffs.
    BattleSystems KeepingBuffs() {
        auto factory = std::make_shared<KeptBuffFactory>();
        factory->rows = config.get();
        BattleSystems systems;
        systems.Rules.Skills = factory;
        return systems;
    }

    void Make(const BattleSystems& systems = {}, BattleRecord::InputLog inputs = {}) {
        config->BuildIndexes();
        config->PreSet();
        parsed = MapInfoLoad(*config).StringToData(map.ToText(), 0);
        auto made = BattleRun::Make(*config, BattleRun::SideSetup{info, parsed, std::move(inputs)}, systems);
        if (!made) throw std::runtime_error(made.Error());
        run = std::move(*made);
        battle().BattleLog->OpenFile([this](std::string_view line) { log.emplace_back(line); });
    }

    Battle& battle() { return run->Side(); }
    ::Hero& hero() { return *battle().Hero; }
    void Steps(int32_t n) {
        for (int32_t i = 0; i < n; ++i) run->Step();
    }
    // Lines of the battle's debug log that contain `text`.
    std::vector<std::string> Logged(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    // Draws of the battle's generator logged since the last call.
    int32_t Draws() {
        int32_t n = 0;
        for (size_t i = m_seen; i < log.size(); ++i)
            if (log[i].find("battleRandom") != std::string::npos) ++n;
        m_seen = log.size();
        return n;
    }
    void Record(InputType type, std::vector<int32_t> args) { info->BattleRecord->Record(type, args); }

    std::unique_ptr<table::Config> config = std::make_unique<table::Config>();
    MapTextWriter map;
    std::shared_ptr<BattleInfo> info;
    std::shared_ptr<const MapInfo> parsed;
    std::unique_ptr<BattleRun> run;
    std::vector<std::string> log;

private:
    size_t m_seen = 0;
};

// A monster put on the field at (x, y) by the actions themselves, outside any wave.
inline Monster* Spawn(FlowWorld& w, int32_t id, double x, double y) {
    return w.battle().Actions->SpawnMonster(id, FixVector2(Fix64(x), Fix64(y)), Fix64(), Fix64::One, Fix64::One, false,
                                            nullptr);
}

}  // namespace flowtest
