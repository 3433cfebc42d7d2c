#pragma once
// The test battles' monster drag: a monster icon of the test page dragged onto the map shows the
// icon's model under the finger and, on release, puts that monster into the battle at once
// through the side's action hub. It is the one drag that records no input, so a test battle that
// drops monsters by hand does not replay; every release spawns (there is no cancel region). Moves
// and the release come only from the icon's drag relay.
#include <cstdint>

#include "battle/view/input/InputStates.h"
#include "engine/Vector2.h"

class BattleTestMonsterIcon;
namespace engine {
class GameObject;
}

class DragMonsterState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    void Move(engine::Vector2 screen);
    void Release(engine::Vector2 screen);

    BattleTestMonsterIcon* battleTestMonsterIcon = nullptr;
    BattleDrag* battleDrag = nullptr;
    // The preview model from the pool "Unit"; none when the pool lacks it.
    engine::GameObject* monster = nullptr;
    int32_t monsterID = 0;
    int32_t modelIndex = 0;

private:
    void ReturnPreview();
};
