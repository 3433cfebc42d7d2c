#include "museum/MuseumRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Wrap32.h"
#include "player/RecordAccess.h"

namespace museum {

bool IsCountedAchievementKind(int64_t kind) { return (kind >= 4 && kind <= 8) || (kind >= 33 && kind <= 39); }

const table::MuseumStatueDefine* StatueRow(const table::Config& config, int64_t id) {
    std::optional<int32_t> key = player::TableKey(id);
    return key ? config.GetMuseumStatueById(*key) : nullptr;
}

const table::MuseumFacilityDefine* FacilityRow(const table::Config& config, int64_t type, int64_t level) {
    std::optional<int32_t> key = player::TableKey(FacilityRowId(type, level));
    return key ? config.GetMuseumFacilityById(*key) : nullptr;
}

void LoadMuseum(SprotoType::player::Museum& museum) {
    if (!museum.HasStatues()) museum.mutable_statues();
    if (!museum.HasUnlock_statues()) museum.mutable_unlock_statues();
    if (!museum.HasAchievements()) museum.mutable_achievements();
    if (!museum.HasFacilities()) museum.mutable_facilities();
}

namespace {

const table::MuseumLevelDefine* NextLevelRow(const table::Config& config, int64_t level) {
    std::optional<int32_t> key = player::TableKey(level + 1);
    return key ? config.GetMuseumLevelByLevel(*key) : nullptr;
}

// A float bounded into the 64-bit range and cut toward zero: NaN gives 0.
int64_t Whole(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 9.0e18;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

bool AddMuseumExp(SprotoType::player::Museum& museum, int64_t amount, const table::Config& config) {
    const table::MuseumLevelDefine* next = NextLevelRow(config, museum.level());
    if (!next) return false;
    int64_t exp = museum.exp() + amount;
    // Each pass moves one level up and the table has finitely many rows: this ends.
    while (next && exp >= next->Exp) {
        exp -= next->Exp;
        museum.level(museum.level() + 1);
        next = NextLevelRow(config, museum.level());
    }
    museum.exp(next ? exp : 0);
    return true;
}

void OpenMuseumTarget(SprotoType::player::Museum& museum, int64_t kind, int64_t subject) {
    if (!IsCountedAchievementKind(kind)) return;
    int64_t key = AchievementKey(kind, subject);
    auto& entries = museum.mutable_achievements();
    if (entries.contains(key) && entries.at(key)) return;
    auto entry = std::make_shared<SprotoType::player::Museum::Achievement>();
    entry->type(key);
    entry->value(0);
    entries[key] = entry;
}

AchievementUpdate UpdateMuseumAchievement(SprotoType::player::Museum& museum, int64_t key, int64_t amount, bool incr) {
    auto& entries = museum.mutable_achievements();
    auto it = entries.find(key);
    if (it == entries.end() || !it->second) return {};
    auto& entry = it.value();
    if (incr) {
        entry->value(entry->value() + amount);
    } else if (entry->value() < amount) {
        entry->value(amount);
    } else {
        return {true, std::nullopt};
    }
    return {true, entry->value()};
}

std::optional<int64_t> AchievementValue(const SprotoType::player::Museum& museum, int64_t key) {
    auto it = museum.achievements().find(key);
    if (it == museum.achievements().end() || !it->second) return std::nullopt;
    return it->second->value();
}

int64_t StatueEntryId(const StatueMap& map, int64_t type) {
    auto it = map.find(type);
    return it != map.end() && it->second ? it->second->id() : 0;
}

bool UnlockStatue(SprotoType::player::Museum& museum, int64_t id, const table::Config& config) {
    const table::MuseumStatueDefine* row = StatueRow(config, id);
    if (!row) return false;
    const int64_t type = row->Type;
    if (StatueEntryId(museum.statues(), type) >= id || StatueEntryId(museum.unlock_statues(), type) >= id) return false;
    auto statue = std::make_shared<SprotoType::player::Museum::Statue>();
    statue->id(id);
    statue->type(type);
    museum.mutable_unlock_statues()[type] = statue;
    return true;
}

int64_t PlaceStatue(SprotoType::player::Museum& museum, int64_t id, const table::Config& config) {
    const table::MuseumStatueDefine* row = StatueRow(config, id);
    if (!row) return -1;
    const int64_t type = row->Type;
    int64_t exp = row->MuseumExp;
    auto& statues = museum.mutable_statues();
    auto it = statues.find(type);
    if (it != statues.end() && it->second) {
        const int64_t placed = it->second->id();
        if (placed >= id) return -2;
        for (int64_t q = StatueQuality(placed) + 1; q < StatueQuality(id); ++q) {
            if (const table::MuseumStatueDefine* skipped = StatueRow(config, StatueId(type, q)))
                exp += skipped->MuseumExp;
        }
        it.value()->id(id);
        return exp;
    }
    auto statue = std::make_shared<SprotoType::player::Museum::Statue>();
    statue->id(id);
    statue->type(type);
    statues[type] = statue;
    return exp;
}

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
    if (!next) return FacilityUpgrade::LevelFull;
    if (museum.level() < next->MuseumLevel) return FacilityUpgrade::NeedAge;
    if ((next->ConsumeType1 > 0 && held(next->ConsumeType1) < next->ConsumeCount1) ||
        (next->ConsumeType2 > 0 && held(next->ConsumeType2) < next->ConsumeCount2)) {
        return FacilityUpgrade::NotEnoughItems;
    }
    return FacilityUpgrade::Ok;
}

std::optional<int64_t> FacilityLevel(const SprotoType::player::Museum& museum, int64_t type) {
    const auto& f = museum.facilities();
    auto it = f.find(type);
    if (it == f.end() || !it->second) return std::nullopt;
    return it->second->level();
}

int32_t FacilityAttr(const SprotoType::player::Museum& museum, int64_t type, const table::Config& config) {
    const table::MuseumFacilityDefine* row = FacilityRow(config, type, FacilityLevel(museum, type).value_or(0));
    return row ? row->NumberN : 0;
}

void UnlockFacilities(SprotoType::player::Museum& museum, const table::Config& config) {
    std::vector<int32_t> types;
    for (const table::MuseumFacilityDefine& row : config.MuseumFacility)
        if (std::find(types.begin(), types.end(), row.Type) == types.end()) types.push_back(row.Type);
    for (int32_t type : types) {
        if (FacilityLevel(museum, type)) continue;
        const table::MuseumFacilityDefine* first = FacilityRow(config, type, 0);
        if (!first || museum.level() < first->MuseumLevel) continue;
        auto facility = std::make_shared<SprotoType::player::Museum::Facility>();
        facility->type(type);
        facility->level(0);
        museum.mutable_facilities()[type] = facility;
    }
}

int64_t UpgradeFacility(SprotoType::player::Museum& museum, int64_t type) {
    auto& f = museum.mutable_facilities()[type];
    if (!f) {
        f = std::make_shared<SprotoType::player::Museum::Facility>();
        f->type(type);
        f->level(0);
    }
    f->level(f->level() + 1);
    return f->level();
}

float SilverPerUnit(int32_t windowEffect, int32_t statueYieldSum, int32_t wallEffect) {
    const auto boost = static_cast<float>(base::WrapMul(statueYieldSum, wallEffect));
    return (static_cast<float>(windowEffect) + boost / 10000.0f) / 3600.0f * static_cast<float>(kCollectDuration);
}

int32_t StatueYieldSum(const SprotoType::player::Museum& museum, const table::Config& config) {
    int32_t sum = 0;
    for (const auto& [type, statue] : museum.statues()) {
        if (!statue) continue;
        if (const table::MuseumStatueDefine* row = StatueRow(config, statue->id()))
            sum = base::WrapAdd(sum, row->SilverYield);
    }
    return sum;
}

int32_t StoredSilver(const SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity) {
    const int64_t units = (time - museum.collect_time()) / kCollectDuration;
    const int64_t stored = std::min<int64_t>(Whole(static_cast<double>(static_cast<float>(units) * perUnit)), capacity);
    return static_cast<int32_t>(std::max<int64_t>(stored, 0));
}

namespace {

// The units that fill the store, rounded up, computed in single precision; 0 when the output or
// the store gives none (a division by an output of 0 or less would be infinite or negative).
int64_t FullUnits(float perUnit, int32_t capacity) {
    if (!(perUnit > 0.0f)) return 0;
    const float full = (static_cast<float>(capacity) + perUnit - 1.0f) / perUnit;
    return std::max<int64_t>(Whole(static_cast<double>(full)), 0);
}

}  // namespace

int64_t AccruedSilverUnits(const SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity) {
    const int64_t units = (time - museum.collect_time()) / kCollectDuration;
    const int64_t fullUnits = FullUnits(perUnit, capacity);
    if (fullUnits < 1 || units < 1) return 0;
    return std::min(units, fullUnits);
}

SilverCollect CollectSilver(SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity) {
    SilverCollect out;
    if (time - museum.collect_time() < kCollectDuration) return out;
    out.fullUnits = FullUnits(perUnit, capacity);
    if (out.fullUnits < 1) return out;
    out.taken = AccruedSilverUnits(museum, time, perUnit, capacity);
    out.fill = static_cast<int32_t>(
        Whole(static_cast<double>(static_cast<float>(out.taken) / static_cast<float>(out.fullUnits) * 10.0f)));
    // The tiers are those of the screen's silver piles: a full store empties in 2, 2, 3 and 3 tenths.
    if (out.fill >= 9) {
        out.take = out.fullUnits * (out.fill - 8) / 10;
    } else if (out.fill >= 7) {
        out.take = out.fullUnits * (out.fill - 6) / 10;
    } else if (out.fill >= 4) {
        out.take = out.fullUnits * (out.fill - 3) / 10;
    } else {
        out.take = out.taken;
    }
    out.take = std::min(out.taken, out.take);
    const int64_t silver = Whole(static_cast<double>(perUnit * static_cast<float>(out.take)));
    out.count = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(silver, capacity), 0));
    museum.collect_time(time - (out.taken - out.take) * kCollectDuration);
    out.collected = true;
    return out;
}

bool PickUpSilver(SprotoType::player::Museum& museum, const table::CommonDefine& common) {
    if (museum.pickup_silver_count() >= common.MuseumDropSilverDay) return false;
    museum.pickup_silver_count(museum.pickup_silver_count() + 1);
    return true;
}

bool PickUpProps(SprotoType::player::Museum& museum, const table::CommonDefine& common) {
    if (museum.pickup_props_count() >= common.MuseumDropPropsDay) return false;
    museum.pickup_props_count(museum.pickup_props_count() + 1);
    return true;
}

void MuseumDayChange(SprotoType::player::Museum& museum) {
    museum.drop_silver_count(0);
    museum.drop_props_count(0);
    museum.pickup_silver_count(0);
    museum.pickup_props_count(0);
}

}  // namespace museum
