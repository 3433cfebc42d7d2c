/*
 * Keeps the loaded player's item stacks and turns each gain, spend, chest and shop purchase into
 * its consequences. Gains run through AddItem, which stacks the count (a few ids bypass the
 * stack), raises the change events and hands the item to Dispatch; Dispatch lets the hero, tech,
 * prop or rune system react first and then has the CheckMax methods exchange pieces nobody can use
 * any more. That exchange calls UseItem and AddItem again, so one gain can nest further gains and
 * events. Spending runs through UseItem, which for hero pieces may give back stars when the stack
 * is short. Shared state is the player's m_items plus the two change events, and nearly every
 * method does nothing or returns zero while no player is loaded.
 */
#include "player/ItemSystem.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "battle/session/PropSystem.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/CommercePanelArgs.h"
#include "config/Config.h"
#include "core/ChannelType.h"
#include "core/Common.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/ModeRules.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ConfigFormulas.h"
#include "player/HeroSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerPanelArgs.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/player/museum.h"
#include "protocol/player/purchases.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/log/AliyunOssController.h"

namespace {

using accessors::LoadedPlayer;

int32_t Channel() { return static_cast<int32_t>(Setting::ChannelType); }
// The channels whose builds report to the mobile analytics service.
bool ReportsToAnalytics() {
    return Setting::ChannelType == ChannelType::Kelpra_Android || Setting::ChannelType == ChannelType::Kelpra_Ios;
}

// Shorthand for HeldCount, used wherever a 64-bit sum, product or message value has to become a
// stack count.
int32_t Held(int64_t value, std::string_view what) { return ItemSystem::HeldCount(value, what); }

using accessors::Send;

using accessors::Tips;

ItemType TypeOf(const table::ItemDefine& row) { return static_cast<ItemType>(row.item_type); }

std::string IdText(int32_t id) { return std::to_string(id); }

// The reply's items as the client's stacks: ids cut to 32 bits as every record id is, counts held.
std::vector<ItemModel> ReplyItems(const std::vector<std::shared_ptr<SprotoType::player::Item>>& items) {
    std::vector<ItemModel> out;
    for (const auto& item : items) {
        if (!item) continue;
        out.emplace_back(static_cast<int32_t>(item->id()), Held(item->count(), "a reply's count"));
    }
    return out;
}

}  // namespace

// ---- counts --------------------------------------------------------------------------------

int32_t ItemSystem::HeldCount(int64_t value, std::string_view what) {
    // Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
    // negative count. Callers must therefore do their arithmetic in int64_t before the call; a sum
    // already overflowed in 32 bits cannot be caught here.
    if (value > INT32_MAX || value < INT32_MIN) {
        base::LogWarning(base::Format("{0} {1} is outside 32 bits: held at the range's end", what, value));
        return value > INT32_MAX ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// A pure lookup: an item never received reads as 0 and, unlike with Stack, no entry is created for
// it.
int32_t ItemSystem::GetItemCount(int32_t itemId) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    auto it = player->m_items.find(itemId);
    return it == player->m_items.end() ? 0 : it->second.m_count;
}

// Returns a copy of the present count; changing it does not touch the player's stack.
ItemModel ItemSystem::GetItem(ItemId itemId) const {
    return ItemModel(static_cast<int32_t>(itemId), GetItemCount(itemId));
}

// Finds the stack or inserts an empty one, so the result is null only when no player is loaded.
// The pointer leads into the player's own map, and writing through it raises no event: the caller
// has to call InvokChangeEvent itself.
ItemModel* ItemSystem::Stack(int32_t itemId) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    auto it = player->m_items.find(itemId);
    if (it == player->m_items.end()) it = player->m_items.insert({itemId, ItemModel(itemId, 0)}).first;
    return &it.value();
}

// Goes through Stack, so merely asking leaves a zero stack behind for an unknown id, which is why
// the method is not const. Without a player the held count is taken as 0.
bool ItemSystem::EnoughItem(int32_t itemId, int32_t count) {
    const ItemModel* stack = Stack(itemId);
    return (stack ? stack->m_count : 0) >= count;
}

// Overwrites the count outright: no Dispatch, no surplus check and no log, so no hero or tech
// reacts to it. The event is raised even when the count stays the same.
void ItemSystem::SetItemCount(int32_t itemId, int32_t count) {
    ItemModel* stack = Stack(itemId);
    if (!stack) return;
    stack->m_count = count;
    InvokChangeEvent(itemId);
}

// ---- change events -------------------------------------------------------------------------

engine::Event<>& ItemSystem::GetChangeEvent(int32_t itemId) { return m_items_change_event[itemId]; }

void ItemSystem::InvokChangeEvent(int32_t itemId) {
    // Uses find rather than operator[] so that items nobody asked an event for get no entry.
    // Listeners of the single item run before the general listeners, which receive the id.
    if (auto it = m_items_change_event.find(itemId); it != m_items_change_event.end()) it->second.Raise();
    m_item_change_event.Raise(itemId);
}

// ---- gains ---------------------------------------------------------------------------------

void ItemSystem::AddItem(int32_t itemId, int32_t count, bool tips) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::Config& config = player->Tables();
    // Taken before anything changes, for the log line at the end.
    const int32_t before = GetItemCount(itemId);

    if (ReportsToAnalytics()) MobileAnalytics::OnReward(count, "获得ITEM" + IdText(itemId));

    // Items that are not stacked: each goes straight to what it gives.
    bool stacked = false;
    // These ids are consumed on the spot and leave the stack untouched, so their log line shows
    // equal counts before and after. They also skip the change event and Dispatch; the tip further
    // down still applies to them when they have an item row.
    switch (static_cast<ItemId>(itemId)) {
        case ItemId::HeroExp:
            if (HeroSystem::Instance) HeroSystem::Instance->AddHeroExpByItem(count, tips);
            break;
        case ItemId::MuseumExpCard:
            if (MuseumSystem::Instance) MuseumSystem::Instance->AddExp(count, "AddItem", false, false);
            break;
        case ItemId::SpeedItem: AddSpeedFacility(); break;
        case ItemId::WorkerBook:
            if (WorkerSysten::Instance) WorkerSysten::Instance->AddWorker(count);
            break;
        default: stacked = true; break;
    }

    const table::ItemDefine* row = config.GetItemByid(itemId);
    if (stacked) {
        ItemModel* stack = Stack(itemId);
        // Added in 64 bits: 2147483000 held plus 1000 gained would overflow an int32_t, and is
        // held at 2147483647 instead.
        stack->m_count = Held(int64_t{stack->m_count} + count, base::Format("item {0}'s stack", itemId));
        if (static_cast<ItemId>(itemId) == ItemId::GemStone) CheckMaxGemStone();
        // Raised after the gem cap, so listeners read the capped count, and before Dispatch, so
        // they see the new pieces before a system or a surplus check uses them up. A later
        // conversion raises its own events through UseItem and AddItem.
        if (count >= 1) InvokChangeEvent(itemId);
        if (row) Dispatch(*row, itemId, count, tips);
    }

    if (count >= 1 && tips && row && TypeOf(*row) != ItemType::Chest && TypeOf(*row) != ItemType::ChestRandom) {
        if (TipsController* t = Tips()) t->TipsGet(itemId, count);
    }

    // Read again rather than computed, because Dispatch may already have spent or exchanged part
    // of the gain. With 10 held, 50 gained and 40 of them exchanged as surplus, the log shows 10,
    // 50 and 20.
    const int32_t after = GetItemCount(itemId);
    base::LogInfo(base::Format("!add item!: id = {0}  count = {1}  prevCount = {2}  afterCount = {3}", itemId, count,
                               before, after));
    AliyunOssController::Enqueue(base::Format("[AddItem] id:{0} count:{1} afterCount:{2}", itemId, count, after));
}

void ItemSystem::Dispatch(const table::ItemDefine& row, int32_t itemId, int32_t count, bool tips) {
    // Not tested for null: AddItem calls in here only after its own test. The count is already in
    // the stack at this point, and param_int names the target within the item's type, such as the
    // hero id or the tech type.
    PlayerModel* player = LoadedPlayer();
    const int32_t param = row.param_int;
    switch (TypeOf(row)) {
        case ItemType::TechPiece:
            if (TechSystem::Instance) {
                TechSystem::Instance->CheckUnlockTech(param);
                TechSystem::Instance->UpdateTechTips(param);
            }
            CheckMaxTech(param, itemId);
            if (MuseumSystem::Instance)
                MuseumSystem::Instance->UnlockStatueByUnit(static_cast<int32_t>(MuseumUnitKind::Soldier), param);
            break;
        case ItemType::Hero:
            // Must come before CheckMaxHero. UpdateHeroCount may unlock the hero and raise stars
            // with the new pieces, and only then is it known which wake costs are still ahead and
            // how many pieces are surplus.
            if (HeroSystem::Instance) HeroSystem::Instance->UpdateHeroCount(param, itemId, tips);
            CheckMaxHero(param, itemId);
            break;
        case ItemType::Skin:
            if (HeroSystem::Instance) {
                HeroSystem::Instance->UpdateSkin(param, itemId, count);
                HeroSystem::Instance->UpdateItemShow(false, true);
            }
            break;
        case ItemType::SkinPiece:
            if (HeroSystem::Instance) {
                HeroSystem::Instance->UpdateSkinPiece(param, itemId, count);
                HeroSystem::Instance->UpdateItemShow(false, true);
            }
            break;
        case ItemType::PropPiece:
            if (PropSystem::Instance) PropSystem::Instance->UpdateProps(param);
            CheckMaxProp(param, itemId);
            break;
        case ItemType::RunePiece:
            if (RuneSystem::Instance) RuneSystem::Instance->UpdateRunes(param);
            CheckMaxRune(param, itemId);
            if (RuneSystem::Instance) RuneSystem::Instance->EventRuneChange.Raise();
            break;
        case ItemType::StarHero:
            // The pop-up credits the matching hero pieces when confirmed; the star-hero items
            // themselves stay in the stack.
            if (UIManager::Instance)
                UIManager::Instance->AddTipsPanel(ShowNewHeroArgs{.itemId = itemId, .count = count, .fromItem = true});
            if (MuseumSystem::Instance)
                MuseumSystem::Instance->UnlockStatueByUnit(static_cast<int32_t>(MuseumUnitKind::Hero), param);
            break;
        case ItemType::Head:
        case ItemType::Frame: {
            const bool head = TypeOf(row) == ItemType::Head;
            // A reference to the player's own list, so the push_back below changes the model. A
            // head or frame already owned is not added again and gets no new marker, although
            // AddItem has still stacked the item.
            std::vector<int32_t>& own = head ? player->m_OwnHeadList : player->m_OwnFrameList;
            if (std::find(own.begin(), own.end(), param) == own.end()) {
                own.push_back(param);
                (head ? player->m_NewGetHead : player->m_NewGetFrame).push_back(param);
                if (PlayerSystem::Instance) PlayerSystem::Instance->UpdateRedTips();
            }
            break;
        }
        case ItemType::MonthlyCard: AddMonthlyCard(param, count); break;
        case ItemType::ClimbTowerTicket:
            if (PveSystem::Instance && PveSystem::Instance->ClimbingTower) {
                modes::AddClimbTickets(*PveSystem::Instance->ClimbingTower, count);
            } else {
                base::LogWarning("climbing tower tickets without a climbing tower: only stacked");
            }
            break;
        case ItemType::DungonTicket:
            if (PveSystem::Instance) {
                PveSystem::Instance->DungenAttackRemain =
                    Held(int64_t{PveSystem::Instance->DungenAttackRemain} + count, "the dungeon attempts");
            }
            break;
        default: break;
    }
}

void ItemSystem::AddMonthlyCard(int32_t cardId, int32_t count) {
    PlayerModel* player = LoadedPlayer();
    if (!player->monthlyCardDict) player->monthlyCardDict = std::make_shared<MonthlyCardMap>();
    const int64_t resetTs = DailyInstanceZoneSystem::Instance ? DailyInstanceZoneSystem::Instance->DailyResetTs : 0;
    // 30 days for each card, so a count of 2 gives 60; computed in 64 bits so that a large count
    // cannot overflow.
    const int64_t days = int64_t{30} * count;
    MonthlyCardMap& cards = *player->monthlyCardDict;
    auto it = cards.find(cardId);
    // An id stored with a null card counts as absent and is replaced by the new card at the end.
    if (it != cards.end() && it->second) {
        SprotoType::player::MonthlyCard& card = *it->second;
        // A card in state 1 keeps that state when it is extended; a card in another state is set
        // to 2, the state a new card starts with.
        if (card.state() != 1) card.state(2);
        card.get_ts(resetTs);
        int64_t left = 0;
        // The remaining days are extended, not replaced: 12 left plus one card gives 42. The sum
        // can only overflow in the direction of the added days, so their sign decides which end of
        // the range is stored.
        if (__builtin_add_overflow(card.left_count(), days, &left)) left = days > 0 ? INT64_MAX : INT64_MIN;
        card.left_count(left);
        return;
    }
    auto card = std::make_shared<SprotoType::player::MonthlyCard>();
    card->id(cardId);
    card->state(2);
    card->get_ts(resetTs);
    card->left_count(days);
    cards[cardId] = card;
}

void ItemSystem::AddSpeedFacility() {
    if (!MuseumSystem::Instance || !MuseumSystem::Instance->museum) {
        base::LogWarning("the battle-speed item without a museum: nothing to raise");
        return;
    }
    constexpr int64_t kSpeed = static_cast<int64_t>(MuseumSystem::FacilityType::BattleSpeed);
    auto& facilities = MuseumSystem::Instance->museum->mutable_facilities();
    auto it = facilities.find(kSpeed);
    if (it != facilities.end() && it->second) {
        // The level is set to 1, not raised by one, so receiving the item again changes nothing
        // and the count plays no part. A facility already above level 1 would also end at 1.
        it->second->level(1);
        base::LogInfo("facility speed level 1 ");
        return;
    }
    auto facility = std::make_shared<SprotoType::player::Museum::Facility>();
    facility->type(kSpeed);
    facility->level(1);
    facilities[kSpeed] = facility;
    base::LogInfo("no facility speed");
}

void ItemSystem::AddItems(const ItemMap& items, bool tips) {
    // Each item is credited completely, with its unlocks and surplus exchange, before the next one
    // starts. The id comes from the item itself, not from the map key.
    for (const auto& [id, item] : items) AddItem(item.m_id, item.m_count, tips);
}

void ItemSystem::AddItems(const std::vector<ItemModel>& items, bool tips) {
    for (const ItemModel& item : items) AddItem(item.m_id, item.m_count, tips);
}

void ItemSystem::AddItems(const std::vector<std::shared_ptr<SprotoType::player::Item>>& items) {
    // Null entries are dropped and oversized counts clamped by ReplyItems first; tips are always
    // shown on this path.
    for (const ItemModel& item : ReplyItems(items)) AddItem(item.m_id, item.m_count, true);
}

// ---- spending ------------------------------------------------------------------------------

bool ItemSystem::UseItem(int32_t itemId, int32_t count, bool tips) {
    (void)tips;
    // Returns true only when the whole count was paid; every false return leaves the stack's count
    // as it was and raises no event. A count of 0 succeeds and still raises the events and writes
    // the log.
    if (!LoadedPlayer()) return false;
    // Any count below 1 is "held", so taking a negative count would credit it.
    if (count < 0) {
        base::LogWarning(base::Format("use of item {0} with count {1} refused", itemId, count));
        return false;
    }
    if (EnoughItem(itemId, count)) {
        ItemModel* stack = Stack(itemId);
        stack->m_count -= count;
    } else {
        // The stack is too small. Only hero pieces have a second source, the stars of their hero;
        // any other item, or one without a row, is refused here.
        const table::ItemDefine* row = LoadedPlayer()->Tables().GetItemByid(itemId);
        if (!row || TypeOf(*row) != ItemType::Hero) return false;
        // UseHeroPiece writes the remaining stack itself, so nothing is subtracted afterwards.
        // Both ways of paying then share the event and the log below.
        if (!UseHeroPiece(itemId, count)) return false;
    }
    InvokChangeEvent(itemId);
    const int32_t after = GetItemCount(itemId);
    base::LogInfo(base::Format("!use item!: id = {0}  count = {1}  afterCount = {2}", itemId, count, after));
    AliyunOssController::Enqueue(base::Format("[UseItem] id:{0} count:{1} afterCount:{2}", itemId, count, after));
    if (ReportsToAnalytics()) {
        MobileAnalytics::OnPurchase(IdText(itemId), count, count);
        MobileAnalytics::OnUse(IdText(itemId), count);
    }
    return true;
}

bool ItemSystem::UseItems(const ItemMap& items) {
    // Everything is checked before anything is taken, so a shortage of the last item cannot leave
    // the earlier ones spent. The check looks at stacks alone: hero pieces that stars could have
    // paid for make the whole call fail, although a single UseItem would have accepted them.
    for (const auto& [id, item] : items)
        if (item.m_count < 0 || !EnoughItem(item.m_id, item.m_count)) return false;
    for (const auto& [id, item] : items) UseItem(item.m_id, item.m_count, false);
    return true;
}

bool ItemSystem::UseHeroPiece(int32_t pieceItemId, int32_t count) {
    // Expects a stack smaller than count, which UseItem has established. The loop below adds a
    // star's pieces before it tests the sum, so with enough pieces in hand it would still give
    // back one star.
    PlayerModel* player = LoadedPlayer();
    if (!player) return false;
    const table::Config& config = player->Tables();
    const table::ItemDefine* row = config.GetItemByid(pieceItemId);
    if (!row) return false;
    const int32_t heroId = row->param_int;
    std::shared_ptr<HeroModel> hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
    // A hero not owned has no stars to pay with: the shortage stands.
    if (!hero) return false;
    auto wakes = config._herowake_star.find(heroId);
    // 64 bits, as several wake costs are added to it. From here to the two writes at the end only
    // local copies change.
    int64_t held = GetItemCount(pieceItemId);
    int32_t star = hero->m_star;
    // Worked out first, so that a star that cannot pay leaves hero and stack as they were.
    while (star > 0) {
        const table::HeroWakeDefine* wake = nullptr;
        if (wakes != config._herowake_star.end()) {
            auto it = wakes->second.find(star);
            if (it != wakes->second.end()) wake = it->second;
        }
        if (!wake) {
            base::LogWarning(
                base::Format("hero {0} has no wake row of star {1}: its pieces are not taken", heroId, star));
            return false;
        }
        // Giving up a star returns the pieces its wake row cost. With 5 held, 30 asked for, star 3
        // costing 20 and star 2 costing 10, the sum goes 5, 25, 35; the loop stops at star 1 and 5
        // pieces remain. The loop may go down to star 0, and what a star pays beyond the need
        // stays in the stack as pieces.
        held += wake->CostItemCount;
        --star;
        if (held >= count) break;
    }
    if (held < count) {
        base::LogWarning(base::Format("{0} pieces of hero {1} asked for; its stars pay only {2}: nothing taken", count,
                                      heroId, held));
        return false;
    }
    // The red points are hidden only when a star was really given back. The comparison needs the
    // old m_star, so it has to come before the assignment below.
    if (star < hero->m_star && HeroSystem::Instance) HeroSystem::Instance->HideWakeRedPoints(heroId);
    Stack(pieceItemId)->m_count = Held(held - count, "the hero pieces left");
    hero->m_star = star;
    return true;
}

// ---- piece items ---------------------------------------------------------------------------

int32_t ItemSystem::GetPiecesByPropId(int32_t propId) const {
    return GetItemCount(Common::GetPropPiecesPropId(propId));
}

int32_t ItemSystem::GetPiecesByRuneId(int32_t runeId) const {
    return GetItemCount(Common::GetRunePiecesRuneId(runeId));
}

const table::ItemDefine* ItemSystem::GetDefineByTechType(int32_t techType) const {
    const PlayerModel* player = LoadedPlayer();
    return player ? player->Tables().GetItemByTechType(techType) : nullptr;
}

// ---- chests and goods ----------------------------------------------------------------------

void ItemSystem::UseChest(int32_t chestItemId, int32_t count) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    // Checked here so that a shortage is logged apart from a wrong item type. A negative count
    // passes this test but is refused by UseItem before any contents are credited.
    if (GetItemCount(chestItemId) < count) {
        base::LogInfo("道具不足");
        return;
    }
    const table::ItemDefine* row = player->Tables().GetItemByid(chestItemId);
    if (!row || TypeOf(*row) != ItemType::Chest) {
        base::LogInfo("道具错误");
        return;
    }
    if (!UseItem(chestItemId, count, false)) return;
    // The contents are credited at once from the item row and the server is told afterwards.
    // Opening 3 chests that hold 50 of an item gives one AddItem of 150, multiplied in 64 bits and
    // clamped.
    for (const auto& [id, n] : row->GetChestItems())
        AddItem(id, Held(int64_t{count} * n, base::Format("chest {0}'s item {1}", chestItemId, id)), false);
    SprotoType::UseItemChest::request request;
    request.item_id(chestItemId);
    request.count(count);
    Send(request);
}

void ItemSystem::UseChestRandom(int32_t chestItemId, int32_t count, ChestCallback callback) {
    SprotoType::UseItemChestRandom::request request;
    request.item_id(chestItemId);
    request.count(count);
    Send(request);
    // The contents are not known yet, so nothing is credited until SCUseItemChestRandom runs. One
    // callback is kept for each chest id: while the first is waiting, a second request for the
    // same chest is still sent but its callback is discarded.
    if (!on_use_chest_random.contains(chestItemId)) on_use_chest_random[chestItemId] = std::move(callback);
}

void ItemSystem::SCUseItemChestRandom(const SprotoType::UseItemChestRandom::response& reply) {
    // A reply without items credits nothing and leaves the waiting callback registered for a later
    // reply.
    if (!reply.HasItems()) return;
    std::vector<ItemModel> received = ReplyItems(reply.items());
    // Credited before the callback runs, so the callback finds the stacks already raised. Tips are
    // off here.
    for (const ItemModel& item : received) AddItem(item.m_id, item.m_count, false);
    const int32_t chestId = static_cast<int32_t>(reply.item_id());
    auto it = on_use_chest_random.find(chestId);
    if (it == on_use_chest_random.end()) return;
    // Dropped before it runs: the callback may open the same chest again.
    ChestCallback callback = std::move(it.value());
    on_use_chest_random.erase(chestId);
    if (callback) callback(chestId, received);
}

void ItemSystem::CSBuyGoods(int32_t goodsId) {
    const PlayerModel* player = LoadedPlayer();
    const table::ShopDefine* goods = player ? player->Tables().GetShopByid(goodsId) : nullptr;
    const std::optional<ItemModel> price = goods ? GoodsPrice(*goods) : std::nullopt;
    // A local check that spares a request which cannot be paid. When the player, the goods row or
    // the price is missing there is nothing to compare, and the request goes out for the server to
    // decide.
    if (price && GetItemCount(price->m_id) < price->m_count) {
        if (TipsController* t = Tips())
            t->TipsRed(Corvane::UILocalize::Get(
                price->m_id == static_cast<int32_t>(ItemId::Crystal) ? "Common_Need_Crystal" : "Buy_Error_Code_1"));
        return;
    }
    SprotoType::BuyGoods::request request;
    request.goods_id(goodsId);
    Send(request);
    // The waiting state is ended by OnBuyGoods, which does so before it looks at the result code.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
}

std::optional<ItemModel> ItemSystem::GetWorkerPrice() const {
    const PlayerModel* player = LoadedPlayer();
    const table::ShopDefine* goods = player ? player->Tables().WorkerGoods : nullptr;
    // The worker's price depends on how many were bought before; an unknown goods row or a missing
    // PlayerSystem counts as none bought.
    const int32_t bought = goods && PlayerSystem::Instance ? PlayerSystem::Instance->GetPurchasedCount(goods->id) : 0;
    return player::WorkerPrice(bought);
}

std::optional<ItemModel> ItemSystem::GoodsPrice(const table::ShopDefine& goods) const {
    if (goods.GoodsType == table::GoodsType::WorkerGoods) return GetWorkerPrice();
    // Goods 5 and 7 are paid with one Key or one HeroKey while at least one is held, otherwise
    // with the row's ordinary price. The answer therefore depends on the current stacks and can
    // differ between two calls for the same goods.
    if (goods.id == 5 && GetItemCount(ItemId::Key) >= 1) return ItemModel(static_cast<int32_t>(ItemId::Key), 1);
    if (goods.id == 7 && GetItemCount(ItemId::HeroKey) >= 1) return ItemModel(static_cast<int32_t>(ItemId::HeroKey), 1);
    return ItemModel(goods.PriceType, goods.PriceValue);
}

void ItemSystem::OnBuyGoods(const SprotoType::BuyGoods::response& reply) {
    // Comes first so that every way out below, error codes included, ends the waiting state that
    // CSBuyGoods started.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    if (reply.code() != 0) {
        if (TipsController* t = Tips())
            t->TipsRed(Corvane::UILocalize::Get("Shop_Goods" + std::to_string(reply.code())));
        return;
    }
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::Config& config = player->Tables();
    const int32_t goodsId = static_cast<int32_t>(reply.goods_id());
    const table::ShopDefine* goods = config.GetShopByid(goodsId);
    if (!goods) return;

    // 1. The price.
    if (goods->GoodsType != table::GoodsType::WorkerGoods) {
        const int32_t channel = Channel();
        if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance) {
            if (goodsId == 5) AppsFlyerHandle::Instance->AddAppsflyEvent("af_summon_gods_I", {});
            if (goodsId == 7) AppsFlyerHandle::Instance->AddAppsflyEvent("af_summon_gods_II", {});
        }
    }
    // Must be worked out before the payment and before PurchaseGoods: taking the last key would
    // switch the answer to the ordinary price, and the worker's price depends on the purchase
    // count.
    const std::optional<ItemModel> price = GoodsPrice(*goods);
    // 2. Kept as the server ordered it: the server has taken the price already, so whether the
    // local stack could pay does not stop the goods.
    if (price) UseItem(price->m_id, price->m_count, false);
    // 3.
    if (PlayerSystem::Instance) PlayerSystem::Instance->PurchaseGoods(goodsId);
    // 4. The goods: random chests with the reply's roll, fixed chests filled by the chest panel.
    const std::vector<int32_t>& items = goods->Items;
    // The list is flat, id then count, so {101, 5, 102, 1} means two goods. The bound i + 1 keeps
    // a trailing id without a count from being read past the end.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        const int32_t id = items[i];
        const int32_t n = items[i + 1];
        const table::ItemDefine* row = config.GetItemByid(id);
        // An item without a row counts as Other and goes to AddItem, which stacks it but can
        // neither dispatch it nor show a tip.
        const ItemType type = row ? TypeOf(*row) : ItemType::Other;
        if (type == ItemType::ChestRandom || type == ItemType::Chest) {
            Chest chest;
            chest.id = id;
            if (type == ItemType::ChestRandom) chest.items = ReplyItems(reply.items());
            UIManager::Open(ChestArgs{.chests = {std::move(chest)}});
        } else {
            AddItem(id, n, true);
        }
    }
}

// ---- lists ---------------------------------------------------------------------------------

ItemSystem::ItemMap ItemSystem::ToItems(const std::vector<int32_t>& list) {
    // Turns a flat id and count list into one entry per item: {101, 5, 0, 9, 101, 2} becomes item
    // 101 with 7. The pair with id 0 is dropped along with its count, and the repeated id is added
    // up with a warning.
    ItemMap out;
    if (list.size() % 2 != 0)
        base::LogWarning(base::Format("an item list of odd length {0}: its last element is ignored", list.size()));
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const int32_t id = list[i];
        if (id == 0) continue;
        auto it = out.find(id);
        if (it == out.end()) {
            out.insert({id, ItemModel(id, list[i + 1])});
            continue;
        }
        base::LogWarning(base::Format("item {0} twice in an item list: its counts are added", id));
        it.value().m_count = Held(int64_t{it->second.m_count} + list[i + 1], base::Format("item {0}'s count", id));
    }
    return out;
}

namespace {

// Merges one item into the map: a new id is copied in as it is, a known one has its count added in
// 64 bits and clamped. Only the given map changes, so no event, tip or dispatch follows.
void AddInto(ItemSystem::ItemMap& target, const ItemModel& item) {
    auto it = target.find(item.m_id);
    if (it == target.end()) {
        target.insert({item.m_id, item});
        return;
    }
    it.value().m_count = Held(int64_t{it->second.m_count} + item.m_count, base::Format("item {0}'s count", item.m_id));
}

}  // namespace

ItemSystem::ItemMap& ItemSystem::AdditionItems(ItemMap& target, const ItemMap& items) {
    // The target is changed in place and returned by reference, which lets calls be chained
    // without copying the map.
    for (const auto& [id, item] : items) AddInto(target, item);
    return target;
}

ItemSystem::ItemMap& ItemSystem::AdditionItems(ItemMap& target, const std::vector<ItemModel>& items) {
    for (const ItemModel& item : items) AddInto(target, item);
    return target;
}

// ---- surplus pieces ------------------------------------------------------------------------

void ItemSystem::ConvertSurplus(int32_t pieceItemId, int32_t surplus, int32_t givenId, int32_t given) {
    // The surplus is taken before the replacement is given. The callers pass the part of the held
    // stack that exceeds the need, so UseItem pays from the stack and does not fall back on stars.
    // AddItem runs the full gain for the replacement, its own surplus check included; a
    // replacement of 0 raises no event and shows no tip.
    UseItem(pieceItemId, surplus, false);
    AddItem(givenId, given, true);
}

void ItemSystem::SurplusToCommonPieces(int32_t pieceItemId, int32_t surplus, ItemId commonItem) {
    // The player is not tested here because both callers, CheckMaxHero and CheckMaxTech, have done
    // so.
    const table::UniversalPieceDefine* rate = LoadedPlayer()->Tables().GetUniversalPieceByitemid(pieceItemId);
    // channel_type is the number of pieces that make one common piece. A value below 1 would
    // divide by zero or turn the result negative, so the pieces are then left in the stack.
    if (!rate || rate->channel_type < 1) {
        base::LogWarning(
            base::Format("{0} surplus pieces of item {1} without a rate of common pieces: kept", surplus, pieceItemId));
        return;
    }
    // Single precision, truncated: the remainder pieces are lost.
    const float common = static_cast<float>(surplus) / static_cast<float>(rate->channel_type);
    ConvertSurplus(pieceItemId, surplus, static_cast<int32_t>(commonItem), static_cast<int32_t>(common));
}

void ItemSystem::CheckMaxHero(int32_t heroId, int32_t pieceItemId) {
    PlayerModel* player = LoadedPlayer();
    std::shared_ptr<HeroModel> hero = HeroSystem::Instance ? HeroSystem::Instance->GetHero(heroId) : nullptr;
    // Without a hero model the future need is unknown, so the pieces stay in the stack whatever
    // their number.
    if (!player || !hero) return;
    const table::Config& config = player->Tables();
    // The pieces all remaining stars would cost. A hero at star 2 of 5, with costs of 30, 50 and
    // 80 ahead, can use 160; of 200 held, 40 are surplus.
    int64_t usable = 0;
    if (auto wakes = config._herowake_star.find(heroId); wakes != config._herowake_star.end()) {
        // The number of rows serves as the highest star, which relies on the stars being numbered
        // from 1 without gaps; a star missing within that range adds nothing. A hero with no wake
        // rows has a need of 0, so all its pieces count as surplus.
        const int32_t rows = static_cast<int32_t>(wakes->second.size());
        for (int32_t s = hero->m_star + 1; s <= rows; ++s)
            if (auto it = wakes->second.find(s); it != wakes->second.end()) usable += it->second->CostItemCount;
    }
    const int32_t held = GetItemCount(pieceItemId);
    if (held <= usable) return;
    SurplusToCommonPieces(pieceItemId, static_cast<int32_t>(held - usable), ItemId::HeroCommonPiece);
}

void ItemSystem::CheckMaxTech(int32_t techType, int32_t pieceItemId) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::Config& config = player->Tables();
    const table::TechDefine* tech = config.GetTechByTechType(techType);
    if (!tech) return;
    auto owned = player->m_techs.find(techType);
    // A tech not owned yet is treated as level 1, so the cost of every upgrade from there on is
    // kept back for it.
    int32_t level = owned == player->m_techs.end() ? 1 : owned->second.m_tech_level;
    // An upgrade a worker is busy with counts as reached, so its cost is not reserved a second
    // time.
    if (WorkerSysten::Instance && WorkerSysten::Instance->GetWorkingTech(techType)) ++level;
    int64_t usable = 0;
    // GetCost(i) is counted for each level still to be left, and the last level has none. At level
    // 3 of 5 the costs of levels 3 and 4 are added; at the last level the loop does not run and
    // everything held is surplus.
    for (int32_t i = level; i < tech->LevelCount; ++i) usable += tech->GetCost(i);
    const int32_t held = GetItemCount(pieceItemId);
    base::LogInfo(base::Format("科技类型:{0},超出最终数量({1}/{2})", techType, held, usable));
    if (held <= usable) return;
    const int32_t surplus = static_cast<int32_t>(held - usable);
    // Techs that upgrade towers give common tower pieces at the table's rate; the others give
    // stardust below.
    if (tech->TechActionType == table::TechActionType::UpgradeTowerLevel) {
        SurplusToCommonPieces(pieceItemId, surplus, ItemId::TowerCommonPiece);
        return;
    }
    std::optional<ItemModel> stardust = player::GetStardust(3);
    if (!stardust) return;
    int64_t given = int64_t{surplus} * stardust->m_count;
    if (const table::ItemDefine* row = config.GetItemByid(stardust->m_id)) {
        // The stardust is limited to the room left in its stack: with a limit of 1000, 990 held
        // and 60 due, only 10 are given, though the whole surplus is taken. A stack already over
        // its limit has negative room and gets 0. Without an item row no limit applies.
        const int64_t room = int64_t{row->StackCount} - GetItemCount(stardust->m_id);
        if (int64_t{GetItemCount(stardust->m_id)} + given > row->StackCount) {
            base::LogWarning("堆叠超数量限制");
            given = room < 0 ? 0 : room;
        }
    }
    ConvertSurplus(pieceItemId, surplus, stardust->m_id, Held(given, "the stardust of surplus tech pieces"));
}

void ItemSystem::CheckMaxProp(int32_t propId, int32_t pieceItemId) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::PropDefine* prop = player->Tables().GetPropById(propId);
    if (!prop) return;
    auto owned = player->m_prop_info.find(propId);
    // The same reckoning as for techs: not owned means level 1, and a running worker job counts as
    // one level more.
    int32_t level = owned == player->m_prop_info.end() ? 1 : owned->second.Level;
    // The worker jobs of techs and battle items are told apart by the id alone.
    if (WorkerSysten::Instance && WorkerSysten::Instance->GetWorkingTech(propId)) ++level;
    int64_t usable = 0;
    for (int32_t i = level; i < prop->LevelCount; ++i) usable += prop->GetCostPiece(i);
    const int32_t held = GetItemCount(pieceItemId);
    if (held <= usable) return;
    const int32_t surplus = static_cast<int32_t>(held - usable);
    // If there is no stardust entry for this kind, nothing is exchanged and the surplus pieces
    // stay in the stack. Unlike for techs, the amount is not limited to the room in the stardust
    // stack here.
    if (std::optional<ItemModel> stardust = player::GetStardust(2))
        ConvertSurplus(pieceItemId, surplus, stardust->m_id,
                       Held(int64_t{surplus} * stardust->m_count, "the stardust of surplus battle-item pieces"));
}

void ItemSystem::CheckMaxRune(int32_t runeId, int32_t pieceItemId) {
    (void)runeId;
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::ItemDefine* row = player->Tables().GetItemByid(pieceItemId);
    if (!row) return;
    const int32_t held = GetItemCount(pieceItemId);
    // Rune pieces are measured against the stack limit alone, not against future upgrade costs,
    // which is why the rune id is unused. With a limit of 999 and 1050 held, 51 are exchanged.
    // Dispatch calls UpdateRunes first, so the count is read after the rune system has had its
    // turn.
    if (held <= row->StackCount) return;
    const int32_t surplus = Held(int64_t{held} - row->StackCount, "the surplus rune pieces");
    if (std::optional<ItemModel> stardust = player::GetStardust(5))
        ConvertSurplus(pieceItemId, surplus, stardust->m_id,
                       Held(int64_t{surplus} * stardust->m_count, "the stardust of surplus rune pieces"));
}

void ItemSystem::CheckMaxGemStone() {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const table::ItemDefine* row = player->Tables().GetItemByid(static_cast<int32_t>(ItemId::GemStone));
    ItemModel* stack = Stack(static_cast<int32_t>(ItemId::GemStone));
    // Gems above the limit are simply dropped, with nothing given in exchange. The write raises no
    // event of its own; AddItem calls this before its change event, so listeners see the capped
    // count.
    if (row && stack->m_count > row->StackCount) stack->m_count = row->StackCount;
}

int32_t ItemSystem::GetPiecesByTechType(int32_t techType) const {
    return GetItemCount(Common::GetTechPiecesItemId(techType));
}
