#pragma once
// The item manager: the player's item counts in the loaded player model.
#include <cstdint>

#include "core/Common.h"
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

    // ---- stand-in for the runes until the item rules land ----
    // The held count of the rune's piece item (0 when none is configured).
    int32_t GetPiecesByRuneId(int32_t runeId) const { return GetItemCount(Common::GetRunePiecesRuneId(runeId)); }
    // ---- stand-ins until the item rules land ----
    // The held count of the tech's piece item (Common::GetTechPiecesItemId; an unconfigured piece
    // is item 0, which nobody holds).
    int32_t GetPiecesByTechType(int32_t techType) const;
};
