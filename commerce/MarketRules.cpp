/*
 * Works on the server's market, chest and share records for the screens that show them. Goods
 * slots are handed out as shared pointers, so BuySlot on a listed slot also lowers the count in
 * the market record.
 */
#include "commerce/MarketRules.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Common.h"

namespace commerce {

std::vector<std::shared_ptr<SprotoType::player::BlackMarketInfo>> LoadMarketGoods(
    const std::shared_ptr<SprotoType::player::BlackMarket>& market, int64_t marketType) {
    std::vector<std::shared_ptr<SprotoType::player::BlackMarketInfo>> goods;
    if (!market) {
        base::LogInfo(marketType == kPurpleMarket ? "there is no Purplemarket info!!"
                                                  : "there is no blackmarket info!!");
        return goods;
    }
    for (const auto& slot : market->black_market_info()) {
        // Null slots are dropped, so an index into the result may differ from the slot's index in
        // the record.
        if (slot) {
            goods.push_back(slot);
        }
    }
    return goods;
}

bool BuySlot(SprotoType::player::BlackMarketInfo& slot) {
    if (!SlotBuyable(slot)) {
        return false;
    }
    slot.limit_count(slot.limit_count() - 1);
    return true;
}

::Chest MergeIntoOneChest(int32_t chestItemId, const std::vector<std::shared_ptr<SprotoType::player::Item>>& items,
                          const std::vector<std::shared_ptr<SprotoType::player::Chest>>& chests) {
    ::Chest merged{chestItemId, Common::ConvertToItemModels(&items)};
    // Only the contents are taken over; the ids of the reply's own chests are lost in the merge.
    for (const ::Chest& c : Common::ConverToChestList(&chests))
        merged.items.insert(merged.items.end(), c.items.begin(), c.items.end());
    return merged;
}

bool ChannelOffersSharing(int64_t channel) { return channel == 1 || channel == 5 || channel == 7; }

bool OfferShare(std::vector<std::shared_ptr<SprotoType::player::ShardAwardInfo>>& list, int64_t id, int64_t channel) {
    if (!ChannelOffersSharing(channel)) {
        return false;
    }
    // Null entries are passed over. An id already listed returns false and leaves the list as it
    // is, so offering id 5 twice adds one entry.
    bool listed = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && e->id() == id; });
    if (listed) {
        return false;
    }
    auto entry = std::make_shared<SprotoType::player::ShardAwardInfo>();
    entry->id(id);
    list.push_back(entry);
    return true;
}

}  // namespace commerce
