#include "battle/view/hud/BattleTest.h"

#include "battle/session/panels/BattleController.h"
#include "battle/sim/setup/BattleInfo.h"
#include "engine/GameObject.h"

void BattleTest::Init(BattleController& screen) {
    const BattleInfo* info = screen.battleInfo;
    gameObject()->SetActive(info && info->IsTest && !info->IsPvp());
}
