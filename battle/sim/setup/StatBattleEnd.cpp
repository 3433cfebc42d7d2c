/*
 * Tallies towers, items and monster deaths while a battle runs: the first call for an id inserts a
 * row, later ones only raise its count.
 */
#include "battle/sim/setup/StatBattleEnd.h"

#include "base/Wrap32.h"
#include "battle/sim/core/BattleEvent.h"

// The handler holds this, so the record must stay at one address while subscribed.
StatBattleEnd::StatBattleEnd(BattleEvent& events)
    : m_monsterDead(
          events.MonsterDead.Subscribe([this](Monster*) { killedMonsterCnt = base::WrapAdd(killedMonsterCnt, 1); })) {}

void StatBattleEnd::AddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) {
    auto it = towers.find(towerID);
    if (it != towers.end()) {
        ++it.value().count;
        return;
    }
    towers.insert({towerID, Tower{towerID, 1, level, weaponLevel, weaponValue}});
}

void StatBattleEnd::AddProp(int32_t propID, int32_t level) {
    auto it = props.find(propID);
    if (it != props.end()) {
        ++it.value().count;
        return;
    }
    props.insert({propID, Tower{propID, 1, level, 0, 0}});
}
