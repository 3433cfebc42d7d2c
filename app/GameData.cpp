#include "app/GameData.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "battle/sim/map/MapInfoLoad.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameDataError(path + ": cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw GameDataError(path + ": cannot read the file");
    return bytes;
}

std::vector<std::string> MapNames(const table::Config& config) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
    };
    for (const auto& row : config.CheckPoint) {
        add(row.MapInfo);
        for (const auto& branch : row.BranchMap) add(branch);
    }
    return names;
}

}  // namespace

GameData LoadGameData(const std::string& folder) {
    GameData data;
    const std::string configPath = folder + "/Config.bin";
    std::string error;
    data.Config = table::LoadConfigFile(ReadFile(configPath), &error);
    if (!data.Config) throw GameDataError(configPath + ": " + error);

    MapInfoLoad loader(*data.Config);
    for (const std::string& name : MapNames(*data.Config)) {
        std::optional<std::string> path = MapInfoLoad::MapFilePath(folder, name);
        if (!path) throw GameDataError("map name \"" + name + "\" is not a file of the data folder");
        try {
            data.Maps.push_back({name, loader.LoadMapFile(ReadFile(*path), 0)});
        } catch (const MapFormatError& e) {
            throw GameDataError(*path + ": " + e.what());
        }
    }
    return data;
}

std::vector<std::string> DescribeGameData(const GameData& data) {
    const table::Config& c = *data.Config;
    const std::vector<std::pair<const char*, size_t>> tables = {
        {"Hero", c.Hero.size()},
        {"Tower", c.Tower.size()},
        {"Monster", c.Monster.size()},
        {"ActiveSkill", c.ActiveSkill.size()},
        {"ActiveSkillAction", c.ActiveSkillAction.size()},
        {"PassiveSkill", c.PassiveSkill.size()},
        {"PassiveSkillAction", c.PassiveSkillAction.size()},
        {"Buff", c.Buff.size()},
        {"Effect", c.Effect.size()},
        {"Bullet", c.Bullet.size()},
        {"Model", c.Model.size()},
        {"Grids", c.Grids.size()},
        {"Brush", c.Brush.size()},
        {"CheckPoint", c.CheckPoint.size()},
        {"Item", c.Item.size()},
        {"PlayerLevel", c.PlayerLevel.size()},
        {"Common", c.Common.size()},
    };
    std::string line = "tables:";
    for (const auto& [name, rows] : tables) line += " " + std::string(name) + " " + std::to_string(rows) + ",";
    line.pop_back();
    std::vector<std::string> lines{line};
    for (const LoadedMap& map : data.Maps) {
        const MapInfo& m = *map.Info;
        lines.push_back("map " + map.FileName + ": " + std::to_string(m.MapX) + " x " + std::to_string(m.MapY) +
                        " cells, road of " + std::to_string(m.PathList->size()) + " points, " +
                        std::to_string(m.MapEnemyInfos->EnemyInfoList.size()) + " waves");
    }
    return lines;
}
