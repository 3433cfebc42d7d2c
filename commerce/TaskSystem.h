#pragma once
// The player's main tasks and daily tasks: what happens elsewhere in the client becomes task
// progress (AddPoint by TaskType, AddDailyTaskPoint by EnumDailyTaskType), every change is reported
// to the server, finished tasks and daily reward stages are claimed, trigger groups are added, and
// a task can send the player to the screen that serves it (JumpView). The main tasks live in the
// player model (PlayerModel::m_task_groups); the daily state lives here, written by the player
// load through its setters.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/OrderedMap.h"
#include "commerce/TaskGroupModel.h"
#include "commerce/TaskRules.h"
#include "core/ui/UIPanel.h"
#include "engine/Event.h"
#include "net/BoundManager.h"
#include "net/dispatch/TaskSystemHandlers.h"
#include "services/ChannelSdks.h"

// What a main task's progress measures.
enum class TaskType : int32_t {
    PassBigLevel = 1,
    GetPveStar = 2,
    GetPveCup = 3,
    LevelUpTower = 4,
    LevelUpItem = 5,
    LevelUpWeapon = 6,
    LevelUpHero = 7,
    CountTower = 8,
    CountItem = 9,
    CountWeapon = 10,
    CountHero = 11,
    Arena = 12,
    WinPvp = 13,
    GetPveBranch = 14,
    CountInvade = 15,
    WinInvadeNormal = 16,
    WinInvadeBoss = 17,
    JoinFB = 18,
    BindFB = 19,
    BindGP = 20,
    GetHeroes = 21,
    ReName = 22,
    PassPve = 23,
    ChallengePve = 24,
    FortifiedWeapon = 25,
    FortifiedTime = 26,
    RuneNumber = 27,
    GetRune = 28,
    RuneToLv = 29,
    TowerToLv = 30,
    BindFbOrGp = 31,
    MuseumUpgradeToLevel = 32,
    MuseumCollectSilver = 33,
    ClimbingTower = 34,
    UseRobot = 35,
    Sweep = 36,
    ShareGame = 37,
    GetFreeEnergy = 38,
    GetGoldRune = 39,
    AnyGoldRuneToLv = 40,
};

class ChestHelper;

class TaskSystem : public BoundManager<TaskSystem, netdispatch::TaskSystemHandlers> {
public:
    using DailyTaskStatus = commerce::DailyBoxStatus;

    // ---- main tasks ----
    // Some task of some group is finished and waits to be claimed (the main screen's marker).
    bool m_has_unreceived = false;
    // Groups were added or a task was claimed.
    engine::Event<> TaskGroupChanged;
    void DisptachTaskGroupChanged() { TaskGroupChanged.Raise(); }

    // Brings every unfinished task of the type up to date; `unit` is the amount of the counting
    // types. Types outside 1 to 40 move nothing. `number` is not read.
    void AddPoint(int32_t type, int64_t unit = 0, int32_t number = 0);
    void AddPoint(TaskType type, int64_t unit = 0) { AddPoint(static_cast<int32_t>(type), unit); }
    // Every type that is recomputed from the player's state, in a fixed order (13, 15 to 18 move
    // only on their events).
    void CheckProcess();
    void CheckUnReceived();
    // Claims a finished task, client first: the request, the task removed, an emptied group
    // replaced by the groups that follow it (evaluated at once), the waiting overlay until the
    // reply.
    void GetReward(const TaskModel& task);
    void OnPlayerLoad();
    // Trigger groups: the rows of that trigger whose value equals the star total, or the level
    // first passed; new groups are not evaluated at once.
    void OnStarChanged();
    void OnPveFirstChanged(int32_t pveLevel);

    // Requests: TaskUpdate (122), TaskReceive (123), UpdateDailyTask (144), DrawDailyTaskReward
    // (143); the first two also write their client log line.
    void CSTaskUpdate(const TaskModel& task);
    void CSTaskReceive(const TaskModel& task);
    void CSDailyTaskUpdate(int32_t taskType, int32_t num);
    void CSGetDailyTaskReward(int32_t stage);

    // ---- daily tasks ----
    bool HasDailyRewardGet = false;
    // Stage 1..3 -> its status; daily task id -> count, in the order the server listed today's
    // tasks. Written at the player load.
    base::OrderedMap<int32_t, DailyTaskStatus> DailyTaskStatusDic;
    base::OrderedMap<int64_t, int64_t> DailyTaskProcessDic;
    // Raised after every daily point and every stage reply, once the recount ran (the task
    // screen's daily part redraws on it).
    engine::Event<> DailyTaskChanged;

    // Adds to the last of today's tasks of that type (no upper bound); the server is told also
    // when none matched.
    void AddDailyTaskPoint(EnumDailyTaskType type, int32_t num);
    void AddDailyTaskPoint(int32_t type, int32_t num) { AddDailyTaskPoint(static_cast<EnumDailyTaskType>(type), num); }
    // Some stage is Reach while the star total reaches DailyTaskViewOpenStar.
    bool CheckUnGetReward();
    // The daily recount: the tasks at their Number; above DailyTaskReachNumber the count is stored
    // and every UnReach stage whose threshold it reaches turns Reach (Get is never undone).
    void RecountDailyTasks();

    // ---- leaving for a task's screen ----
    // Reads JumpId and JumpPara of the task's row (TaskDefine when isMain, else DailyTaskDefine).
    // JumpId 0 does nothing; any other closes the task screen first. Returns the panel opened, if
    // any (13 shows the main screen's Facebook panel and opens none).
    std::optional<UIPanel> JumpView(int32_t taskId, bool isMain);

    // ---- replies (protocol/dispatch.txt) ----
    void SCTaskReceive(const SprotoType::TaskReceive::response& reply) override;
    void SCDailyTask(const SprotoType::UpdateDailyTask::response& reply) override;
    void SCDailyTaskRewadBack(const SprotoType::DrawDailyTaskReward::response& reply) override;

protected:
    void Awake() override;

private:
    void ApplyPoint(TaskModel& task, int32_t type, int64_t unit);
    // Adds the groups of the rows with that trigger whose value matches; true when one was added.
    bool AddTriggerGroups(int32_t triggerType, int32_t value);
};
