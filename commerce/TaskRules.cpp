/*
 * Applies the rules of achievements, main tasks, daily tasks and the battle pass straight to the
 * player's protocol records and the config rows. Nothing here reads a manager or sends a message;
 * callers pass in scores, clock and tables and get back a changed record or a result. The claim
 * functions only mark or restructure records, so the matching test, such as FreeClaimable before
 * ClaimFree, is up to the caller. Record ids have 64 bits and go through player::TableKey before
 * they are used to look up a row.
 */
#include "commerce/TaskRules.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "player/RecordAccess.h"

namespace commerce {

bool AddAchievementPoints(SprotoType::player::Ach& ach, int64_t amount) {
    if (ach.ach_id() == kAchCollectCrystal) {
        // The amount is a total here, so an equal or lower one changes nothing: 50 held and 40
        // given stays 50.
        if (amount <= ach.point()) return false;
        ach.point(amount);
        return true;
    }
    if (ach.ach_id() == kAchPassPve) {
        ach.point(ach.point() + amount);
        return true;
    }
    return false;
}

bool AchievementClaimable(const SprotoType::player::Ach& ach, int64_t maxLevel, int64_t nextLevelCondition) {
    return ach.get_level() < maxLevel && ach.point() >= nextLevelCondition;
}

void AddTaskValue(SprotoType::player::Task& task, int64_t amount, int64_t target) {
    task.value(std::min(task.value() + amount, target));
}

int64_t PositionClaims(const SprotoType::player::BattlePass& pass, int64_t position) {
    const auto& positions = pass.reward_position();
    auto it = positions.find(position);
    // A missing entry and an empty handle both read as 0, which neither FreeClaimed nor
    // PaidClaimed accepts, so the position counts as unclaimed.
    return it != positions.end() && it->second ? it->second->type() : 0;
}

bool FreeClaimable(const SprotoType::player::BattlePass& pass, int64_t position, int64_t score, int64_t integral) {
    return PositionReached(score, integral) && !FreeClaimed(PositionClaims(pass, position));
}

bool PaidClaimable(const SprotoType::player::BattlePass& pass, int64_t position, int64_t score, int64_t integral,
                   int64_t gameClock) {
    return PassActive(pass, gameClock) && PositionReached(score, integral) &&
           !PaidClaimed(PositionClaims(pass, position));
}

namespace {

std::shared_ptr<SprotoType::player::BattlePass::Position>& PositionEntry(SprotoType::player::BattlePass& pass,
                                                                         int64_t position) {
    // operator[] puts an empty handle in the map for a new position, so it is filled at once.
    // Plain queries go through PositionClaims, which adds no entry.
    auto& entry = pass.mutable_reward_position()[position];
    if (!entry) {
        entry = std::make_shared<SprotoType::player::BattlePass::Position>();
        entry->id(position);
    }
    return entry;
}

}  // namespace

void ClaimFree(SprotoType::player::BattlePass& pass, int64_t position) {
    auto& entry = PositionEntry(pass, position);
    // From 0 this gives 1, from 2 it gives 3; a repeated claim leaves 1 or 3 as it was.
    entry->type(PaidClaimed(entry->type()) ? kClaimedBoth : kClaimedFree);
}

void ClaimPaid(SprotoType::player::BattlePass& pass, int64_t position) {
    auto& entry = PositionEntry(pass, position);
    entry->type(FreeClaimed(entry->type()) ? kClaimedBoth : kClaimedPaid);
}

}  // namespace commerce

namespace commerce {

std::vector<int64_t> ClaimGroupTask(SprotoType::player::Personal& personal, int64_t groupId, int64_t taskId,
                                    const table::Config& config) {
    std::vector<int64_t> added;
    auto& groups = personal.mutable_task_groups();
    auto it = groups.find(groupId);
    if (it == groups.end() || !it->second) {
        return added;
    }
    auto group = it->second;
    group->mutable_tasks().erase(taskId);
    if (!group->tasks().empty()) {
        return added;
    }
    groups.erase(groupId);
    // The emptied group is already gone at this point; an id that gives no key, or has no row,
    // just ends the chain.
    std::optional<int32_t> key = player::TableKey(groupId);
    const table::TaskGroupDefine* row = key ? config.GetTaskGroupByid(*key) : nullptr;
    if (row == nullptr) {
        return added;
    }
    for (int32_t next : row->AfterGroup) {
        auto g = std::make_shared<SprotoType::player::TaskGroup>();
        g->group_id(next);
        if (const table::TaskGroupDefine* nextRow = config.GetTaskGroupByid(next)) {
            for (int32_t id : nextRow->Tasks) {
                auto t = std::make_shared<SprotoType::player::Task>();
                t->task_id(id);
                t->value(0);
                g->mutable_tasks()[id] = t;
            }
        }
        // A following group already held under this id is replaced, its progress starting over at
        // 0.
        groups[next] = g;
        added.push_back(next);
    }
    return added;
}

}  // namespace commerce

namespace commerce {

int64_t TaskCacheValue(const SprotoType::player::Personal& personal, int64_t taskType) {
    const auto& cache = personal.task_cache();
    auto it = cache.find(taskType);
    return it != cache.end() && it->second ? it->second->value() : 0;
}

base::OrderedMap<int64_t, int64_t> LoadDailyTasks(const SprotoType::player::Personal& personal,
                                                  base::OrderedMap<int64_t, int64_t> held) {
    for (const auto& [id, task] : personal.daily_task_cache()) {
        if (!task) {
            continue;
        }
        // The id inside the record decides, not the map key, and the value held first is kept.
        if (held.contains(task->id())) {
            base::LogError("服务器下发每日任务重复");
            continue;
        }
        held[task->id()] = task->value();
    }
    return held;
}

std::array<DailyBoxStatus, 3> DailyBoxes(int64_t progress, int64_t finishedTasks, const table::CommonDefine& common) {
    const std::vector<int32_t>& thresholds = common.DailyTaskReward;
    if (progress >= 8) {
        base::LogWarning("服务器下发的每日进度为" + std::to_string(progress));
    }
    std::array<DailyBoxStatus, 3> boxes{};
    for (size_t i = 0; i < 3; ++i) {
        // With progress 5 (binary 101) boxes 1 and 3 are Get; box 2 is Reach if 4 tasks are
        // finished and its threshold is 4.
        if ((progress >> i) & 1) {
            boxes[i] = DailyBoxStatus::Get;
        } else if (i < thresholds.size() && finishedTasks >= thresholds[i]) {
            boxes[i] = DailyBoxStatus::Reach;
        } else {
            // Also the result for a box whose threshold is missing from a short list.
            boxes[i] = DailyBoxStatus::UnReach;
        }
    }
    return boxes;
}

int64_t FinishedDailyTasks(const base::OrderedMap<int64_t, int64_t>& progress, const table::Config& config) {
    int64_t n = 0;
    for (const auto& [id, value] : progress) {
        std::optional<int32_t> key = player::TableKey(id);
        const table::DailyTaskDefine* row = key ? config.GetDailyTaskByid(*key) : nullptr;
        if (row != nullptr && value >= row->Number) {
            ++n;
        }
    }
    return n;
}

}  // namespace commerce
