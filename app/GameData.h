#pragma once
// The game data that the client's main job starts from: "Config.bin" of the data folder and the
// maps its check points name, each map parsed for side 0.
//
//   base::Result<GameData> data = LoadGameData("build/release/sample");
//   if (!data) fail(data.Error());   // names the file and the reason
//   for (const std::string& line : DescribeGameData(*data)) std::puts(line.c_str());
#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"

struct LoadedMap {
    std::string FileName;
    std::unique_ptr<MapInfo> Info;
};

struct GameData {
    std::unique_ptr<table::Config> Config;
    std::vector<LoadedMap> Maps;  // in the order the check points first name them
};

// Reads "Config.bin" through the configuration loader (every preset run, failed lookups reaching
// the engine log) and every map named by a check point (MapInfo and BranchMap). A missing or
// broken file, or a map name that is not a plain file name of the folder, is an error naming the
// file and the reason.
base::Result<GameData> LoadGameData(const std::string& folder);

// The tables the game plays from with their row counts, then one line per map.
std::vector<std::string> DescribeGameData(const GameData& data);
