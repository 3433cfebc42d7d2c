#pragma once
// Rules over the purchase records: shop limits, monthly cards and introduction packs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/SprotoType.h"

namespace protocol::player {

using sp = SprotoType::player;

// ---- shop goods ----

// Limited goods (LimitCount above 0) are sold out once bought that often; goods without a limit
// show no limit text at all.
inline bool GoodsSoldOut(int64_t purchase_count, int64_t LimitCount) {
    return LimitCount > 0 && purchase_count >= LimitCount;
}
inline bool GoodsShowLimit(int64_t LimitCount) { return LimitCount > 0; }
// The purchase count of goods (0 when never bought; absent map: nothing bought).
int64_t PurchaseCount(const sp::Personal& personal, int64_t goods_id);
// A successful goods purchase adds 1 to the client's copy.
void CountPurchase(sp::Personal& personal, int64_t goods_id);

// ---- monthly cards ----

inline constexpr int64_t kCardInactive = 0;
inline constexpr int64_t kCardReady = 1;      // active, today's reward ready
inline constexpr int64_t kCardCollected = 2;  // active, next reward due at get_ts
inline constexpr int64_t kDefaultCardIds[3] = {2030, 2031, 2032};
inline constexpr int64_t kCardDaysPerItem = 30;
inline constexpr int64_t kSecondsPerDay = 86400;

using CardMap = base::OrderedMap<int64_t, std::shared_ptr<sp::MonthlyCard>>;

// The card map as the player model keeps it, in place in the record. An empty map is never
// written on the wire, so "present and empty" cannot arrive: a map that arrives absent (or
// empty) is filled with the three inactive cards 2030, 2031 and 2032 (every other field 0), which
// is what a player who never bought a card must see.
CardMap& LoadMonthlyCards(sp::Personal& personal);

inline bool CardActive(const sp::MonthlyCard& card) { return card.state() != kCardInactive; }

// Benefits of one card's row (table.MonthlyCardDefine).
struct MonthlyCardBenefits {
    int64_t GemUpperLimit = 0;
    int64_t MoreGem = 0;
    int64_t TreasureBoxCount = 0;
    std::vector<std::pair<int64_t, int64_t>> DailyTimes;  // daily zone id, extra count
    bool HasDayGet = false;
};
using CardRowLookup = std::function<const MonthlyCardBenefits*(int64_t goodsId)>;

// Each benefit comes from the first active card, in map order, whose value is above 0.
struct ActiveCardBenefits {
    int64_t GemUpperLimit = 0;
    int64_t MoreGem = 0;
    int64_t TreasureBoxCount = 0;
};
ActiveCardBenefits ActiveBenefits(const CardMap& cards, const CardRowLookup& rows);
// The extra plays of a daily zone: from the first active card listing the zone.
int64_t ActiveDailyZoneExtra(const CardMap& cards, const CardRowLookup& rows, int64_t zoneId);
// The collect marker: a card whose row has a daily reward is ready.
bool CardCollectMarker(const CardMap& cards, const CardRowLookup& rows);
// Collecting is offered only when today's reward is ready.
inline bool CardCollectOffered(const sp::MonthlyCard& card) { return card.state() == kCardReady; }
// While its screen is open a collected card turns ready once get_ts is reached (no message).
void RefreshCardOnScreen(sp::MonthlyCard& card, int64_t gameClock);
// Day change: every active card loses a day; with days left it is ready again and due a day
// later, at none left it is inactive. Days never go below 0.
void CardsDayChange(CardMap& cards, int64_t gameClock);
// Monthly-card items: 30 days per item, due at the next daily reset, collected unless ready; a
// card the map lacks is created.
void UseMonthlyCardItem(CardMap& cards, int64_t goodsId, int64_t itemCount, int64_t daily_version);
// A reply with code 0 (a purchase, or a claim) puts its card under its goods id.
void PutCard(CardMap& cards, const std::shared_ptr<sp::MonthlyCard>& card);

// ---- introduction packs ----

struct PackRow {
    int64_t shopId = 0;
    int64_t during_time = 0;
};
using PackLookup = std::function<std::optional<PackRow>(int64_t group_id, int64_t progress)>;

struct PackOffer {
    int64_t group_id = 0;
    int64_t shopId = 0;
    int64_t start = 0;
    int64_t during_time = 0;
    bool OnSale(int64_t gameClock) const { return gameClock < start + during_time; }
};

// Adds the offers of the records (ended ones skipped; no pack row: skipped and logged "pack
// error   groupID:{0} progress:{1}"), then filters the whole list: per group only the latest
// start stays (the first listed on a tie); bought offers and those no longer on sale go.
void AddPackOffers(std::vector<PackOffer>& offers, const std::vector<std::shared_ptr<sp::IntroduceGift>>& gifts,
                   const PackLookup& packs, const std::vector<int64_t>& boughtShopIds, int64_t gameClock);
// The load: every record of the personal part's map, in map order.
std::vector<PackOffer> LoadPackOffers(const sp::Personal& personal, const PackLookup& packs, int64_t gameClock);

}  // namespace protocol::player
