#pragma once
// The battle's pause panel, with what the battle screen calls so far: its opening (Init), the
// sound and music icons and resume (the back key's road while it shows). Exit, restart, the
// switches and save-and-exit come with the pause controls' own work.
#include "engine/Component.h"

class Battle;
class BattleController;

class BattlePause : public engine::MonoBehaviour {
public:
    BattlePause() = default;
    BattlePause(const BattlePause&) = default;

    BattleController* screen = nullptr;
    Battle* battle = nullptr;

    // The screen and its own battle.
    void Init(BattleController& battleScreen);
    void RefreshSoundMusic() {}
    // Hides the panel, resumes through the hub and gives the music its volume back.
    void OnClickResume();
};
