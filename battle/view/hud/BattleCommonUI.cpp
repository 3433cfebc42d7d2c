#include "battle/view/hud/BattleCommonUI.h"

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "engine/Time.h"

void BattleCommonUI::OnResume() {
    // The pause button's pause survives the pause panel and the tips.
    if (!screen || !screen->battle || screen->IsPause) return;
    screen->battle->Pause(false);
    // The chosen speed comes back with the speed controls; until then normal speed.
    engine::Time::SetTimeScale(1);
}
