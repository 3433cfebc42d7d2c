#pragma once
// Rules over the museum record, which the museum manager keeps as its live object: keys and ids,
// the load, experience and level, statue targets, facility upgrades, silver and tourist counters.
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
// Kinds 7 and 36 keep the highest check point id reported instead of a running total.
inline bool IsCheckPointKind(int64_t kind) { return kind == 7 || kind == 36; }

// ---- load ----

// Every absent map of the four becomes a present, empty map, so that the museum's rules can add
// to them and the changes stay in the player record.
void LoadMuseum(SprotoType::player::Museum& museum);

// ---- experience ----

// Adds experience, levelling up while it reaches the Exp of the next level's MuseumLevel row (the
// row with Level = level + 1); at the top (no such row) nothing is added, and the level-up that
// reaches the top sets exp to 0. A row whose Exp is not above 0 ends the climb (it would level up
// for ever).
void AddMuseumExp(SprotoType::player::Museum& museum, int64_t amount, const table::Config& config);

// ---- targets ----

// A battle's total for a key: counted kinds add it, kinds 7 and 36 keep the larger check point.
// Returns the new value to report, or nothing when the key has no entry or nothing changed.
std::optional<int64_t> UpdateMuseumAchievement(SprotoType::player::Museum& museum, int64_t key, int64_t amount);
// Opens a target of the next quality: an entry with value 0 unless one exists (counted kinds only).
void OpenMuseumTarget(SprotoType::player::Museum& museum, int64_t kind, int64_t subject);

// ---- statues ----

inline int64_t StatueTypeOf(int64_t id) { return id % kStatueQualityStep; }
// Enters a statue id into unlock_statues, unless the entry of its type in either map already
// matches or exceeds it. Returns whether it entered.
bool UnlockStatue(SprotoType::player::Museum& museum, int64_t id);
// Places the pending statue of a type: it leaves unlock_statues and its id goes into statues. A
// new type grants its MuseumStatue row's MuseumExp; a higher quality grants the MuseumExp of every
// quality above the placed one up to the new one (a missing row grants 0). A pending id not above the placed one is
// dropped and nothing is granted or sent (no value). Returns the placed id and the experience granted.
struct PlacedStatue {
    int64_t id = 0;
    int64_t exp = 0;
};
std::optional<PlacedStatue> PlaceStatue(SprotoType::player::Museum& museum, int64_t type, const table::Config& config);

// ---- facilities ----

enum class FacilityUpgrade { Ok, LevelFull, NeedAge, NotEnoughItems };
std::string FacilityUpgradeTip(FacilityUpgrade result);
// next: the MuseumFacility row of the next level (nullptr: full). held: the player's count of an
// item id.
FacilityUpgrade CheckFacilityUpgrade(const SprotoType::player::Museum& museum, const table::MuseumFacilityDefine* next,
                                     const std::function<int64_t(int64_t itemId)>& held);
// The current level of a facility type, or nothing when it is not unlocked.
std::optional<int64_t> FacilityLevel(const SprotoType::player::Museum& museum, int64_t type);
// The row that gives a facility's effect: its current level's, or the level-0 row when absent.
inline int64_t FacilityEffectRowId(const SprotoType::player::Museum& museum, int64_t type) {
    return FacilityRowId(type, FacilityLevel(museum, type).value_or(0));
}
// Raises the facility's level by 1 (adding it at level 1 if absent) and returns the new level.
int64_t UpgradeFacility(SprotoType::player::Museum& museum, int64_t type);

// ---- silver ----

inline constexpr int64_t kCollectDuration = 10;  // MuseumSystem.kCollectDuration, seconds
// Silver per 10 s unit: (Window + statue yields x Wall / 10000) / 3600 x 10, fractional.
double SilverPerUnit(int64_t windowEffect, int64_t statueYieldSum, int64_t wallEffect);
// Accrued units since collect_time, counted only up to what the store holds (Silver effect).
int64_t AccruedSilverUnits(const SprotoType::player::Museum& museum, int64_t gameClock, double perUnit,
                           int64_t silverCap);
// Takes `taken` of the `accrued` units: returns the silver granted (whole silver, never above the
// store) and sets collect_time back 10 s for each unit left.
int64_t CollectSilver(SprotoType::player::Museum& museum, int64_t gameClock, int64_t accrued, int64_t taken,
                      double perUnit, int64_t silverCap);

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
