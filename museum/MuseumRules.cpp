/*
 * Changes and reads a museum record in place: experience and level, counted targets, statues,
 * facilities, stored silver and daily pickup counts. Results go back through return values and the
 * record itself; sending requests and raising events is left to the caller. A statue passes
 * through two maps, entering unlock_statues in UnlockStatue and moving to statues in PlaceStatue,
 * whose answer carries the experience it earned. Silver is worked out from collect_time when
 * asked, so AccruedSilverUnits and the CollectSilver that follows it need the same clock, output
 * and capacity.
 */
#include "museum/MuseumRules.h"

#include <algorithm>
#include <cmath>

#include "player/RecordAccess.h"

namespace museum {

// Both ranges include their ends, so 8 and 39 count while 9 and 32 do not. OpenMuseumTarget
// refuses an entry for a kind outside them.
bool IsCountedAchievementKind(int64_t kind) { return (kind >= 4 && kind <= 8) || (kind >= 33 && kind <= 39); }

void LoadMuseum(SprotoType::player::Museum& museum) {
    // The mutable accessor is called only for its effect of making the map present; its result is
    // dropped.
    if (!museum.HasStatues()) museum.mutable_statues();
    if (!museum.HasUnlock_statues()) museum.mutable_unlock_statues();
    if (!museum.HasAchievements()) museum.mutable_achievements();
    if (!museum.HasFacilities()) museum.mutable_facilities();
}

namespace {

// Exp needed for the level after `level`, or none at the top.
std::optional<int64_t> NextLevelExp(const table::Config& config, int64_t level) {
    // A level that a table key cannot hold gives no key, and then reads as the top just like a
    // missing row.
    std::optional<int32_t> key = player::TableKey(level + 1);
    const table::MuseumLevelDefine* row = key ? config.GetMuseumLevelByLevel(*key) : nullptr;
    return row ? std::optional<int64_t>(row->Exp) : std::nullopt;
}

}  // namespace

// exp holds only the progress inside the current level, so each step subtracts the cost of the
// level gained. With 50 stored, 200 added and next rows costing 100 and 120, 250 becomes 150, then
// 30, and the museum is two levels higher.
void AddMuseumExp(SprotoType::player::Museum& museum, int64_t amount, const table::Config& config) {
    std::optional<int64_t> need = NextLevelExp(config, museum.level());
    if (!need) {
        return;  // top level: nothing is added
    }
    int64_t exp = museum.exp() + amount;
    while (need && *need > 0 && exp >= *need) {
        exp -= *need;
        museum.level(museum.level() + 1);
        // The cost must be read again after each rise, because every level has its own row; it
        // turns empty at the top, which ends the loop.
        need = NextLevelExp(config, museum.level());
    }
    // An empty need means the climb reached the top, where the rest has no level to count toward
    // and is dropped.
    museum.exp(need ? exp : 0);
}

std::optional<int64_t> UpdateMuseumAchievement(SprotoType::player::Museum& museum, int64_t key, int64_t amount) {
    auto& entries = museum.mutable_achievements();
    auto it = entries.find(key);
    if (it == entries.end() || !it->second) {
        return std::nullopt;
    }
    auto& entry = it.value();
    // Dividing by the step recovers the kind: key 500300 is kind 5 with subject 300. A check point
    // kind keeps its highest amount, so 12 stays on 10 and becomes 15 on 15; another kind adds, so
    // 12 and 15 give 27.
    if (IsCheckPointKind(key / kAchievementKindStep)) {
        if (amount <= entry->value()) {
            return std::nullopt;
        }
        entry->value(amount);
    } else {
        entry->value(entry->value() + amount);
    }
    return entry->value();
}

void OpenMuseumTarget(SprotoType::player::Museum& museum, int64_t kind, int64_t subject) {
    if (!IsCountedAchievementKind(kind)) {
        return;
    }
    int64_t key = AchievementKey(kind, subject);
    auto& entries = museum.mutable_achievements();
    // An existing counter is kept, so opening the same target again does not reset its progress. A
    // null entry is replaced.
    if (entries.contains(key) && entries.at(key)) {
        return;
    }
    auto entry = std::make_shared<SprotoType::player::Museum::Achievement>();
    entry->type(key);
    entry->value(0);
    entries[key] = entry;
}

// The results are text keys that MuseumSystem::UpgradeFacility looks up through UILocalize.
std::string FacilityUpgradeTip(FacilityUpgrade result) {
    switch (result) {
        case FacilityUpgrade::LevelFull: return "MuseumFacilityLevelFull";
        case FacilityUpgrade::NeedAge: return "UH_Need_Age";
        case FacilityUpgrade::NotEnoughItems: return "Buy_Error_Code_1";
        case FacilityUpgrade::Ok: break;
    }
    return "";
}

FacilityUpgrade CheckFacilityUpgrade(const SprotoType::player::Museum& museum, const table::MuseumFacilityDefine* next,
                                     const std::function<int64_t(int64_t itemId)>& held) {
    // This test must stay first, since the later ones read the row. The order also decides which
    // refusal is reported when several apply.
    if (!next) {
        return FacilityUpgrade::LevelFull;
    }
    if (museum.level() < next->MuseumLevel) {
        return FacilityUpgrade::NeedAge;
    }
    // A consume type of 0 or less marks an unused cost slot, and held is not asked about it.
    if ((next->ConsumeType1 > 0 && held(next->ConsumeType1) < next->ConsumeCount1) ||
        (next->ConsumeType2 > 0 && held(next->ConsumeType2) < next->ConsumeCount2)) {
        return FacilityUpgrade::NotEnoughItems;
    }
    return FacilityUpgrade::Ok;
}

std::optional<int64_t> FacilityLevel(const SprotoType::player::Museum& museum, int64_t type) {
    const auto& f = museum.facilities();
    auto it = f.find(type);
    // Not owned is kept apart from an owned facility at level 0, which answers 0.
    if (it == f.end() || !it->second) {
        return std::nullopt;
    }
    return it->second->level();
}

int64_t UpgradeFacility(SprotoType::player::Museum& museum, int64_t type) {
    // Indexing creates the slot for a new type, and the reference puts the new object into the
    // map. Cost and level limits are not tested here, so CheckFacilityUpgrade has to come first.
    auto& f = museum.mutable_facilities()[type];
    if (!f) {
        f = std::make_shared<SprotoType::player::Museum::Facility>();
        f->type(type);
        f->level(0);
    }
    f->level(f->level() + 1);
    return f->level();
}

double SilverPerUnit(int64_t windowEffect, int64_t statueYieldSum, int64_t wallEffect) {
    // The wall effect counts in ten-thousandths. A window of 3600, yields of 7200 and a wall of
    // 5000 make 7200 per hour, which is 2 per second and 20 per unit.
    double perHour = static_cast<double>(windowEffect) +
                     static_cast<double>(statueYieldSum) * static_cast<double>(wallEffect) / 10000.0;
    return perHour / 3600.0 * static_cast<double>(kCollectDuration);
}

int64_t AccruedSilverUnits(const SprotoType::player::Museum& museum, int64_t gameClock, double perUnit,
                           int64_t silverCap) {
    // Whole units only: clock 125 with collect_time 100 gives 2. A clock behind collect_time gives
    // less than 1 and so answers 0.
    int64_t units = (gameClock - museum.collect_time()) / kCollectDuration;
    if (units < 1 || perUnit <= 0) {
        return 0;
    }
    // Limits the units to those that fill the store. A capacity of 100 at 30 per unit gives 129 /
    // 30, cut to 4 units, whose 120 silver covers it.
    double cap = std::floor((static_cast<double>(silverCap) + perUnit - 1.0) / perUnit);
    return std::min<int64_t>(units, static_cast<int64_t>(std::max(cap, 0.0)));
}

int64_t CollectSilver(SprotoType::player::Museum& museum, int64_t gameClock, int64_t accrued, int64_t taken,
                      double perUnit, int64_t silverCap) {
    // accrued must not be negative, because std::clamp needs its lower bound not to exceed the
    // upper one.
    taken = std::clamp<int64_t>(taken, 0, accrued);
    auto silver = static_cast<int64_t>(std::floor(static_cast<double>(taken) * perUnit));
    // Moves the start so that units not taken are still due: at clock 1000 with 5 accrued and 3
    // taken it becomes 980, leaving 2 units.
    museum.collect_time(gameClock - kCollectDuration * (accrued - taken));
    // The units are rounded up to fill the store, so their silver can pass the capacity, as 120
    // does for 100, and is cut here.
    return std::min(silver, silverCap);
}

bool PickUpSilver(SprotoType::player::Museum& museum, const table::CommonDefine& common) {
    // With a limit of 5 the fifth pickup still answers true; the sixth answers false and the count
    // stays at 5.
    if (museum.pickup_silver_count() >= common.MuseumDropSilverDay) {
        return false;
    }
    museum.pickup_silver_count(museum.pickup_silver_count() + 1);
    return true;
}

bool PickUpProps(SprotoType::player::Museum& museum, const table::CommonDefine& common) {
    if (museum.pickup_props_count() >= common.MuseumDropPropsDay) {
        return false;
    }
    museum.pickup_props_count(museum.pickup_props_count() + 1);
    return true;
}

// Both pairs are cleared together because SilverDropAllowed and PropsDropAllowed test dropped and
// picked-up counts alike; either one left at its limit would keep drops blocked.
void MuseumDayChange(SprotoType::player::Museum& museum) {
    museum.drop_silver_count(0);
    museum.drop_props_count(0);
    museum.pickup_silver_count(0);
    museum.pickup_props_count(0);
}

}  // namespace museum

namespace museum {

namespace {

int64_t EntryId(const sproto::RecordMap<int64_t, SprotoType::player::Museum::Statue>& map, int64_t type) {
    auto it = map.find(type);
    // 0 stands for no entry, so any positive id compares as higher than a missing one.
    return it != map.end() && it->second ? it->second->id() : 0;
}

}  // namespace

bool UnlockStatue(SprotoType::player::Museum& museum, int64_t id) {
    int64_t type = StatueTypeOf(id);
    // Ids of one type differ only by the quality step, so comparing ids compares qualities: for
    // type 12, 20012 is below 30012. A lower waiting id is replaced further down.
    if (EntryId(museum.statues(), type) >= id || EntryId(museum.unlock_statues(), type) >= id) {
        return false;
    }
    auto statue = std::make_shared<SprotoType::player::Museum::Statue>();
    statue->id(id);
    statue->type(type);
    museum.mutable_unlock_statues()[type] = statue;
    return true;
}

std::optional<PlacedStatue> PlaceStatue(SprotoType::player::Museum& museum, int64_t type, const table::Config& config) {
    auto statueExp = [&](int64_t statueId) -> int64_t {
        std::optional<int32_t> key = player::TableKey(statueId);
        const table::MuseumStatueDefine* row = key ? config.GetMuseumStatueById(*key) : nullptr;
        return row ? row->MuseumExp : 0;
    };
    auto& pending = museum.mutable_unlock_statues();
    auto it = pending.find(type);
    if (it == pending.end() || !it->second) {
        return std::nullopt;
    }
    // The id is copied before the erase, which invalidates the iterator.
    int64_t id = it->second->id();
    pending.erase(it);
    int64_t placed = EntryId(museum.statues(), type);
    if (placed != 0 && id <= placed) {
        return std::nullopt;
    }
    PlacedStatue result{id, 0};
    if (placed == 0) {
        result.exp = statueExp(id);
    } else {
        // An upgrade pays for each quality passed on the way: from 10012 to 30012 it adds the
        // experience of 20012 and 30012.
        for (int64_t q = placed + kStatueQualityStep; q <= id; q += kStatueQualityStep) {
            result.exp += statueExp(q);
        }
    }
    auto& entry = museum.mutable_statues()[type];
    if (!entry) {
        entry = std::make_shared<SprotoType::player::Museum::Statue>();
        entry->type(type);
    }
    entry->id(id);
    return result;
}

}  // namespace museum
