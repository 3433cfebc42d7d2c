#pragma once
// The item manager: the player's item counts in the loaded player model.
#include <cstdint>
#include <vector>

#include "core/ItemModel.h"

#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/ItemSystemHandlers.h"

// Item ids with a meaning of their own.
enum class ItemId : int32_t { Energy = 9 };

class ItemSystem : public BoundManager<ItemSystem, netdispatch::ItemSystemHandlers> {
public:
    // 0 when the player has none or no player is loaded.
    int32_t GetItemCount(int32_t itemId) const;
    // Adds to the loaded player model (nothing without one), raises `onItemChanged` with the id and
    // writes the item-gain log line; `showTip` asks for the gain tip, which the tips show.
    void AddItem(int32_t itemId, int32_t count, bool showTip);
    // Takes items from the loaded player model (nothing without one; a stack never goes below 0),
    // raises `onItemChanged` with the id and writes the item-use log line. The item rules' feature
    // adds the spending reports here.
    void UseItem(int32_t itemId, int32_t count, bool showTip);
    // Replaces a count (the server's word), raising `onItemChanged`.
    void SetItemCount(int32_t itemId, int32_t count);

    engine::Event<int32_t> onItemChanged;
    engine::Event<int32_t, int32_t> onItemTip;

    // ---- stand-in until the item rules land: what the crystal claim calls ----
    // AddItem for each element in order.
    void AddItems(const std::vector<ItemModel>& items, bool tips) {
        for (const ItemModel& item : items) AddItem(item.m_id, item.m_count, tips);
    }
};
