#pragma once
// The item manager: every change of the player's item stacks (the loaded PlayerModel's m_items)
// goes through it. AddItem is where every reward of every screen, mail, task, chest, shop and
// reply lands: it keeps the stack, announces the change and then turns the item into its effect
// by the item's type (hero pieces unlock heroes and raise stars, tech pieces unlock towers,
// monthly cards extend, tickets count up, surplus pieces become other currencies). UseItem is
// the one road of spending. It also sends the chest and shop-goods requests 114, 115 and 124.
//
// Counts are whole 32-bit numbers; a sum or product of counts is worked out in 64 bits and held
// at the ends of the 32-bit range (logged), so a large reward never wraps into a loss.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "core/Common.h"
#include "core/ItemModel.h"
#include "core/ui/PanelLinks.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/ItemSystemHandlers.h"
#include "protocol/meta/items.h"
#include "protocol/meta/shop.h"
#include "protocol/player/possessions.h"

class PlayerModel;
namespace table {
class Config;
struct ItemDefine;
struct ShopDefine;
}  // namespace table

// Item ids with a meaning of their own.
enum class ItemId : int32_t {
    Crystal = 1,
    Stardust = 2,
    HeroExp = 3,
    RMB = 4,
    GemStone = 5,
    IronIngot = 6,
    MuseumExpCard = 7,
    Coin = 8,
    Energy = 9,
    Rename = 10,
    Integral = 11,
    HeroCommonPiece = 17,
    TowerCommonPiece = 18,
    SpeedItem = 19,
    Key = 21,
    HeroKey = 22,
    WorkerBook = 4000,
    TimeProp = 8000,
};

// The item table's item_type: what receiving the item does. For most kinds the row's param_int
// names what the item belongs to (hero, tech type, prop, rune, skin, head, frame, monthly card).
enum class ItemType : int32_t {
    Other = 0,
    Exp = 1,
    TechPiece = 2,
    Hero = 3,  // hero pieces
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

class ItemSystem : public BoundManager<ItemSystem, netdispatch::ItemSystemHandlers> {
public:
    // The random chest's callback: (chest item id, the items received).
    using ChestCallback = std::function<void(int32_t chestItemId, const std::vector<ItemModel>& items)>;
    using ItemMap = base::OrderedMap<int32_t, ItemModel>;

    // ---- its incoming messages (protocol/dispatch.txt) ----
    // 115: a reply without items does nothing (the callback keeps waiting); otherwise each item is
    // credited without tips and the callback kept for the reply's chest id, if any, runs once with
    // them and is dropped.
    void SCUseItemChestRandom(const SprotoType::UseItemChestRandom::response& reply) override;
    // 124: hides the waiting overlay; a non-zero code shows "Shop_Goods<code>" in red; code 0 takes
    // the price, counts the purchase and grants the goods (a random chest's contents from the
    // reply, a chest through the chest panel).
    void OnBuyGoods(const SprotoType::BuyGoods::response& reply) override;

    // ---- state ----
    // Per item id, raised when that item's stack changes; an entry is made on first request.
    std::map<int32_t, engine::Event<>> m_items_change_event;
    // Raised with the id after the per-id event, for every change.
    engine::Event<int32_t> m_item_change_event;
    // Chest item id -> the callback waiting for the reply of 115.
    base::OrderedMap<int32_t, ChestCallback> on_use_chest_random;

    // ---- counts ----
    // 0 when the player has none or no player is loaded.
    int32_t GetItemCount(int32_t itemId) const;
    int32_t GetItemCount(ItemId itemId) const { return GetItemCount(static_cast<int32_t>(itemId)); }
    ItemModel GetItem(ItemId itemId) const;
    // Makes a stack of 0 for an id without one, then answers held >= count (so any count below 1
    // holds).
    bool EnoughItem(int32_t itemId, int32_t count);
    bool EnoughItem(const ItemModel& item) { return EnoughItem(item.m_id, item.m_count); }
    // Replaces a count (the server's word), announcing the change.
    void SetItemCount(int32_t itemId, int32_t count);

    // ---- gains ----
    // Credits a reward and applies what the item does; `tips` lets its floating tip and pop-ups
    // show. Nothing without a loaded player.
    void AddItem(int32_t itemId, int32_t count, bool tips);
    void AddItem(const ItemModel& item, bool tips) { AddItem(item.m_id, item.m_count, tips); }
    void AddItems(const ItemMap& items, bool tips);
    void AddItems(const std::vector<ItemModel>& items, bool tips);
    // Always with tips; counts beyond 32 bits are held at the range's ends.
    void AddItems(const std::vector<std::shared_ptr<SprotoType::player::Item>>& items);

    // ---- spending ----
    // Takes `count` when held; taking more hero pieces than are held gives back stars
    // (UseHeroPiece). False, with nothing changed, for a shortage and for a count below 0.
    // `tips` has no effect.
    bool UseItem(int32_t itemId, int32_t count, bool tips);
    bool UseItem(const ItemModel& item, bool tips) { return UseItem(item.m_id, item.m_count, tips); }
    bool UseItem(ItemId itemId, int32_t count, bool tips) { return UseItem(static_cast<int32_t>(itemId), count, tips); }
    // All or nothing: true, and every element taken, only when every element is held in full.
    bool UseItems(const ItemMap& items);
    // Hero pieces beyond the stack are paid for with the hero's stars, highest first: each star
    // given back adds its wake cost to the stack. False, with nothing changed, for a hero not owned
    // (no stars to pay with), when even every star cannot pay, or when a star's wake row is missing.
    bool UseHeroPiece(int32_t pieceItemId, int32_t count);

    // ---- change events ----
    engine::Event<>& GetChangeEvent(int32_t itemId);
    engine::Event<>& GetChangeEvent(ItemId itemId) { return GetChangeEvent(static_cast<int32_t>(itemId)); }
    void InvokChangeEvent(int32_t itemId);

    // ---- piece items ----
    int32_t GetPiecesByTechType(int32_t techType) const;
    int32_t GetPiecesByPropId(int32_t propId) const;
    int32_t GetPiecesByRuneId(int32_t runeId) const;
    // The item row of a tech type's pieces (nullptr, logged, when none).
    const table::ItemDefine* GetDefineByTechType(int32_t techType) const;

    // ---- chests and goods ----
    // Opens fixed chests locally (their contents credited without tips) and sends UseItemChest
    // (114). Nothing but a log line when fewer are held or the item is not a fixed chest.
    void UseChest(int32_t chestItemId, int32_t count);
    // Sends UseItemChestRandom (115) and keeps the callback for the reply; a callback already
    // waiting for the same chest stays, the new one is dropped. The chests are not taken here.
    void UseChestRandom(int32_t chestItemId, int32_t count, ChestCallback callback);
    // Sends BuyGoods (124) and shows the waiting overlay; nothing is taken before the reply. Goods
    // whose price the player does not hold are not asked for: a red tip, "Common_Need_Crystal" for
    // crystals and "Buy_Error_Code_1" for any other currency, so that the reply never takes a price
    // the bag cannot pay while it grants the goods.
    void CSBuyGoods(int32_t goodsId);
    // The next worker's price by "worker_price" of the worker goods bought so far; nothing when
    // the script cannot answer.
    std::optional<ItemModel> GetWorkerPrice() const;
    // What the goods cost now: a worker by the workers bought, goods 5 and 7 one key or hero key
    // while one is held, anything else its listed price.
    std::optional<ItemModel> GoodsPrice(const table::ShopDefine& goods) const;

    // A 64-bit sum or product of counts as a count: held at the ends of the 32-bit range (logged,
    // naming `what`), so that a large reward never wraps into a loss.
    static int32_t HeldCount(int64_t value, std::string_view what);

    // ---- lists ----
    // Pairs (id, count) of a flat list; id 0 is skipped. An odd last element is ignored and a
    // repeated id adds its counts (both logged).
    static ItemMap ToItems(const std::vector<int32_t>& list);
    static ItemMap& AdditionItems(ItemMap& target, const ItemMap& items);
    static ItemMap& AdditionItems(ItemMap& target, const std::vector<ItemModel>& items);

    // ---- surplus pieces (steps of AddItem) ----
    // What a hero, tech, battle item or rune can still use of its pieces; the pieces above it
    // become another item at once (taken without tips, the result credited with tips).
    void CheckMaxHero(int32_t heroId, int32_t pieceItemId);
    void CheckMaxTech(int32_t techType, int32_t pieceItemId);
    void CheckMaxProp(int32_t propId, int32_t pieceItemId);
    void CheckMaxRune(int32_t runeId, int32_t pieceItemId);
    // Gem stones above the item's StackCount are dropped.
    void CheckMaxGemStone();

private:
    ItemModel* Stack(int32_t itemId);
    void Dispatch(const table::ItemDefine& row, int32_t itemId, int32_t count, bool tips);
    void AddMonthlyCard(int32_t cardId, int32_t count);
    void AddSpeedFacility();
    // Takes `surplus` pieces and credits `given` of the item (0 or less credits nothing).
    void ConvertSurplus(int32_t pieceItemId, int32_t surplus, int32_t givenId, int32_t given);
    // The surplus through the universal-piece rate of the piece item, into `commonItem`.
    void SurplusToCommonPieces(int32_t pieceItemId, int32_t surplus, ItemId commonItem);
};

// A panel follows the count of one item (core/ui/PanelLinks.h):
//     FollowsItem m_followsCrystal{this, ItemId::Crystal, &MainController::OnCrystalChanged};
class FollowsItem final : public FollowsEvent<ItemSystem, engine::Event<>> {
public:
    template <class Panel, class Handler>
    FollowsItem(Panel* owner, ItemId item, Handler handler)
        : FollowsEvent(
              owner, [item](ItemSystem& items) -> engine::Event<>& { return items.GetChangeEvent(item); }, handler) {}
    FollowsItem(const FollowsItem&) = default;
};
