// Reading a battle-sized map text (30 x 20 cells, a winding road, events, limits, 20 waves) and
// rebuilding the side's path and lanes, as battle loading and every confirmed hero route do.
#include <benchmark/benchmark.h>

#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/map/MapTextWriter.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleProperty.h"
#include "config/Config.h"

namespace {

// The four brushes the cells draw on: ids 0, 9 and 29 can be walked on, id 2 cannot, and a brush's
// priority equals its id. BuildIndexes comes last, once all the rows are in.
std::unique_ptr<table::Config> MakeConfig() {
    auto c = std::make_unique<table::Config>();
    for (int32_t id : {0, 2, 9, 29}) {
        table::BrushDefine b;
        b.id = id;
        b.CanWalk = id != 2;
        b.Priority = id;
        b.MovePoint = 1;
        c->Brush.push_back(b);
    }
    c->BuildIndexes();
    return c;
}

MapTextWriter BattleMap() {
    MapTextWriter w;
    w.MapX = 30;
    w.MapY = 20;
    for (int32_t x = 0; x < 30; ++x)
        for (int32_t y = 0; y < 20; ++y) {
            // Each cell gets one base brush; the two modulo patterns add more on fixed cells, so
            // the text is the same on every run. Cell (0, 0) matches both and carries three.
            MapTextWriter::Cell cell{x, y, {{0, 0, 1, 1}}, {}};
            if ((x * 7 + y) % 5 == 0) cell.Brushes.push_back({1, 2, 1});
            if ((x + y) % 11 == 0) cell.Brushes.push_back({2, 9, 1});
            w.Self.push_back(cell);
        }
    // The road snakes through rows 0, 4, 8, 12 and 16: even passes run from x = 0 to 29, odd ones
    // back. Three cells join each pass to the next on the side where it ended, such as (29, 1) to
    // (29, 3) between (29, 0) and (29, 4), so neighbours in the list are neighbours on the map.
    // The last pass has no joint: 5 * 30 + 4 * 3 = 162 cells.
    for (int32_t y = 0; y < 20; y += 4) {
        for (int32_t x = 0; x < 30; ++x) w.RoadA.push_back({(y / 4) % 2 ? 29 - x : x, y});
        if (y + 4 < 20)
            for (int32_t k = 1; k < 4; ++k) w.RoadA.push_back({(y / 4) % 2 ? 0 : 29, y + k});
    }
    for (int32_t i = 0; i < 10; ++i) w.Events.push_back({29, i, 3, "fence"});
    w.Limits = {{15, {100100}}, {4, {1000}}};
    for (int32_t i = 1; i <= 20; ++i) {
        MapTextWriter::Wave wave;
        wave.WaveId = i;
        wave.MonsterID = {101, 102, 103};
        wave.TimeToAppear = {0, 500, 1000};
        wave.MonsterNumber = {5, 5, 2};
        wave.IntervalMonster = {100, 150, 300};
        w.Waves.push_back(wave);
    }
    return w;
}

void BM_MapTextParse(benchmark::State& state) {
    auto config = MakeConfig();
    // The text is written once before the loop, so only the parsing is timed.
    const std::string text = BattleMap().ToText();
    const MapInfoLoad loader(*config);
    for (auto _ : state) benchmark::DoNotOptimize(loader.StringToData(text, 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapTextParse);

void BM_MapPathRebuild(benchmark::State& state) {
    auto config = MakeConfig();
    BattleInfo info;
    BattleProperty property(info.BattleType, config.get());
    Map map(info, property, *config, nullptr, nullptr);
    // The parsed map has to be in place before Init; from then on the loop repeats the path
    // rebuild alone on unchanged data.
    map.mapInfo = MapInfoLoad(*config).StringToData(BattleMap().ToText(), 0);
    map.Init();
    for (auto _ : state) {
        map.RefreshPath();
        benchmark::DoNotOptimize(map.Way.AllWay3[2].data());
    }
}
BENCHMARK(BM_MapPathRebuild);

}  // namespace
