#include "battle/view/hud/BattleModePage.h"

#include "battle/session/panels/BattleController.h"
#include "battle/sim/setup/BattleInfo.h"
#include "engine/GameObject.h"

void BattleModePage::Init(BattleController& screen) {
    gameObject()->SetActive(screen.battleInfo && Serves(*screen.battleInfo));
}

bool BattlePve::Serves(const BattleInfo& info) const { return !info.IsPvp() && !info.IsReplay; }
bool BattlePvp::Serves(const BattleInfo& info) const { return info.IsPvp() && !info.IsReplay; }
bool BattleReplayPve::Serves(const BattleInfo& info) const { return !info.IsPvp() && info.IsReplay; }
bool BattleReplayPvp::Serves(const BattleInfo& info) const { return info.IsPvp() && info.IsReplay; }
