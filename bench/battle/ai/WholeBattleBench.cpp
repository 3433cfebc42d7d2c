// Whole battles of the sample set-ups (data/sample/battles/) on the built sample data: played by
// the automatic player, and replayed from a log recorded before timing, as a verifier runs them.
// Counters: logic frames and battles per second on one thread, and the peak count of units on the
// field (monsters, towers and god towers of every side) in the recorded battle; the frame cost
// against the units on the field. The traced forms hash (or digest) the side's state after every
// frame, as `battlerun play --trace` and `--verify` do; the allocation count is of the stepping
// alone, without the set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/FileRead.h"
#include "base/Log.h"
#include "battle/convert/RunFiles.h"
#include "bench/support/AllocationCount.h"
#include "tools/battlerun/Play.h"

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

// The recorded battle replayed with the state hash (or the quick digest) taken after every frame.
void BM_TracedWholeBattle(benchmark::State& state, const std::string& name, bool digest) {
    auto setup = LoadSetup(name);
    if (!setup) return state.SkipWithError(setup.Error().c_str());
    auto recorded = Record(*setup);
    if (!recorded) return state.SkipWithError(recorded.Error().c_str());
    const battlerun::ReplayFrom from{&recorded->logs, nullptr};
    int64_t frames = 0;
    for (auto _ : state) {
        auto run = battlerun::MakeBattle(Data(), *setup, &from);
        BattleRun& b = **run;
        uint64_t last = 0;
        for (int64_t f = 0; f < recorded->frames && !b.IsOver(); ++f, ++frames) {
            b.Step();
            last = digest ? b.StateDigest() : b.StateHash();
        }
        benchmark::DoNotOptimize(last);
    }
    Rates(state, frames, *recorded);
}

// Allocations per logic frame of the played battle (the stepping only, not the set-up).
void BM_AllocationsPerFrame(benchmark::State& state, const std::string& name) {
    auto setup = LoadSetup(name);
    if (!setup) return state.SkipWithError(setup.Error().c_str());
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        auto run = battlerun::MakeBattle(Data(), *setup, nullptr);
        const int64_t before = benchsupport::Allocations();
        frames += (*run)->RunToEnd(kMaxFrames);
        allocations += benchsupport::Allocations() - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
}

// The cost of one logic frame against the units on the field: the recorded battle replayed,
// each frame timed on its own; a frame's time is its fastest over the iterations (a shared
// machine only ever adds time), and the counters give the mean of those per band of 20 units
// ("ns@40" for 40 to 59 units) and per unit and frame in the band ("ns/unit@40").
void BM_FrameCostByUnits(benchmark::State& state, const std::string& name) {
    auto setup = LoadSetup(name);
    if (!setup) return state.SkipWithError(setup.Error().c_str());
    auto recorded = Record(*setup);
    if (!recorded) return state.SkipWithError(recorded.Error().c_str());
    const battlerun::ReplayFrom from{&recorded->logs, nullptr};
    std::vector<double> fastest(static_cast<size_t>(recorded->frames), 1e300);
    std::vector<size_t> units(fastest.size(), 0);
    for (auto _ : state) {
        auto run = battlerun::MakeBattle(Data(), *setup, &from);
        BattleRun& b = **run;
        for (size_t f = 0; f < fastest.size() && !b.IsOver(); ++f) {
            size_t n = 0;
            for (size_t i = 0; i < b.SideCount(); ++i)
                n += b.Side(i).Monsters.size() + b.Side(i).Towers.size() + b.Side(i).GodTowers.size();
            units[f] = n;
            const auto start = std::chrono::steady_clock::now();
            b.Step();
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            fastest[f] = std::min(fastest[f], ns);
        }
    }
    constexpr size_t kBand = 20;
    std::vector<double> sum, unitSum;
    std::vector<int64_t> count;
    for (size_t f = 0; f < fastest.size(); ++f) {
        const size_t band = units[f] / kBand;
        if (band >= sum.size()) sum.resize(band + 1), unitSum.resize(band + 1), count.resize(band + 1);
        sum[band] += fastest[f];
        unitSum[band] += static_cast<double>(units[f]);
        ++count[band];
    }
    for (size_t band = 0; band < sum.size(); ++band) {
        if (count[band] == 0) continue;
        const std::string at = std::to_string(band * kBand);
        state.counters["ns@" + at] = sum[band] / static_cast<double>(count[band]);
        if (unitSum[band] > 0) state.counters["ns/unit@" + at] = sum[band] / unitSum[band];
        state.counters["frames@" + at] = static_cast<double>(count[band]);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const char* name : {"campaign-2011", "pvp-robot-pair"})
        benchmark::RegisterBenchmark((std::string("BM_FrameCostByUnits/") + name).c_str(), BM_FrameCostByUnits,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    for (const char* name : {"campaign-2011", "pvp-robot-pair"}) {
        benchmark::RegisterBenchmark((std::string("BM_TracedWholeBattle/") + name).c_str(), BM_TracedWholeBattle,
                                     std::string(name), false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_DigestedWholeBattle/") + name).c_str(), BM_TracedWholeBattle,
                                     std::string(name), true)
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* name : {"campaign-2011", "campaign-2012", "pvp-robot-pair"})
        benchmark::RegisterBenchmark((std::string("BM_AllocationsPerFrame/") + name).c_str(), BM_AllocationsPerFrame,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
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
