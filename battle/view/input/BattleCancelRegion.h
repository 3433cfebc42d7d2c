#pragma once
// A drop zone of the battle screen that cancels a dragged battle item, skill or tower card; so
// far only the widget the screen refers to. Its drops come with the HUD drag sources.
#include "engine/Component.h"

class BattleCancelRegion : public engine::MonoBehaviour {
public:
    BattleCancelRegion() = default;
    BattleCancelRegion(const BattleCancelRegion&) = default;
};
