#pragma once
// The check of the sample data set: refuses data that the battle and the loaders call invalid or
// leave undefined, so that no mend of ours ever decides a sample battle. Each refusal names the
// source file, the row and the rule.
//
//   samplecheck::Sources sources = samplecheck::ReadSources(jsonPaths);     // table -> file
//   auto config = table::ConfigFromBin(configBin);
//   std::vector<samplecheck::Refusal> r = samplecheck::CheckSample({config->get(), sources.tableFiles, maps});
//   for (const auto& x : r) std::cerr << x.Text() << "\n";
//
// The rules (Rule values):
//   load-error          the loader or a preset wrote an error line (a failed lookup, a broken row)
//   map-parse           a map text does not parse on a side it is played on (PvP maps: 0, 1 and 2)
//   unknown-row         an id names no row: the schemas' reference columns ("ref",
//                       config/schema/README.md), skill and item arguments by their kind, AI rows,
//                       the waves' monsters and the ids the battle code names (UFO 71, buff 1010305, ...)
//   single-wave-assessment  a map of one wave with an assessment other than 10000 (the growth
//                       across waves divides by the wave count minus one)
//   monster-assessment  a check point or climbing floor of difficulty 1 to 4 whose MonsterAssess is
//                       not positive (its monsters would have no life)
//   delay-cd-order      a two-value delayCD whose first value is not below the second
//   attack-range        a minimum attack not below the maximum attack (an empty draw range)
//   bullet-speed        a flying bullet of speed 0 (arcs divide by their flight time)
//   per-level-list      a per-level list shorter than a level it is read at by index
//   do-action-cycle     a DoAction chain of one skill that reaches itself
//   circle-search-size  a skill the automatic player aims with its circle search whose R1 is beyond
//                       what the search covers (it would search nothing instead)
//   aim-size-number     a skill whose R1 the automatic player's aiming reads that is not one plain
//                       number (its parse would end the battle's frame)
//   map-anchor          a campaign level that gets an icon (chapter 1 on, not endless) or a
//                       GamePlayEnter MapLocation without its anchor on the world map's template
//   dungeon-deck        the card dungeon's row 0 with a TechWave below 1 (no tech offer would come
//                       at its wave ends as meant), or a card or tech table whose weights sum to 0
//                       or less (no draw could pick)
//   forge-lists         the weapon forge's row: an empty reel strip, one lacking a symbol of
//                       SlotValues or the extra roll's 6, or holding a symbol SlotValues lacks; a
//                       cost list under 20 slots; MaxUpgradeByTowerLv shorter than the tower techs'
//                       LevelCount or with an element below 1; AutoSpin shorter than OpenSlotMax;
//                       fewer SlotMachineAfrica rows than OpenAfrica tiers; a tier list starting
//                       above the lowest museum level
//   pokedex-nemesis     an encyclopedia entry's strong tower type without a level-1 tower row
//                       (type × 100 + 1)
//   reward-brackets     a season reward bracket whose RankMax (its best place) is above its RankMin,
//                       or a wave reward text of the ladder (check point 10000) that is not three
//                       decimal 32-bit integers "wave,item,count"
//
// The asset bundles (CheckBundles, engine/AssetBundle.h) have rules of their own:
//   bundle-name         a bundle name other than "Res" that is not "/"-separated parts of lower-case
//                       letters, digits, "_" and "-"
//   bundle-read         the engine's bundle reader refuses the file
//   bundle-manifest     no "Res" bundle carrying the manifest, a manifest in another bundle, a bundle
//                       the manifest does not list or a listed one that is not there, a dependency
//                       that is not a listed bundle (or the bundle itself), or no "common" bundle
//                       (the start-up loads it)
//
// What a battle load asks the bundles and the package for (CheckAssetNames):
//   asset-name          a template the loading's preloading or map building asks for, on a map
//                       and side the set plays, that nothing holds: a unit, effect or road piece
//                       without the bundle of its lower-cased name holding it, a map piece in
//                       neither "common" nor the map's style bundles, a widget, "Battle/battle" or
//                       "Battle/HitObj" missing from the package's resource index, no "audio" bundle
//
// The museum maps, "Museum0.Text" and the Common row's UnlockCapterMuseumMap (CheckMuseumMaps):
//   museum-map          a map missing from the set or not parsing at side 0; a statue place off the
//                       map's cells, not four decimals "type#dir#rotate#quality", without a
//                       MuseumStatue row (quality 1 for a regular place) or without a plinth (brush
//                       15) on its cell (the camera's centre, type 1010, needs neither); fewer road
//                       cells than the chapter's UnlockCapterMuseumWork tourists; a model the scene
//                       loads (the places' statues, "newsculpture", "newsculpturefx", the tourists)
//                       without the bundle of its name holding it; no "Museum/museum" in the
//                       package's resource index
//
// The battle set-ups and player templates (CheckSetups, CheckPlayerTemplates):
//   run-file            the set-up or template reader refuses the file (its error line is the detail)
//   unknown-row         a row the file names that the tables lack: a set-up side's map, hero, skin
//                       (by item id), god tower, tower, tech, battle item or rune; a template's item,
//                       hero, skin (by item id), card set hero or tower type, tech, rune, check point
//                       (by id and by level), starred check point or mail attachment
//   replaced-tower-cap  a template whose hero has a talent that replaces a tower type by another
//                       while the player holds a level tech of both (the replacing type takes the
//                       replaced one's cap: a second one is a data error the battle cannot hold)
//
// The node-graph tutorial's file (CheckGuideGraph):
//   guide-graph         the graph reader refuses the file (its error line is the detail)
// The guide content's file "guide.dat" (samplecheck's main):
//   guide-content       the content file's reader refuses it (its error line is the detail)
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/gen/ConfigTables.h"

namespace table {
class Config;
}

namespace samplecheck {

struct Refusal {
    std::string file;    // the source file (table source or map text)
    std::string row;     // "ActiveSkill 330110", "map2011.Text wave 3", ...
    std::string rule;    // one of the rules above
    std::string detail;  // what is wrong
    std::string Text() const { return file + ": " + row + ": " + rule + ": " + detail; }
};

struct MapSource {
    std::string name;  // the map's file name as rows name it ("map1011.Text")
    std::string path;  // where its readable text came from (for refusals)
    std::string text;  // the map text
};

struct SampleInput {
    const table::Config* config = nullptr;
    std::map<std::string, std::string> tableFiles;  // table name -> source file
    std::vector<MapSource> maps;
    std::vector<std::string> loadErrors;  // error lines the load wrote
};

// The refusal of a node-graph tutorial file ("guide.ue"), if its reader refuses it.
std::vector<Refusal> CheckGuideGraph(const std::string& path, const std::string& text);

// Every refusal of the battle set-ups (data/sample/battles/*.json) and of the player templates
// (data/sample/player/*.json), in the order of the files and, within a file, of its rows.
std::vector<Refusal> CheckSetups(const SampleInput& input, const std::vector<std::string>& paths);
std::vector<Refusal> CheckPlayerTemplates(const SampleInput& input, const std::vector<std::string>& paths);

// Every refusal of the set, in the order of the rules above and, within a rule, of the rows.
std::vector<Refusal> CheckSample(const SampleInput& input);

// "Config.bin" loaded as the client loads it (every preset run, failed lookups logged), with the
// error lines the load wrote. `config` is null and `failure` says why when the file does not load.
struct LoadedConfig {
    std::unique_ptr<table::Config> config;
    std::vector<std::string> errors;
    std::string failure;
};
LoadedConfig LoadConfigForCheck(std::span<const uint8_t> configBin);

// The rows of readable table sources and the file each table came from. Throws what the JSON
// reader throws (table::TableJsonError naming the file and the place).
struct Sources {
    table::ConfigTables tables;
    std::map<std::string, std::string> tableFiles;
};
Sources ReadSources(const std::vector<std::string>& paths);

// One bundle source: a JSON file in the bundle form, published as "Res/<name>".
struct BundleSource {
    std::string name;  // "Res", "common", "hero/ranger"
    std::string path;  // the source file
};
// The name of a bundle source under the bundles' folder: its path below the folder without the
// ".json" ("hero/ranger.json" -> "hero/ranger"); empty for a file outside the folder or of another
// extension.
std::string BundleNameOf(const std::string& folder, const std::string& path);
// Where a bundle is published below the data folder ("Res/hero/ranger") and its name in the data
// list, which has "~" for each "/" ("Res~hero~ranger"), as the client's resource manager reads it.
std::string BundlePublishedPath(const std::string& name);
std::string BundleListName(const std::string& name);
// Every refusal of the bundles, in the order of the sources (the manifest's last).
std::vector<Refusal> CheckBundles(const std::vector<BundleSource>& bundles);

// Every refusal of the templates a battle load asks for (the rule asset-name above); `resourceIndex`
// is the package's resource index ("Resources.json"), none: it holds nothing.
std::vector<Refusal> CheckAssetNames(const SampleInput& input, const std::vector<BundleSource>& bundles,
                                     const std::string& resourceIndex);

// Every refusal of the museum maps (the rule museum-map above); `resourceIndex` as for
// CheckAssetNames.
std::vector<Refusal> CheckMuseumMaps(const SampleInput& input, const std::vector<BundleSource>& bundles,
                                     const std::string& resourceIndex);

// MD5 of a whole file in 32 lower-case hexadecimal digits.
std::string Md5Hex(std::span<const uint8_t> bytes);

struct Versions {
    std::string client = "1.0.1.26";
    std::string data = "1.0.0.1";
    std::string list = "1";
    std::string replay = "1";
    std::string clientMin = "1.0.1.26";
    std::string rootUrl = "http://127.0.0.1:9380/data/";
};
// "data_version.lua": "client,data,list,replay" and a line break.
std::string DataVersionText(const Versions& v);
// "data_list.dat": the data list as JSON; `files` maps listed names ("~" for "/") to their bytes.
std::string DataListText(const Versions& v, const std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace samplecheck
