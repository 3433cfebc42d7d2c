/*
 * Drives the player's main and daily tasks. Awake hooks the other systems' events to AddPoint,
 * which finds the unfinished tasks of a type and lets ApplyPoint work out a number, for many types
 * from the live state of those systems; the task then checks, announces and sends it through
 * CSTaskUpdate. GetReward sends a claim, drops the task at once and may open following groups;
 * SCTaskReceive shows the items when the reply comes. Daily tasks run apart from this, on
 * DailyTaskProcessDic for progress and DailyTaskStatusDic for the reward stages, which are
 * recounted before the reward flag is read.
 */
#include "commerce/TaskSystem.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/IntParse.h"
#include "base/Log.h"
#include "battle/session/PropSystem.h"
#include "commerce/ChestHelper.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/SaveManager.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/PossessionRules.h"
#include "player/RecordAccess.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "protocol/meta/tasks.h"
#include "pvp/PvpSystem.h"
#include "services/log/AliyunOssController.h"

namespace {

using accessors::LoadedPlayer;

// The tables come with the loaded player, so this is nullptr until there is one and callers test
// it.
const table::Config* Tables() {
    PlayerModel* player = LoadedPlayer();
    return player ? &player->Tables() : nullptr;
}

using accessors::Send;

const SettingSave* Saved() { return SaveManager::Instance ? &SaveManager::Instance->m_setting : nullptr; }

bool IsGolden(const RuneItemInfo& rune) { return rune.RuneColor == table::RuneType::Golden; }

// Techs whose row's action is that kind and whose level passes the test.
template <class Test>
int64_t CountTechs(const PlayerModel& player, const table::Config& config, table::TechActionType kind, Test test) {
    int64_t n = 0;
    for (const auto& [type, tech] : player.m_techs) {
        const table::TechDefine* row = config.GetTechByTechType(tech.m_tech_type);
        if (row != nullptr && row->TechActionType == kind && test(tech.m_tech_level)) ++n;
    }
    return n;
}

// Counts over the unlocked ids only; an id for which PropSystem has no item is passed over.
template <class Test>
int64_t CountProps(Test test) {
    PropSystem* props = PropSystem::Instance;
    if (props == nullptr) return 0;
    int64_t n = 0;
    for (int32_t id : props->PropUnLockList) {
        const PropItemInfo* prop = props->GetPropById(id);
        if (prop != nullptr && test(prop->Level)) ++n;
    }
    return n;
}

template <class Test>
int64_t CountRunes(const PlayerModel& player, Test test) {
    int64_t n = 0;
    for (const auto& [id, rune] : player.m_rune_info)
        if (test(rune)) ++n;
    return n;
}

// Type 14: the check point's record holds at least the stars of its level's greatest wave reward.
bool BranchReached(const PlayerModel& player, const table::Config& config, int32_t checkPointId) {
    auto it = player.m_check_points.find(checkPointId);
    if (it == player.m_check_points.end()) return false;
    const table::CheckPointDefine* base = config.GetBaseCheckPointDefine(it->second.m_level);
    // Stays 0 when the level has no base row or no branch rewards, so that any record of the check
    // point passes. With rewards at 3, 6 and 9 stars, 9 are needed.
    int32_t needed = 0;
    if (base != nullptr) {
        for (const auto& [stars, rewards] : base->reward_branch()) needed = std::max(needed, stars);
    }
    return it->second.m_star >= needed;
}

// Whether task progress of that type is a set (UpdateValue) rather than an add (AddValue).
bool CountingType(int32_t type) { return (type >= 15 && type <= 17) || type == 33 || (type >= 35 && type <= 38); }

}  // namespace

void TaskSystem::Awake() {
    // The base class's Awake runs before any listener is added. The listeners are hooked once,
    // here: a system whose Instance is still null is skipped, and its events then move no task.
    BoundManager<TaskSystem, netdispatch::TaskSystemHandlers>::Awake();
    // Every system of the triggers is created before this one.
    if (PlayerSystem* players = PlayerSystem::Instance) {
        players->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
        players->m_action_medal_changed.Add([this] { AddPoint(TaskType::Arena); }, Life());
        players->m_ReName.Add([this] { AddPoint(TaskType::ReName); }, Life());
    }
    if (PveSystem* pve = PveSystem::Instance) {
        pve->on_star_changed.Add([this] { OnStarChanged(); }, Life());
        // The level given by the event is not used. Each of these types reads its present figure
        // again in ApplyPoint, so one event can refresh them all, and a type whose figure did not
        // grow is ignored by UpdateValue.
        pve->on_pve_changed.Add(
            [this](int32_t) {
                for (TaskType t :
                     {TaskType::PassBigLevel, TaskType::GetPveStar, TaskType::GetPveCup, TaskType::GetPveBranch})
                    AddPoint(t);
            },
            Life());
        pve->on_pve_end.Add(
            [this](int32_t, bool) {
                AddPoint(TaskType::PassPve);
                AddPoint(TaskType::ChallengePve);
                AddPoint(TaskType::ChallengePve);
            },
            Life());
        pve->on_pve_fist_changed.Add([this](int32_t level) { OnPveFirstChanged(level); }, Life());
        pve->OnClimbingTower.Add([this] { AddPoint(TaskType::ClimbingTower); }, Life());
    }
    if (TechSystem* techs = TechSystem::Instance) {
        techs->on_tech_change.Add(
            [this] {
                // One event covers towers and weapons alike, so the types of both are recounted
                // whichever of them changed.
                for (TaskType t : {TaskType::LevelUpTower, TaskType::TowerToLv, TaskType::LevelUpWeapon,
                                   TaskType::CountTower, TaskType::CountWeapon})
                    AddPoint(t);
            },
            Life());
        techs->OnSpined.Add(
            [this](std::vector<int32_t>, std::vector<Chest>, int32_t) { AddPoint(TaskType::FortifiedTime); }, Life());
        techs->OnSaveWeapon.Add([this](int32_t) { AddPoint(TaskType::FortifiedWeapon); }, Life());
    }
    if (HeroSystem* heroes = HeroSystem::Instance) {
        heroes->on_hero_level_change.Add(
            [this] {
                for (TaskType t : {TaskType::LevelUpHero, TaskType::CountHero, TaskType::GetHeroes}) AddPoint(t);
            },
            Life());
    }
    if (PropSystem* props = PropSystem::Instance) {
        props->EventPropChange.Add(
            [this] {
                AddPoint(TaskType::LevelUpItem);
                AddPoint(TaskType::CountItem);
            },
            Life());
    }
    if (RuneSystem* runes = RuneSystem::Instance) {
        runes->EventRuneChange.Add(
            [this] {
                for (TaskType t : {TaskType::GetRune, TaskType::RuneToLv, TaskType::GetGoldRune,
                                   TaskType::AnyGoldRuneToLv, TaskType::RuneNumber})
                    AddPoint(t);
            },
            Life());
    }
    if (DailyInstanceZoneSystem* zones = DailyInstanceZoneSystem::Instance) {
        zones->OnSweep.Add([this] { AddPoint(TaskType::Sweep, 1); }, Life());
    }
}

// ---- main tasks ----

void TaskSystem::AddPoint(int32_t type, int64_t unit, int32_t /*number*/) {
    PlayerModel* player = LoadedPlayer();
    // Types outside 1 to 40 touch no task, but the unclaimed flag below is still refreshed.
    if (player != nullptr && type >= 1 && type <= 40) {
        // A claim or a trigger may change the groups while a task's events run: walk copies of the
        // group and task lists, each group kept alive by its handle and each task looked up again
        // (a claimed one is gone).
        std::vector<std::shared_ptr<TaskGroupModel>> groups;
        for (const auto& [id, group] : player->m_task_groups) groups.push_back(group);
        for (const auto& group : groups) {
            std::vector<int32_t> ids;
            // The ids are copied when the group's turn comes, so tasks removed by an earlier
            // group's events are no longer listed. A group added during the walk is not in the
            // copy and waits for the next call.
            for (const auto& [id, task] : group->m_tasks) ids.push_back(id);
            for (int32_t id : ids) {
                TaskModel* task = group->Task(id);
                if (task == nullptr) continue;
                const table::TaskDefine* row = task->Row();
                // Finished tasks are left out here, before any counting is done for them; they
                // keep their value until claimed.
                if (row == nullptr || row->Type != type || task->m_finished) continue;
                ApplyPoint(*task, type, unit);
            }
        }
    }
    // Runs on each call, with or without a match, since a task may just have finished; without a
    // player the flag becomes false.
    CheckUnReceived();
}

void TaskSystem::ApplyPoint(TaskModel& task, int32_t type, int64_t unit) {
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    // The row needs no test of its own below: AddPoint passes on only tasks that have one.
    if (player == nullptr || config == nullptr) return;
    const table::TaskDefine& row = *task.Row();
    // These types have no total to read back, so the task's own value is the running count. Types
    // 15 to 17 add 1 per call and ignore the unit; 33 and 35 to 38 add the unit, so 3 units take a
    // value of 4 to 7.
    if (CountingType(type)) {
        task.AddValue(type <= 17 ? 1 : unit);
        return;
    }
    PveSystem* pve = PveSystem::Instance;
    const SettingSave* saved = Saved();
    // Without saved settings both logins count as absent.
    const bool fb = saved && saved->LoginFB == 1;
    const bool gp = saved && saved->LoginGP == 1;
    const int32_t condition = row.Condition;
    auto atLeast = [condition](int32_t level) { return level >= condition; };
    using Action = table::TechActionType;
    // Left empty when the needed system is absent or a yes-or-no condition is not met; the task is
    // then not touched. Where a number is set it is a total, not a step, so the same event may
    // arrive twice without counting double.
    std::optional<int64_t> value;
    switch (static_cast<TaskType>(type)) {
        case TaskType::PassBigLevel:
            if (pve != nullptr) {
                if (const table::CheckPointDefine* base = config->GetBaseCheckPointDefine(pve->LastPassLevel())) {
                    // A big level counts as passed only with its boss level. If the last passed
                    // level lies in big level 3, the value is 3 for the boss level and 2 for one
                    // before it; max keeps big level 0 from giving -1.
                    value = base->is_boss_level(*config) ? base->big_level() : std::max(base->big_level() - 1, 0);
                }
            }
            break;
        case TaskType::GetPveStar:
            if (pve) value = pve->Star();
            break;
        case TaskType::GetPveCup:
            if (pve) value = pve->Cup();
            break;
        case TaskType::LevelUpTower: value = CountTechs(*player, *config, Action::UpgradeTowerLevel, atLeast); break;
        case TaskType::LevelUpItem: value = CountProps(atLeast); break;
        case TaskType::LevelUpWeapon:
            value = CountTechs(*player, *config, Action::UpgradeTowerSkillLevel, atLeast);
            break;
        case TaskType::LevelUpHero: {
            int64_t n = 0;
            // Condition is the level a hero must have, and the value is how many have it; an empty
            // handle is not counted.
            for (const auto& [id, hero] : player->m_heroes)
                if (hero && hero->m_level >= condition) ++n;
            value = n;
            break;
        }
        case TaskType::CountTower:
            // Level 0 does not count as owning the tower; the weapon count below uses the same
            // test.
            value = CountTechs(*player, *config, Action::UpgradeTowerLevel, [](int32_t l) { return l > 0; });
            break;
        // Unlike towers and weapons, an unlocked item counts from level 0 on.
        case TaskType::CountItem: value = CountProps([](int32_t l) { return l >= 0; }); break;
        case TaskType::CountWeapon:
            value = CountTechs(*player, *config, Action::UpgradeTowerSkillLevel, [](int32_t l) { return l > 0; });
            break;
        case TaskType::CountHero: value = static_cast<int64_t>(player->m_heroes.size()); break;
        // The grade is read from the present medals, but UpdateValue ignores a lower number, so
        // the task keeps the best grade seen when medals are lost.
        case TaskType::Arena: value = player::ArenaGrade(player->m_medal, config->Arena); break;
        case TaskType::WinPvp:
            if (PvpSystem::Instance) value = PvpSystem::Instance->WinCount;
            break;
        case TaskType::GetPveBranch:
            // Condition names the check point here, not a level. Nothing is set while the branch
            // is not reached.
            if (BranchReached(*player, *config, condition)) value = 1;
            break;
        case TaskType::JoinFB: value = 1; break;
        case TaskType::BindFB:
            if (fb) value = 1;
            break;
        case TaskType::BindGP:
            if (gp) value = 1;
            break;
        case TaskType::GetHeroes:
            // Conditions lists the wanted heroes and the value is how many of them are owned: with
            // 3, 5 and 9 listed and 3 and 9 owned, it is 2. An empty list sets nothing.
            if (!row.Conditions.empty()) {
                int64_t n = 0;
                for (int32_t heroId : row.Conditions)
                    if (player->m_heroes.contains(heroId)) ++n;
                value = n;
            }
            break;
        case TaskType::ReName: value = player->m_rename_count; break;
        case TaskType::PassPve:
            // Value names the level to pass. The 0 for a level not passed is no reset, as
            // UpdateValue takes only higher numbers.
            if (pve) value = pve->IsPassedPve(row.Value) ? 1 : 0;
            break;
        case TaskType::ChallengePve:
            if (pve) {
                // The number of challenges of the level named by Value; a level without an entry
                // has had none.
                auto it = pve->PveChallengeDict.find(row.Value);
                value = it == pve->PveChallengeDict.end() ? 0 : it->second;
            }
            break;
        case TaskType::FortifiedWeapon:
            // Progress counts the levels above the first: a best weapon at level 4 gives 3, one at
            // level 1 gives 0.
            if (TechSystem::Instance) value = TechSystem::Instance->GetHighestWeaponLevel() - 1;
            break;
        case TaskType::FortifiedTime:
            if (TechSystem::Instance) value = TechSystem::Instance->ForgeWeaponCount;
            break;
        case TaskType::RuneNumber:
            // Only runes in use count here, while GetRune below counts all that are held; both
            // leave golden ones to their own types.
            value = CountRunes(*player, [](const RuneItemInfo& r) { return r.IsOnUse && !IsGolden(r); });
            break;
        case TaskType::GetRune: value = CountRunes(*player, [](const RuneItemInfo& r) { return !IsGolden(r); }); break;
        case TaskType::RuneToLv: {
            RuneSystem* runes = RuneSystem::Instance;
            value = CountRunes(*player, [&](const RuneItemInfo& r) {
                // With a RuneSystem, its entry for the id decides level and colour, and an id it
                // does not know is not counted. The player's own entry is used only when there is
                // no RuneSystem.
                const RuneItemInfo* found = runes ? runes->GetRuneById(r.RuneID) : &r;
                return found != nullptr && found->Level >= condition && !IsGolden(*found);
            });
            break;
        }
        case TaskType::TowerToLv:
            if (TowerSystem::Instance) {
                const auto& towers = TowerSystem::Instance->m_towers();
                // Value names the tower and Condition the level it must have; the progress is a
                // plain 1, not the level.
                auto it = towers.find(row.Value);
                if (it != towers.end() && it->second.m_tower_level >= condition) value = 1;
            }
            break;
        case TaskType::BindFbOrGp:
            if (fb || gp) value = 1;
            break;
        case TaskType::MuseumUpgradeToLevel:
            if (MuseumSystem::Instance) value = MuseumSystem::Instance->Level();
            break;
        case TaskType::ClimbingTower:
            // The id of the current climbing entry serves as the progress itself.
            if (pve && pve->ClimbingTower) value = pve->ClimbingTower->id();
            break;
        case TaskType::GetGoldRune: value = CountRunes(*player, IsGolden); break;
        case TaskType::AnyGoldRuneToLv:
            for (const auto& [id, rune] : player->m_rune_info) {
                // The first golden rune in map order that meets the condition gives its own level
                // as the value, not a count: with Condition 10 and levels 4, 12 and 15 the value
                // is 12. If none meets it, nothing is set.
                if (IsGolden(rune) && rune.Level >= condition) {
                    value = rune.Level;
                    break;
                }
            }
            break;
        default: break;
    }
    // A set value of 0 does get here, unlike an empty one, but moves nothing unless the task's
    // value is below 0.
    if (value) task.UpdateValue(*value);
}

void TaskSystem::CheckProcess() {
    // Types 13 and 15 to 18 are left out. 15 to 17 add 1 on every call whatever the unit, so
    // listing them would raise their tasks at each load; 33 and 35 to 38 add the unit, here 0,
    // which only sends their present value again.
    static constexpr int32_t kOrder[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 7,  11, 14, 12, 19, 20, 21, 22, 23,
                                         24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 35, 37, 38, 39, 40};
    for (int32_t type : kOrder) AddPoint(type, 0);
}

void TaskSystem::CheckUnReceived() {
    m_has_unreceived = false;
    if (PlayerModel* player = LoadedPlayer()) {
        for (const auto& [id, group] : player->m_task_groups) {
            for (const auto& [taskId, task] : group->m_tasks) {
                // GetReward removes a task when it is claimed, so a finished task still in its
                // group is one whose reward is waiting.
                if (task->m_finished) m_has_unreceived = true;
            }
        }
    }
}

void TaskSystem::OnPlayerLoad() {
    // Brings the tasks up to what the other systems already hold, as the loaded values can be
    // behind it; this may send updates right after the load.
    CheckProcess();
    CheckUnReceived();
}

bool TaskSystem::AddTriggerGroups(int32_t triggerType, int32_t value) {
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    if (player == nullptr || config == nullptr) return false;
    bool added = false;
    for (const table::TaskGroupDefine& row : config->TaskGroup) {
        // Both trigger fields must be equal to the given ones. A group already held is passed
        // over, since building it again would put its tasks back to 0.
        if (row.TriggerType != triggerType || row.TriggerValue != value || player->m_task_groups.contains(row.id))
            continue;
        player->m_task_groups[row.id] = std::make_shared<TaskGroupModel>(row, *config);
        added = true;
    }
    return added;
}

void TaskSystem::OnStarChanged() {
    PveSystem* pve = PveSystem::Instance;
    // Trigger type 2 is matched against the star total, type 3 below against the level given by
    // the event. Listeners are told only when a group was really added.
    if (pve != nullptr && AddTriggerGroups(2, pve->Star())) TaskGroupChanged.Raise();
}

void TaskSystem::OnPveFirstChanged(int32_t pveLevel) {
    if (AddTriggerGroups(3, pveLevel)) TaskGroupChanged.Raise();
}

void TaskSystem::GetReward(const TaskModel& claimed) {
    // The task goes away below: keep what names it.
    const int32_t groupId = claimed.m_group ? claimed.m_group->m_group_id : 0;
    const int32_t taskId = claimed.m_task_id;
    // Sent while the task still exists, because the request is filled from it.
    CSTaskReceive(claimed);
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    if (player != nullptr && config != nullptr) {
        auto it = player->m_task_groups.find(groupId);
        // RemoveTask destroys the task, so the claimed reference must not be used from here on. It
        // returns true once the group is empty; until then no following group is opened.
        if (it != player->m_task_groups.end() && it->second->RemoveTask(taskId)) {
            player->m_task_groups.erase(groupId);
            if (const table::TaskGroupDefine* row = config->GetTaskGroupByid(groupId)) {
                for (int32_t next : row->AfterGroup) {
                    const table::TaskGroupDefine* nextRow = config->GetTaskGroupByid(next);
                    if (nextRow == nullptr) {
                        base::LogWarning(
                            base::Format("task group {0} follows {1} without its row: not added", next, groupId));
                        continue;
                    }
                    // Logged before the test below, so a group that is already held is reported
                    // too.
                    AliyunOssController::Enqueue("UnLockGroupID:" + std::to_string(next));
                    // Keeps the progress of a group that a trigger, or another group's end, has
                    // already added.
                    if (player->m_task_groups.contains(next)) continue;
                    player->m_task_groups[next] = std::make_shared<TaskGroupModel>(*nextRow, *config);
                }
            }
            // The new tasks start at 0 and unchecked, though the player may have met their goals
            // long ago. This pass fills them from the live state, and some may finish at once.
            CheckProcess();
        }
    }
    CheckUnReceived();
    TaskGroupChanged.Raise();
    // The waiting cover stays up until SCTaskReceive takes it down. The groups are already changed
    // by then; the reply only brings the items and chests to show.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
}

void TaskSystem::CSTaskUpdate(const TaskModel& task) {
    SprotoType::TaskUpdate::request request;
    const int32_t groupId = task.m_group ? task.m_group->m_group_id : 0;
    request.group_id(groupId);
    request.task_id(task.m_task_id);
    // The whole value after the cut, not the step that led to it.
    request.point(task.m_value);
    // The parts are joined without separators: group 7, task 42 and value 10 give
    // "TaskUpdatetaskGroupId:7TaskId42TaskValue10".
    AliyunOssController::Enqueue("TaskUpdatetaskGroupId:" + std::to_string(groupId) + "TaskId" +
                                 std::to_string(task.m_task_id) + "TaskValue" + std::to_string(task.m_value));
    Send(request);
}

void TaskSystem::CSTaskReceive(const TaskModel& task) {
    SprotoType::TaskReceive::request request;
    const int32_t groupId = task.m_group ? task.m_group->m_group_id : 0;
    request.group_id(groupId);
    request.task_id(task.m_task_id);
    Send(request);
    AliyunOssController::Enqueue("TaskReceivetaskGroupId:" + std::to_string(groupId) + "TaskId" +
                                 std::to_string(task.m_task_id));
}

void TaskSystem::SCTaskReceive(const SprotoType::TaskReceive::response& reply) {
    // Comes before the early return below; otherwise a missing game object would leave the cover
    // from GetReward up.
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    engine::GameObject* self = gameObject();
    if (self == nullptr) return;
    ChestHelper* helper = XUtility::AddMissingComponent<ChestHelper>(self);
    helper->SetItems(Common::ConvertToItemModels(&reply.items()), {}, Common::ConverToChestList(&reply.chests()),
                     false);
    helper->UseNotInChestItems(true);
    helper->OpenChest(true, nullptr, true);
}

// ---- daily tasks ----

void TaskSystem::AddDailyTaskPoint(EnumDailyTaskType type, int32_t num) {
    const int32_t kind = static_cast<int32_t>(type);
    const table::Config* config = Tables();
    if (config != nullptr) {
        // Points at the progress of the last task in map order with this type, so when two of the
        // day's tasks share a type only the later one moves. No entry is added before the pointer
        // is used, so it stays valid.
        int64_t* last = nullptr;
        for (auto it = DailyTaskProcessDic.begin(); it != DailyTaskProcessDic.end(); ++it) {
            std::optional<int32_t> key = player::TableKey(it->first);
            const table::DailyTaskDefine* row = key ? config->GetDailyTaskByid(*key) : nullptr;
            if (row != nullptr && row->Type == kind) last = &it.value();
        }
        if (last != nullptr) {
            *last += num;
            // Must come before CheckUnGetReward below, which reads the stage statuses that this
            // raises.
            RecountDailyTasks();
        }
    }
    // Sent even when none of the day's tasks has this type. It carries the type and the step,
    // unlike CSTaskUpdate, which sends a task id and its whole value.
    CSDailyTaskUpdate(kind, num);
    CheckUnGetReward();
    DailyTaskChanged.Raise();
}

void TaskSystem::CSDailyTaskUpdate(int32_t taskType, int32_t num) {
    SprotoType::UpdateDailyTask::request request;
    request.task_type(taskType);
    request.value(num);
    Send(request);
}

bool TaskSystem::CheckUnGetReward() {
    HasDailyRewardGet = false;
    const table::Config* config = Tables();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    // Without a PveSystem the stars count as 0, which keeps the flag false wherever the view needs
    // at least one star.
    const int32_t stars = PveSystem::Instance ? PveSystem::Instance->Star() : 0;
    // Below the opening star count the flag stays false even if a stage is reached, so no reward
    // is announced for a view that is not open yet.
    if (common != nullptr && stars >= common->DailyTaskViewOpenStar) {
        for (const auto& [stage, status] : DailyTaskStatusDic)
            if (status == DailyTaskStatus::Reach) HasDailyRewardGet = true;
    }
    return HasDailyRewardGet;
}

void TaskSystem::RecountDailyTasks() {
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = Tables();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    if (player == nullptr || common == nullptr) return;
    const int64_t reached = commerce::FinishedDailyTasks(DailyTaskProcessDic, *config);
    // Stages are looked at only when the count rises above the one stored with the player; an
    // equal or lower count changes neither.
    if (reached <= player->DailyTaskReachNumber) return;
    player->DailyTaskReachNumber = static_cast<int32_t>(reached);
    for (auto it = DailyTaskStatusDic.begin(); it != DailyTaskStatusDic.end(); ++it) {
        // Stage 1 reads element 0. A stage of 0 would wrap to a huge index here, which the test
        // for at least 1 rejects before any element is read. With thresholds 2, 4 and 6 and 4
        // tasks finished, stages 1 and 2 become Reach; one that is already Get stays so.
        const size_t k = static_cast<size_t>(it->first - 1);
        if (it->second == DailyTaskStatus::UnReach && it->first >= 1 && k < common->DailyTaskReward.size() &&
            reached >= common->DailyTaskReward[k])
            it.value() = DailyTaskStatus::Reach;
    }
}

void TaskSystem::CSGetDailyTaskReward(int32_t stage) {
    SprotoType::DrawDailyTaskReward::request request;
    request.progress(stage);
    Send(request);
}

// Nothing is taken from this reply: AddDailyTaskPoint has already moved the local count before
// sending.
void TaskSystem::SCDailyTask(const SprotoType::UpdateDailyTask::response&) {}

void TaskSystem::SCDailyTaskRewadBack(const SprotoType::DrawDailyTaskReward::response& reply) {
    // Only code 1 grants the reward; with any other, no status, flag or item changes.
    if (reply.code() != 1) return;
    const int64_t stage = reply.progress();
    std::vector<int32_t> rewards;
    if (stage >= 1 && stage <= 3) {
        // Set before the recount below, which raises only UnReach stages and so cannot put this
        // one back to Reach. It is kept even if no reward row is found.
        DailyTaskStatusDic[static_cast<int32_t>(stage)] = DailyTaskStatus::Get;
        PlayerModel* player = LoadedPlayer();
        const table::Config* config = Tables();
        const table::DailyTaskRewardDefine* row =
            player && config ? config->GetDailyTaskRewardByid(player->DailyTaskRewardId) : nullptr;
        if (row == nullptr) {
            base::LogWarning(base::Format("daily stage {0}: no reward row {1}, nothing granted", stage,
                                          player ? player->DailyTaskRewardId : 0));
        } else {
            // The row holds one list per stage, and the range test above makes the last branch
            // stage 3.
            rewards = stage == 1 ? row->Rewards1 : stage == 2 ? row->Rewards2 : row->Rewards3;
        }
    } else {
        base::LogError("服务器下发的进度错误：" + std::to_string(stage));
    }
    // Also reached after a wrong stage number, so the statuses, the flag and the listeners are
    // refreshed in either case.
    RecountDailyTasks();
    CheckUnGetReward();
    DailyTaskChanged.Raise();
    if (rewards.empty() || ItemSystem::Instance == nullptr) return;
    std::vector<ItemModel> items;
    // The list is flat, two numbers per item: 5, 100, 7, 2 makes the items (5, 100) and (7, 2).
    // Testing i + 1 keeps the read inside the list and drops a last number without a partner.
    for (size_t i = 0; i + 1 < rewards.size(); i += 2) items.emplace_back(rewards[i], rewards[i + 1]);
    ItemSystem::Instance->AddItems(items, true);
}

// ---- leaving for a task's screen ----

std::optional<UIPanel> TaskSystem::JumpView(int32_t taskId, bool isMain) {
    const table::Config* config = Tables();
    if (config == nullptr) return std::nullopt;
    int32_t jumpId = 0;
    std::string jumpPara;
    if (isMain) {
        const table::TaskDefine* row = config->GetTaskByid(taskId);
        if (row == nullptr) return std::nullopt;
        jumpId = row->JumpId;
        jumpPara = row->JumpPara;
    } else {
        const table::DailyTaskDefine* row = config->GetDailyTaskByid(taskId);
        if (row == nullptr) return std::nullopt;
        jumpId = row->JumpId;
        jumpPara = row->JumpPara;
    }
    // With no target the task panel stays open. From the next line on it is closed, even if the
    // jump then fails and nullopt is returned.
    if (jumpId == 0) return std::nullopt;
    UIManager::Close(UIPanel::Task);
    PveSystem* pve = PveSystem::Instance;
    // For panels that need no arguments of their own type; the panel is handed back so the caller
    // learns what was opened.
    auto open = [](UIPanel panel, UIObjects args = {}) -> std::optional<UIPanel> {
        UIManager::Open(panel, std::move(args));
        return panel;
    };
    switch (jumpId) {
        case 1: {
            // JumpPara has to be a level and a difficulty split by a comma: "12,2" is level 12 at
            // difficulty 2. Without a comma, or if either part does not parse, the jump ends with
            // a warning.
            const size_t comma = jumpPara.find(',');
            int32_t level = 0;
            int32_t difficulty = 0;
            if (comma == std::string::npos ||
                base::ParseInt32(std::string_view(jumpPara).substr(0, comma), level) != base::IntParse::Ok ||
                base::ParseInt32(std::string_view(jumpPara).substr(comma + 1), difficulty) != base::IntParse::Ok) {
                base::LogWarning(
                    base::Format("task {0}: JumpPara \"{1}\" is not a level and a difficulty", taskId, jumpPara));
                return std::nullopt;
            }
            for (const table::CheckPointDefine& row : config->CheckPoint) {
                if (row.Level != level || row.Difficult != difficulty) continue;
                // A level the player has not reached yet is replaced by the current target level:
                // a task for level 12 opens the target, say 9, until 12 is reached. Without a
                // PveSystem the row's own level is used.
                const int32_t target = pve == nullptr                    ? row.Level
                                       : pve->IsReachPveLevel(row.Level) ? row.Level
                                                                         : pve->GetTartgetLevel();
                UIManager::Open(PvePrepareArgs{.level = target});
                return UIPanel::PvePrepare;
            }
            // No check point has both this level and this difficulty, so nothing opens.
            return std::nullopt;
        }
        case 2: UIManager::Open(PvePrepareArgs{.level = pve ? pve->GetTartgetLevel() : 0}); return UIPanel::PvePrepare;
        case 3: return open(UIPanel::Tech);
        case 4: return open(UIPanel::RuneWeapon);
        case 5: return open(UIPanel::HeroList);
        case 6: return open(UIPanel::Setting);
        case 7: return open(UIPanel::DailyEvent);
        case 8: return open(UIPanel::PrepareLadder);
        case 9: return open(UIPanel::Pvp);
        case 10: {
            // The result is kept because the main panel is closed afterwards; the caller is still
            // told about the museum.
            std::optional<UIPanel> opened = open(UIPanel::Museum);
            UIManager::Close(UIPanel::Main);
            return opened;
        }
        case 11: {
            UIManager::Open(PveArgs{.type = table::BattleType::Dungen});
            return UIPanel::Pve;
        }
        case 12: return open(UIPanel::PrepareClimb);
        case 13:
            // This jump opens no panel: it only refreshes the block on the main panel, if that is
            // registered, and so returns nullopt.
            if (SocialBlockView* main =
                    PlayerSystem::Instance ? PlayerSystem::Instance->SocialBlock(UIPanel::Main) : nullptr)
                main->UpdateFBShow();
            return std::nullopt;
        case 14: return open(UIPanel::WinBuyEnergy);
        default: return std::nullopt;
    }
}
