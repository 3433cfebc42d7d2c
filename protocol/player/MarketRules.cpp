/*
 * Reads market slots, flattens chests into client lists, adds share offers and picks the tip to
 * show. Null entries are skipped throughout. LoadMarketGoods hands out the record's own slot
 * objects, so a BuySlot on one of them also lowers the count in the market record.
 */
#include "protocol/player/MarketRules.h"

#include <algorithm>

#include "base/Log.h"

namespace protocol::player {

std::vector<std::shared_ptr<sp::BlackMarketInfo>> LoadMarketGoods(const std::shared_ptr<sp::BlackMarket>& market,
                                                                  int64_t marketType) {
    std::vector<std::shared_ptr<sp::BlackMarketInfo>> goods;
    if (!market) {
        base::LogInfo(marketType == kPurpleMarket ? "there is no Purplemarket info!!" : "there is no blackmarket info!!");
        return goods;
    }
    for (const auto& slot : market->black_market_info()) {
        if (slot) {
            goods.push_back(slot);
        }
    }
    return goods;
}

bool BuySlot(sp::BlackMarketInfo& slot) {
    if (!SlotBuyable(slot)) {
        return false;
    }
    slot.limit_count(slot.limit_count() - 1);
    return true;
}

std::vector<ClientChest> ConvertToChestList(const std::vector<std::shared_ptr<sp::Chest>>& chests) {
    std::vector<ClientChest> out;
    for (const auto& c : chests) {
        if (!c) {
            continue;
        }
        // A chest without items still gets its entry, with an empty list.
        ClientChest chest{c->id(), {}};
        for (const auto& item : c->items()) {
            if (item) {
                chest.items.emplace_back(item->id(), item->count());
            }
        }
        out.push_back(std::move(chest));
    }
    return out;
}

ClientChest MergeIntoOneChest(int64_t chestItemId, const std::vector<std::shared_ptr<sp::Item>>& items,
                              const std::vector<std::shared_ptr<sp::Chest>>& chests) {
    ClientChest merged{chestItemId, {}};
    for (const auto& item : items) {
        if (item) {
            merged.items.emplace_back(item->id(), item->count());
        }
    }
    // Loose items come first, then each chest's contents. Counts are not summed: an id found loose
    // and in a chest appears twice.
    for (const auto& c : ConvertToChestList(chests)) {
        merged.items.insert(merged.items.end(), c.items.begin(), c.items.end());
    }
    return merged;
}

bool ChannelOffersSharing(int64_t channel) { return channel == 1 || channel == 5 || channel == 7; }

bool OfferShare(std::vector<std::shared_ptr<sp::ShardAwardInfo>>& list, int64_t id, int64_t channel) {
    if (!ChannelOffersSharing(channel)) {
        return false;
    }
    bool listed = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && e->id() == id; });
    if (listed) {
        return false;
    }
    auto entry = std::make_shared<sp::ShardAwardInfo>();
    entry->id(id);
    list.push_back(entry);
    return true;
}

void TipsBoard::OnPush(const std::vector<std::shared_ptr<sp::Tips>>& tips, bool hasTips) {
    // Without the flag the held tips stay; with it, even an empty list replaces them.
    if (hasTips) {
        m_tips = tips;
    }
}

std::shared_ptr<sp::Tips> TipsBoard::Tick(int64_t now) {
    // The test runs before the decrement, so the last tip comes first and an empty list never
    // wraps the unsigned index.
    for (size_t i = m_tips.size(); i-- > 0;) {
        const auto& tip = m_tips[i];
        if (!tip) {
            continue;
        }
        // Both time tests are strict: a tip with EndTime 100 is still held at 100 and removed at
        // 101. The erase invalidates the reference, and the call ends there, so one call removes
        // at most one tip.
        if (tip->EndTime() < now) {
            m_tips.erase(m_tips.begin() + static_cast<std::ptrdiff_t>(i));
            return nullptr;
        }
        if (tip->StartTime() < now) {
            return tip;
        }
    }
    return nullptr;
}

}  // namespace protocol::player
