/*
 * Keeps one battle pass record, which the server's reply replaces whole, and derives from it the
 * values the main screen reads. Task points are written straight into the task objects that record
 * holds, so the next reply with a record puts the server's values in their place. Only such a
 * reply raises on_battle_pass_change; added points do not. Until the first one arrives, the point
 * methods do nothing and the readers give an empty map, zero or false.
 */
#include "commerce/BattlePassSystem.h"

#include <algorithm>
#include <string>

#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "player/Accessors.h"
#include "player/PlayerSystemParts.h"
#include "player/RecordAccess.h"
#include "protocol/meta/tasks.h"
#include "services/log/AliyunOssController.h"

namespace {

using accessors::Tables;

// The client log's line of a battle-pass task that moved.
void LogProgress(const SprotoType::player::Task& task) {
    // Called after the addition, so the line carries the new total: task 12 now at 5 gives
    // "taskID;12;TaskValue;5".
    AliyunOssController::Enqueue("taskID;" + std::to_string(task.task_id()) + ";TaskValue;" +
                                 std::to_string(task.value()));
}

}  // namespace

void BattlePassSystem::On_CSGetBattlePass() { playersystem::Send(SprotoType::GetBattlePass::request{}); }

void BattlePassSystem::On_SCGetBattlePass(const SprotoType::GetBattlePass::response& reply) {
    if (!reply.battle_pass()) return;
    m_battle_pass = reply.battle_pass();
    on_battle_pass_change.Raise();
}

void BattlePassSystem::AddDailyTaskPoint(EnumBattlePassDailyTask type, int32_t amount) {
    std::shared_ptr<SprotoType::player::BattlePass> pass = Record();
    const table::Config* config = Tables();
    if (!pass || config == nullptr) return;
    std::shared_ptr<SprotoType::player::Task> last;
    for (const auto& [id, task] : pass->daily_task_pool()) {
        if (!task) continue;
        // An id that yields no table key skips the lookup and counts as having no row.
        std::optional<int32_t> key = player::TableKey(task->task_id());
        const table::BattlePassDailyTaskDefine* row = key ? config->GetBattlePassDailyTaskByid(*key) : nullptr;
        // Each match replaces the one before, and the points are added after the loop, so a single
        // entry gets them: if the second and fourth entries match, only the fourth moves.
        if (row != nullptr && row->Type == static_cast<int32_t>(type)) last = task;
    }
    if (!last) return;
    last->value(last->value() + amount);
    LogProgress(*last);
}

void BattlePassSystem::AddChallengeTaskPoint(EnumChallengeTask type, int32_t n) {
    std::shared_ptr<SprotoType::player::BattlePass> pass = Record();
    const table::Config* config = Tables();
    if (!pass || config == nullptr) return;
    for (const auto& [id, task] : pass->challenge_task_pool()) {
        if (!task) continue;
        std::optional<int32_t> key = player::TableKey(task->task_id());
        const table::BattlePassChallengeDefine* row = key ? config->GetBattlePassChallengeById(*key) : nullptr;
        // The points are added inside the loop, unlike the daily case, so two matching entries
        // both move by n.
        if (row != nullptr && row->Type == static_cast<int32_t>(type) && row->Round == pass->challenge_task_round()) {
            task->value(task->value() + n);
            LogProgress(*task);
        }
    }
}

base::OrderedMap<int32_t, const table::BattlePassRewardDefine*> BattlePassSystem::BattlePassRewardDic() const {
    base::OrderedMap<int32_t, const table::BattlePassRewardDefine*> rewards;
    std::shared_ptr<SprotoType::player::BattlePass> pass = Record();
    const table::Config* config = Tables();
    if (!pass || config == nullptr) return rewards;
    // The row is taken by reference because its address goes into the map: a copy would leave the
    // pointers dangling. They hold only as long as the configuration's rows do. If two rows of the
    // round share a position, the later one is kept.
    for (const table::BattlePassRewardDefine& row : config->BattlePassReward)
        if (row.Round == pass->reward_round()) rewards[row.Position] = &row;
    return rewards;
}

base::OrderedMap<int32_t, BattlePassSystem::RewardItem> BattlePassSystem::AlreadyGetRewardPosDic() const {
    base::OrderedMap<int32_t, RewardItem> claimed;
    std::shared_ptr<SprotoType::player::BattlePass> pass = Record();
    if (!pass) return claimed;
    for (const auto& [id, position] : pass->reward_position()) {
        if (!position) continue;
        // Keyed by the entry's own id, not by the key of the record's map.
        const auto key = static_cast<int32_t>(position->id());
        claimed[key] = RewardItem{key, static_cast<int32_t>(position->type())};
    }
    return claimed;
}

int32_t BattlePassSystem::Pos() const {
    // Starting from 0 covers the empty case. Gaps do not matter: claimed positions 2, 5 and 3 give
    // 5.
    int32_t pos = 0;
    for (const auto& [key, item] : AlreadyGetRewardPosDic()) pos = std::max(pos, key);
    return pos;
}

bool BattlePassSystem::IsActive() const {
    std::shared_ptr<SprotoType::player::BattlePass> pass = Record();
    // The comparison is strict, so the pass is already inactive at the reset time itself.
    return pass && GameTime::GameSystemTime() < pass->reset_time();
}
