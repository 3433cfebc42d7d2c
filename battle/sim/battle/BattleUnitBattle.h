#pragma once
// The side as its units see it: every call answers from the battle object and its systems.
#include "battle/sim/setup/UnitBattle.h"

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
};
