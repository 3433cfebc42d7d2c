#pragma once
// Tasks. So far it holds its place in the application root's creation order (GameApp), its incoming
// messages, as the empty defaults of its generated handler set, and the daily task state the player
// load writes; its feature fills them in here.
#include <cstdint>
#include <string>
#include <utility>

#include "base/OrderedMap.h"
#include "commerce/TaskRules.h"
#include "net/BoundManager.h"
#include "net/dispatch/TaskSystemHandlers.h"
#include "services/ChannelSdks.h"

// The daily tasks' kinds; the battle pass's daily tasks share the numbers (EnumBattlePassDailyTask).
enum class EnumDailyTaskType : int32_t {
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
    MuseumCollectCount = 17,
    JoinEndlessLadderBattle = 18,
    UseExpBook = 20,
    MuseumAddStatue = 21,
    MuseumCollectSilver = 22,
    DungenBattleCount = 23,
    ClimbingTower = 24,
};

class TaskSystem : public BoundManager<TaskSystem, netdispatch::TaskSystemHandlers> {
public:
    using DailyTaskStatus = commerce::DailyBoxStatus;
    // Written at the player load: daily task id -> progress, and reward tier 1..3 -> its status.
    base::OrderedMap<int64_t, int64_t> DailyTaskProcessDic;
    base::OrderedMap<int32_t, DailyTaskStatus> DailyTaskStatusDic;
    // Adds progress to the account tasks of a task kind (TaskType: BindFbOrGp is 31); so far one
    // line of the stand-ins' trace, "TaskSystem.AddPoint(kind, amount, number)".
    void AddPoint(int32_t taskType, int32_t amount, int32_t number) {
        SdkTrace::Add("TaskSystem.AddPoint(" + std::to_string(taskType) + ", " + std::to_string(amount) + ", " +
                      std::to_string(number) + ")");
    }

    // The load's writes, each one line of the stand-ins' trace (SdkTrace).
    void SetDailyTaskProcessDic(base::OrderedMap<int64_t, int64_t> tasks) {
        DailyTaskProcessDic = std::move(tasks);
        SdkTrace::Add("TaskSystem.DailyTaskProcessDic = (" + std::to_string(DailyTaskProcessDic.size()) + " tasks)");
    }
    static std::string StatusName(DailyTaskStatus status) {
        switch (status) {
            case DailyTaskStatus::Reach: return "Reach";
            case DailyTaskStatus::Get: return "Get";
            case DailyTaskStatus::UnReach: break;
        }
        return "UnReach";
    }
    void SetDailyTaskStatus(int32_t tier, DailyTaskStatus status) {
        DailyTaskStatusDic[tier] = status;
        SdkTrace::Add("TaskSystem.DailyTaskStatusDic[" + std::to_string(tier) +
                      "] = " + StatusName(status));
    }

    // ---- stand-ins until the daily tasks land ----
    // Progress of a daily task; so far one line of the stand-ins' trace,
    // "TaskSystem.AddDailyTaskPoint(kind, amount)".
    void AddDailyTaskPoint(EnumDailyTaskType type, int32_t amount) {
        SdkTrace::Add("TaskSystem.AddDailyTaskPoint(" + std::to_string(static_cast<int32_t>(type)) + ", " +
                      std::to_string(amount) + ")");
    }
};
