#pragma once
// Shared state of one check run: the input, the parsed maps and the refusals gathered so far.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Fix64.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"
#include "tools/samplecheck/SampleCheck.h"

namespace samplecheck {

inline constexpr const char* kLoadError = "load-error";
inline constexpr const char* kMapParse = "map-parse";
inline constexpr const char* kUnknownRow = "unknown-row";
inline constexpr const char* kSingleWaveAssessment = "single-wave-assessment";
inline constexpr const char* kMonsterAssessment = "monster-assessment";
inline constexpr const char* kDelayCdOrder = "delay-cd-order";
inline constexpr const char* kAttackRange = "attack-range";
inline constexpr const char* kBulletSpeed = "bullet-speed";
inline constexpr const char* kPerLevelList = "per-level-list";
inline constexpr const char* kDoActionCycle = "do-action-cycle";
inline constexpr const char* kCircleSearchSize = "circle-search-size";
inline constexpr const char* kAimSizeNumber = "aim-size-number";
inline constexpr const char* kMapAnchor = "map-anchor";
inline constexpr const char* kDungeonDeck = "dungeon-deck";
inline constexpr const char* kSignRows = "sign-rows";
inline constexpr const char* kForgeLists = "forge-lists";
inline constexpr const char* kPokedexNemesis = "pokedex-nemesis";
inline constexpr const char* kMuseumMap = "museum-map";
inline constexpr const char* kRewardBrackets = "reward-brackets";

// A map as the battles play it: parsed for every side it is played on.
struct ParsedMap {
    const MapSource* source = nullptr;
    std::vector<int32_t> sides;
    std::map<int32_t, std::unique_ptr<MapInfo>> bySide;
    const MapInfo* Own() const { return bySide.count(0) ? bySide.at(0).get() : nullptr; }
};

class Checker {
public:
    explicit Checker(const SampleInput& input) : in(input), c(*input.config) {}

    const SampleInput& in;
    const table::Config& c;
    std::vector<ParsedMap> maps;
    std::vector<Refusal> refusals;

    std::string FileOf(const std::string& table) const {
        auto it = in.tableFiles.find(table);
        return it == in.tableFiles.end() ? table : it->second;
    }
    void Refuse(const std::string& table, const std::string& row, const char* rule, const std::string& detail) {
        refusals.push_back({FileOf(table), table + " " + row, rule, detail});
    }
    void RefuseMap(const ParsedMap& m, const std::string& row, const char* rule, const std::string& detail) {
        refusals.push_back({m.source->path, m.source->name + (row.empty() ? "" : " " + row), rule, detail});
    }
    // Whether the set has a map of that name (parsed or not: a broken one is refused on its own).
    bool HasMap(const std::string& name) const {
        for (const auto& m : in.maps)
            if (m.name == name) return true;
        return false;
    }
};

// The templates of a bundle's asset list, by their lower-cased names.
std::set<std::string> BundleTemplates(const nlohmann::json& doc);
// The template paths of the resource index (path -> entry without "path").
std::set<std::string> IndexTemplates(const nlohmann::json& doc);
// A JSON file; a null value when it cannot be read or parsed.
nlohmann::json ReadJson(const std::string& path);

// The integer an id carried in a Fix64 argument stands for (its integer part).
inline int32_t IdOf(Fix64 v) { return static_cast<int32_t>(v); }

void ParseMaps(Checker& k);
void CheckReferences(Checker& k);
void CheckAssessments(Checker& k);
void CheckSkillRules(Checker& k);
void CheckDungeonDeck(Checker& k);
void CheckPerLevelLists(Checker& k);
void CheckDoActionCycles(Checker& k);
void CheckCircleSearchSizes(Checker& k);
void CheckAimSizeNumbers(Checker& k);
void CheckMapAnchors(Checker& k);
void CheckSignRows(Checker& k);
void CheckForgeLists(Checker& k);
void CheckPokedexNemesis(Checker& k);
void CheckRewardBrackets(Checker& k);

}  // namespace samplecheck
