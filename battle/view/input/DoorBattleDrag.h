#pragma once
// The marker that makes the HUD's door card a drag source: the card's drag relay (BattleDrag)
// starts the door drag when its widget carries one. It has no fields and no behaviour of its own.
#include "engine/Component.h"

class DoorBattleDrag : public engine::MonoBehaviour {
public:
    DoorBattleDrag() = default;
    DoorBattleDrag(const DoorBattleDrag&) = default;
};
