#include "battle/view/hud/BattlePause.h"

#include "battle/session/panels/BattleController.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "core/AudioManager.h"
#include "engine/GameObject.h"

void BattlePause::Init(BattleController& battleScreen) {
    screen = &battleScreen;
    battle = battleScreen.battle;
}

void BattlePause::OnClickResume() {
    gameObject()->SetActive(false);
    if (screen && screen->BattleCommonUI) screen->BattleCommonUI->OnResume();
    if (AudioManager::Instance) AudioManager::Instance->SetMusicBack();
}
