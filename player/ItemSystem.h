#pragma once
// The item manager: the player's item counts in the loaded player model.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Common.h"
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

    // ---- stand-in for the runes until the item rules land ----
    // The held count of the rune's piece item (0 when none is configured).
    int32_t GetPiecesByRuneId(int32_t runeId) const { return GetItemCount(Common::GetRunePiecesRuneId(runeId)); }

    // ---- stand-ins for the rewards until the item rules land ----
    // The random chest's callback: (chest item id, the items received).
    using ChestCallback = std::function<void(int32_t chestItemId, const std::vector<ItemModel>& items)>;
    void AddItem(const ItemModel& item, bool tips) { AddItem(item.m_id, item.m_count, tips); }
    void AddItems(const std::vector<ItemModel>& items, bool tips) {
        for (const ItemModel& item : items) AddItem(item, tips);
    }
    // The roll of random chests is the server's; until its request is built nothing is asked and
    // the callback never runs.
    void UseChestRandom(int32_t chestItemId, int32_t count, ChestCallback callback) {
        (void)chestItemId;
        (void)count;
        (void)callback;
    }
};

// ---- stand-in until the item rules land ----
// The item table's item_type: what receiving the item does.
enum class ItemType : int32_t {
    Other = 0,
    Exp = 1,
    TechPiece = 2,
    Hero = 3,
    WokerBook = 4,
    Chest = 5,        // fixed contents
    ChestRandom = 6,  // contents rolled by the server
    PveItem = 7,
    Gourglass = 8,
    PropPiece = 9,
    RMB = 10,
    ExpBook = 11,
    RunePiece = 12,
    StarHero = 13,
    Head = 14,
    Frame = 15,
    PlayerExp = 16,
    Coin = 17,
    Energy = 18,
    MonthlyCard = 19,
    ClimbTowerTicket = 21,
    DungonTicket = 22,
    Skin = 23,
    SkinPiece = 24,
};
