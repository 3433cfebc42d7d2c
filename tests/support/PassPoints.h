#pragma once
// The battle pass keeps the daily and challenge points other managers give it on its record's
// entries: a fixture adds one table row per kind and gives the pass a record with one entry per
// row, and its tests read the points from those entries' values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commerce/BattlePassSystem.h"
#include "config/Config.h"

namespace testsupport {

inline constexpr int32_t kPassDailyKinds = 40;
inline constexpr int32_t kPassChallengeKinds = 8;
inline constexpr int32_t kPassRound = 1;

// One BattlePassDailyTask row per daily kind (id = kind) and one BattlePassChallenge row of the
// record's round per challenge kind (Id = kind).
inline void AddBattlePassRows(table::ConfigTables& t) {
    for (int32_t kind = 1; kind <= kPassDailyKinds; ++kind) {
        auto& row = t.BattlePassDailyTask.emplace_back();
        row.id = kind;
        row.Type = kind;
        row.Number = 1000;
    }
    for (int32_t kind = 1; kind <= kPassChallengeKinds; ++kind) {
        auto& row = t.BattlePassChallenge.emplace_back();
        row.Id = kind;
        row.Round = kPassRound;
        row.Type = kind;
        row.ChallengeNumber = 1000;
    }
}

// Gives the pass a record with one entry, at 0, per row AddBattlePassRows adds.
inline std::shared_ptr<SprotoType::player::BattlePass> GiveBattlePass(BattlePassSystem& pass) {
    auto record = std::make_shared<SprotoType::player::BattlePass>();
    record->challenge_task_round(kPassRound);
    auto entry = [](sproto::RecordMap<int64_t, SprotoType::player::Task>& pool, int64_t id) {
        auto task = std::make_shared<SprotoType::player::Task>();
        task->task_id(id);
        pool.insert_or_assign(id, task);
    };
    for (int32_t kind = 1; kind <= kPassDailyKinds; ++kind) entry(record->mutable_daily_task_pool(), kind);
    for (int32_t kind = 1; kind <= kPassChallengeKinds; ++kind) entry(record->mutable_challenge_task_pool(), kind);
    pass.m_battle_pass = record;
    return record;
}

// The entries that hold points, daily ones first, each by kind: "daily 17: 1", "challenge 3: 20".
inline std::vector<std::string> PassPoints(const BattlePassSystem& pass) {
    std::vector<std::string> out;
    const auto& record = pass.Record();
    if (!record) return out;
    auto read = [&out](const sproto::RecordMap<int64_t, SprotoType::player::Task>& pool, const char* name) {
        for (const auto& [id, task] : pool)
            if (task && task->value() != 0)
                out.push_back(std::string(name) + " " + std::to_string(id) + ": " + std::to_string(task->value()));
    };
    read(record->daily_task_pool(), "daily");
    read(record->challenge_task_pool(), "challenge");
    return out;
}

}  // namespace testsupport
