#pragma once
// Rules over the mode and PvP state records of the personal part: energy regeneration and
// purchase, guide progress, seasons, the climbing tower, PvE challenge counts and the PvP chest
// grooves. Live objects (climbing tower, grooves, seasons) are changed in place through setters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/SprotoType.h"

namespace protocol::player {

using sp = SprotoType::player;

// ---- energy ----

struct EnergyTable {
    int64_t PowerMax = 0;
    int64_t AutoPowerTime = 0;
    int64_t AutoPower = 0;
};

// The regeneration countdown, run once a frame once the player is loaded.
class EnergyRegen {
public:
    // Returns the energy to add this frame (AutoPower when a regeneration falls due, the caller
    // then sends the regeneration request), else 0.
    int64_t Tick(int64_t energy, int64_t regen_time, int64_t gameClock, double unscaledDelta,
                 const EnergyTable& table);
    // The main screen shows it while the energy is below PowerMax.
    double Countdown() const { return m_countdown; }
    bool Started() const { return m_started; }

private:
    bool m_started = false;
    double m_countdown = 0;
};

// The server's energy count wins; a disagreement is logged.
int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount);

// The crystal price of the next energy purchase: element n - left_buy_count of the n prices.
// No purchase left (below 1) gives nothing ("UI_LiverPay_Empty"). More purchases left than there
// are prices would index before the list: the first price is charged.
std::optional<int64_t> NextEnergyPrice(const std::vector<int64_t>& prices, int64_t left_buy_count);

// The advertisement for energy is offered once the game clock has passed start_ads_time. A click
// before that sends nothing and logs "time error".
bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock);
bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock);

// ---- guide ----

inline constexpr int64_t kFirstGuideId = 2;
// Whether the first guide counts as finished when entering the game (guides on and kept on the
// server): no guide_progress counts as finished; otherwise finished when excuted_ids holds 2 (an
// absent list reads as empty, so not finished).
bool FirstGuideFinished(const std::shared_ptr<sp::GuideProgress>& progress);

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
const sp::Season& SeasonOf(const sp::Personal& personal, int64_t battleType);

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
SeasonPushEffects ApplySeasonPush(sp::Personal& personal, int64_t type, int64_t update_season, int64_t end_time);

// ---- climbing tower ----

// The climbing tower as the live object of its manager: created in the record when absent, so
// that a new player's record without it loads and later changes land in the record.
std::shared_ptr<sp::ClimbingTower> LiveClimbingTower(sp::Personal& personal);

enum class ClimbCheck { Ok, NoClimbsLeft, LevelTooHigh, NotEnoughEnergy };
// The tip shown for a refused climb ("" for Ok).
std::string ClimbCheckTip(ClimbCheck check);
// A level above id needs a climb left, at most id + 1, and the energy; a cleared level needs nothing.
ClimbCheck CheckClimb(const sp::ClimbingTower& tower, int64_t level, int64_t energy, int64_t usePower);
// A win (stars at least 1) of a level above id costs one climb and clears the level.
void ClimbBattleEnd(sp::ClimbingTower& tower, int64_t level, int64_t stars);
// After a won battle the next level is offered while climbs are left and the level is not the last.
inline bool OffersNextClimb(const sp::ClimbingTower& tower, int64_t level, int64_t lastLevel) {
    return tower.count() > 0 && level != lastLevel;
}
// Day change: count becomes at least ClimbingTowerMaxCount; the day's bought tickets return to 0.
void ClimbDailyReset(sp::ClimbingTower& tower, sp::Personal& personal, int64_t maxCount);
// A bought ticket (also counted in buy_climb_count) or a ticket item adds climbs.
void BuyClimbTicket(sp::ClimbingTower& tower, sp::Personal& personal);
void AddClimbTickets(sp::ClimbingTower& tower, int64_t count);
inline bool ClimbRedPoint(const sp::ClimbingTower& tower) { return tower.count() > 0; }

// ---- PvE challenge counts ----

// The counts by check point, as PveSystem keeps them (absent list: none).
base::OrderedMap<int64_t, int64_t> LoadPveChallenges(const sp::Personal& personal);
// Every end screen of a campaign battle adds 1, won or lost.
void CountPveChallenge(base::OrderedMap<int64_t, int64_t>& counts, int64_t pve_id);

// ---- PvP chest grooves ----

inline constexpr int64_t kGrooveOpen = 0;
inline constexpr int64_t kGrooveTaken = 1;
inline constexpr int64_t kGrooveLocked = 2;
// The groove table by idx, sharing the record's groove objects (absent list: no grooves).
using GrooveTable = base::OrderedMap<int64_t, std::shared_ptr<sp::PvpChestGroove>>;
GrooveTable LoadGrooves(const sp::Personal& personal);
// A won match takes the chest of the open groove with the lowest idx; false when none is open.
bool TakeChestOnWin(GrooveTable& grooves);
// Upgrading the museum's chest facility opens the locked groove with the lowest idx.
bool OpenLockedGroove(GrooveTable& grooves);
// A bought monthly card opens the locked grooves base + 1 to base + extra, no further than the last.
void OpenMonthlyCardGrooves(GrooveTable& grooves, int64_t baseCount, int64_t extraCount);
// Each groove of a reply replaces the one with the same idx, or is added under it.
void ApplyServerGrooves(GrooveTable& grooves, const std::vector<std::shared_ptr<sp::PvpChestGroove>>& reply);
// Boxes shown: grooves open or taken. The PvP entry's red point: any groove open.
int64_t GrooveBoxesShown(const GrooveTable& grooves);
bool GrooveRedPoint(const GrooveTable& grooves);

}  // namespace protocol::player
