#include "battle/run/PendingSystems.h"

#include <algorithm>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

Tower* PendingBuildManager::BuildTower(int32_t towerID, BattleGrid, Fix64 needGold, bool neutral) {
    const table::TowerDefine* row = m_battle.Config().GetTowerByid(towerID);
    if (!row) return nullptr;
    if (needGold > Fix64::Zero) {
        if (m_battle.Gold() < needGold) return nullptr;
        m_battle.Gold(m_battle.Gold() - needGold);
    }
    Tower* tower = m_battle.Adopt(std::make_shared<Tower>(m_battle.Units(), *row, false, neutral, -1));
    towers.push_back(tower);
    return tower;
}

GodTower* PendingBuildManager::BuildGodTower(int32_t godTowerID, BattleGrid, Fix64) {
    const table::GodTowerDefine* row = m_battle.Config().GetGodTowerByid(godTowerID);
    if (!row) return nullptr;
    GodTower* godTower = m_battle.Adopt(std::make_shared<GodTower>(m_battle.Units(), *row, false));
    godTowers.push_back(godTower);
    return godTower;
}

void PendingBuildManager::RemoveTower(Tower* tower) {
    auto it = std::find(towers.begin(), towers.end(), tower);
    if (it != towers.end()) towers.erase(it);
}

void PendingBuildManager::RemoveGodTower(GodTower* godTower) {
    auto it = std::find(godTowers.begin(), godTowers.end(), godTower);
    if (it != godTowers.end()) godTowers.erase(it);
}

void PendingBattleResult::HeroDropHpPoint(int32_t life) { HeroDropHp = base::WrapSub(HeroDropHp, life); }

namespace {

class StandStill final : public IState {};

}  // namespace

std::shared_ptr<const StateRegistry> PendingUnitStates() {
    static const std::shared_ptr<const StateRegistry> states = [] {
        auto r = std::make_shared<StateRegistry>();
        for (const char* name : {"StandState", "SkillState", "StunState", "MonsterRunState", "HeroRunState",
                                 "SandBugRunState", "SandBugStandState", "DummySkillState"})
            r->Register<StandStill>(name);
        return r;
    }();
    return states;
}
