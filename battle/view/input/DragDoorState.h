#pragma once
// The door drag: the side's door (the gate the hero enters by on a door-placing map) follows the
// finger cell by cell, held inside the map's playable rectangle. A cell that allows a door hides
// its decorations under the door and becomes the input's DoorGridInfo; any other cell shows the
// forbid marker. The lift (or the card relay's end of drag) goes to SelectDoor, where the screen's
// confirm records PlaceDoor; the confirm is greyed and disabled while the chosen cell cannot take
// the door. A side that replays its log cannot drag. Nothing is recorded here.
//
// Arguments: the door card's marker (DoorBattleDrag) or its relay, and the touch gesture that
// started the drag; without a marker the screen's door card stands for it.
#include <vector>

#include "battle/view/input/InputStates.h"
#include "engine/Event.h"
#include "engine/Gestures.h"
#include "engine/Vector2.h"

class DoorBattleDrag;

class DragDoorState : public BaseInputState {
public:
    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    // SetDoorDraggedPosition: the door onto the cell under the screen point; a point off the
    // ground leaves it where it is.
    void Move(engine::Vector2 screen);

    DoorBattleDrag* doorBattleDrag = nullptr;
    BattleDrag* battleDrag = nullptr;

private:
    void Finish();
    std::vector<engine::Subscription> m_handlers;
};
