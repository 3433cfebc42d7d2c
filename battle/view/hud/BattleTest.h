#pragma once
// The developer test battles' HUD page: shown only in a test battle that is not PvP, when it
// hands its widgets to the shared hub. Its skill list and test commands come with the test
// scenes' own work.
#include "engine/Component.h"

class BattleController;
class Unit;

class BattleTest : public engine::MonoBehaviour {
public:
    BattleTest() = default;
    BattleTest(const BattleTest&) = default;

    void Init(BattleController& screen);

    // The unit the test panel acts on, picked on the map by the input's test state.
    Unit* selectedUnit = nullptr;
    void SelectUnit(Unit* unit) { selectedUnit = unit; }
};
