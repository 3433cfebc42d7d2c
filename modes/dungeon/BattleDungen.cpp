#include "modes/dungeon/BattleDungen.h"

#include "battle/session/panels/BattleController.h"
#include "battle/sim/setup/BattleInfo.h"
#include "engine/GameObject.h"

void BattleDungen::Init(BattleController& screen) {
    gameObject()->SetActive(screen.battleInfo && screen.battleInfo->BattleType == table::BattleType::Dungen);
}
