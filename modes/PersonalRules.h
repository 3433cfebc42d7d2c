#pragma once
// Rules over the personal part that the mode managers read: which unfinished battle to offer,
// the unfinished daily zone, automatic play, the invasion window, the daily countdowns, ticket
// prices and the dungeon's attempts.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/gen/TableRecords.h"
#include "protocol/player/personal.h"

namespace modes {

// ---- resuming an unfinished battle ----

enum class ResumeKind { None, DailyZone, Campaign, Dungeon, ClimbingTower };
struct ResumeOffer {
    ResumeKind kind = ResumeKind::None;
    int64_t battleType = 0;
    int64_t checkPoint = 0;    // Campaign: unfinish_pve_id
    std::string dungeonLogId;  // Dungeon: unfinish_dungen_id
    int64_t climbLevel = 0;    // ClimbingTower: unfinish_id
};
inline constexpr int64_t kResumeMinCheckPoint = 18;  // a check point of 18 or less never resumes
// The first rule that applies wins: a log of the client's replay version and no running guide;
// its battle type (mode / 100000); daily zone (5) restored at load; campaign types 1, 2, 6 with a
// check point above 18; dungeon (7) with a log id; climbing tower (9) with an unfinished level.
ResumeOffer ChooseResumption(const SprotoType::player::Personal& personal, std::string_view repVersion,
                             int64_t runningGuideId, bool dailyZoneRestored);

// Only with an unfinished zone id above 0 and a zone record whose id is not 0.
bool RestoresUnfinishedZone(const SprotoType::player::Personal& personal);

// ---- automatic play, invasion window, daily reset ----

// The end of automatic play is the load's game clock plus advai_end_ts; available while ahead.
inline int64_t AutoPlayEnd(int64_t advai_end_ts, int64_t loadClock) { return loadClock + advai_end_ts; }
inline bool AutoPlayAvailable(int64_t autoPlayEnd, int64_t gameClock) { return autoPlayEnd > gameClock; }
// 0 = no end given: fighting stays allowed; a non-zero second, once reached, disables it.
inline bool InvadeFightAllowed(int64_t invade_reset_time, int64_t gameClock) {
    return invade_reset_time == 0 || gameClock < invade_reset_time;
}
// Seconds to the daily reset (0 at the reset itself), or nothing once it is past ("TimeOver").
std::optional<int64_t> DailyResetCountdown(int64_t daily_version, int64_t gameClock);
// The climbing-tower window counts to the reset (0 at the reset itself), and once it is past to
// the same time a day later.
int64_t ClimbWindowCountdown(int64_t daily_version, int64_t gameClock);

// ---- counters bought or exchanged per day ----

// Element n of the price list for the (n+1)-th purchase; none once n reaches the list's length
// (the daily limit, "UI_TodayCannotBuy"). A negative count prices nothing either.
// The lists are ClimbingTowerAddTicket and DungenAddTicket of the common row.
std::optional<int64_t> NextTicketPrice(const std::vector<int32_t>& prices, int64_t bought);
// Buying a dungeon ticket: one more bought, one more attempt.
void BuyDungeonTicket(SprotoType::player::Personal& personal);
// Day change: bought dungeon tickets back to 0, attempts at least DungenMaxCount, today's capped
// campaign reward back to 0.
void DungeonAndGemsDayChange(SprotoType::player::Personal& personal, const table::CommonDefine& common);
// Starting a dungeon battle: an attempt left ("Dungeons_Max") and the energy.
enum class DungeonCheck { Ok, NoAttempts, NotEnoughEnergy };
DungeonCheck CheckDungeonStart(const SprotoType::player::Personal& personal, int64_t energy, int64_t usePower);

}  // namespace modes
