#pragma once
// The card dungeon's HUD page of the battle screen, with what the screen calls so far: its
// opening (shown only in a dungeon battle) and the handlers the screen subscribes on the own
// battle. The hand, the tech cards and the skills come with the dungeon page's own work.
#include "base/Fix64.h"
#include "battle/sim/core/BattleEvent.h"
#include "engine/Component.h"

class BattleController;

class BattleDungen : public engine::MonoBehaviour {
public:
    BattleDungen() = default;
    BattleDungen(const BattleDungen&) = default;

    void Init(BattleController& screen);
    void OnDrawCard(const HandCardList& /*cards*/) {}
    void OnCardChanged() {}
    void OnDrawTechCard(const HandTechCardList& /*cards*/) {}
    void GoldChanged(Fix64 /*gold*/) {}
    void OnChooseTechCard() {}
    void RefreshSkills() {}
};
