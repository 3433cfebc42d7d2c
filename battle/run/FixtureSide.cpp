/*
 * Builds a small battle in code and keeps it busy. A configuration, a map and a set-up record go
 * through BattleRun::Make, then units are placed and a strike is put on the battle's timer. The
 * configuration and map are built once and shared by the fixture's runs, while each record is
 * fresh. The strike draws from the battle's own generator, so the seed and the order of draws
 * shape the run.
 */
#include "battle/run/FixtureSide.h"

#include <stdexcept>
#include <string>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "config/Config.h"
#include "config/ConfigPresets.h"

namespace {

constexpr int32_t kMapX = 20;
constexpr int32_t kMapY = 12;
// Row 5 leaves 5 rows for towers (0 to 4) and 6 for monsters (6 to 11). Populate takes a remainder
// by each of these counts, so neither may become zero.
constexpr int32_t kRoadY = 5;

std::unique_ptr<table::Config> BuildConfig() {
    auto config = std::make_unique<table::Config>();
    FixtureSide::AddGroundRows(*config);
    table::TowerDefine tower;
    tower.id = FixtureSide::TowerRowID;
    tower.TowerType = 1;
    tower.Level = 1;
    tower.HP = 100;
    config->Tower.push_back(tower);
    for (int32_t id : {FixtureSide::MonsterRowID, FixtureSide::BossRowID}) {
        table::MonsterDefine monster;
        monster.id = id;
        monster.HP = 500;
        monster.Gold = 5;
        // They stand where they are put (their walk would take them to the hero): only the
        // strike moves them.
        monster.MoveSpeed = Fix64::Zero;
        if (id == FixtureSide::BossRowID) monster.MonsterType = table::MonsterType::boss;
        config->Monster.push_back(monster);
    }
    // Of no bullet kind: the strike of FixtureOptions::UnknownBullet fires it.
    table::BulletDefine unknown;
    unknown.id = FixtureSide::UnknownBulletRowID;
    unknown.BulletType = table::BulletType::None;
    config->Bullet.push_back(unknown);
    table::HeroDefine hero;
    hero.id = FixtureSide::HeroRowID;
    hero.Life = {20};
    hero.MovePoint = 3;
    hero.MoveSpeed = Fix64(2);
    config->Hero.push_back(hero);
    config->BuildIndexes();
    try {
        config->PreSet();
    } catch (const table::PresetError& e) {
        throw std::logic_error(std::string("the fixture configuration: ") + e.what());
    }
    return config;
}

// Hits a monster each frame and pulls it toward the hero; reschedules itself first, so that a
// frame ended by an error still strikes on the next one.
class Strike : public std::enable_shared_from_this<Strike> {
public:
    Strike(Battle& battle, bool unknownBullet) : m_battle(battle), m_unknownBullet(unknownBullet) {}

    void Schedule() {
        // The pending callback shares ownership and so keeps the strike alive between frames.
        // shared_from_this needs an existing owner, so this cannot be called from the constructor.
        std::shared_ptr<Strike> self = shared_from_this();
        m_battle.BattleTimer->NextFrame([self] { self->Run(); });
    }

private:
    void Run() {
        Schedule();
        Battle& b = m_battle;
        // The counter moves only while the option is on, so shots come on strikes 7, 14, 21. An
        // error raised here leaves Run before the draws below.
        if (m_unknownBullet && ++m_strikes % 7 == 0)
            b.BulletManager->CreateBullet(b.Hero, nullptr, nullptr, FixtureSide::UnknownBulletRowID);
        if (b.Monsters.empty()) return;
        // The index is drawn first, the damage second and only for a living monster; another order
        // would change the later numbers of the run.
        const int32_t index = b.Random->Next(static_cast<int32_t>(b.Monsters.size()));
        auto* monster = static_cast<Monster*>(b.Monsters[static_cast<size_t>(index)]);
        if (!monster->IsDead) {
            if (monster->ChangeHP(-Fix64(b.Random->Next(50, 150))))
                monster->IsDead = true;
            else if (b.Hero)
                PullTowardHero(*monster, BattleFunc::ToFixVector2(b.Hero->Prop->Pos()));
        }
        // Marking a monster dead does not unlist it here, so the last kill shows as a list of one
        // dead entry. The latch stops later strikes from asking for the win again.
        if (b.Monsters.size() == 1 && monster->IsDead && !m_checking) {
            m_checking = true;
            b.CheckGameWin();
        }
    }

    // One frame's step of speed 1.
    static void PullTowardHero(Monster& monster, FixVector2 hero) {
        // The ground plane is x and z: the vector's y goes back into z, and the height pos.y is
        // kept. The step does not shrink near the hero, so a monster closer than FrameLen passes
        // it.
        const FixVector3 pos = monster.Prop->Pos();
        const FixVector2 from = BattleFunc::ToFixVector2(pos);
        const FixVector2 step = (hero - from).GetNormalized() * BattleDefine::FrameLen;
        monster.Prop->Pos(FixVector3(from.x + step.x, pos.y, from.y + step.y));
    }

    Battle& m_battle;
    bool m_unknownBullet = false;
    int32_t m_strikes = 0;
    bool m_checking = false;
};

}  // namespace

void FixtureSide::AddGroundRows(table::Config& config, int32_t maxReduceAttackSpeed) {
    table::BrushDefine ground;
    ground.id = 0;
    ground.CanWalk = true;
    ground.CanSetTroops = true;
    ground.Priority = 1;
    ground.MovePoint = 1;
    config.Brush.push_back(ground);
    table::CommonDefine common;
    common.MaxReduceMoveSpeed = -80;
    common.MaxReduceBuffRate = -50;
    common.MaxReduceDeBuffRate = -50;
    common.MaxReduceAttackSpeed = maxReduceAttackSpeed;
    config.Common.push_back(common);
}

table::GridsDefine FixtureSide::OneCellFootprint() {
    table::GridsDefine one;
    one.ID = 1;
    one.Grid = {0, 0};
    return one;
}

table::TowerDefine FixtureSide::ArcherTower(int32_t id, int32_t normalAttack) {
    table::TowerDefine tower;
    tower.id = id;
    tower.TowerType = 1;
    tower.Level = 1;
    tower.HP = 100;
    // Refers to the row of OneCellFootprint, so a configuration with this tower needs that one
    // too.
    tower.GridID = 1;
    tower.Tag = {11};
    tower.NormalAttack = normalAttack;
    tower.AttackMin = {20};
    tower.AttackMax = {30};
    tower.DamageType = table::DamageType::Physic;
    tower.Model = "archer";
    return tower;
}

table::ActiveSkillDefine FixtureSide::NormalAttack(int32_t id, int32_t hitAction, const table::TargetArgs& targets) {
    table::ActiveSkillDefine attack;
    attack.id = id;
    attack.ActionList = {hitAction};
    attack.AnimAttackTime = Fix64::FromRaw(2048);
    attack.SkillTime = Fix64(1);
    attack.cd = Fix64(1);
    attack.TargetArgs = targets;
    return attack;
}

table::TargetArgs FixtureSide::Area(const std::string& r1, const std::string& team, int32_t count,
                                    table::TargetRule rule) {
    table::TargetArgs a;
    a.Target = table::TargetType::None;
    a.Center = table::TargetType::Caster;
    a.RangeType = table::TargetRangeType::Circle;
    a.Rule = rule;
    a.R1 = r1;
    a.Team = team;
    a.Count = count;
    return a;
}

std::unique_ptr<BattleRun> FixtureSide::MakeOn(const table::Config& config, std::shared_ptr<BattleInfo> info,
                                               const BattleSystems& systems, const std::string& mapText) {
    // This local reference lasts through the call, so the side works on a clone of the parsed map,
    // not on the map itself.
    std::shared_ptr<const MapInfo> map = MapInfoLoad(config).StringToData(mapText, 0);
    auto made = BattleRun::Make(config, BattleRun::SideSetup{std::move(info), map, {}}, systems);
    if (!made) throw std::runtime_error(made.Error());
    return std::move(*made);
}

const table::Config& FixtureSide::Config() {
    // Lives until the process ends, so it outlasts the runs made from it. If BuildConfig throws,
    // the next call tries again.
    static const std::unique_ptr<table::Config> config = BuildConfig();
    return *config;
}

std::string FixtureSide::MapText() {
    MapTextWriter w;
    w.FileName = "fixture.Text";
    w.MapX = kMapX;
    w.MapY = kMapY;
    for (int32_t x = 0; x < kMapX; ++x)
        for (int32_t y = 0; y < kMapY; ++y) w.Self.push_back({x, y, {{0, 0, 1}}, {}});
    for (int32_t x = 0; x < kMapX; ++x) w.RoadA.push_back(BattleGrid(x, kRoadY));
    MapTextWriter::Wave wave;
    wave.WaveId = 1;
    wave.MonsterID = {MonsterRowID};
    wave.TimeToAppear = {200};
    wave.MonsterNumber = {5};
    wave.IntervalMonster = {150};
    wave.HpGrowUp = 120;
    wave.InitResourceNum = 300;
    w.Waves.push_back(wave);
    return w.ToText();
}

std::shared_ptr<const MapInfo> FixtureSide::Map() {
    // The static keeps a reference, so each side clones the map and the cached one stays
    // unchanged.
    static const std::shared_ptr<const MapInfo> map = MapInfoLoad(Config()).StringToData(MapText(), 0);
    return map;
}

std::shared_ptr<BattleInfo> FixtureSide::Info(int32_t seed) {
    auto info = std::make_shared<BattleInfo>();
    info->RandomSeed = seed;
    info->hero.ID = HeroRowID;
    info->MapID = "fixture.Text";
    info->Playerinfo.uid = 1;
    return info;
}

// Units fill a row of 20, move one row further from the road, and start over when the rows run
// out. Tower 0 stands on (0,4), tower 20 on (0,3), tower 100 on (0,4) again; monster 119 stands at
// (19,11) and monster 120 back at (0,6).
void FixtureSide::Populate(BattleRun& run, const FixtureOptions& o, size_t side) {
    for (int32_t i = 0; i < o.Towers; ++i)
        run.PlaceTower(TowerRowID, BattleGrid(i % kMapX, kRoadY - 1 - (i / kMapX) % kRoadY), side);
    // Of the default 100 monsters, those with i = 16, 33, 50, 67 and 84 are bosses.
    for (int32_t i = 0; i < o.Monsters; ++i)
        run.PlaceMonster(i % 17 == 16 ? BossRowID : MonsterRowID,
                         FixVector2(Fix64(i % kMapX), Fix64(kRoadY + 1 + (i / kMapX) % (kMapY - kRoadY - 1))), side);
    if (o.FarMonster) run.PlaceMonster(MonsterRowID, FixVector2(Fix64(1000000), Fix64(kRoadY + 1)), side);
    std::make_shared<Strike>(run.Side(side), o.UnknownBullet)->Schedule();
}

base::Result<std::unique_ptr<BattleRun>> FixtureSide::Make(const FixtureOptions& o, const BattleSystems& systems) {
    auto run = BattleRun::Make(Config(), BattleRun::SideSetup{Info(o.Seed), Map(), {}}, systems);
    if (run) Populate(**run, o);
    return run;
}
