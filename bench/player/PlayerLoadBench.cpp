// The player load's client side: decoding the full player record (every field and record type
// filled, two elements in every list and map) and building the player model from it, with the
// managers the load hands parts to, over a small configuration built in code.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Log.h"
#include "commerce/TaskSystem.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "player/PlayerModel.h"
#include "services/ChannelSdks.h"
#include "tests/player/PlayerModelFixture.h"
#include "tests/protocol/PlayerFixture.h"

namespace {

void BM_DecodeAndInitFullPlayer(benchmark::State& state) {
    base::SetLogEcho(false);  // the full record names rows the small tables lack
    std::unique_ptr<table::Config> config = player_model_fixture::MakeConfig();
    if (!config) {
        state.SkipWithError("the tables did not load");
        return;
    }
    engine::Engine eng(std::make_shared<engine::ManualClock>());
    GameTime::SetGameSystemTime(player_model_fixture::kNow);
    engine::GameObject* go = engine::GameObject::Create("Managers");
    go->AddComponent<LuaManager>();
    (void)LuaManager::Instance->RunConfigScript(player_model_fixture::kLuaConfig);
    player_model_fixture::AddLoadManagers(*go);
    const std::vector<uint8_t> bytes = player_fixture::MakeFullPlayer().encode();
    for (auto _ : state) {
        // As at every client start, the task manager holds no daily task yet.
        TaskSystem::Instance->DailyTaskProcessDic.clear();
        auto record = std::make_shared<SprotoType::player::Player>(std::span<const uint8_t>(bytes));
        PlayerModel model;
        model.Init(record, *config);
        benchmark::DoNotOptimize(model.m_items.size());
        state.PauseTiming();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["record_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeAndInitFullPlayer);

}  // namespace
