#pragma once
// Rules over the museum record, which the museum manager keeps as its live object: keys and ids,
// the load, experience and level, statues and their targets, facilities, silver and tourist
// counters. They change the record and answer; the manager adds the events, requests and rewards.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "protocol/player/museum.h"

namespace museum {

// ---- keys and ids ----

inline constexpr int64_t kStatueQualityStep = 10000;
inline constexpr int64_t kAchievementKindStep = 100000;
inline constexpr int64_t kFacilityLevelStep = 1000;

inline int64_t StatueId(int64_t type, int64_t quality) { return type + quality * kStatueQualityStep; }
inline int64_t StatueQuality(int64_t id) { return id / kStatueQualityStep; }
inline int64_t NextStatueId(int64_t id) { return id + kStatueQualityStep; }
inline int64_t AchievementKey(int64_t kind, int64_t subject) { return kind * kAchievementKindStep + subject; }
// The subject of the tower kinds (4 to 8) is the tower type times 100; of the hero kinds the hero id.
inline int64_t TowerSubject(int64_t towerType) { return towerType * 100; }
inline int64_t FacilityRowId(int64_t type, int64_t level) { return type * kFacilityLevelStep + level; }

// Counted kinds are kept in `achievements`; the others are judged from the player's state.
bool IsCountedAchievementKind(int64_t kind);

// Row lookups by a record's 64-bit id: an id a table key cannot hold finds nothing.
const table::MuseumStatueDefine* StatueRow(const table::Config& config, int64_t id);
const table::MuseumFacilityDefine* FacilityRow(const table::Config& config, int64_t type, int64_t level);

// ---- load ----

// Every absent map of the four becomes a present, empty map, so that the museum's rules can add
// to them and the changes stay in the player record.
void LoadMuseum(SprotoType::player::Museum& museum);

// ---- experience ----

// Adds experience and climbs while it reaches the Exp of the next level's MuseumLevel row (the row
// with Level = level + 1), whatever that Exp is: the climb ends at the first level without a row,
// so it always ends. At the top (no next row) nothing is added and false is answered; a climb that
// reaches the top sets exp to 0.
bool AddMuseumExp(SprotoType::player::Museum& museum, int64_t amount, const table::Config& config);

// ---- targets ----

// Opens a target of the next quality: an entry with value 0 unless one exists (counted kinds only).
void OpenMuseumTarget(SprotoType::player::Museum& museum, int64_t kind, int64_t subject);
// A counter's change: with `incr` the amount is added; without, the counter is raised to it when
// lower. `counted` is false without a counter; `value` is the new value when it changed.
struct AchievementUpdate {
    bool counted = false;
    std::optional<int64_t> value;
};
AchievementUpdate UpdateMuseumAchievement(SprotoType::player::Museum& museum, int64_t key, int64_t amount, bool incr);
// The stored counter of a key, or nothing.
std::optional<int64_t> AchievementValue(const SprotoType::player::Museum& museum, int64_t key);

// ---- statues ----

using StatueMap = sproto::RecordMap<int64_t, SprotoType::player::Museum::Statue>;
// The id kept under a type, 0 without one.
int64_t StatueEntryId(const StatueMap& map, int64_t type);
// Enters a statue id into unlock_statues under its row's type, unless there is no row or the
// entry of that type in either map already matches or exceeds it. Returns whether it entered.
bool UnlockStatue(SprotoType::player::Museum& museum, int64_t id, const table::Config& config);
// Owns a statue id in `statues`: answers the experience it grants (its row's MuseumExp and that of
// every quality skipped between the placed one and it; a missing row grants 0), −1 for an id
// without a row, −2 when the type is placed with the same or a higher id (nothing changes).
int64_t PlaceStatue(SprotoType::player::Museum& museum, int64_t id, const table::Config& config);

// ---- facilities ----

enum class FacilityUpgrade { Ok, LevelFull, NeedAge, NotEnoughItems };
std::string FacilityUpgradeTip(FacilityUpgrade result);
// next: the MuseumFacility row of the next level (nullptr: full). held: the player's count of an
// item id.
FacilityUpgrade CheckFacilityUpgrade(const SprotoType::player::Museum& museum, const table::MuseumFacilityDefine* next,
                                     const std::function<int64_t(int64_t itemId)>& held);
// The current level of a facility type, or nothing when it is not owned.
std::optional<int64_t> FacilityLevel(const SprotoType::player::Museum& museum, int64_t type);
// The NumberN of the facility's row at its owned level (level 0 when not owned); 0 without a row.
int32_t FacilityAttr(const SprotoType::player::Museum& museum, int64_t type, const table::Config& config);
// Owns, at level 0, every facility type of the table (in order of first appearance) that is not
// owned, has a level-0 row and whose row's MuseumLevel the museum has reached.
void UnlockFacilities(SprotoType::player::Museum& museum, const table::Config& config);
// Raises the facility's level by 1 (adding it at level 1 if absent) and returns the new level.
int64_t UpgradeFacility(SprotoType::player::Museum& museum, int64_t type);

// ---- silver ----

inline constexpr int64_t kCollectDuration = 10;  // MuseumSystem.kCollectDuration, seconds
// Silver per 10 s unit, in single precision: (Window + yields x Wall / 10000) / 3600 x 10, the
// product of the yields and the Wall a 32-bit product that wraps.
float SilverPerUnit(int32_t windowEffect, int32_t statueYieldSum, int32_t wallEffect);
// The sum of the SilverYield of the placed statues' rows (waiting ones do not count), wrapping.
int32_t StatueYieldSum(const SprotoType::player::Museum& museum, const table::Config& config);
// The silver stored at `time`: whole units since collect_time times the output, its fraction cut,
// at most the capacity and never below 0.
int32_t StoredSilver(const SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity);
// The units a collect can take at `time`: the units since collect_time, at most those that fill
// the store (`fullUnits`, rounded up); 0 when the output or fullUnits would not give a store.
int64_t AccruedSilverUnits(const SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity);
// One collect: the top tier of the store is taken and collect_time moves so that the units not
// taken stay stored. `count` 0 with `collected` false: nothing changed (under 10 s, no output, or
// a store that no unit fills).
struct SilverCollect {
    bool collected = false;
    int32_t count = 0;
    int64_t taken = 0;      // units stored, at most fullUnits
    int64_t fullUnits = 0;  // units that fill the store
    int32_t fill = 0;       // tenths of a full store, 0 to 10
    int64_t take = 0;       // units taken by this collect
};
SilverCollect CollectSilver(SprotoType::player::Museum& museum, int64_t time, float perUnit, int32_t capacity);

// ---- tourist counters ----

// The day's limits are MuseumDropSilverDay and MuseumDropPropsDay of the common row: a drop needs
// the day's dropped and picked-up counts below it.
inline bool SilverDropAllowed(const SprotoType::player::Museum& m, const table::CommonDefine& common) {
    return m.drop_silver_count() < common.MuseumDropSilverDay && m.pickup_silver_count() < common.MuseumDropSilverDay;
}
inline bool PropsDropAllowed(const SprotoType::player::Museum& m, const table::CommonDefine& common) {
    return m.drop_props_count() < common.MuseumDropPropsDay && m.pickup_props_count() < common.MuseumDropPropsDay;
}
// A pickup counts and grants only below the day's limit (returns whether it grants).
bool PickUpSilver(SprotoType::player::Museum& museum, const table::CommonDefine& common);
bool PickUpProps(SprotoType::player::Museum& museum, const table::CommonDefine& common);
void MuseumDayChange(SprotoType::player::Museum& museum);

}  // namespace museum
