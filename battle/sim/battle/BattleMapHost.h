#pragma once
// The battle side as its map sees it (IMapHost): placed units from the build rules, the hero's move
// points, and the unit work of ground effects, treasures, map events and limits, done on the
// battle's units and through its action hub.
#include "battle/sim/map/MapHost.h"

class Battle;

class BattleMapHost final : public IMapHost {
public:
    explicit BattleMapHost(Battle& battle) : m_battle(battle) {}

    PlacedUnit PlacedUnitAt(BattleGrid grid) const override;
    int32_t HeroMovePoint() const override;
    void AddHeroMovePoint(int32_t points) override;
    UnitBattle* Side() override;

    Unit* SpawnDummyUnit(FixVector2 pos, Fix64 duration, std::string_view name) override;
    Unit* SpawnTower(int32_t towerID, FixVector2 pos, Fix64 duration, Fix64 needGold, bool neutral,
                     bool needBuildTime) override;
    Unit* SpawnMonster(int32_t monsterID, FixVector2 pos, Fix64 duration, Fix64 hpGrowUp, Fix64 goldGrowUp) override;
    void SpawnSnowBall(BattleGrid cell, int32_t type, int32_t dir, int32_t dist) override;
    void AddPassiveSkill(Unit* unit, int32_t skillID, int32_t level) override;
    void AddTag(Unit* unit, int32_t tag) override;
    bool HasTag(const Unit* unit, int32_t tag) const override;
    bool IsMatchTags(const Unit* unit, const table::TargetArgs& args, const Unit* source) const override;
    FixVector3 Position(const Unit* unit) const override;
    const table::TowerDefine* TowerRow(const Unit* unit) const override;
    void AddBuff(Unit* unit, Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) override;
    void SetNormalAttackRangeType(Unit* unit, table::TargetRangeType type) override;
    void SetMonsterHP(Unit* monster, Fix64 hp) override;
    void OnUnitDead(Unit* unit, std::function<void()> handler) override;
    void OnSpawn(SpawnKind kind, std::function<void(Unit*)> handler) override;
    void AddRobber(Unit* unit) override;

    Unit* HeroUnit() override;
    void ChangeHeroLife(int32_t life, bool force) override;
    void SetHeroLife(int32_t life, int32_t maxLife) override;
    Fix64 Gold() const override;
    void Gold(Fix64 value) override;
    void AddGetGold(Fix64 gold) override;

    bool IsShown() const override { return Shown; }
    bool IsLocalPlayerSide() const override { return LocalPlayerSide; }

    // Set by the session that shows the battle (an input handler exists) and knows the local
    // player; a headless side is not shown and counts as the local player's.
    bool Shown = false;
    bool LocalPlayerSide = true;

private:
    Battle& m_battle;
};
