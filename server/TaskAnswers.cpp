// The tasks, daily tasks and achievements as a server keeps them: in the stored player record, so
// that a reload gives back what the client reported and claimed.
#include <memory>

#include "protocol/meta/tasks.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/tasks.h"
#include "server/GameAnswers.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

using Ach = SprotoType::player::Ach;
using DailyTaskCache = SprotoType::player::DailyTaskCache;
using DailyTaskProgress = SprotoType::player::DailyTaskProgress;
using Task = SprotoType::player::Task;
using TaskGroup = SprotoType::player::TaskGroup;
using Player = SprotoType::player::Player;

template <class R>
std::shared_ptr<R> DeepCopy(const R& record) {
    return std::make_shared<R>(record.encode());
}

// The stored record's entry of a map, made when absent.
template <class Map, class Init>
auto& EntryOf(Map& map, int64_t key, Init init) {
    auto it = map.find(key);
    if (it == map.end() || !it->second) {
        auto made = std::make_shared<typename Map::mapped_type::element_type>();
        init(*made);
        map.insert_or_assign(key, made);
        it = map.find(key);
    }
    return *it->second;
}

}  // namespace

void InstallTaskAnswers(TestGameServer& server) {
    // A task's progress is stored in its group, both made when the record lacks them (the groups
    // the client unlocked by a claim arrive this way).
    server.Answer<SprotoType::TaskUpdate>([&server](const Request& req, const SprotoType::TaskUpdate::request& in) {
        server.EditPlayerOf(req.sid, [&](Player& player) {
            TaskGroup& group = EntryOf(player.mutable_personal().mutable_task_groups(), in.group_id(),
                                       [&](TaskGroup& g) { g.group_id(in.group_id()); });
            Task& task = EntryOf(group.mutable_tasks(), in.task_id(), [&](Task& t) { t.task_id(in.task_id()); });
            task.value(in.point());
        });
    });

    // The rewards the template names for the task (none: empty lists); the task leaves its group,
    // and an emptied group leaves the record.
    const TemplateAnswers::TaskRewardsMap rewards = server.NewPlayerTemplate().answers.tasks;
    server.Answer<SprotoType::TaskReceive>(
        [&server, rewards](const Request& req, const SprotoType::TaskReceive::request& in) {
            SprotoType::TaskReceive::response reply;
            if (auto it = rewards.find(in.task_id()); it != rewards.end()) reply = *DeepCopy(it->second);
            server.EditPlayerOf(req.sid, [&](Player& player) {
                auto& groups = player.mutable_personal().mutable_task_groups();
                auto group = groups.find(in.group_id());
                if (group == groups.end() || !group->second) return;
                group->second->mutable_tasks().erase(in.task_id());
                if (group->second->tasks().empty()) groups.erase(in.group_id());
            });
            return reply;
        });

    // Code 1 with the stage, its bit set in the stored progress; a stage already claimed or out of
    // 1 to 3: code 0.
    // The stage's rewards, which the client credits from its tables, are credited as the
    // template's "prices" name them for the stage.
    const Prices prices = server.NewPlayerTemplate().answers.prices;
    server.Answer<SprotoType::DrawDailyTaskReward>(
        [&server, prices](const Request& req, const SprotoType::DrawDailyTaskReward::request& in) {
            SprotoType::DrawDailyTaskReward::response reply;
            reply.code(0);
            reply.progress(in.progress());
            if (in.progress() < 1 || in.progress() > 3) return reply;
            const int64_t bit = int64_t{1} << (in.progress() - 1);
            server.EditPlayerOf(req.sid, [&](Player& player) {
                DailyTaskProgress& progress = player.mutable_personal().mutable_daily_task_progress();
                if (progress.progress() & bit) return;
                if (const Prices::Change* gain = prices.Of("dailyTasks", in.progress()))
                    if (!ApplyChange(player, *gain)) return;
                progress.progress(progress.progress() | bit);
                reply.code(1);
            });
            return reply;
        });

    // Code 0, the amount added to the last stored daily task of its type.
    server.Answer<SprotoType::UpdateDailyTask>(
        [&server](const Request& req, const SprotoType::UpdateDailyTask::request& in) {
            SprotoType::UpdateDailyTask::response reply;
            reply.code(0);
            server.EditPlayerOf(req.sid, [&](Player& player) {
                std::shared_ptr<DailyTaskCache> last;
                for (const auto& [id, task] : player.mutable_personal().mutable_daily_task_cache())
                    if (task && task->type() == in.task_type()) last = task;
                if (last) last->value(last->value() + in.value());
            });
            return reply;
        });

    // The achievements' points and claimed levels, stored as the client reports them.
    server.Answer<SprotoType::AchUpdate>([&server](const Request& req, const SprotoType::AchUpdate::request& in) {
        server.EditPlayerOf(req.sid, [&](Player& player) {
            EntryOf(player.mutable_personal().mutable_achs(), in.ach_id(), [&](Ach& a) {
                a.ach_id(in.ach_id());
            }).point(in.point());
        });
    });
    server.Answer<SprotoType::AchReceive>([&server](const Request& req, const SprotoType::AchReceive::request& in) {
        server.EditPlayerOf(req.sid, [&](Player& player) {
            EntryOf(player.mutable_personal().mutable_achs(), in.ach_id(), [&](Ach& a) {
                a.ach_id(in.ach_id());
            }).get_level(in.get_level());
        });
    });
}

}  // namespace server
