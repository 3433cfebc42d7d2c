#pragma once
// Rules over the personal part as the client reads it at load: which unfinished battle to offer,
// the unfinished daily zone, automatic play, the invasion window, daily counters and prices,
// task counters, daily tasks and their reward boxes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "protocol/SprotoType.h"

namespace protocol::player {

using sp = SprotoType::player;

// ---- resuming an unfinished battle ----

enum class ResumeKind { None, DailyZone, Campaign, Dungeon, ClimbingTower };
struct ResumeOffer {
    ResumeKind kind = ResumeKind::None;
    int64_t battleType = 0;
    int64_t checkPoint = 0;     // Campaign: unfinish_pve_id
    std::string dungeonLogId;   // Dungeon: unfinish_dungen_id
    int64_t climbLevel = 0;     // ClimbingTower: unfinish_id
};
inline constexpr int64_t kResumeMinCheckPoint = 18;  // a check point of 18 or less never resumes
// The first rule that applies wins: a log of the client's replay version and no running guide;
// its battle type (mode / 100000); daily zone (5) restored at load; campaign types 1, 2, 6 with a
// check point above 18; dungeon (7) with a log id; climbing tower (9) with an unfinished level.
ResumeOffer ChooseResumption(const sp::Personal& personal, std::string_view repVersion, int64_t runningGuideId,
                             bool dailyZoneRestored);

// Only with an unfinished zone id above 0 and a zone record whose id is not 0.
bool RestoresUnfinishedZone(const sp::Personal& personal);

// ---- automatic play, invasion window, daily reset ----

// The end of automatic play is the load's game clock plus advai_end_ts; available while ahead.
inline int64_t AutoPlayEnd(int64_t advai_end_ts, int64_t loadClock) { return loadClock + advai_end_ts; }
inline bool AutoPlayAvailable(int64_t autoPlayEnd, int64_t gameClock) { return autoPlayEnd > gameClock; }
// 0 = no end given: fighting stays allowed; a non-zero second, once reached, disables it.
inline bool InvadeFightAllowed(int64_t invade_reset_time, int64_t gameClock) {
    return invade_reset_time == 0 || gameClock < invade_reset_time;
}
// Seconds to the daily reset, or nothing once it is past ("TimeOver").
std::optional<int64_t> DailyResetCountdown(int64_t daily_version, int64_t gameClock);
// The climbing-tower window counts to the reset, and once it is past to the same time a day later.
int64_t ClimbWindowCountdown(int64_t daily_version, int64_t gameClock);

// ---- counters bought or exchanged per day ----

// Element n of the price list for the (n+1)-th purchase; none once n reaches the list's length
// (the daily limit, "UI_TodayCannotBuy"). A negative count prices nothing either.
std::optional<int64_t> NextTicketPrice(const std::vector<int64_t>& prices, int64_t bought);
// Crystal-for-silver: with n exchanges made, cost element n of CrystalGetSilverUseCrystal and
// gain element n of CrystalGetSilver; none once n reaches CrystalGetSilver's length (or the cost
// list is shorter).
std::optional<std::pair<int64_t, int64_t>> NextSilverExchange(const std::vector<int64_t>& useCrystal,
                                                             const std::vector<int64_t>& getSilver, int64_t made);
// Piece exchanges are refused ("UI_ExchangeFrequencyZero") at the limit or above.
inline bool PieceExchangeAllowed(int64_t made, int64_t limit) { return made < limit; }
// Buying a dungeon ticket: one more bought, one more attempt.
void BuyDungeonTicket(sp::Personal& personal);
// Day change: bought dungeon tickets back to 0, attempts at least the daily maximum, today's
// capped campaign reward back to 0.
void DungeonAndGemsDayChange(sp::Personal& personal, int64_t dungenMaxCount);
// Starting a dungeon battle: an attempt left ("Dungeons_Max") and the energy.
enum class DungeonCheck { Ok, NoAttempts, NotEnoughEnergy };
DungeonCheck CheckDungeonStart(const sp::Personal& personal, int64_t energy, int64_t usePower);
// The social-network invite reward to claim next: its 0-based position among the Type 6 rows,
// or nothing once all four (progress above 3) are claimed.
std::optional<int64_t> NextInviteReward(int64_t facebook_invite_award_progress);
inline constexpr int64_t kInviteRewardCount = 4;

// ---- task counters, daily tasks, reward boxes ----

inline constexpr int64_t kTaskTypeWinPvp = 13;
inline constexpr int64_t kTaskTypeFortifiedTime = 26;
// The running count of a task type (0 when the server sent none).
int64_t TaskCacheValue(const sp::Personal& personal, int64_t taskType);

// Daily task progress by id, in map order. The task manager already holding an id logs
// "服务器下发每日任务重复" and goes on.
base::OrderedMap<int64_t, int64_t> LoadDailyTasks(const sp::Personal& personal,
                                                  base::OrderedMap<int64_t, int64_t> alreadyHeld = {});

enum class DailyBoxStatus { UnReach = 0, Reach = 1, Get = 2 };
// Box i (1..3): Get when its bit (1, 2, 4) is set in progress; else Reach when the finished task
// count reaches the i-th DailyTaskReward threshold; else UnReach. progress of 8 or more is logged
// and read by the same bits.
std::array<DailyBoxStatus, 3> DailyBoxes(int64_t progress, int64_t finishedTasks, const std::vector<int64_t>& thresholds);
// The number of the day's tasks whose value has reached their Number (rows: id -> Number).
int64_t FinishedDailyTasks(const base::OrderedMap<int64_t, int64_t>& progress,
                           const base::OrderedMap<int64_t, int64_t>& numbers);

}  // namespace protocol::player
