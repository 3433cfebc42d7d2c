#pragma once
// The game data that the client's main job starts from: "Config.bin" of the data folder and the
// maps its check points name, each map parsed for side 0.
//
//   GameData data = LoadGameData("build/release/sample");     // GameDataError on any fault
//   for (const std::string& line : DescribeGameData(data)) std::puts(line.c_str());
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"

class GameDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedMap {
    std::string FileName;
    std::unique_ptr<MapInfo> Info;
};

struct GameData {
    std::unique_ptr<table::Config> Config;
    std::vector<LoadedMap> Maps;  // in the order the check points first name them
};

// Reads "Config.bin" and every map named by a check point (MapInfo and BranchMap). A missing or
// broken file, or a map name that is not a plain file name of the folder, raises GameDataError
// naming the file and the reason.
GameData LoadGameData(const std::string& folder);

// The tables the game plays from with their row counts, then one line per map.
std::vector<std::string> DescribeGameData(const GameData& data);
