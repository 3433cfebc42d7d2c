/*
 * Runs the rule checks of the sample set over one shared Checker, and holds the steps around them:
 * loading the config, reading the table sources, and writing the version and data list texts.
 * LoadConfigForCheck and ReadSources yield what a caller puts into SampleInput. CheckSample then
 * turns the load errors into refusals, parses the maps and runs the rules in turn on the same
 * Checker, whose list it returns.
 */
#include "tools/samplecheck/SampleCheck.h"

#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/FileRead.h"
#include "base/Log.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Config.h"
#include "core/DataUpdateList.h"
#include "core/FileMD5.h"
#include "net/StartupReaders.h"
#include "tools/samplecheck/CheckContext.h"
#include "tools/tablewriter/ConfigFile.h"
#include "tools/tablewriter/TableJson.h"

namespace samplecheck {

// A map named in some arena's PvpMap is parsed at sides 0, 1 and 2, another at side 0 alone. A
// side that fails gives a refusal and no entry in bySide, though `sides` still lists it, so a
// lookup by side can miss.
void ParseMaps(Checker& k) {
    std::set<std::string> pvp;
    for (const auto& arena : k.c.Arena)
        for (const std::string& name : arena.PvpMap) pvp.insert(name);
    MapInfoLoad loader(k.c);
    for (const MapSource& source : k.in.maps) {
        ParsedMap m;
        m.source = &source;
        m.sides = pvp.count(source.name) ? std::vector<int32_t>{0, 1, 2} : std::vector<int32_t>{0};
        for (int32_t side : m.sides) {
            std::string error;
            std::unique_ptr<MapInfo> info = loader.TryStringToData(source.text, side, &error);
            if (!info) {
                k.refusals.push_back({source.path, source.name + " side " + std::to_string(side), kMapParse, error});
                continue;
            }
            m.bySide.emplace(side, std::move(info));
        }
        if (m.Own()) k.maps.push_back(std::move(m));
    }
}

std::vector<Refusal> CheckSample(const SampleInput& input) {
    Checker k(input);
    for (const std::string& line : input.loadErrors) k.refusals.push_back({"Config.bin", "load", kLoadError, line});
    ParseMaps(k);
    CheckReferences(k);
    CheckAssessments(k);
    CheckSkillRules(k);
    CheckDungeonDeck(k);
    CheckPerLevelLists(k);
    CheckDoActionCycles(k);
    CheckCircleSearchSizes(k);
    CheckAimSizeNumbers(k);
    CheckMapAnchors(k);
    CheckSignRows(k);
    CheckForgeLists(k);
    CheckPokedexNemesis(k);
    CheckRewardBrackets(k);
    // A plain return of a local's member would copy the list; `k` is not used after the move.
    return std::move(k.refusals);
}

LoadedConfig LoadConfigForCheck(std::span<const uint8_t> configBin) {
    LoadedConfig loaded;
    // The capture must exist before the load starts, or error lines would be missed. They are
    // collected whether or not the load succeeds, so `errors` and `failure` can both be filled.
    base::LogCapture capture;
    auto config = table::ConfigFromBin(configBin, {std::make_shared<table::DebuggerTarget>()});
    for (const auto& line : capture.Lines())
        if (line.level == base::LogLevel::Error) loaded.errors.push_back(line.text);
    if (config)
        loaded.config = std::move(config).Value();
    else
        loaded.failure = config.Error();
    return loaded;
}

Sources ReadSources(const std::vector<std::string>& paths) {
    Sources s;
    for (const std::string& path : paths) {
        base::Result<std::string> text = base::ReadFileText(path);
        if (!text) throw table::TableJsonError(text.Error());
        // This parse only links table names to their file. With exceptions off, malformed text
        // yields a value that is no object, and ReadJsonSource below is left to deal with it. When
        // two files hold the same table, emplace keeps the first.
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object())
            for (const auto& item : j.items()) s.tableFiles.emplace(item.key(), path);
        table::ReadJsonSource(path, s.tables);
    }
    return s;
}

std::string Md5Hex(std::span<const uint8_t> bytes) {
    std::string digest = GetFileMD5(bytes);
    if (digest.empty()) throw std::runtime_error("MD5 failed");
    return digest;
}

std::string DataVersionText(const Versions& v) {
    return v.client + "," + v.data + "," + v.list + "," + v.replay + "\n";
}

std::string DataListText(const Versions& v, const std::map<std::string, std::vector<uint8_t>>& files) {
    // The same writer as the client's, so the published list is read back as it was written.
    DataUpdateList list;
    for (const auto& [name, bytes] : files) list.data[name] = Md5Hex(bytes);
    list.root_url = v.rootUrl;
    list.rep_version = v.replay;
    list.version = v.data;
    list.cversion_max = v.client;
    list.cversion_min = v.clientMin;
    return DataListToText(list);
}

}  // namespace samplecheck
