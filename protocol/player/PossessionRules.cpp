/*
 * Turns server records of what a player owns, together with rows of the client's tables, into the
 * plain values the client shows. The functions hold no state, so results depend only on the
 * arguments, and out-of-place data is skipped or logged rather than raised as an error. The first
 * half works on plain structs and numbers. The overloads further down take the wire records, drop
 * null entries, copy the needed fields into those structs and call the plain version, so a rule is
 * changed in one place.
 */
#include "protocol/player/PossessionRules.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"

namespace protocol::player {

// Scans all rows, so their order does not matter. With rows of level 1 from 0 medals, 2 from 100
// and 3 from 300, 150 medals give 2. A negative medal count is read as 0, and 0 is returned when
// no row qualifies.
int64_t ArenaGrade(int64_t medal, const std::vector<ArenaRow>& rows) {
    int64_t medals = std::max<int64_t>(medal, 0);
    int64_t grade = 0;
    bool found = false;
    for (const auto& row : rows) {
        // The found flag lets the first qualifying row win even when its Level is not above the
        // initial 0.
        if (row.LimitMedalNumber <= medals && (!found || row.Level > grade)) {
            grade = row.Level;
            found = true;
        }
    }
    return grade;
}

base::OrderedMap<int64_t, int64_t> LoadPokedex(const std::vector<int64_t>& tableIds,
                                              const std::vector<PokedexElement>& elements) {
    base::OrderedMap<int64_t, int64_t> states;
    // Every table id gets a state before the server's elements are read, so an id the server
    // leaves out reads 0 and the map keeps the table's order.
    for (int64_t id : tableIds) {
        states[id] = 0;
    }
    for (const auto& e : elements) {
        // Uses find rather than operator[], which would add an id the table does not know.
        auto it = states.find(e.id);
        if (it == states.end()) {
            base::LogError("服务器数据含有配置表中没有的ID" + std::to_string(e.id));
            continue;
        }
        it.value() = e.status;
    }
    return states;
}

std::vector<int64_t> DisplayOnlyHeroes(const std::vector<int64_t>& heroTableIds,
                                       const std::vector<int64_t>& ownedHeroIds) {
    std::vector<int64_t> out;
    for (int64_t id : heroTableIds) {
        // The limit is inclusive, and heroes come out in table order.
        if (id <= kDisplayHeroMaxId && std::find(ownedHeroIds.begin(), ownedHeroIds.end(), id) == ownedHeroIds.end()) {
            out.push_back(id);
        }
    }
    return out;
}

CheckPointRead ReadCheckPoint(int64_t level, int64_t star, int64_t score, int64_t receive) {
    CheckPointRead r;
    // The two halves are independent: a check point without stars can still report its crystals,
    // and the flags tell the caller which fields were filled.
    if (star > 0) {
        r.makesModel = true;
        r.level = level;
        r.star = star;
        r.score = score;
    }
    if (receive > 0) {
        r.setsCrystals = true;
        for (int g = 1; g <= 3; ++g) {
            // Bit g - 1 holds crystal g: receive 5 is binary 101, so crystals 1 and 3 are taken
            // and 2 is not. Higher bits are ignored.
            r.crystalTaken[static_cast<size_t>(g - 1)] = ((receive >> (g - 1)) & 1) != 0;
        }
    }
    return r;
}

// Cup rows are decided first, whatever their level or stars. Other rows need at least one star,
// and rows of level 1 give None.
StarTable StarElementTable(int64_t rowDifficult, int64_t rowLevel, int64_t star) {
    if (rowDifficult == kCupDifficult) {
        return StarTable::Cup;
    }
    if (star > 0 && rowLevel != 1) {
        return StarTable::Star;
    }
    return StarTable::None;
}

// Unlike StarElementTable this takes no star count, and it accepts only difficulties 1 to 3
// besides the cup one.
StarTable WonRowTable(int64_t rowDifficult, int64_t rowLevel) {
    if (rowDifficult == kCupDifficult) {
        return StarTable::Cup;
    }
    if (rowDifficult >= 1 && rowDifficult <= 3 && rowLevel != 1) {
        return StarTable::Star;
    }
    return StarTable::None;
}

void MoveMainHeroFirst(std::vector<int64_t>& heros, int64_t main_hero) {
    auto it = std::find(heros.begin(), heros.end(), main_hero);
    if (it == heros.end() || it == heros.begin()) {
        return;
    }
    // A swap, not a shift: [5, 7, 9] with main hero 9 becomes [9, 7, 5], so the former first hero
    // takes the main hero's old place. A main hero missing from the list changes nothing.
    std::iter_swap(heros.begin(), it);
}

std::array<int64_t, kWeaponSlots> TechWeaponValues(const std::vector<WeaponSlotValue>& slots) {
    // The braces zero the array, so slots the server does not mention read 0.
    std::array<int64_t, kWeaponSlots> values{};
    for (const auto& s : slots) {
        if (s.slot_pos < 1 || s.slot_pos > kWeaponSlots) {
            base::LogWarning(base::Format("weapon slot out of range: {0}", s.slot_pos));
            continue;
        }
        // Slot positions count from 1. If a slot appears twice, the later value stays.
        values[static_cast<size_t>(s.slot_pos - 1)] = s.weapon_extra_pct;
    }
    return values;
}

// The two lists run in parallel. With openAfrica [10, 20, 30] and africaNumbers [5, 4], level 25
// picks index 1 and gives 4, while level 35 picks index 2, which has no number, and gives nothing.
std::optional<int64_t> ForgeBonusTarget(const std::vector<int64_t>& openAfrica,
                                        const std::vector<int64_t>& africaNumbers, int64_t accountLevel) {
    std::optional<size_t> pos;
    for (size_t i = 0; i < openAfrica.size(); ++i) {
        if (openAfrica[i] <= accountLevel) {
            // The last matching index wins, not the highest threshold, so the result relies on
            // openAfrica being in ascending order.
            pos = i;
        }
    }
    if (!pos || *pos >= africaNumbers.size()) {
        return std::nullopt;
    }
    return africaNumbers[*pos];
}

// Counts the spin in the caller's variable. Starting from 0 with target 3, two spins return false,
// and the third returns true and resets the count to 0.
bool ForgeSpin(int64_t& forge_africa, int64_t target) {
    forge_africa += 1;
    if (forge_africa >= target) {
        forge_africa = 0;
        return true;
    }
    return false;
}

base::OrderedMap<int64_t, RuneWeaponState> BuildRuneWeapons(
    const std::vector<RuneWeaponRow>& rows,
    const std::vector<std::pair<int64_t, std::vector<RuneWeaponSlot>>>& reply) {
    base::OrderedMap<int64_t, RuneWeaponState> weapons;
    for (const auto& row : rows) {
        // Rows go first so that a weapon without any reply still has its holes, numbered from 1
        // and empty (0).
        RuneWeaponState& w = weapons[row.Id];
        for (int64_t h = 1; h <= row.Holes; ++h) {
            w.holes[h] = 0;
        }
    }
    for (const auto& [weaponId, slots] : reply) {
        // A weapon id without a row is added here, with only the holes the reply names. For a row
        // with 3 holes, a slot of index 2 with rune 501 gives holes 0, 501, 0 and runes [501].
        RuneWeaponState& w = weapons[weaponId];
        for (const auto& s : slots) {
            w.holes[s.index] = s.rune_id;
            w.runes.push_back(s.rune_id);
        }
    }
    return weapons;
}

}  // namespace protocol::player

namespace protocol::player {

CheckPointRead ReadCheckPoint(const sp::CheckPoint& cp) {
    return ReadCheckPoint(cp.level(), cp.star(), cp.score(), cp.receive());
}

std::vector<int64_t> CardSetHeroes(const sp::CardSet& set) {
    // Works on a copy, so the record keeps the order in which it arrived.
    std::vector<int64_t> heros = set.heros();
    MoveMainHeroFirst(heros, set.main_hero());
    return heros;
}

sp::CardSet BuildCardSet(int64_t number, const std::vector<int64_t>& heros, const std::vector<int64_t>& towers) {
    sp::CardSet set;
    set.number(number);
    set.heros(heros);
    set.towers(towers);  // an empty list stays off the wire
    // The first hero is the main one, matching the order CardSetHeroes produces. An empty list has
    // no front, so main_hero is left unset.
    if (!heros.empty()) {
        set.main_hero(heros.front());
    }
    return set;
}

std::array<int64_t, kWeaponSlots> TechWeaponValues(const sp::Tech& tech) {
    std::vector<WeaponSlotValue> slots;
    for (const auto& [pos, value] : tech.r_weapon_extra_pct()) {
        if (value) {
            slots.push_back(WeaponSlotValue{value->slot_pos(), value->weapon_extra_pct()});
        }
    }
    return TechWeaponValues(slots);
}

base::OrderedMap<int64_t, int64_t> LoadPokedex(const std::vector<int64_t>& tableIds, const sp::Basic& basic) {
    std::vector<PokedexElement> elements;
    for (const auto& [id, info] : basic.pokedex()) {
        if (info) {
            elements.push_back(PokedexElement{info->id(), info->status()});
        }
    }
    return LoadPokedex(tableIds, elements);
}

StarTables LoadStars(const sp::Basic& basic, const StarRowLookup& rows) {
    StarTables tables;
    for (const auto& [id, star] : basic.star()) {
        if (!star) {
            continue;
        }
        // Looks up the row by the id inside the record, not by the map key. A star whose id has no
        // row is dropped, since its table cannot be chosen.
        std::optional<StarRow> row = rows(star->id());
        if (!row) {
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

base::OrderedMap<int64_t, RuneWeaponState> BuildRuneWeapons(
    const std::vector<RuneWeaponRow>& rows,
    const base::OrderedMap<int64_t, std::shared_ptr<SprotoType::runeWeapon::RuneInWeapon>>& reply) {
    std::vector<std::pair<int64_t, std::vector<RuneWeaponSlot>>> plain;
    for (const auto& [id, weapon] : reply) {
        if (!weapon) {
            continue;
        }
        std::vector<RuneWeaponSlot> slots;
        for (const auto& [index, slot] : weapon->slots()) {
            if (slot) {
                slots.push_back(RuneWeaponSlot{slot->rune_id(), slot->index()});
            }
        }
        // The weapon id also comes from the record rather than the key. A weapon with no slots is
        // still passed on and so gets an entry.
        plain.emplace_back(weapon->weapon_id(), std::move(slots));
    }
    return BuildRuneWeapons(rows, plain);
}

}  // namespace protocol::player

namespace protocol::player {

OwnedLooks OwnedHeadsAndFrames(const sp::Basic& basic,
                               const std::function<std::optional<int64_t>(int64_t itemId)>& itemTypeOf) {
    OwnedLooks looks;
    for (const auto& [id, item] : basic.items()) {
        if (!item) {
            continue;
        }
        std::optional<int64_t> type = itemTypeOf(item->id());
        // An empty optional equals neither constant, so an item of unknown type falls through both
        // tests.
        if (type == kItemTypeHead) {
            looks.heads.push_back(item->id());
        } else if (type == kItemTypeFrame) {
            looks.frames.push_back(item->id());
        }
    }
    return looks;
}

}  // namespace protocol::player
