#pragma once
// The loaded player: what the player manager holds once the player has been loaded. So far the
// fields the application root and the item manager read; the player load fills in the rest here.
#include <cstdint>

#include "base/OrderedMap.h"
#include "core/ItemModel.h"

class PlayerModel {
public:
    // The game-clock second at which the server last regenerated energy.
    int32_t m_energy_resume_time = 0;
    // The player's item stacks by item id.
    base::OrderedMap<int32_t, ItemModel> m_items;
};
