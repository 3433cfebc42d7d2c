#pragma once
// The battle pass keeps the daily and challenge points other managers give it on its record's
// entries: a fixture adds one table row per kind (or runs on the sample tables, which have a row
// for every kind) and gives the pass a record with one entry per row, and its tests read the
// points from those entries' values.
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

namespace passpoints_detail {

inline void Entry(sproto::RecordMap<int64_t, SprotoType::player::Task>& pool, int64_t id) {
    auto task = std::make_shared<SprotoType::player::Task>();
    task->task_id(id);
    pool.insert_or_assign(id, task);
}

inline std::shared_ptr<SprotoType::player::BattlePass> Give(BattlePassSystem& pass, const std::vector<int64_t>& daily,
                                                            const std::vector<int64_t>& challenge) {
    auto record = std::make_shared<SprotoType::player::BattlePass>();
    record->challenge_task_round(kPassRound);
    for (int64_t id : daily) Entry(record->mutable_daily_task_pool(), id);
    for (int64_t id : challenge) Entry(record->mutable_challenge_task_pool(), id);
    pass.m_battle_pass = record;
    return record;
}

}  // namespace passpoints_detail

// Gives the pass a record with one entry, at 0, per row AddBattlePassRows adds.
inline std::shared_ptr<SprotoType::player::BattlePass> GiveBattlePass(BattlePassSystem& pass) {
    std::vector<int64_t> daily, challenge;
    for (int32_t kind = 1; kind <= kPassDailyKinds; ++kind) daily.push_back(kind);
    for (int32_t kind = 1; kind <= kPassChallengeKinds; ++kind) challenge.push_back(kind);
    return passpoints_detail::Give(pass, daily, challenge);
}

// Gives the pass a record with one entry, at 0, per row of `rows` (the sample tables, say): every
// daily row and every challenge row of the record's round.
inline std::shared_ptr<SprotoType::player::BattlePass> GiveBattlePass(BattlePassSystem& pass,
                                                                      const table::ConfigTables& rows) {
    std::vector<int64_t> daily, challenge;
    for (const auto& row : rows.BattlePassDailyTask) daily.push_back(row.id);
    for (const auto& row : rows.BattlePassChallenge)
        if (row.Round == kPassRound) challenge.push_back(row.Id);
    return passpoints_detail::Give(pass, daily, challenge);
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
