#pragma once
// Rules over the task, achievement and battle pass records.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "protocol/SprotoType.h"

namespace protocol::player {

using sp = SprotoType::player;

inline constexpr int64_t kAchPassPve = 1;
inline constexpr int64_t kAchCollectCrystal = 2;
// PassPve adds every amount; CollectCrystal keeps the highest amount given.
void AddAchievementPoints(sp::Ach& ach, int64_t amount);
// Level get_level + 1 can be claimed once point reaches its condition, while below MaxLevel.
bool AchievementClaimable(const sp::Ach& ach, int64_t maxLevel, int64_t nextLevelCondition);

// A task is finished when its value reaches the target; a task of a task group then holds
// exactly the target.
inline bool TaskFinished(int64_t value, int64_t target) { return value >= target; }
void AddTaskValue(sp::Task& task, int64_t amount, int64_t target);

// The groups that follow a group (its row's AfterGroup), each with its row's Tasks.
using AfterGroups = std::function<std::vector<std::pair<int64_t, std::vector<int64_t>>>(int64_t groupId)>;
// Claiming a task's reward removes it from its group; a group left empty is removed and each
// following group is added with every task at value 0. Returns the ids of the groups added.
std::vector<int64_t> ClaimGroupTask(sp::Personal& personal, int64_t groupId, int64_t taskId, const AfterGroups& after);

// ---- battle pass ----

inline constexpr int64_t kClaimedFree = 1;
inline constexpr int64_t kClaimedPaid = 2;
inline constexpr int64_t kClaimedBoth = 3;
inline bool PositionReached(int64_t score, int64_t integral) { return score >= integral; }
inline bool FreeClaimed(int64_t type) { return type == kClaimedFree || type == kClaimedBoth; }
inline bool PaidClaimed(int64_t type) { return type == kClaimedPaid || type == kClaimedBoth; }
// Paid rewards need the bought pass: the game clock below token_expire_time.
inline bool PassActive(const sp::BattlePass& pass, int64_t gameClock) { return gameClock < pass.token_expire_time(); }
// The claim state of a position (0 when it has no entry).
int64_t PositionClaims(const sp::BattlePass& pass, int64_t position);
bool FreeClaimable(const sp::BattlePass& pass, int64_t position, int64_t score, int64_t integral);
bool PaidClaimable(const sp::BattlePass& pass, int64_t position, int64_t score, int64_t integral, int64_t gameClock);
// Claiming marks the position: free 1 (3 when paid was claimed), paid 2 (3 when free was).
void ClaimFree(sp::BattlePass& pass, int64_t position);
void ClaimPaid(sp::BattlePass& pass, int64_t position);
// The score a pass task adds when its value first reaches the target (the reward's count), else 0.
inline int64_t PassTaskScore(int64_t before, int64_t after, int64_t target, int64_t reward) {
    return before < target && after >= target ? reward : 0;
}

}  // namespace protocol::player
