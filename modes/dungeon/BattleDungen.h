#pragma once
// The card dungeon's HUD page of the battle screen, with what the screen calls so far: its
// opening (shown only in a dungeon battle) and the handlers the screen subscribes on the own
// battle. The hand, the tech cards and the skills come with the dungeon page's own work.
#include "base/Fix64.h"
#include "battle/sim/core/BattleEvent.h"
#include "engine/Component.h"
#include "engine/Slot.h"
#include "engine/ui/Selectable.h"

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

    // The page's tower upgrade button, standing in for the tower panel's in a dungeon battle, and
    // its lock (the screen shows them for the selected tower).
    engine::Slot<engine::Button> UpgradeTowerButton{this, "UpgradeTowerButton", engine::SlotKind::Optional};
    engine::Slot<engine::GameObject> UpgradeTowerLock{this, "UpgradeTowerButton/UpgradeTowerLock",
                                                      engine::SlotKind::Optional};
};
