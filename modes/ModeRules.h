#pragma once
// Rules over the mode state records of the personal part: seasons, the climbing tower and the
// PvE challenge counts. Live objects (climbing tower, seasons) are changed in place through
// setters.
#include <cstdint>
#include <memory>
#include <string>

#include "base/OrderedMap.h"
#include "config/gen/TableRecords.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"

namespace modes {

// ---- seasons ----

inline constexpr int64_t kSeasonConfirmSeconds = 120;
// Map choice of a seasonal battle: term mod the number of maps (never negative). No maps: -1.
int64_t SeasonMapIndex(int64_t term, int64_t mapCount);
// Starting a seasonal battle with less than 120 s left (or the season past) asks first.
inline bool SeasonNeedsConfirm(int64_t end_time, int64_t gameClock) {
    return end_time - gameClock < kSeasonConfirmSeconds;
}
// Whole minutes left for the confirmation text, and the countdowns: never below 0.
int64_t SeasonMinutesLeft(int64_t end_time, int64_t gameClock);
int64_t SeasonCountdown(int64_t end_time, int64_t gameClock);

// The season of a battle type. A missing entry reads as an empty season (end_time 0, term 0).
const SprotoType::player::Season& SeasonOf(const SprotoType::player::Personal& personal, int64_t battleType);

// What a season push asks of the other systems after it changed the season in place.
struct SeasonPushEffects {
    bool clearEndlessRanks = false;        // type 2
    bool resetEndlessCheckPoints = false;  // type 2: check points of level 10001 and up lose stars and score
    bool clearLadderRank = false;          // type 6
    bool clearDungeonRank = false;         // type 7
    bool dropUnfinishedLog = false;        // the unfinished log's battle type equals the push's type
};
inline constexpr int64_t kEndlessCheckPointLevel = 10001;
// Sets term and end_time in the season of `type`; a season the record lacks is added.
SeasonPushEffects ApplySeasonPush(SprotoType::player::Personal& personal, int64_t type, int64_t update_season,
                                  int64_t end_time);

// ---- climbing tower ----

// The climbing tower as the live object of its manager: created in the record when absent, so
// that a new player's record without it loads and later changes land in the record.
std::shared_ptr<SprotoType::player::ClimbingTower> LiveClimbingTower(SprotoType::player::Personal& personal);

enum class ClimbCheck { Ok, NoClimbsLeft, LevelTooHigh, NotEnoughEnergy };
// The tip shown for a refused climb ("" for Ok).
std::string ClimbCheckTip(ClimbCheck check);
// A level above id needs a climb left, at most id + 1, and the energy; a cleared level needs nothing.
ClimbCheck CheckClimb(const SprotoType::player::ClimbingTower& tower, int64_t level, int64_t energy, int64_t usePower);
// A win (stars at least 1) of a level above id costs one climb and clears the level.
void ClimbBattleEnd(SprotoType::player::ClimbingTower& tower, int64_t level, int64_t stars);
// After a won battle the next level is offered while climbs are left and the level is not the last.
inline bool OffersNextClimb(const SprotoType::player::ClimbingTower& tower, int64_t level, int64_t lastLevel) {
    return tower.count() > 0 && level != lastLevel;
}
// Day change: count becomes at least ClimbingTowerMaxCount; the day's bought tickets return to 0.
void ClimbDailyReset(SprotoType::player::ClimbingTower& tower, SprotoType::player::Personal& personal,
                     const table::CommonDefine& common);
// A bought ticket (also counted in buy_climb_count) or a ticket item adds climbs.
void BuyClimbTicket(SprotoType::player::ClimbingTower& tower, SprotoType::player::Personal& personal);
void AddClimbTickets(SprotoType::player::ClimbingTower& tower, int64_t count);
inline bool ClimbRedPoint(const SprotoType::player::ClimbingTower& tower) { return tower.count() > 0; }

// ---- PvE challenge counts ----

// The counts by check point, as PveSystem keeps them (absent list: none).
base::OrderedMap<int64_t, int64_t> LoadPveChallenges(const SprotoType::player::Personal& personal);
// Every end screen of a campaign battle adds 1, won or lost.
void CountPveChallenge(base::OrderedMap<int64_t, int64_t>& counts, int64_t pve_id);

}  // namespace modes
