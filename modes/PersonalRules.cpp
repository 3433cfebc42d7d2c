/*
 * Decides from a player's personal record which unfinished battle to offer, and handles daily
 * countdowns, ticket prices and dungeon attempts. The checks and countdowns only read and report,
 * while BuyDungeonTicket and DungeonAndGemsDayChange write to the record. Price lookup and
 * purchase are separate steps: NextTicketPrice charges nothing, and BuyDungeonTicket checks no
 * price or limit.
 */
#include "modes/PersonalRules.h"

#include <algorithm>

#include "player/RecordAccess.h"
#include "protocol/battle/battle_log.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/zones.h"

namespace modes {

ResumeOffer ChooseResumption(const SprotoType::player::Personal& personal, std::string_view repVersion,
                             int64_t runningGuideId, bool dailyZoneRestored) {
    ResumeOffer offer;
    const auto& log = personal.unfinish_log();
    if (!log || log->version() != repVersion || runningGuideId != 0) {
        return offer;
    }
    // The mode number is cut to 32 bits before the division, as the battle set-up does.
    int64_t type = static_cast<int32_t>(log->mode()) / 100000;
    // Set before a rule is chosen, so an offer can carry a battle type while its kind is still
    // None. Callers must test kind, not battleType.
    offer.battleType = type;
    if (type == 5 && dailyZoneRestored) {
        offer.kind = ResumeKind::DailyZone;
    } else if (personal.unfinish_pve_id() > kResumeMinCheckPoint && (type == 1 || type == 2 || type == 6)) {
        offer.kind = ResumeKind::Campaign;
        offer.checkPoint = personal.unfinish_pve_id();
    } else if (!personal.unfinish_dungen_id().empty() && type == 7) {
        offer.kind = ResumeKind::Dungeon;
        offer.dungeonLogId = personal.unfinish_dungen_id();
    } else if (player::OrEmpty(personal.climbing_tower()).unfinish_id() > 0 && type == 9) {
        offer.kind = ResumeKind::ClimbingTower;
        offer.climbLevel = personal.climbing_tower()->unfinish_id();
    }
    return offer;
}

bool RestoresUnfinishedZone(const SprotoType::player::Personal& personal) {
    const auto& zone = personal.instance_zone_battle_info();
    // The null test must come before the id is read, since the zone record can be absent.
    return personal.unfinish_instance_zone_id() > 0 && zone && zone->id() != 0;
}

std::optional<int64_t> DailyResetCountdown(int64_t daily_version, int64_t gameClock) {
    if (gameClock > daily_version) {
        return std::nullopt;
    }
    return daily_version - gameClock;
}

int64_t ClimbWindowCountdown(int64_t daily_version, int64_t gameClock) {
    int64_t left = daily_version - gameClock;
    // One day at most is added: 100 seconds past the reset gives 86300, while more than a day past
    // stays negative and becomes 0 below.
    if (left < 0) left += 86400;
    return std::max<int64_t>(left, 0);
}

std::optional<int64_t> NextTicketPrice(const std::vector<int32_t>& prices, int64_t bought) {
    // Checked before the cast to an unsigned index. With 3 prices, bought counts 0 to 2 have a
    // price and 3 has none.
    if (bought < 0 || bought >= static_cast<int64_t>(prices.size())) {
        return std::nullopt;
    }
    return prices[static_cast<size_t>(bought)];
}

void BuyDungeonTicket(SprotoType::player::Personal& personal) {
    personal.buy_dungen_count(personal.buy_dungen_count() + 1);
    personal.dungen_attend_remain(personal.dungen_attend_remain() + 1);
}

void DungeonAndGemsDayChange(SprotoType::player::Personal& personal, const table::CommonDefine& common) {
    personal.buy_dungen_count(0);
    // Raises the attempts to the daily figure but never lowers them, so surplus bought attempts
    // survive the day change.
    personal.dungen_attend_remain(std::max<int64_t>(personal.dungen_attend_remain(), common.DungenMaxCount));
    personal.limited_daily_obtain_gems(0);
}

DungeonCheck CheckDungeonStart(const SprotoType::player::Personal& personal, int64_t energy, int64_t usePower) {
    // Attempts are tested before energy, so a player short of both gets NoAttempts. Nothing is
    // deducted here.
    if (personal.dungen_attend_remain() < 1) {
        return DungeonCheck::NoAttempts;
    }
    if (energy < usePower) {
        return DungeonCheck::NotEnoughEnergy;
    }
    return DungeonCheck::Ok;
}

}  // namespace modes
