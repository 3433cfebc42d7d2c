/*
 * Applies progress and claims to the client's task, achievement and battle pass records, changing
 * them in place. The claimable checks only read, and the claim functions do not call them, so a
 * caller must test before claiming. Battle pass checks and claims meet in the position's type
 * value, where free and paid are tracked separately and then merged.
 */
#include "protocol/player/TaskRules.h"

#include <algorithm>

namespace protocol::player {

void AddAchievementPoints(sp::Ach& ach, int64_t amount) {
    if (ach.ach_id() == kAchCollectCrystal) {
        // With 40 points stored, an amount of 30 leaves 40 here but gives 70 in the other branch.
        ach.point(std::max(ach.point(), amount));
    } else {
        ach.point(ach.point() + amount);
    }
}

bool AchievementClaimable(const sp::Ach& ach, int64_t maxLevel, int64_t nextLevelCondition) {
    return ach.get_level() < maxLevel && ach.point() >= nextLevelCondition;
}

void AddTaskValue(sp::Task& task, int64_t amount, int64_t target) {
    // Capped at the target: 8 plus 5 with target 10 stores 10.
    task.value(std::min(task.value() + amount, target));
}

int64_t PositionClaims(const sp::BattlePass& pass, int64_t position) {
    const auto& positions = pass.reward_position();
    auto it = positions.find(position);
    // A missing position and a null entry both read as 0, meaning nothing claimed, and reading
    // adds no entry.
    return it != positions.end() && it->second ? it->second->type() : 0;
}

bool FreeClaimable(const sp::BattlePass& pass, int64_t position, int64_t score, int64_t integral) {
    return PositionReached(score, integral) && !FreeClaimed(PositionClaims(pass, position));
}

bool PaidClaimable(const sp::BattlePass& pass, int64_t position, int64_t score, int64_t integral, int64_t gameClock) {
    return PassActive(pass, gameClock) && PositionReached(score, integral) && !PaidClaimed(PositionClaims(pass, position));
}

namespace {

std::shared_ptr<sp::BattlePass::Position>& PositionEntry(sp::BattlePass& pass, int64_t position) {
    // operator[] inserts a null pointer for a new position, so it is filled at once and given its
    // id before the callers use it.
    auto& entry = pass.mutable_reward_position()[position];
    if (!entry) {
        entry = std::make_shared<sp::BattlePass::Position>();
        entry->id(position);
    }
    return entry;
}

}  // namespace

void ClaimFree(sp::BattlePass& pass, int64_t position) {
    auto& entry = PositionEntry(pass, position);
    // Keeps an earlier paid claim: 2 becomes 3, and 3 stays 3. ClaimPaid mirrors this for 1.
    entry->type(PaidClaimed(entry->type()) ? kClaimedBoth : kClaimedFree);
}

void ClaimPaid(sp::BattlePass& pass, int64_t position) {
    auto& entry = PositionEntry(pass, position);
    entry->type(FreeClaimed(entry->type()) ? kClaimedBoth : kClaimedPaid);
}

}  // namespace protocol::player

namespace protocol::player {

std::vector<int64_t> ClaimGroupTask(sp::Personal& personal, int64_t groupId, int64_t taskId, const AfterGroups& after) {
    std::vector<int64_t> added;
    auto& groups = personal.mutable_task_groups();
    auto it = groups.find(groupId);
    if (it == groups.end() || !it->second) {
        return added;
    }
    auto group = it->second;
    // Erasing a task id the group lacks does nothing, but a group that is already empty still
    // moves on to its followers.
    group->mutable_tasks().erase(taskId);
    if (!group->tasks().empty()) {
        return added;
    }
    groups.erase(groupId);
    for (const auto& [next, tasks] : after(groupId)) {
        auto g = std::make_shared<sp::TaskGroup>();
        g->group_id(next);
        for (int64_t id : tasks) {
            auto t = std::make_shared<sp::Task>();
            t->task_id(id);
            t->value(0);
            g->mutable_tasks()[id] = t;
        }
        // Replaces any group already stored under this id, which puts its tasks back to 0.
        groups[next] = g;
        added.push_back(next);
    }
    return added;
}

}  // namespace protocol::player
