#pragma once
// The action hub of one battle side: every change of another unit's life (damage, healing,
// kills), every entry and removal of a unit, and the skill-action kinds the hub carries out. Each
// operation fixes the order of its steps (the unit made, registered, placed, its ids, its timers,
// its events, the gold of a kill, the views it asks for), since battles are replayed from their
// inputs alone.
//
//   battle.Actions->SpawnMonster(id, pos, Fix64(), growHp, growGold, false, nullptr);
//   hub.Damage(tower, monster, Fix64(100), table::DamageType::Physic);   // true when it died
//
// The unit and tower numbers are the battle's (NextUnitID, NextTowerUnitID); the hub keeps the
// road counters of monster groups.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "config/gen/TableEnums.h"

class Battle;
class IUnitSpawnView;
class Map;
namespace table {
struct MonsterDefine;
}

class Actions final : public IActions {
public:
    explicit Actions(Battle& battle);
    // The battle's hub when it is this one (a test may plug another in): none otherwise.
    static Actions* Of(Battle& battle);

    // ---- life ---------------------------------------------------------------------------------
    // Damage on a monster after its defences (each ignored at its own chance, a draw for every
    // Physic or Magic hit) and extra-damage rate, offered to the damage listeners; true when the
    // monster is dead afterwards (also when it was dead before).
    bool Damage(Unit* source, Monster* target, Fix64 damageValue, table::DamageType damageType, Fix64 igonrePDEFRate,
                Fix64 igonreMDEFRate);
    bool Damage(Unit* source, Monster* target, Fix64 damageValue, table::DamageType damageType);
    // Damage on a tower: no defence, no statistics, never removed here.
    void Damage(Unit* source, Tower* tower, Fix64 damageValue, table::DamageType damgageType);
    // Removes a monster as killed, whatever its life (an invincible one too).
    void Kill(Monster* monster, bool playDeathAnim) override;
    void Kill(Hero* hero);
    void Kill(Unit* unit);
    void HealByRate(Monster* target, Fix64 healRate);
    void HealByValue(Monster* target, Fix64 healValue);
    // True when the tower's Hp is now at least its MaxHP.
    bool HealByTower(Tower* tower, Fix64 healValue);

    // ---- skill-action kinds -------------------------------------------------------------------
    bool DoSkillAction(Unit* unit, Unit* target, BaseSkillAction* action) override;

    // ---- spawning and removal -----------------------------------------------------------------
    Hero* SpawnHero(int32_t heroID, FixVector2 pos) override;
    Tower* SpawnTower(int32_t towerID, FixVector2 pos, Fix64 duration, Fix64 needGold, bool neutral,
                      bool needBuildTime) override;
    GodTower* SpawnGodTower(int32_t godTowerID, FixVector2 pos, Fix64 duration, Fix64 cost) override;
    // None when the duration is negative. The first argument is the attack percentage taken from
    // the owner; without an owner the tower keeps its row's attack at the side's tower level.
    Tower* SpawnSpriteTower(int32_t towerID, Unit* owner, FixVector2 pos, Fix64 duration,
                            const std::vector<Fix64>& args);
    // Placement previews: never registered, never started, id 0.
    Tower* SpawnSampleTower(int32_t towerID);
    GodTower* SpawnSampleGodTower(int32_t godTowerID);
    Monster* SpawnMonster(int32_t monsterID, FixVector2 pos, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp,
                          bool isPropSpawn, Unit* host) override;
    Unit* SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) override;
    void DespawnTower(Tower* tower) override;
    void DespawnGodTower(GodTower* godTower, bool playDeath) override;
    void DespawnMonster(Monster* monster, bool addGold, bool playDeath, bool dispatchDeath,
                        bool playDeadEffect) override;
    void DespawnDummyUnit(Unit* unit);

    // ---- views of spawned units ---------------------------------------------------------------
    void SpawnTowerView(Tower* tower, const std::string& model);
    void SpawnMonsterView(Monster* monster, const std::string& model);
    // Returns the blood bar and the model; the unit stays alive.
    void DespawnView(Monster* monster);
    void DespawnView(Tower* tower);
    // A sheep model in place of the monster's own.
    void SpawnSheep(Monster* monster);

    void WriteSyncState(BattleStateWriter& writer) const override;

    // Per road group: the monsters of that group spawned so far, minus one.
    std::array<int32_t, 5> ways{-1, -1, -1, -1, -1};
    // Roads of each group.
    std::array<int32_t, 5> wayCount{1, 2, 3, 1, 1};

private:
    IUnitSpawnView& Views() const;
    // The side's logical map; none when the battle's map is not one.
    ::Map* LogicalMap() const;
    bool NormalAttackHit(Unit* unit, Monster* target, BaseSkillAction& action, table::SkillAction kind);
    // The kinds of buffs, tags, cooldowns, healing and chained actions (ActionsKinds.cpp), then
    // the kinds of spawns, movement, economy and effects (ActionsWorldKinds.cpp); every other kind
    // does nothing here and answers true.
    bool DoStatusKind(Unit* unit, Unit* target, BaseSkillAction& action, table::SkillAction kind);
    bool DoWorldKind(Unit* unit, Unit* target, BaseSkillAction& action, table::SkillAction kind);
    // The DoAction kind: up to four actions of the same skill at once.
    void DoChainedActions(Unit* unit, Unit* target, BaseSkillAction& action);
    // A kind that would use a missing object (a skill, a buff, a row, a unit of another class)
    // does nothing, the same on every peer; the engine log says which.
    static void Skip(table::SkillAction kind, std::string_view why);
    void ReturnModelAfter(Unit& unit, bool playDeath, int32_t seconds);
    Fix64 PropSpawnHpGrowUp(const table::MonsterDefine& row, Fix64 hpGrowUp) const;

    Battle& battle;
    // The DoAction kind's nesting inside one outermost call, and the nested runs it made: an action
    // that reaches itself through its ids would recurse without end. Both limits lie far above any
    // real chain.
    static constexpr int32_t kMaxChainDepth = 256;
    static constexpr int32_t kMaxChainRuns = 4096;
    int32_t m_chainDepth = 0;
    int32_t m_chainRuns = 0;
};
