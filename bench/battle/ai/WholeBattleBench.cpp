// Whole battles of the sample set-ups (data/sample/battles/) on the built sample data: played by
// the automatic player, and replayed from a log recorded before timing, as a verifier runs them.
// Counters: logic frames and battles per second on one thread, and the peak count of units on the
// field (monsters, towers and god towers of every side) in the recorded battle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/FileRead.h"
#include "base/Log.h"
#include "tools/battlerun/Play.h"
#include "tools/battlerun/RunFiles.h"

namespace {

const char* const kSetups[] = {"campaign-1011", "campaign-1012", "campaign-1013", "campaign-1021", "campaign-1031",
                               "campaign-1041", "campaign-2011", "campaign-2012", "pvp-robot-pair"};
constexpr int32_t kMaxFrames = 30 * 3600;

battlerun::DataFolder& Data() {
    static std::unique_ptr<battlerun::DataFolder> data = [] {
        base::SetLogEchoLevel(base::LogLevel::Warning);
        auto loaded = battlerun::DataFolder::Load(SAMPLE_DATA_DIR);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            std::abort();
        }
        return std::move(loaded).Value();
    }();
    return *data;
}

base::Result<battlerun::Setup> LoadSetup(const std::string& name) {
    const std::string path = std::string(SAMPLE_BATTLES_DIR) + "/" + name + ".json";
    auto text = base::ReadFileText(path);
    if (!text) return base::Result<battlerun::Setup>::Fail(text.Error());
    return battlerun::ReadSetup(*text, path);
}

// One recorded battle: its logs, its final hash and its peak of units.
struct Recorded {
    battlerun::SavedLogs logs;
    uint64_t hash = 0;
    int64_t frames = 0;
    size_t peakUnits = 0;
};

base::Result<Recorded> Record(const battlerun::Setup& setup) {
    auto run = battlerun::MakeBattle(Data(), setup, nullptr);
    if (!run) return base::Result<Recorded>::Fail(run.Error());
    Recorded r;
    BattleRun& b = **run;
    auto units = [&b] {
        size_t n = 0;
        for (size_t i = 0; i < b.SideCount(); ++i)
            n += b.Side(i).Monsters.size() + b.Side(i).Towers.size() + b.Side(i).GodTowers.size();
        return n;
    };
    while (!b.IsOver() && r.frames < kMaxFrames) {
        b.Step();
        ++r.frames;
        r.peakUnits = std::max(r.peakUnits, units());
    }
    for (size_t i = 0; i < b.SideCount(); ++i) r.logs.sides.push_back(b.Info(i).BattleRecord->Inputs);
    r.hash = b.StateHash();
    return r;
}

void Rates(benchmark::State& state, int64_t frames, const Recorded& r) {
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(r.frames);
    state.counters["peak units"] = static_cast<double>(r.peakUnits);
}

void BM_PlayWholeBattle(benchmark::State& state, const std::string& name) {
    auto setup = LoadSetup(name);
    if (!setup) return state.SkipWithError(setup.Error().c_str());
    auto recorded = Record(*setup);
    if (!recorded) return state.SkipWithError(recorded.Error().c_str());
    int64_t frames = 0;
    for (auto _ : state) {
        auto run = battlerun::MakeBattle(Data(), *setup, nullptr);
        frames += (*run)->RunToEnd(kMaxFrames);
        benchmark::DoNotOptimize((*run)->GameState());
    }
    Rates(state, frames, *recorded);
}

void BM_ReplayWholeBattle(benchmark::State& state, const std::string& name) {
    auto setup = LoadSetup(name);
    if (!setup) return state.SkipWithError(setup.Error().c_str());
    auto recorded = Record(*setup);
    if (!recorded) return state.SkipWithError(recorded.Error().c_str());
    const battlerun::ReplayFrom from{&recorded->logs, nullptr};
    int64_t frames = 0;
    for (auto _ : state) {
        auto run = battlerun::MakeBattle(Data(), *setup, &from);
        frames += (*run)->RunToEnd(static_cast<int32_t>(recorded->frames));
        state.PauseTiming();
        const bool same = (*run)->StateHash() == recorded->hash;
        state.ResumeTiming();
        if (!same) return state.SkipWithError("the replay does not end on the recorded hash");
    }
    Rates(state, frames, *recorded);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const char* name : kSetups) {
        benchmark::RegisterBenchmark((std::string("BM_PlayWholeBattle/") + name).c_str(), BM_PlayWholeBattle,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_ReplayWholeBattle/") + name).c_str(), BM_ReplayWholeBattle,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
