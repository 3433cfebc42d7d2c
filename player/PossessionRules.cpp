/*
 * Turns the server's player records and the config tables into the values the player model holds:
 * arena grade, owned looks, encyclopedia states, stars, card sets, weapon bonuses, forge results
 * and rune weapons. The functions are free and keep no state between calls; ForgeSpin alone writes
 * to an argument, the caller's counter. Loaders that need a table row look it up by the record's
 * id, and null records are passed over, so one bad record does not stop the rest from loading.
 * CardSetHeroes and BuildCardSet are a pair that agree on the main hero standing first.
 */
#include "player/PossessionRules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "player/RecordAccess.h"

namespace player {

// Takes the highest Level among the rows whose medal limit is reached, so the rows may come in any
// order. With limits 0, 200, 300 for levels 1, 2, 3, a medal count of 250 gives 2. A negative
// count is treated as 0, and the result is 0 when no row qualifies.
int64_t ArenaGrade(int64_t medal, const std::vector<table::ArenaDefine>& rows) {
    int64_t medals = std::max<int64_t>(medal, 0);
    int64_t grade = 0;
    bool found = false;
    for (const auto& row : rows) {
        // The found flag lets the first qualifying row set the grade even if its Level is not
        // above the initial 0.
        if (row.LimitMedalNumber <= medals && (!found || row.Level > grade)) {
            grade = row.Level;
            found = true;
        }
    }
    return grade;
}

OwnedLooks OwnedHeadsAndFrames(const SprotoType::player::Basic& basic, const table::Config& config) {
    OwnedLooks looks;
    for (const auto& [id, item] : basic.items()) {
        if (!item) {
            continue;
        }
        // An id without a table key is skipped just like an id without a row.
        std::optional<int32_t> key = TableKey(item->id());
        const table::ItemDefine* row = key ? config.GetItemByid(*key) : nullptr;
        if (row == nullptr) {
            continue;
        }
        if (row->item_type == kItemTypeHead) {
            looks.heads.push_back(item->id());
        } else if (row->item_type == kItemTypeFrame) {
            looks.frames.push_back(item->id());
        }
    }
    return looks;
}

base::OrderedMap<int64_t, int64_t> LoadPokedex(const std::vector<table::PokedexDefine>& rows,
                                               const SprotoType::player::Basic& basic) {
    base::OrderedMap<int64_t, int64_t> states;
    // Each table entry starts at 0, so an entry the server does not mention is still present in
    // the map, as unmet.
    for (const auto& row : rows) {
        states[row.Id] = 0;
    }
    // Runs after the seeding, since an id missing from the seeded map is logged and dropped rather
    // than added.
    for (const auto& [key, info] : basic.pokedex()) {
        if (!info) {
            continue;
        }
        auto it = states.find(info->id());
        if (it == states.end()) {
            base::LogError("服务器数据含有配置表中没有的ID" + std::to_string(info->id()));
            continue;
        }
        it.value() = info->status();
    }
    return states;
}

// Heroes up to the id limit that the player does not own, in table order.
std::vector<int64_t> DisplayOnlyHeroes(const std::vector<table::HeroDefine>& heroes,
                                       const std::vector<int64_t>& ownedHeroIds) {
    std::vector<int64_t> out;
    for (const auto& hero : heroes) {
        if (hero.id <= kDisplayHeroMaxId &&
            std::find(ownedHeroIds.begin(), ownedHeroIds.end(), hero.id) == ownedHeroIds.end()) {
            out.push_back(hero.id);
        }
    }
    return out;
}

CheckPointRead ReadCheckPoint(const SprotoType::player::CheckPoint& cp) {
    CheckPointRead r;
    if (cp.star() > 0) {
        r.makesModel = true;
        r.level = cp.level();
        r.star = cp.star();
        r.score = cp.score();
    }
    // Independent of the star block: crystals can be reported for a record that makes no model.
    if (cp.receive() > 0) {
        r.setsCrystals = true;
        for (int g = 1; g <= 3; ++g) {
            // Bit g-1 stands for crystal g: a receive value of 5 (binary 101) marks crystals 1 and
            // 3 as taken and 2 as not.
            r.crystalTaken[static_cast<size_t>(g - 1)] = ((cp.receive() >> (g - 1)) & 1) != 0;
        }
    }
    return r;
}

// The cup test comes first, so a cup row is kept even with no stars or at level 1; other rows need
// a positive star count and a level other than 1.
StarTable StarElementTable(int64_t rowDifficult, int64_t rowLevel, int64_t star) {
    if (rowDifficult == kCupDifficult) {
        return StarTable::Cup;
    }
    if (star > 0 && rowLevel != 1) {
        return StarTable::Star;
    }
    return StarTable::None;
}

// Has no star count to go by, so it limits the difficulty to 1 to 3 instead.
StarTable WonRowTable(int64_t rowDifficult, int64_t rowLevel) {
    if (rowDifficult == kCupDifficult) {
        return StarTable::Cup;
    }
    if (rowDifficult >= 1 && rowDifficult <= 3 && rowLevel != 1) {
        return StarTable::Star;
    }
    return StarTable::None;
}

StarTables LoadStars(const SprotoType::player::Basic& basic, const table::Config& config) {
    StarTables tables;
    for (const auto& [id, star] : basic.star()) {
        if (!star) {
            continue;
        }
        std::optional<int32_t> key = TableKey(star->id());
        const table::CheckPointDefine* row = key ? config.GetCheckPointByid(*key) : nullptr;
        if (row == nullptr) {
            base::LogWarning(base::Format("star record of check point {0} without its row: skipped", star->id()));
            continue;
        }
        switch (StarElementTable(row->Difficult, row->Level, star->star())) {
            case StarTable::Cup: tables.cups[star->id()] = star->cup(); break;
            case StarTable::Star: tables.stars[star->id()] = star->star(); break;
            case StarTable::None: break;
        }
    }
    return tables;
}

// Swaps the main hero with the first one rather than shifting the rest: heroes 4, 7, 9 with main
// hero 9 become 9, 7, 4. A main hero not in the list leaves the order alone.
std::vector<int64_t> CardSetHeroes(const SprotoType::player::CardSet& set) {
    std::vector<int64_t> heros = set.heros();
    auto it = std::find(heros.begin(), heros.end(), set.main_hero());
    if (it != heros.end() && it != heros.begin()) {
        std::iter_swap(heros.begin(), it);
    }
    return heros;
}

SprotoType::player::CardSet BuildCardSet(int64_t number, const std::vector<int64_t>& heros,
                                         const std::vector<int64_t>& towers) {
    SprotoType::player::CardSet set;
    set.number(number);
    set.heros(heros);
    set.towers(towers);  // an empty list stays off the wire
    // Guards front(), which is undefined on an empty vector; without heroes the main hero stays
    // unset.
    if (!heros.empty()) {
        set.main_hero(heros.front());
    }
    return set;
}

// Slots are numbered from 1 in the record and from 0 in the array; the position comes from the
// value itself, not the map key. Slots not mentioned stay 0.
std::array<int64_t, kWeaponSlots> TechWeaponValues(const SprotoType::player::Tech& tech) {
    std::array<int64_t, kWeaponSlots> values{};
    for (const auto& [pos, value] : tech.r_weapon_extra_pct()) {
        if (!value) {
            continue;
        }
        if (value->slot_pos() < 1 || value->slot_pos() > kWeaponSlots) {
            base::LogWarning(base::Format("weapon slot out of range: {0}", value->slot_pos()));
            continue;
        }
        values[static_cast<size_t>(value->slot_pos() - 1)] = value->weapon_extra_pct();
    }
    return values;
}

std::optional<int64_t> ForgeBonusTarget(const table::Config& config, int64_t accountLevel) {
    const table::SlotMachineDefine* forge = config.GetSlotMachine();
    if (forge == nullptr) {
        return std::nullopt;
    }
    // Ends as the last index whose level is reached: thresholds 1, 10, 20 at account level 12 give
    // index 1. That index then selects the row of the second table, which may be shorter, hence
    // the bounds check.
    std::optional<size_t> pos;
    for (size_t i = 0; i < forge->OpenAfrica.size(); ++i) {
        if (forge->OpenAfrica[i] <= accountLevel) {
            pos = i;
        }
    }
    if (!pos || *pos >= config.SlotMachineAfrica.size()) {
        return std::nullopt;
    }
    return config.SlotMachineAfrica[*pos].Number;
}

// Walks from the back, so the last threshold reached wins; -1 means none is, or the list is empty.
int32_t ForgeTier(const std::vector<int32_t>& list, int64_t museumLevel) {
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] <= museumLevel) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Symbols count from 1. With slot values 10 and 20 and a multiplier of 3, symbols 2, 2, 2 give 60
// * 3 = 180, while 1, 2, 2 give 50.
int64_t ForgeSpinValue(const table::SlotMachineDefine& forge, const std::vector<int32_t>& symbols) {
    int64_t sum = 0;
    for (int32_t s : symbols) {
        if (s < 1 || static_cast<size_t>(s) > forge.SlotValues.size()) {
            base::LogWarning("forge symbol " + std::to_string(s) + " has no slot value: counts 0");
            continue;
        }
        sum += forge.SlotValues[static_cast<size_t>(s - 1)];
    }
    const bool equal = !symbols.empty() &&
                       std::all_of(symbols.begin(), symbols.end(), [&](int32_t s) { return s == symbols.front(); });
    return equal ? sum * forge.CritRewards : sum;
}

// The percentage rounded to one decimal: 5 and 25 give 1.25, which becomes 1.2, while 5 and 35
// give 1.75, which becomes 1.8.
double WeaponGrowValue(int32_t weaponFocus, int64_t weaponValue) {
    const float grow = static_cast<float>(weaponFocus) * static_cast<float>(weaponValue) / 100.0f;
    // nearbyint under the default rounding mode takes halves to even.
    return std::nearbyint(static_cast<double>(grow) * 10.0) / 10.0;
}

// Counts this spin and returns true when the target is reached, restarting from 0: with target 3,
// the third spin from 0 returns true. A target of 1 or less makes every spin from 0 return true.
bool ForgeSpin(int64_t& forge_africa, int64_t target) {
    forge_africa += 1;
    if (forge_africa >= target) {
        forge_africa = 0;
        return true;
    }
    return false;
}

base::OrderedMap<int64_t, RuneWeaponState> BuildRuneWeapons(
    const std::vector<table::RuneGodWeaponDefine>& rows,
    const sproto::RecordMap<int64_t, SprotoType::runeWeapon::RuneInWeapon>& reply) {
    base::OrderedMap<int64_t, RuneWeaponState> weapons;
    for (const auto& row : rows) {
        // Indexing creates the weapon, so a row with no holes still gets an entry.
        RuneWeaponState& w = weapons[row.Id];
        for (int64_t h = 1; h <= row.Holes; ++h) {
            w.holes[h] = 0;
        }
    }
    for (const auto& [id, weapon] : reply) {
        if (!weapon) {
            continue;
        }
        // The reply is laid over the empty holes, so the table pass has to come first or it would
        // reset filled holes to 0. A weapon the table lacks gets an entry here, with just the
        // holes the reply names.
        RuneWeaponState& w = weapons[weapon->weapon_id()];
        for (const auto& [index, slot] : weapon->slots()) {
            if (slot) {
                w.holes[slot->index()] = slot->rune_id();
                w.runes.push_back(slot->rune_id());
            }
        }
    }
    return weapons;
}

}  // namespace player
