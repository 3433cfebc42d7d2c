/*
 * Passes each call from a unit on to the battle object or to the system in the matching slot. The
 * slot is read again on every call and nothing is kept here, so the answers follow the battle's
 * current state. Pointers are followed without a test, so a system must have been made before
 * units ask for it.
 */
#include "battle/sim/battle/BattleUnitBattle.h"

#include "battle/sim/battle/Battle.h"

const table::Config& BattleUnitBattle::Config() const { return m_battle.Config(); }
// Outside the class the return type names the global type; inside it the method of the same name
// hides that type, hence the leading :: in the header.
BattleInfo& BattleUnitBattle::BattleInfo() { return *m_battle.BattleInfo; }
BattleRandom& BattleUnitBattle::Random() { return *m_battle.Random; }
BattleEvent& BattleUnitBattle::BattleEvent() { return *m_battle.BattleEvent; }
BattleLog& BattleUnitBattle::BattleLog() { return *m_battle.BattleLog; }
BattleProperty& BattleUnitBattle::BattleProperty() { return *m_battle.BattleProperty; }
BattleTech& BattleUnitBattle::BattleTech() { return *m_battle.BattleTech; }
// Hands out the battle's own list, not a copy: a tower appended during the unit step is still
// updated in the same walk.
std::vector<Unit*>& BattleUnitBattle::Towers() { return m_battle.Towers; }
std::vector<Unit*>& BattleUnitBattle::GodTowers() { return m_battle.GodTowers; }
void BattleUnitBattle::UpdateTowerQuadTree() { m_battle.QuadTreeManager->Update(); }
std::vector<Unit*> BattleUnitBattle::RetrieveTowers(const XRect& rect) const {
    return m_battle.QuadTreeManager->RetrieveTowers(rect);
}
std::vector<Unit*>& BattleUnitBattle::Monsters() { return m_battle.Monsters; }
std::vector<Unit*>& BattleUnitBattle::Dummys() { return m_battle.Dummys; }
std::vector<Unit*>& BattleUnitBattle::Robbers() { return m_battle.Robbers; }
// May be null, so callers test it before use.
Hero* BattleUnitBattle::Hero() { return m_battle.Hero; }
IBattleMap& BattleUnitBattle::Map() { return *m_battle.Map; }
IActions& BattleUnitBattle::Actions() { return *m_battle.Actions; }
BattleTimer& BattleUnitBattle::BattleTimer() { return *m_battle.BattleTimer; }
int32_t BattleUnitBattle::Frame() const { return m_battle.Frame(); }
Fix64 BattleUnitBattle::Gold() const { return m_battle.Gold(); }
// Takes the new total, not a difference: to spend, pass Gold() minus the price.
void BattleUnitBattle::Gold(Fix64 value) { m_battle.Gold(value); }
IBattleResult& BattleUnitBattle::Result() { return *m_battle.BattleResult; }
void BattleUnitBattle::CheckGameWin() { m_battle.CheckGameWin(); }
bool BattleUnitBattle::IsAllMonsterDie() const { return m_battle.IsAllMonsterDie(); }
Fix64 BattleUnitBattle::GetGridHeight(BattleGrid grid) const { return m_battle.Map->GetGridHeight(grid); }
int32_t BattleUnitBattle::DifficultValue() const { return m_battle.Map->DifficultValue(); }
const std::vector<int32_t>& BattleUnitBattle::UnlockedSkilled() const {
    return m_battle.HeroFeature->UnlockedSkilled();
}
void BattleUnitBattle::StatAddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) {
    m_battle.StatBattleEnd->AddTower(towerID, level, weaponLevel, weaponValue);
}
// BattleResult subtracts the value from its counter, so a life change of -3 raises the dropped
// total by 3.
void BattleUnitBattle::StatHeroDropHpPoint(int32_t life) { m_battle.BattleResult->HeroDropHpPoint(life); }
ISkillFactory& BattleUnitBattle::Skills() { return *m_battle.Skills; }
IBattleFx& BattleUnitBattle::Fx() { return *m_battle.Fx; }
const StateRegistry& BattleUnitBattle::States() const { return *m_battle.States; }
