#pragma once
// The battle screen's shared HUD hub: the active mode page hands it its widgets, and the screen
// forwards the battle's events to it. So far it holds only what the screen's opening and its
// handlers call; the widgets and what each handler shows come with the mode pages.
#include <cstdint>

#include "base/Fix64.h"
#include "engine/Component.h"

class BattleController;
class Tower;

class BattleCommonUI : public engine::MonoBehaviour {
public:
    BattleCommonUI() = default;
    BattleCommonUI(const BattleCommonUI&) = default;

    // The screen it serves since the last Init.
    BattleController* screen = nullptr;

    // Forgets the widgets of the previous battle's page (before the pages' Init).
    void Reset() { screen = nullptr; }
    void Init(BattleController& battleScreen) { screen = &battleScreen; }
    // Resumes the battle unless the pause button holds the pause (after the pause panel or an
    // encyclopedia tip).
    void OnResume();

    void OnWavePreStart(int32_t /*wave*/) {}
    void OnWaveStart(int32_t /*wave*/) {}
    void OnGoldChanged(Fix64 /*gold*/) {}
    void OnOpponentGoldChanged(Fix64 /*gold*/) {}
    void OnTowerBuild(Tower* /*tower*/) {}
    void OnOpponentTowerBuild(Tower* /*tower*/) {}
    void OnHeroLifeChange(int32_t /*life*/, int32_t /*maxLife*/) {}
    void OnOpponentHeroLifeChange(int32_t /*life*/, int32_t /*maxLife*/) {}
    void OnMovePointChanged(int32_t /*movePoints*/) {}
    void OnOpponentMovePointChanged(int32_t /*before*/, int32_t /*after*/) {}

    // The card bar's drag ends with its toggles off; the bar comes with the HUD's card work.
    void EndDragUnitSkill() {}
};
