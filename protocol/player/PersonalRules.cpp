/*
 * Decides from the personal record what to resume, what the next purchase costs and how far the
 * daily tasks are. Most functions only read; BuyDungeonTicket and DungeonAndGemsDayChange write to
 * the record. Where nothing applies, the optional results are empty. For daily tasks,
 * LoadDailyTasks yields the progress map, FinishedDailyTasks counts the entries that reached their
 * number, and DailyBoxes turns such a count into box states.
 */
#include "protocol/player/PersonalRules.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "protocol/player/RecordAccess.h"

namespace protocol::player {

ResumeOffer ChooseResumption(const sp::Personal& personal, std::string_view repVersion, int64_t runningGuideId,
                             bool dailyZoneRestored) {
    ResumeOffer offer;
    const auto& log = personal.unfinish_log();
    if (!log || log->version() != repVersion || runningGuideId != 0) {
        return offer;
    }
    // The mode number is cut to 32 bits before the division, as the battle set-up does.
    int64_t type = static_cast<int32_t>(log->mode()) / 100000;
    // Set before a kind is chosen, so an offer of kind None may still carry a battle type; callers
    // must test kind. A mode of 700012 gives type 7.
    offer.battleType = type;
    if (type == 5 && dailyZoneRestored) {
        offer.kind = ResumeKind::DailyZone;
    } else if (personal.unfinish_pve_id() > kResumeMinCheckPoint && (type == 1 || type == 2 || type == 6)) {
        offer.kind = ResumeKind::Campaign;
        offer.checkPoint = personal.unfinish_pve_id();
    } else if (!personal.unfinish_dungen_id().empty() && type == 7) {
        offer.kind = ResumeKind::Dungeon;
        offer.dungeonLogId = personal.unfinish_dungen_id();
    } else if (OrEmpty(personal.climbing_tower()).unfinish_id() > 0 && type == 9) {
        offer.kind = ResumeKind::ClimbingTower;
        // Dereferenced without a null test of its own: this relies on the condition above, where
        // an absent tower has to read as unfinish_id 0.
        offer.climbLevel = personal.climbing_tower()->unfinish_id();
    }
    return offer;
}

bool RestoresUnfinishedZone(const sp::Personal& personal) {
    const auto& zone = personal.instance_zone_battle_info();
    return personal.unfinish_instance_zone_id() > 0 && zone && zone->id() != 0;
}

std::optional<int64_t> DailyResetCountdown(int64_t daily_version, int64_t gameClock) {
    if (gameClock >= daily_version) {
        return std::nullopt;
    }
    return daily_version - gameClock;
}

int64_t ClimbWindowCountdown(int64_t daily_version, int64_t gameClock) {
    // With daily_version 100000 and a clock of 100500 the target is 186400, leaving 85900 seconds.
    // More than a day past the reset, the clamp below gives 0.
    int64_t target = gameClock >= daily_version ? daily_version + 86400 : daily_version;
    return std::max<int64_t>(target - gameClock, 0);
}

std::optional<int64_t> NextTicketPrice(const std::vector<int64_t>& prices, int64_t bought) {
    // The size is cast to signed so that the comparison stays signed. For prices 10, 20, 30 a
    // count of 2 gives 30 and a count of 3 gives nothing.
    if (bought < 0 || bought >= static_cast<int64_t>(prices.size())) {
        return std::nullopt;
    }
    return prices[static_cast<size_t>(bought)];
}

std::optional<std::pair<int64_t, int64_t>> NextSilverExchange(const std::vector<int64_t>& useCrystal,
                                                             const std::vector<int64_t>& getSilver, int64_t made) {
    if (made < 0 || made >= static_cast<int64_t>(getSilver.size()) || made >= static_cast<int64_t>(useCrystal.size())) {
        return std::nullopt;
    }
    auto n = static_cast<size_t>(made);
    return std::make_pair(useCrystal[n], getSilver[n]);
}

void BuyDungeonTicket(sp::Personal& personal) {
    personal.buy_dungen_count(personal.buy_dungen_count() + 1);
    personal.dungen_attend_remain(personal.dungen_attend_remain() + 1);
}

void DungeonAndGemsDayChange(sp::Personal& personal, int64_t dungenMaxCount) {
    personal.buy_dungen_count(0);
    // Attempts above the maximum are kept: with a maximum of 3, 5 stay 5 and 1 becomes 3.
    personal.dungen_attend_remain(std::max(personal.dungen_attend_remain(), dungenMaxCount));
    personal.limited_daily_obtain_gems(0);
}

DungeonCheck CheckDungeonStart(const sp::Personal& personal, int64_t energy, int64_t usePower) {
    // Attempts are tested before energy, so a player short of both gets NoAttempts.
    if (personal.dungen_attend_remain() < 1) {
        return DungeonCheck::NoAttempts;
    }
    if (energy < usePower) {
        return DungeonCheck::NotEnoughEnergy;
    }
    return DungeonCheck::Ok;
}

std::optional<int64_t> NextInviteReward(int64_t progress) {
    if (progress < 0 || progress >= kInviteRewardCount) {
        return std::nullopt;
    }
    return progress;
}

int64_t TaskCacheValue(const sp::Personal& personal, int64_t taskType) {
    const auto& cache = personal.task_cache();
    auto it = cache.find(taskType);
    // A null entry reads as 0, like a missing one.
    return it != cache.end() && it->second ? it->second->value() : 0;
}

base::OrderedMap<int64_t, int64_t> LoadDailyTasks(const sp::Personal& personal,
                                                  base::OrderedMap<int64_t, int64_t> held) {
    for (const auto& [id, task] : personal.daily_task_cache()) {
        if (!task) {
            continue;
        }
        // The id inside the task decides, not the key of the map. On a duplicate the value already
        // held stays. Since held was passed by value, the result is a merged map.
        if (held.contains(task->id())) {
            base::LogError("服务器下发每日任务重复");
            continue;
        }
        held[task->id()] = task->value();
    }
    return held;
}

std::array<DailyBoxStatus, 3> DailyBoxes(int64_t progress, int64_t finishedTasks, const std::vector<int64_t>& thresholds) {
    // Three boxes use three bits, so regular values run from 0 to 7.
    if (progress >= 8) {
        base::LogWarning(base::Format("daily task progress out of range: {0}", progress));
    }
    std::array<DailyBoxStatus, 3> boxes{};
    for (size_t i = 0; i < 3; ++i) {
        // The claimed bit goes first, so a claimed box stays Get whatever the task count. With
        // progress 5 (binary 101), thresholds 2, 4, 6 and 4 finished tasks, boxes 0 and 2 are Get
        // and box 1 is Reach. A box without a threshold can only be Get or UnReach.
        if ((progress >> i) & 1) {
            boxes[i] = DailyBoxStatus::Get;
        } else if (i < thresholds.size() && finishedTasks >= thresholds[i]) {
            boxes[i] = DailyBoxStatus::Reach;
        } else {
            boxes[i] = DailyBoxStatus::UnReach;
        }
    }
    return boxes;
}

int64_t FinishedDailyTasks(const base::OrderedMap<int64_t, int64_t>& progress,
                           const base::OrderedMap<int64_t, int64_t>& numbers) {
    int64_t n = 0;
    for (const auto& [id, value] : progress) {
        // A task without a row in numbers never counts as finished.
        auto row = numbers.find(id);
        if (row != numbers.end() && value >= row->second) {
            ++n;
        }
    }
    return n;
}

}  // namespace protocol::player
