#pragma once
// Rules over the purchase records: shop limits, monthly cards and introduction packs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/Config.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/personal.h"
#include "protocol/player/purchases.h"

namespace commerce {

// ---- shop goods ----

// Limited goods (LimitCount above 0) are sold out once bought that often; goods without a limit
// show no limit text at all.
inline bool GoodsSoldOut(int64_t purchase_count, int64_t LimitCount) {
    return LimitCount > 0 && purchase_count >= LimitCount;
}
inline bool GoodsShowLimit(int64_t LimitCount) { return LimitCount > 0; }
// The purchase count of goods (0 when never bought; absent map: nothing bought).
int64_t PurchaseCount(const SprotoType::player::Personal& personal, int64_t goods_id);
// A successful goods purchase adds 1 to the client's copy.
void CountPurchase(SprotoType::player::Personal& personal, int64_t goods_id);

// ---- monthly cards ----

inline constexpr int64_t kCardInactive = 0;
inline constexpr int64_t kCardReady = 1;      // active, today's reward ready
inline constexpr int64_t kCardCollected = 2;  // active, next reward due at get_ts
inline constexpr int64_t kDefaultCardIds[3] = {2030, 2031, 2032};
inline constexpr int64_t kCardDaysPerItem = 30;
inline constexpr int64_t kSecondsPerDay = 86400;

// The card map as the player model keeps it, in place in the record. An empty map is never
// written on the wire, so "present and empty" cannot arrive: a map that arrives absent (or
// empty) is filled with the three inactive cards 2030, 2031 and 2032 (every other field 0), which
// is what a player who never bought a card must see.
sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& LoadMonthlyCards(SprotoType::player::Personal& personal);

inline bool CardActive(const SprotoType::player::MonthlyCard& card) { return card.state() != kCardInactive; }

// The benefits come from the cards' MonthlyCard rows (the row the card's Shop goods names in its
// MonthlyCardId); a card without goods or row gives none. Each benefit comes from the first
// active card, in map order, whose value is above 0.
struct ActiveCardBenefits {
    int64_t GemUpperLimit = 0;
    int64_t MoreGem = 0;
    int64_t TreasureBoxCount = 0;
};
ActiveCardBenefits ActiveBenefits(const sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards,
                                  const table::Config& config);
// The extra plays of a daily zone: from the first active card whose row's DailyTimes (pairs of
// daily zone id, extra count) lists the zone.
int64_t ActiveDailyZoneExtra(const sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards,
                             const table::Config& config, int64_t zoneId);
// The collect marker: a ready card whose row has a daily reward (DayGet).
bool CardCollectMarker(const sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards,
                       const table::Config& config);
// Collecting is offered only when today's reward is ready.
inline bool CardCollectOffered(const SprotoType::player::MonthlyCard& card) { return card.state() == kCardReady; }
// While its screen is open a collected card turns ready once get_ts is reached (no message).
void RefreshCardOnScreen(SprotoType::player::MonthlyCard& card, int64_t gameClock);
// Day change: every active card loses a day; with days left it is ready again and due a day
// later, at none left it is inactive. Days never go below 0.
void CardsDayChange(sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards, int64_t gameClock);
// Monthly-card items: 30 days per item, due at the next daily reset, collected unless ready; a
// card the map lacks is created.
void UseMonthlyCardItem(sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards, int64_t goodsId,
                        int64_t itemCount, int64_t daily_version);
// A reply with code 0 (a purchase, or a claim) puts its card under its goods id.
void PutCard(sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>& cards,
             const std::shared_ptr<SprotoType::player::MonthlyCard>& card);

// ---- introduction packs ----

// An offer's end: start plus length in 64 bits, held at the ends of the range (both are outside
// input, so the sum must not wrap).
int64_t OfferEnd(int64_t start, int64_t during_time);

struct PackOffer {
    int64_t group_id = 0;
    int64_t shopId = 0;
    int64_t start = 0;
    int64_t during_time = 0;
    bool OnSale(int64_t gameClock) const { return gameClock < OfferEnd(start, during_time); }
};

// The pack row of a gift record: the package Shop row of its group_id and of priority progress
// (Config::GetPack). None, logged "pack error   groupID:{0} progress:{1}", when the table lacks it.
const table::ShopDefine* GiftPackRow(const SprotoType::player::IntroduceGift& gift, const table::Config& config);
// Per group only the latest start stays, the first listed on equal starts. For each offer, given
// as (group, start) in list order, whether another offer of its group replaces it.
std::vector<bool> ReplacedOffers(const std::vector<std::pair<int64_t, int64_t>>& groupStarts);

// Adds the offers of the records (ended ones skipped); the pack row is the package Shop row of
// the record's group_id and of priority progress (Config::GetPack; none: skipped and logged "pack
// error   groupID:{0} progress:{1}"). Then filters the whole list: per group only the latest
// start stays (the first listed on a tie); bought offers and those no longer on sale go.
void AddPackOffers(std::vector<PackOffer>& offers,
                   const std::vector<std::shared_ptr<SprotoType::player::IntroduceGift>>& gifts,
                   const table::Config& config, const std::vector<int64_t>& boughtShopIds, int64_t gameClock);
// The load: every record of the personal part's map, in map order.
std::vector<PackOffer> LoadPackOffers(const SprotoType::player::Personal& personal, const table::Config& config,
                                      int64_t gameClock);

}  // namespace commerce
