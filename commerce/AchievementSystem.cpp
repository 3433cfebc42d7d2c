/*
 * Finds or creates the player's achievement records, adds points to them, pays out level rewards
 * and sends the two requests. The other methods start from Get, so they do nothing before a player
 * is loaded, and merely asking about a type leaves a record in the player model. Points and claims
 * change the local record and raise on_changed. The sends are separate calls that read the record
 * as it stands, so they belong after the change they report.
 */
#include "commerce/AchievementSystem.h"

#include <vector>

#include "base/Format.h"
#include "commerce/TaskRules.h"
#include "config/Config.h"
#include "core/ItemModel.h"
#include "engine/Debug.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/tasks.h"

namespace {

using accessors::LoadedPlayer;

}  // namespace

std::shared_ptr<SprotoType::player::Ach> AchievementSystem::Get(AchType type) {
    PlayerModel* player = LoadedPlayer();
    if (player == nullptr) return nullptr;
    const int32_t key = static_cast<int32_t>(type);
    // The reference is to the map's own slot, so assigning to it below is what keeps the record. A
    // null entry is filled just like an absent one.
    auto& record = player->m_achs[key];
    if (!record) {
        record = std::make_shared<SprotoType::player::Ach>();
        // The id the requests carry: a record without it would name no achievement.
        record->ach_id(key);
    }
    return record;
}

void AchievementSystem::AddPoint(AchType type, int64_t point) {
    std::shared_ptr<SprotoType::player::Ach> record = Get(type);
    if (record && commerce::AddAchievementPoints(*record, point)) on_changed.Raise(type);
}

void AchievementSystem::Receive(AchType type) {
    std::shared_ptr<SprotoType::player::Ach> record = Get(type);
    PlayerModel* player = LoadedPlayer();
    const table::Config* config = player ? &player->Tables() : nullptr;
    if (!record || config == nullptr) return;
    const table::AchievementDefine* row = config->GetAchievementByid(static_cast<int32_t>(type));
    if (row == nullptr) return;  // the lookup logged it
    if (record->get_level() >= row->MaxLevel) {
        engine::Debug::Log("已经领取");
        return;
    }
    // get_level counts the levels already claimed: with 2 claimed, the condition and reward of
    // level 3 are read. The check above keeps this at or below MaxLevel.
    const int32_t level = static_cast<int32_t>(record->get_level() + 1);
    if (!commerce::AchievementClaimable(*record, row->MaxLevel, row->GetConditionByLevel(level))) {
        engine::Debug::Log("点数不足");
        return;
    }
    std::vector<ItemModel> items;
    for (const table::ItemStack& stack : row->GetReward(level)) items.emplace_back(stack.id, stack.count);
    if (ItemSystem::Instance && !items.empty()) ItemSystem::Instance->AddItems(items, true);
    // Counted before the event, so listeners read the new level, and a repeated call is judged
    // against the next level's condition.
    record->get_level(level);
    on_changed.Raise(type);
}

void AchievementSystem::CSAchUpdate(AchType type) {
    std::shared_ptr<SprotoType::player::Ach> record = Get(type);
    if (!record || NetManager::Instance == nullptr) return;
    SprotoType::AchUpdate::request request;
    request.ach_id(record->ach_id());
    request.point(record->point());
    NetManager::Instance->Send(request);
}

void AchievementSystem::CSAchReceive(AchType type) {
    std::shared_ptr<SprotoType::player::Ach> record = Get(type);
    if (!record || NetManager::Instance == nullptr) return;
    SprotoType::AchReceive::request request;
    request.ach_id(record->ach_id());
    // The level last claimed, not the next one: after Receive has paid level 3, the request
    // carries 3.
    request.get_level(record->get_level());
    NetManager::Instance->Send(request);
}
