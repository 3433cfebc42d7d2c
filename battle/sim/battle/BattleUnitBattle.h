/*
 * Puts one interface between the units and the battle, so unit code reaches lists, gold, map and
 * effects without needing the definition of Battle. It keeps a plain reference to the battle,
 * which must therefore outlive it. The monster cell index is the one piece of state it holds
 * itself; the rest is fetched from the battle on demand.
 */
#pragma once
// The side as its units see it: every call answers from the battle object and its systems.
#include "battle/sim/setup/UnitBattle.h"
#include "battle/sim/units/MonsterCellIndex.h"

class Battle;

class BattleUnitBattle final : public UnitBattle {
public:
    explicit BattleUnitBattle(Battle& battle) : m_battle(battle) {}

    Battle* Owner() override { return &m_battle; }
    const table::Config& Config() const override;
    ::BattleInfo& BattleInfo() override;
    BattleRandom& Random() override;
    ::BattleEvent& BattleEvent() override;
    ::BattleLog& BattleLog() override;
    ::BattleProperty& BattleProperty() override;
    ::BattleTech& BattleTech() override;
    std::vector<Unit*>& Towers() override;
    std::vector<Unit*>& GodTowers() override;
    void UpdateTowerQuadTree() override;
    std::vector<Unit*> RetrieveTowers(const XRect& rect) const override;
    void RetrieveTowersInto(const XRect& rect, std::vector<Unit*>& towers) const override;
    std::vector<Unit*>& Monsters() override;
    // Answered from this object's own member, so the pointer is valid only as long as this object
    // lives.
    MonsterCellIndex* MonsterIndex() override { return &m_monsterIndex; }
    std::vector<Unit*>& Dummys() override;
    std::vector<Unit*>& Robbers() override;
    ::Hero* Hero() override;
    IBattleMap& Map() override;
    IActions& Actions() override;
    ::BattleTimer& BattleTimer() override;
    int32_t Frame() const override;
    Fix64 Gold() const override;
    void Gold(Fix64 value) override;
    IBattleResult& Result() override;
    void CheckGameWin() override;
    bool IsAllMonsterDie() const override;
    Fix64 GetGridHeight(BattleGrid grid) const override;
    int32_t DifficultValue() const override;
    const std::vector<int32_t>& UnlockedSkilled() const override;
    void StatAddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) override;
    void StatHeroDropHpPoint(int32_t life) override;
    ISkillFactory& Skills() override;
    IBattleFx& Fx() override;
    const StateRegistry& States() const override;

private:
    Battle& m_battle;
    // Held by value: each adapter, and so each side that has one, indexes its monsters separately.
    MonsterCellIndex m_monsterIndex;
};
