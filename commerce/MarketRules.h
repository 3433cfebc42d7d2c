#pragma once
// Rules over the market, chest and share records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemModel.h"
#include "protocol/player/markets.h"
#include "protocol/player/possessions.h"

namespace commerce {

// ---- markets ----

inline constexpr int64_t kBlackMarket = 0;
inline constexpr int64_t kPurpleMarket = 1;
// The price charged and shown: PriceValue x Discount / 100, in integer division.
inline int64_t MarketPrice(int64_t PriceValue, int64_t Discount) { return PriceValue * Discount / 100; }
inline int64_t RefreshesLeft(int64_t totalRefreshes, int64_t refresh_count) { return totalRefreshes - refresh_count; }
// The goods slots of one market, in slot order, sharing the record's slot objects. An absent
// market logs "there is no blackmarket info!!" or "there is no Purplemarket info!!" and gives none.
std::vector<std::shared_ptr<SprotoType::player::BlackMarketInfo>> LoadMarketGoods(
    const std::shared_ptr<SprotoType::player::BlackMarket>& market, int64_t marketType);
// A market push is taken only for market types 0 and 1 and once the player is loaded.
inline bool TakesMarketPush(int64_t market_type, bool playerLoaded) {
    return playerLoaded && (market_type == kBlackMarket || market_type == kPurpleMarket);
}
// A slot can be bought while it has purchases left; buying lowers the client's copy at once.
inline bool SlotBuyable(const SprotoType::player::BlackMarketInfo& slot) { return slot.limit_count() >= 1; }
bool BuySlot(SprotoType::player::BlackMarketInfo& slot);

// ---- chests ----

// The purchase replies of the markets and the battle pass: the reply's items and those of all its
// chests (Common::ConverToChestList), in that order, become one chest of the bought chest item.
::Chest MergeIntoOneChest(int32_t chestItemId, const std::vector<std::shared_ptr<SprotoType::player::Item>>& items,
                          const std::vector<std::shared_ptr<SprotoType::player::Chest>>& chests);

// ---- share lists ----

// Channels Lan 1, KelpraHTM_Android 5 and KelpraHTM_Ios 7 offer sharing.
bool ChannelOffersSharing(int64_t channel);
// A newly gained hero (or tower) not yet in the share list is appended with only its id; returns
// whether the share button shows.
bool OfferShare(std::vector<std::shared_ptr<SprotoType::player::ShardAwardInfo>>& list, int64_t id, int64_t channel);

}  // namespace commerce
