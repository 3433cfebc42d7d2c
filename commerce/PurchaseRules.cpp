/*
 * Computes purchase counts, monthly-card state and benefits, and the introduction packs on sale,
 * from the player's records and the config tables. Nothing is kept between calls: the caller
 * passes in the records, and the clock where time matters, and changes are made in place. Card
 * queries go from card id to Shop row to MonthlyCard row, and a break in that chain means no
 * benefit. Pack offers are built from gift records, reduced to one per group, then filtered by
 * purchases and the clock.
 */
#include "commerce/PurchaseRules.h"

#include <algorithm>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "base/OrderedMap.h"
#include "player/RecordAccess.h"

namespace commerce {

using Cards = sproto::RecordMap<int64_t, SprotoType::player::MonthlyCard>;

namespace {

// A card's id is its shop goods; the goods row names the card's rules (MonthlyCardId).
const table::MonthlyCardDefine* CardRow(const table::Config& config, int64_t goodsId) {
    // An id without a table key ends the chain in nullptr, just as a missing Shop row does.
    std::optional<int32_t> key = player::TableKey(goodsId);
    const table::ShopDefine* goods = key ? config.GetShopByid(*key) : nullptr;
    return goods ? config.GetMonthlyCardByID(goods->MonthlyCardId) : nullptr;
}

// The row of an active card, or nullptr (an inactive card gives no benefit).
const table::MonthlyCardDefine* ActiveCardRow(const table::Config& config, int64_t goodsId,
                                              const std::shared_ptr<SprotoType::player::MonthlyCard>& card) {
    return card && CardActive(*card) ? CardRow(config, goodsId) : nullptr;
}

}  // namespace

int64_t PurchaseCount(const SprotoType::player::Personal& personal, int64_t goods_id) {
    const auto& records = personal.purchased_records();
    auto it = records.find(goods_id);
    // A null record under an existing key counts as never bought.
    return it != records.end() && it->second ? it->second->purchase_count() : 0;
}

void CountPurchase(SprotoType::player::Personal& personal, int64_t goods_id) {
    // The reference points into the map, so filling an empty slot below stores the new record
    // there at once.
    auto& rec = personal.mutable_purchased_records()[goods_id];
    if (!rec) {
        rec = std::make_shared<SprotoType::player::PurchasedRecord>();
        rec->goods_id(goods_id);
    }
    rec->purchase_count(rec->purchase_count() + 1);
}

Cards& LoadMonthlyCards(SprotoType::player::Personal& personal) {
    Cards& cards = personal.mutable_monthly_card_info();
    // Only a wholly empty map is filled. One that holds just card 2031 keeps that single card, so
    // callers cannot count on all three being present.
    if (cards.empty()) {
        for (int64_t id : kDefaultCardIds) {
            auto card = std::make_shared<SprotoType::player::MonthlyCard>();
            card->id(id);
            card->state(0);
            card->get_ts(0);
            card->left_count(0);
            cards[id] = card;
        }
    }
    return cards;
}

ActiveCardBenefits ActiveBenefits(const Cards& cards, const table::Config& config) {
    ActiveCardBenefits b;
    // One flag per benefit, because the values may come from different cards. If the first active
    // card has GemUpperLimit 50 and MoreGem 0 and the second has 80 and 20, the result is 50 and
    // 20.
    bool gem = false, more = false, box = false;
    for (const auto& [id, card] : cards) {
        const table::MonthlyCardDefine* row = ActiveCardRow(config, id, card);
        if (row == nullptr) {
            continue;
        }
        if (!gem && row->GemUpperLimit > 0) {
            b.GemUpperLimit = row->GemUpperLimit;
            gem = true;
        }
        if (!more && row->MoreGem > 0) {
            b.MoreGem = row->MoreGem;
            more = true;
        }
        if (!box && row->TreasureBoxCount > 0) {
            b.TreasureBoxCount = row->TreasureBoxCount;
            box = true;
        }
    }
    return b;
}

int64_t ActiveDailyZoneExtra(const Cards& cards, const table::Config& config, int64_t zoneId) {
    for (const auto& [id, card] : cards) {
        const table::MonthlyCardDefine* row = ActiveCardRow(config, id, card);
        if (row == nullptr) {
            continue;
        }
        // Steps over pairs, and the i + 1 bound ignores an unpaired last entry. With DailyTimes
        // {3, 1, 5, 2} and zone 5, i = 0 compares 3, then i = 2 matches and returns 2. A listed
        // count of 0 also ends the search, so later cards are not asked.
        for (size_t i = 0; i + 1 < row->DailyTimes.size(); i += 2) {
            if (row->DailyTimes[i] == zoneId) {
                return row->DailyTimes[i + 1];
            }
        }
    }
    return 0;
}

bool CardCollectMarker(const Cards& cards, const table::Config& config) {
    for (const auto& [id, card] : cards) {
        if (!card || card->state() != kCardReady) {
            continue;
        }
        const table::MonthlyCardDefine* row = CardRow(config, id);
        // A ready card without a daily reward does not end the search; a later card can still
        // raise the marker.
        if (row != nullptr && !row->DayGet.empty()) {
            return true;
        }
    }
    return false;
}

void RefreshCardOnScreen(SprotoType::player::MonthlyCard& card, int64_t gameClock) {
    // Only the state changes here. The days left and get_ts stay as they are, since CardsDayChange
    // does the counting; repeated calls are harmless because the card is no longer collected.
    if (card.state() == kCardCollected && gameClock >= card.get_ts()) {
        card.state(kCardReady);
    }
}

void CardsDayChange(Cards& cards, int64_t gameClock) {
    for (auto& [id, card] : cards) {
        if (!card || !CardActive(*card)) {
            continue;
        }
        // Each call takes a day, so it must run once per day change. A card with 2 days left goes
        // to 1 and is ready; the next call takes it to 0 and makes it inactive, with get_ts left
        // unchanged.
        int64_t left = std::max<int64_t>(card->left_count() - 1, 0);
        card->left_count(left);
        if (left > 0) {
            card->state(kCardReady);
            card->get_ts(gameClock + kSecondsPerDay);
        } else {
            card->state(kCardInactive);
        }
    }
}

void UseMonthlyCardItem(Cards& cards, int64_t goodsId, int64_t itemCount, int64_t daily_version) {
    auto& card = cards[goodsId];
    if (!card) {
        card = std::make_shared<SprotoType::player::MonthlyCard>();
        card->id(goodsId);
        card->state(kCardCollected);
        card->left_count(kCardDaysPerItem * itemCount);
        card->get_ts(daily_version);
        return;
    }
    // New days add to those still left: 12 days and two items give 12 + 30 * 2 = 72.
    card->left_count(card->left_count() + kCardDaysPerItem * itemCount);
    card->get_ts(daily_version);
    // A ready card stays ready so that its unclaimed reward is not lost; an inactive one becomes
    // active again as collected.
    if (card->state() != kCardReady) {
        card->state(kCardCollected);
    }
}

void PutCard(Cards& cards, const std::shared_ptr<SprotoType::player::MonthlyCard>& card) {
    if (card) {
        // Replaces any card already under that id, and the map then shares the record with the
        // caller. A null card is ignored.
        cards[card->id()] = card;
    }
}

int64_t OfferEnd(int64_t start, int64_t during_time) {
    int64_t end = 0;
    // A sum can overflow only when both terms have the same sign, so the sign of during_time tells
    // which end of the range was passed.
    if (__builtin_add_overflow(start, during_time, &end)) {
        return during_time > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return end;
}

const table::ShopDefine* GiftPackRow(const SprotoType::player::IntroduceGift& gift, const table::Config& config) {
    std::optional<int32_t> group = player::TableKey(gift.group_id());
    std::optional<int32_t> priority = player::TableKey(gift.progress());
    const table::ShopDefine* row = group && priority ? config.GetPack(*group, *priority) : nullptr;
    if (row == nullptr) {
        base::LogError(base::Format("pack error   groupID:{0} progress:{1}", gift.group_id(), gift.progress()));
    }
    return row;
}

std::vector<bool> ReplacedOffers(const std::vector<std::pair<int64_t, int64_t>>& groupStarts) {
    std::vector<bool> replaced(groupStarts.size(), false);
    base::OrderedMap<int64_t, size_t> newest;  // group -> index of its newest offer so far
    // A single pass in list order. For (7, 100), (7, 300), (7, 300) the second entry replaces the
    // first and the third loses the tie, giving {true, false, true}.
    for (size_t i = 0; i < groupStarts.size(); ++i) {
        auto [group, start] = groupStarts[i];
        auto it = newest.find(group);
        if (it == newest.end()) {
            newest[group] = i;
        } else if (groupStarts[it->second].second >= start) {
            replaced[i] = true;
        } else {
            replaced[it->second] = true;
            it.value() = i;
        }
    }
    return replaced;
}

void AddPackOffers(std::vector<PackOffer>& offers,
                   const std::vector<std::shared_ptr<SprotoType::player::IntroduceGift>>& gifts,
                   const table::Config& config, const std::vector<int64_t>& boughtShopIds, int64_t gameClock) {
    for (const auto& g : gifts) {
        if (!g || g->is_ended() != 0) {
            continue;
        }
        const table::ShopDefine* row = GiftPackRow(*g, config);
        if (row == nullptr) {
            continue;
        }
        offers.push_back(PackOffer{g->group_id(), row->id, g->introduce_during(), row->during_time});
    }
    std::vector<std::pair<int64_t, int64_t>> groupStarts;
    for (const auto& o : offers) {
        groupStarts.emplace_back(o.group_id, o.start);
    }
    // Replacement is settled before bought and expired offers are removed. The other way round,
    // buying a group's newest pack would bring back an older one of the same group that is still
    // on sale.
    std::vector<bool> replaced = ReplacedOffers(groupStarts);
    std::vector<PackOffer> kept;
    for (size_t i = 0; i < offers.size(); ++i) {
        if (!replaced[i]) {
            kept.push_back(offers[i]);
        }
    }
    std::erase_if(kept, [&](const PackOffer& o) {
        bool bought = std::find(boughtShopIds.begin(), boughtShopIds.end(), o.shopId) != boughtShopIds.end();
        return bought || !o.OnSale(gameClock);
    });
    offers = std::move(kept);
}

std::vector<PackOffer> LoadPackOffers(const SprotoType::player::Personal& personal, const table::Config& config,
                                      int64_t gameClock) {
    std::vector<std::shared_ptr<SprotoType::player::IntroduceGift>> gifts;
    for (const auto& [group, g] : personal.introduce_gift()) {
        gifts.push_back(g);
    }
    std::vector<PackOffer> offers;
    // The bought list is empty here, so at load only the ended flag, the pack row lookup, the
    // group rule and the clock decide what stays. Null records are skipped by the callee.
    AddPackOffers(offers, gifts, config, {}, gameClock);
    return offers;
}

}  // namespace commerce
