#pragma once
// Rules over the task, achievement and battle pass records and the task counters of the personal
// part: task counters, task groups, daily tasks and their reward boxes, the battle pass.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "config/Config.h"
#include "protocol/player/personal.h"
#include "protocol/player/tasks.h"

// The daily tasks' kinds; the battle pass's daily tasks share the numbers (EnumBattlePassDailyTask is this
// enumeration).
enum class EnumDailyTaskType : int32_t {
    PvpBattleWon = 1,
    DailyBattleWon = 2,
    JoinPvpBattle = 3,
    JoinPveBattle = 4,
    JoinNorPveBattle = 5,
    JoinDifPveBattle = 6,
    JoinHellPveBattle = 7,
    WonPveBattle = 8,
    WonNorPveBattle = 9,
    WonDifPveBattle = 10,
    WonHellPveBattle = 11,
    UpgradeTower = 12,
    Weapon = 13,
    UpgradeHero = 14,
    UpgradeRune = 15,
    KillEnemy = 16,
    MuseumCollectCount = 17,
    JoinEndlessLadderBattle = 18,
    JoinEndlessBattle = 19,
    UseExpBook = 20,
    MuseumAddStatue = 21,
    MuseumCollectSilver = 22,
    DungenBattleCount = 23,
    ClimbingTower = 24,
};

namespace commerce {

inline constexpr int64_t kAchPassPve = 1;
inline constexpr int64_t kAchCollectCrystal = 2;
// PassPve adds every amount; CollectCrystal keeps the highest amount given; other types take
// nothing. True when the record changed (CollectCrystal only when raised).
bool AddAchievementPoints(SprotoType::player::Ach& ach, int64_t amount);
// Level get_level + 1 can be claimed once point reaches its condition, while below MaxLevel.
bool AchievementClaimable(const SprotoType::player::Ach& ach, int64_t maxLevel, int64_t nextLevelCondition);

// A task is finished when its value reaches the target; a task of a task group then holds
// exactly the target.
inline bool TaskFinished(int64_t value, int64_t target) { return value >= target; }
void AddTaskValue(SprotoType::player::Task& task, int64_t amount, int64_t target);

// Claiming a task's reward removes it from its group; a group left empty is removed and each group
// of its TaskGroup row's AfterGroup is added with every task of that group's row (Tasks) at value
// 0; a following group without a row is added without tasks. Returns the ids of the groups added.
std::vector<int64_t> ClaimGroupTask(SprotoType::player::Personal& personal, int64_t groupId, int64_t taskId,
                                    const table::Config& config);

// ---- task counters, daily tasks, reward boxes ----

inline constexpr int64_t kTaskTypeWinPvp = 13;
inline constexpr int64_t kTaskTypeFortifiedTime = 26;
// The account tasks a won invasion moves: every won one, then by whether it brought a boss.
inline constexpr int32_t kTaskTypeCountInvade = 15;
inline constexpr int32_t kTaskTypeWinInvadeNormal = 16;
inline constexpr int32_t kTaskTypeWinInvadeBoss = 17;
// The running count of a task type (0 when the server sent none).
int64_t TaskCacheValue(const SprotoType::player::Personal& personal, int64_t taskType);

// Daily task progress by id, in map order. The task manager already holding an id logs
// "服务器下发每日任务重复" and goes on.
base::OrderedMap<int64_t, int64_t> LoadDailyTasks(const SprotoType::player::Personal& personal,
                                                  base::OrderedMap<int64_t, int64_t> alreadyHeld = {});

enum class DailyBoxStatus { UnReach = 0, Reach = 1, Get = 2 };
// Box i (1..3): Get when its bit (1, 2, 4) is set in progress; else Reach when the finished task
// count reaches element i - 1 of the common row's DailyTaskReward; else UnReach. progress of 8 or
// more is logged and read by the same bits.
std::array<DailyBoxStatus, 3> DailyBoxes(int64_t progress, int64_t finishedTasks, const table::CommonDefine& common);
// The number of the day's tasks whose value has reached the Number of their DailyTask row (a task
// without a row is not finished).
int64_t FinishedDailyTasks(const base::OrderedMap<int64_t, int64_t>& progress, const table::Config& config);

// ---- battle pass ----

inline constexpr int64_t kClaimedFree = 1;
inline constexpr int64_t kClaimedPaid = 2;
inline constexpr int64_t kClaimedBoth = 3;
inline bool PositionReached(int64_t score, int64_t integral) { return score >= integral; }
inline bool FreeClaimed(int64_t type) { return type == kClaimedFree || type == kClaimedBoth; }
inline bool PaidClaimed(int64_t type) { return type == kClaimedPaid || type == kClaimedBoth; }
// Paid rewards need the bought pass: the game clock below token_expire_time.
inline bool PassActive(const SprotoType::player::BattlePass& pass, int64_t gameClock) {
    return gameClock < pass.token_expire_time();
}
// The claim state of a position (0 when it has no entry).
int64_t PositionClaims(const SprotoType::player::BattlePass& pass, int64_t position);
bool FreeClaimable(const SprotoType::player::BattlePass& pass, int64_t position, int64_t score, int64_t integral);
bool PaidClaimable(const SprotoType::player::BattlePass& pass, int64_t position, int64_t score, int64_t integral,
                   int64_t gameClock);
// Claiming marks the position: free 1 (3 when paid was claimed), paid 2 (3 when free was).
void ClaimFree(SprotoType::player::BattlePass& pass, int64_t position);
void ClaimPaid(SprotoType::player::BattlePass& pass, int64_t position);
// The score a pass task adds when its value first reaches the target (the reward's count), else 0.
inline int64_t PassTaskScore(int64_t before, int64_t after, int64_t target, int64_t reward) {
    return before < target && after >= target ? reward : 0;
}

}  // namespace commerce
