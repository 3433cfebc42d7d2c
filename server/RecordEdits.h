#pragma once
// What the areas' answers share when they read and edit a stored player record: item records, the
// stacks of the basic part, and sums that never wrap.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/player/markets.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/PlayerTemplate.h"

namespace server {

// a + b, held at the ends of 64 bits.
inline int64_t Plus(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b < 0 ? INT64_MIN : INT64_MAX;
    return out;
}

// count x n, held at the ends of 64 bits.
inline int64_t Times(int64_t count, int64_t n) {
    int64_t out = 0;
    if (__builtin_mul_overflow(count, n, &out)) return (count < 0) != (n < 0) ? INT64_MIN : INT64_MAX;
    return out;
}

inline std::shared_ptr<SprotoType::player::Item> MakeItem(int64_t id, int64_t count) {
    auto item = std::make_shared<SprotoType::player::Item>();
    item->id(id);
    item->count(count);
    return item;
}

// The items the client does not stack when it receives them (its item manager turns them into
// their effect at once), so that a stored stack of them would load as items play never showed.
// Hero experience (3) is stacked still: the stored records carry it so.
inline constexpr int64_t kMuseumExpCard = 7;
inline constexpr int64_t kSpeedItem = 19;
inline constexpr int64_t kWorkerBook = 4000;
inline constexpr int64_t kBattleSpeedFacility = 8;

// Receives one of them as the client does: museum experience added, the battle-speed facility at
// level 1; a worker is the client's alone (workers start anew at each load), so nothing is kept.
inline void CreditEffect(SprotoType::player::Player& player, int64_t id, int64_t count) {
    auto& museum = player.mutable_personal().mutable_museum();
    if (id == kMuseumExpCard) {
        museum.exp(Plus(museum.exp(), count));
    } else if (id == kSpeedItem) {
        auto& facilities = museum.mutable_facilities();
        auto it = facilities.find(kBattleSpeedFacility);
        if (it != facilities.end() && it->second) {
            it->second->level(1);
        } else {
            auto facility = std::make_shared<SprotoType::player::Museum::Facility>();
            facility->type(kBattleSpeedFacility);
            facility->level(1);
            facilities.insert_or_assign(kBattleSpeedFacility, facility);
        }
    }
}

// Adds to the record's stack of the item (made when absent); the stack's new count. A gain of an
// item the client does not stack goes to its effect instead (CreditEffect), and answers 0.
inline int64_t Credit(SprotoType::player::Player& player, int64_t id, int64_t count) {
    if (count > 0 && (id == kMuseumExpCard || id == kSpeedItem || id == kWorkerBook)) {
        CreditEffect(player, id, count);
        return 0;
    }
    auto& items = player.mutable_basic().mutable_items();
    auto it = items.find(id);
    if (it == items.end() || !it->second) {
        items[id] = MakeItem(id, count);
        return count;
    }
    it->second->count(Plus(it->second->count(), count));
    return it->second->count();
}

inline int64_t Held(const SprotoType::player::Player& player, int64_t id) {
    if (!player.basic()) return 0;
    auto it = player.basic()->items().find(id);
    return it == player.basic()->items().end() || !it->second ? 0 : it->second->count();
}

// Credits each item, and each chest's contents, as the client credits a reply that hands them out.
inline void CreditAll(SprotoType::player::Player& player,
                      const std::vector<std::shared_ptr<SprotoType::player::Item>>& items,
                      const std::vector<std::shared_ptr<SprotoType::player::Chest>>& chests = {}) {
    for (const auto& item : items)
        if (item) Credit(player, item->id(), item->count());
    for (const auto& chest : chests)
        if (chest) CreditAll(player, chest->items());
}

// Applies a change of the stacks (a negative count a price) when the stacks cover every price;
// false, with nothing changed, when one is short. Several entries of one item count together.
inline bool ApplyChange(SprotoType::player::Player& player,
                        const std::vector<std::shared_ptr<SprotoType::player::Item>>& change) {
    for (const auto& item : change) {
        if (!item || item->count() >= 0) continue;
        int64_t needed = 0;
        for (const auto& other : change)
            if (other && other->id() == item->id() && other->count() < 0) needed = Plus(needed, -other->count());
        if (Held(player, item->id()) < needed) return false;
    }
    CreditAll(player, change);
    return true;
}

// A change the template's prices name: its stacks (as ApplyChange) and its museum experience.
inline bool ApplyChange(SprotoType::player::Player& player, const Prices::Change& change) {
    if (!ApplyChange(player, change.items)) return false;
    if (change.exp != 0) {
        auto& museum = player.mutable_personal().mutable_museum();
        museum.exp(Plus(museum.exp(), change.exp));
    }
    return true;
}

// The experience a hero's level needs, from the "heroes" prices (hero id x 1000 + level); none
// past the greatest level named, the hero's top.
struct HeroLevels {
    const Prices::Changes* levels = nullptr;
    int64_t hero = 0;

    std::optional<int64_t> Need(int64_t level) const {
        if (!levels) return std::nullopt;
        auto it = levels->find(Plus(Times(hero, 1000), level));
        return it == levels->end() ? std::nullopt : std::optional<int64_t>(it->second.exp);
    }
    int64_t Top() const {
        int64_t top = 0;
        if (!levels) return top;
        for (auto it = levels->lower_bound(Times(hero, 1000)); it != levels->end() && it->first / 1000 == hero; ++it)
            top = it->first % 1000;
        return top;
    }
};

// Experience given to a stored hero as the client's hero manager gives it: at the top level the
// experience becomes 0; otherwise it is added and each level whose need it covers is taken, the
// next level's need compared once more after each rise (so a remainder may stay at the top).
inline void GiveHeroExp(SprotoType::player::Hero& hero, int64_t exp, const HeroLevels& table) {
    const int64_t top = table.Top();
    if (top == 0) {
        hero.exp(Plus(hero.exp(), exp));
        return;
    }
    int64_t add = exp;
    while (true) {
        if (hero.level() >= top) {
            hero.exp(0);
            return;
        }
        hero.exp(Plus(hero.exp(), add));
        add = 0;
        const std::optional<int64_t> need = table.Need(hero.level());
        if (!need || hero.exp() < *need) return;
        hero.exp(hero.exp() - *need);
        hero.level(hero.level() + 1);
        const std::optional<int64_t> next = table.Need(hero.level());
        if (!next || hero.exp() < *next) return;
    }
}

// The museum's level raised as the client's museum raises it, by the template's "museumLevels"
// (level n: what reaching it from n - 1 takes): each level whose need the experience covers is
// taken; past the greatest level named the experience is 0. Without "museumLevels" nothing moves.
inline void LevelMuseum(SprotoType::player::Museum& museum, const Prices& prices) {
    if (!prices.Names("museumLevels")) return;
    const Prices::Change* next = prices.Of("museumLevels", Plus(museum.level(), 1));
    while (next && museum.exp() >= next->exp) {
        museum.exp(museum.exp() - next->exp);
        museum.level(Plus(museum.level(), 1));
        next = prices.Of("museumLevels", Plus(museum.level(), 1));
    }
    if (!next) museum.exp(0);
}

}  // namespace server
