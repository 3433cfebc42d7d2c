/*
 * Swaps in a small set of tables, then makes the managers on the kit's root, so that game events
 * can be followed from a task's progress to the request it sends. A test shapes a player record
 * with WithGroups and AddRune before loading it, acts through the manager pointers, and reads the
 * result from the player model or the recorded requests. The configuration and the manager
 * instances are static state, so the order inside the constructor matters. Sent requests pile up
 * in the sink until Clear is called.
 */
#pragma once
// The task, achievement and battle-pass managers on a loaded player among the player managers
// (tests/player/PlayerFixture.h), with task tables built in code and the runes, heroes and battle
// items whose events move tasks. The task manager is made after every system it listens to, as the
// application root makes it. Requests are read from the fixture's recording sink.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/session/PropSystem.h"
#include "commerce/AchievementSystem.h"
#include "commerce/TaskSystem.h"
#include "player/HeroSystem.h"
#include "player/PlayerFixture.h"
#include "player/RuneSystem.h"
#include "player/TowerSystem.h"
#include "protocol/meta/tasks.h"
#include "support/ClientParts.h"

namespace tasktest {

// Rune ids: two plain runes (red at level 2, green in use) and two golden ones (levels 3 and 1).
inline constexpr int32_t kRed = 11;
// Each rune id also serves as its RuneEnum in the tables below, so one constant finds the rune by
// either.
inline constexpr int32_t kGreen = 12;
inline constexpr int32_t kGold = 13;
inline constexpr int32_t kGoldLow = 14;
// Items the rewards grant.
inline constexpr int32_t kCoin = 5;

// The trailing defaults let a row leave out condition and achiGpg. Number comes before condition:
// {kRuneToLv, 29, 5, 2} asks for 5 at level 2.
struct TaskRow {
    int32_t id;
    int32_t type;
    int32_t number;
    int32_t condition = 0;
    std::string achiGpg = "";
};

// Task ids by what they measure.
enum Task : int32_t {
    // The enum is unscoped, so these names convert to int32_t and can stand directly in the id
    // lists of the group rows.
    kShare = 101,      // 37, Number 1
    kEnergy = 102,     // 38, Number 2
    kGetRune = 103,    // 28, Number 5
    kRuneToLv = 104,   // 29, level 2, Number 5
    kGoldRunes = 105,  // 39, Number 3
    kGoldToLv = 106,   // 40, level 2, Number 9
    kRunesUsed = 107,  // 27, Number 3
    kSilver = 108,     // 33, Number 5
    kRobot = 109,      // 35, Number 5
    kSweep = 110,      // 36, Number 5
    kStars = 111,      // 2, Number 10
    kNoRow = 199,      // no row
};

// The manager pointers and the model pointers handed out by the helpers are borrowed. Loading a
// player replaces the model, so fetch it again through Player or TaskOf afterwards.
class TaskFixture : public playertest::PlayerFixture {
protected:
    TaskFixture() {
        // Set before the managers are made, so that one which reads the tables while starting
        // finds these rows.
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            auto& common = t.Common.emplace_back();
            // The finished daily tasks needed for each of the three stages. With three daily rows
            // below, the last stage needs all of them.
            common.DailyTaskReward = {1, 2, 3};
            common.DailyTaskViewOpenStar = 0;
            for (int32_t id : {1, kCoin}) {
                auto& item = t.Item.emplace_back();
                item.id = id;
                item.StackCount = 9999999;
            }
            const std::vector<TaskRow> tasks = {
                {kShare, 37, 1, 0, "gpg_share"},
                {kEnergy, 38, 2},
                {kGetRune, 28, 5},
                {kRuneToLv, 29, 5, 2},
                {kGoldRunes, 39, 3},
                {kGoldToLv, 40, 9, 2},
                {kRunesUsed, 27, 3},
                {kSilver, 33, 5},
                {kRobot, 35, 5},
                {kSweep, 36, 5},
                {kStars, 2, 10},
            };
            for (const TaskRow& r : tasks) {
                auto& row = t.Task.emplace_back();
                row.id = r.id;
                row.Type = r.type;
                row.Number = r.number;
                row.Condition = r.condition;
                row.AchiIdGpg = r.achiGpg;
            }
            // Group 10 unlocks 11, a group without a row (98) and 12, which the player may hold.
            auto group = [&](int32_t id, std::vector<int32_t> ids, std::vector<int32_t> after = {}, int32_t trigger = 1,
                             int32_t value = 0) {
                auto& row = t.TaskGroup.emplace_back();
                row.id = id;
                row.Tasks = std::move(ids);
                row.AfterGroup = std::move(after);
                row.TriggerType = trigger;
                row.TriggerValue = value;
            };
            group(10, {kShare}, {11, 98, 12});
            // The tasks are listed as 103 before 102, so table order and id order differ and a
            // test can tell them apart.
            group(11, {kGetRune, kEnergy});
            group(12, {kSweep});
            group(20, {kStars}, {}, 2, 2);    // two campaign stars
            group(21, {kRobot}, {}, 3, 105);  // the first pass of level 105
            // The first element names the tuple type and the braced ones after it take it over.
            // Rows 1 and 2 share type 4, so one kind of event has two rows to match.
            for (auto [id, type, number] : {std::tuple{1, 4, 2}, {2, 4, 2}, {3, 8, 1}}) {
                auto& row = t.DailyTask.emplace_back();
                row.id = id;
                row.Type = type;
                row.Number = number;
            }
            auto& reward = t.DailyTaskReward.emplace_back();
            reward.id = 1;
            // Rewards are flat pairs of item id and count: stage 1 gives 50 of item 5, stage 3
            // gives 3 of item 1.
            reward.Rewards1 = {kCoin, 50};
            reward.Rewards2 = {kCoin, 70};
            reward.Rewards3 = {1, 3};
            for (auto [id, type] : {std::pair{kRed, table::RuneType::Red},
                                    {kGreen, table::RuneType::Green},
                                    {kGold, table::RuneType::Golden},
                                    {kGoldLow, table::RuneType::Golden}}) {
                auto& rune = t.Rune.emplace_back();
                rune.Id = id;
                rune.RuneEnum = id;
                rune.RuneType = type;
                rune.MaxLevel = 10;
                // Gives items 3011 to 3014, clear of the reward items 1 and 5.
                rune.ItemId = 3000 + id;
            }
            auto& pass = t.Achievement.emplace_back();
            pass.id = 1;
            pass.Sort = 1;
            pass.MaxLevel = 2;
            // Condition and Rewards hold one entry per level, so both must be as long as MaxLevel.
            // The second reward string holds two pairs split by a semicolon: 200 of item 5 and 4
            // of item 1.
            pass.Condition = {10, 30};
            pass.Rewards = {"5,100", "5,200;1,4"};
            auto& crystal = t.Achievement.emplace_back();
            crystal.id = 2;
            crystal.Sort = 2;
            crystal.MaxLevel = 1;
            crystal.Condition = {5};
            crystal.Rewards = {"1,9"};
            for (auto [id, type] : {std::pair{1, 12}, {2, 12}, {3, 13}}) {
                auto& row = t.BattlePassDailyTask.emplace_back();
                row.id = id;
                row.Type = type;
            }
            // Rows 1 and 2 share type 4 but belong to different rounds, so matching by type alone
            // would take both.
            for (auto [id, type, round] : {std::tuple{1, 4, 1}, {2, 4, 2}, {3, 2, 2}}) {
                auto& row = t.BattlePassChallenge.emplace_back();
                row.Id = id;
                row.Type = type;
                row.Round = round;
            }
        });
        engine::GameObject* root = kit.root();
        // Made again after the systems it listens to.
        engine::Object::DestroyImmediate(TaskSystem::Instance);
        testsupport::MakeManagers<RuneSystem, HeroSystem, TowerSystem, PropSystem, AchievementSystem, TaskSystem>(
            *root);
        // Read after MakeManagers, because the TaskSystem instance from before was destroyed and a
        // pointer to it would dangle.
        runes = RuneSystem::Instance;
        props = PropSystem::Instance;
        achievements = AchievementSystem::Instance;
        tasks = TaskSystem::Instance;
    }

    using Groups = std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, int32_t>>>>;
    // A player holding these groups (group id, (task id, value)...), in this order.
    static std::shared_ptr<SprotoType::player::Player> WithGroups(const Groups& groups) {
        // Starts from the base record, so apart from its task groups the player is the fixture's
        // usual one.
        auto player = Record();
        auto& personal = player->mutable_personal();
        for (const auto& [groupId, list] : groups) {
            auto group = std::make_shared<SprotoType::player::TaskGroup>();
            group->group_id(groupId);
            for (auto [taskId, value] : list) {
                auto task = std::make_shared<SprotoType::player::Task>();
                task->task_id(taskId);
                task->value(value);
                group->mutable_tasks().insert_or_assign(taskId, task);
            }
            // A group id given twice keeps the last group whole and does not merge the tasks; a
            // task id repeated within a group likewise keeps the last value.
            personal.mutable_task_groups().insert_or_assign(groupId, group);
        }
        return player;
    }
    // Changes the record and not a loaded model, so call it before the player is loaded. A second
    // call with the same id replaces the rune.
    static void AddRune(SprotoType::player::Player& player, int32_t id, int32_t level, int32_t status = 0) {
        auto rune = std::make_shared<SprotoType::player::RuneInfo>();
        rune->id(id);
        rune->level(level);
        rune->status(status);
        player.mutable_basic().mutable_runes().insert_or_assign(id, rune);
    }

    // Dereferenced anew on each call, since a load puts a different object behind m_player. A
    // player must be loaded first.
    PlayerModel& Player() { return *players->m_player; }
    // Null when the player does not hold the group, so a test can check that a claimed group is
    // gone without a lookup that throws.
    TaskModel* TaskOf(int32_t groupId, int32_t taskId) {
        auto it = Player().m_task_groups.find(groupId);
        return it == Player().m_task_groups.end() ? nullptr : it->second->Task(taskId);
    }
    std::vector<int32_t> GroupIds() {
        std::vector<int32_t> out;
        for (const auto& [id, group] : Player().m_task_groups) out.push_back(id);
        return out;
    }

    // The requests sent since the last Clear, each as its tag and decoded text.
    std::vector<playertest::TraceSink::Sent> Sent(int32_t tag = 0) const {
        std::vector<playertest::TraceSink::Sent> out;
        for (const auto& s : sink.sent)
            if (tag == 0 || s.tag == tag) out.push_back(s);
        return out;
    }
    void Clear() { sink.sent.clear(); }
    // Builds the expected text with the request type's own ToString, so it can be compared
    // directly with an entry of Texts for the same tag.
    static std::string Update(int32_t group, int32_t task, int32_t point) {
        SprotoType::TaskUpdate::request r;
        r.group_id(group);
        r.task_id(task);
        r.point(point);
        return r.ToString();
    }
    std::vector<std::string> Texts(int32_t tag) const {
        std::vector<std::string> out;
        for (const auto& s : Sent(tag)) out.push_back(s.text);
        return out;
    }

    // Not owned; set at the end of the constructor.
    RuneSystem* runes = nullptr;
    PropSystem* props = nullptr;
    AchievementSystem* achievements = nullptr;
    TaskSystem* tasks = nullptr;
};

}  // namespace tasktest
