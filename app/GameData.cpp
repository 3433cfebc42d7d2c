/*
 * Loads the configuration tables, then each map their check points name, and can sum up the result
 * as printable lines. The tables come first because both the list of map names and the map reader
 * depend on them. The load stops at the first failure and returns its status, so a caller gets
 * either complete data or an error, never a part. The resource index is only checked here; nothing
 * from it is kept in the result.
 */
#include "app/GameData.h"

#include <optional>
#include <set>
#include <utility>

#include "base/TextEscape.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Resources.h"

namespace {

// The set only answers whether a name was seen; the vector keeps the order of first mention. A row
// with map A and branches B and A, followed by a row with map B, gives A, B. Empty names are
// skipped, so a check point without a map adds nothing.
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

base::Result<GameData> LoadGameData(const std::string& folder) {
    GameData data;
    const std::string configPath = engine::Paths::Join(folder, "Config.bin");
    auto bin = engine::Files::ReadBytes(configPath);
    if (!bin) return bin.Status();
    auto config = table::ConfigFromBin(*bin, {std::make_shared<table::DebuggerTarget>()});
    // The parser is given bytes and no file name, so the path is put in front of its error here.
    if (!config) return base::Status::Fail(base::EscapeText(configPath) + ": " + config.Error());
    data.Config = std::move(config).Value();

    // The tables must already sit in data at this point, because the loader and MapNames both read
    // them through data.Config.
    MapInfoLoad loader(*data.Config);
    for (const std::string& name : MapNames(*data.Config)) {
        // The name comes from table data, so it is turned into a path, or refused, before any file
        // is opened.
        std::optional<std::string> path = MapInfoLoad::MapFilePath(folder, name);
        if (!path)
            return base::Status::Fail(base::EscapeText(configPath) + ": the check points name the map " +
                                      base::QuoteText(name) + ", which is not a file name of the data folder");
        // The size limit is passed to the read itself, so an oversized file is an error before
        // parsing starts.
        auto bytes = engine::Files::ReadBytes(*path, MapInfoLoad::MaxMapFileBytes);
        if (!bytes) return bytes.Status();
        // A broken map text is a format error of the map reader; here it ends the load.
        try {
            data.Maps.push_back({name, loader.LoadMapFile(*bytes, 0)});
        } catch (const MapFormatError& e) {
            return base::Status::Fail(base::EscapeText(*path) + ": " + e.what());
        }
    }
    // The packaged resources' index: without it the panels and the campaign map lack their
    // templates, a start-up that would finish with half its screens missing.
    if (base::Status index = engine::Resources::CheckIndexFile(
            engine::Paths::Join(folder, std::string(engine::Resources::IndexFileName)));
        !index)
        return index;
    return data;
}

// Expects the result of a successful LoadGameData: the configuration and each map's info, path
// list and enemy infos are dereferenced without a check.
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
    // Each table appends a trailing comma, and the last one is dropped here: "Hero 3, Tower 2,"
    // becomes "Hero 3, Tower 2". The table list is fixed and not empty, so the character removed
    // is a comma and not part of the "tables:" heading.
    line.pop_back();
    std::vector<std::string> lines{line};
    lines.push_back("presets: " + std::to_string(c.HeroList.size()) + " listed heroes, " +
                    std::to_string(c._tower_type_level.size()) + " tower types, " +
                    std::to_string(c._check_point_levels.size()) + " levels");
    for (const LoadedMap& map : data.Maps) {
        const MapInfo& m = *map.Info;
        lines.push_back("map " + map.FileName + ": " + std::to_string(m.MapX) + " x " + std::to_string(m.MapY) +
                        " cells, road of " + std::to_string(m.PathList->size()) + " points, " +
                        std::to_string(m.MapEnemyInfos->EnemyInfoList.size()) + " waves");
    }
    return lines;
}
