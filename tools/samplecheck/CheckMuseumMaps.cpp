// The museum maps against what the museum scene reads from them: a statue place the scene cannot
// read, whose statue has no row or whose cell has no plinth shows nothing there; too few road
// cells leave tourists without a cell; a model no bundle holds shows an empty object.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/AsciiCase.h"
#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Config.h"
#include "museum/MuseumSystem.h"
#include "museum/map/MuseumMap.h"
#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {
namespace {

// Checked as chapter 0, which keeps it out of the road count for tourists.
constexpr const char* kNewPlayerMap = "Museum0.Text";
constexpr const char* kRig = "Museum/museum";

// One statue event. The text keeps the event's fourth field unparsed, so that a refusal can quote
// it.
struct Place {
    int32_t x = 0, y = 0;
    std::string text;
};

// The object events of brush MuseumStatue as the text has them, also those the parser drops for
// lying off the map's cells.
std::vector<Place> StatueEvents(const std::string& text) {
    // Sections are parted by ^, and the fourth holds the events, parted by colons. An event's
    // fields are type, x, y and text, so an event ending in 3,4,12#0#0#2 gives x 3, y 4 and the
    // text 12#0#0#2.
    std::vector<Place> places;
    const auto sections = base::Split(text, '^');
    if (sections.size() < 4 || sections[3].empty()) return places;
    for (std::string_view entry : base::Split(sections[3], ':')) {
        const auto p = base::Split(entry, ',');
        int32_t type = 0;
        Place place;
        // The size test comes first because the later ones index p. Events of another brush type,
        // or with an unreadable type or position, are skipped without a refusal.
        if (p.size() < 4 || base::ParseInt32(p[0], type) != base::IntParse::Ok ||
            type != static_cast<int32_t>(EnumBrushType::MuseumStatue) ||
            base::ParseInt32(p[1], place.x) != base::IntParse::Ok ||
            base::ParseInt32(p[2], place.y) != base::IntParse::Ok)
            continue;
        // Split hands out views, so the text is copied for the Place to own.
        place.text = std::string(p[3]);
        places.push_back(std::move(place));
    }
    return places;
}

// Positions are compared by their integer parts, and null entries in the list are passed over.
bool HasBrush(const MapInfo& map, int32_t x, int32_t y, EnumBrushType type) {
    for (const auto& b : map.MapBrushInfoList)
        if (b && b->BrushType == type && static_cast<int32_t>(b->Pos.x) == x && static_cast<int32_t>(b->Pos.y) == y)
            return true;
    return false;
}

}  // namespace

// Works without a Checker: it parses the museum maps itself and returns its own refusals. The maps
// are walked before the models, because the statues found on them add to the set of models to look
// for.
std::vector<Refusal> CheckMuseumMaps(const SampleInput& input, const std::vector<BundleSource>& bundles,
                                     const std::string& resourceIndex) {
    std::vector<Refusal> out;
    const table::Config& c = *input.config;
    const table::CommonDefine* common = c.GetCommon();
    const std::string commonFile = input.tableFiles.count("Common") ? input.tableFiles.at("Common") : "Common";
    // Pairs each map name with its chapter. Element 0 of UnlockCapterMuseumMap belongs to chapter
    // 1, element 1 to chapter 2; without a Common row only the new player's map is checked.
    std::vector<std::pair<std::string, int32_t>> wanted{{kNewPlayerMap, 0}};
    if (common)
        for (size_t i = 0; i < common->UnlockCapterMuseumMap.size(); ++i)
            wanted.emplace_back(common->UnlockCapterMuseumMap[i], static_cast<int32_t>(i) + 1);

    std::map<std::string, std::set<std::string>> holders;
    for (const BundleSource& b : bundles) holders[b.name] = BundleTemplates(ReadJson(b.path));
    // A set, so a model used by many statues is looked up and refused once.
    std::set<std::string> models{"newsculpture", "newsculpturefx"};
    for (const std::string& m : MuseumMap::DefaultTouristModels()) models.insert(m);

    MapInfoLoad loader(c);
    for (const auto& entry : wanted) {
        const std::string& name = entry.first;
        const int32_t chapter = entry.second;
        const MapSource* source = nullptr;
        // No break here: if two sources share the name, the later one is used.
        for (const MapSource& m : input.maps)
            if (m.name == name) source = &m;
        if (!source) {
            // There is no map file to blame, so the refusal goes to the file of the Common table
            // that names the map.
            out.push_back({commonFile, "Common museum map " + name, kMuseumMap, "no map of that name in the set"});
            continue;
        }
        auto refuse = [&](const std::string& row, const std::string& detail) {
            out.push_back({source->path, name + (row.empty() ? "" : " " + row), kMuseumMap, detail});
        };
        std::string error;
        std::unique_ptr<MapInfo> map = loader.TryStringToData(source->text, 0, &error);
        if (!map) {
            refuse("side 0", "does not parse: " + error);
            continue;
        }
        for (const Place& place : StatueEvents(source->text)) {
            const std::string row = "place " + std::to_string(place.x) + "," + std::to_string(place.y);
            // Without a cell the statue and plinth tests have nothing to stand on, so the place
            // gets this refusal only.
            if (!map->PosMgifDic.count(BattleGrid(place.x, place.y))) {
                refuse(row, "the place is not on a cell of the map");
                continue;
            }
            const auto parts = base::Split(place.text, '#');
            int32_t v[4] = {};
            bool numbers = parts.size() >= 4;
            // Stops at the first part that is not a number. Parts after the fourth are ignored.
            for (size_t i = 0; numbers && i < 4; ++i) numbers = base::ParseInt32(parts[i], v[i]) == base::IntParse::Ok;
            if (!numbers) {
                refuse(row, "\"" + place.text + "\" is not type#dir#rotate#quality in decimals");
                continue;
            }
            if (v[0] == MuseumMap::MuseumMapCenterStatueType) continue;  // the camera's centre, no statue
            // Quality 0 is looked up as quality 1, so 12#0#0#0 asks for the same statue as
            // 12#0#0#1.
            const int32_t id = MuseumSystem::GetStatueId(v[0], v[3] == 0 ? 1 : v[3]);
            const table::MuseumStatueDefine* statue = c.GetMuseumStatueById(id);
            if (!statue)
                refuse(row, "statue " + std::to_string(id) + " has no MuseumStatue row");
            else
                models.insert(statue->Model);
            // Tested whether or not the statue has a row, so one place can get both refusals.
            if (!HasBrush(*map, place.x, place.y, EnumBrushType::Base)) refuse(row, "no plinth (brush 15) on the cell");
        }
        if (chapter > 0 && common && !common->UnlockCapterMuseumWork.empty()) {
            const auto& work = common->UnlockCapterMuseumWork;
            // Chapters past the end of the list use its last entry. With the list 4, 6, 9, chapter
            // 2 needs 6 road cells and chapter 5 needs 9.
            const int32_t tourists = static_cast<size_t>(chapter) > work.size() ? work.back() : work[chapter - 1];
            int32_t roads = 0;
            // Adds 1 for a road brush and 0 otherwise; the test of b guards against null entries.
            for (const auto& b : map->MapBrushInfoList) roads += b && b->BrushType == EnumBrushType::MuseumRoad;
            if (roads < tourists)
                refuse("roads", std::to_string(roads) + " road cells for the chapter's " + std::to_string(tourists) +
                                    " tourists");
        }
    }
    for (const std::string& model : models) {
        // The bundle is found by the model's exact name, but the template inside it by the
        // lower-cased name, since BundleTemplates gives its names in lower case.
        auto it = holders.find(model);
        if (it == holders.end() || !it->second.count(base::AsciiLower(model)))
            out.push_back({"bundles/" + model + ".json", "model " + model, kMuseumMap,
                           "no bundle \"" + model + "\" holding the museum model"});
    }
    // An empty index path switches this test off.
    if (!resourceIndex.empty() && !IndexTemplates(ReadJson(resourceIndex)).count(kRig))
        out.push_back(
            {resourceIndex, std::string("resource ") + kRig, kMuseumMap, "no template in the resource index"});
    return out;
}

}  // namespace samplecheck
