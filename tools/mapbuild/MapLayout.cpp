/*
 * Turns a layout's JSON into a filled MapTextWriter and returns the text that writer makes. Small
 * readers each check one JSON value and throw through Fail, handing down a path such as grid[2] so
 * that the error names the place. MapLayoutToText reads the legend before the grids, which look
 * their letters up in it, and the grids before the cell events and roads, which must land on
 * existing cells. MapLayoutFileToText parses a file, calls it and puts the file's path before an
 * error. No state outlives a call.
 */
#include "tools/mapbuild/MapLayout.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "battle/sim/map/MapTextWriter.h"

namespace {

using nlohmann::json;

// Being noreturn, it lets a caller use the checked value on the next line without an else or a
// dummy return.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw MapLayoutError(where + ": " + what); }

// The reference returned points into j, so it is valid only while the caller's json lives.
const json& Member(const json& j, const char* name, const std::string& where) {
    if (!j.is_object() || !j.contains(name)) Fail(where, std::string("\"") + name + "\" missing");
    return j.at(name);
}

int32_t Int(const json& j, const std::string& where) {
    // A decimal is refused even when it is whole: 2.0 is parsed as a floating number, not as an
    // integer.
    if (!j.is_number_integer()) Fail(where, "an integer expected");
    // Read as 64 bits so that 3000000000 meets the range test instead of being cut down to some
    // other int32_t.
    const int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) Fail(where, "number out of range");
    return static_cast<int32_t>(v);
}

int32_t IntOr(const json& j, const char* name, int32_t fallback, const std::string& where) {
    // Only an absent member gives the fallback; one that is present as null or as text still goes
    // to Int and fails there.
    return j.contains(name) ? Int(j.at(name), where + "." + name) : fallback;
}

std::vector<int32_t> Ints(const json& j, const std::string& where) {
    if (!j.is_array()) Fail(where, "an array expected");
    std::vector<int32_t> v;
    // The index joins the path, so a text as second value of "bounds" is reported at bounds[1].
    for (size_t i = 0; i < j.size(); ++i) v.push_back(Int(j[i], where + "[" + std::to_string(i) + "]"));
    return v;
}

BattleGrid Cell(const json& j, const std::string& where) {
    const std::vector<int32_t> v = Ints(j, where);
    if (v.size() != 2) Fail(where, "a cell is [x, y]");
    return BattleGrid(v[0], v[1]);
}

// The cells of a road from its corners: straight runs between consecutive corners.
std::vector<BattleGrid> Road(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2) Fail(where, "a road needs at least two corners");
    // The first corner goes in by itself; each later run adds the cells after its start, so a
    // corner shared by two runs is stored once.
    std::vector<BattleGrid> road{Cell(j[0], where + "[0]")};
    for (size_t i = 1; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const BattleGrid to = Cell(j[i], at);
        BattleGrid from = road.back();
        // The walk below needs this: with a slanting pair such as [0, 0] and [1, 3] it would step
        // diagonally past the target and never end.
        if (from.x != to.x && from.y != to.y) Fail(at, "corners must share a row or a column");
        if (from == to) Fail(at, "a corner repeats the one before");
        // The sign of each difference, -1, 0 or 1; after the two checks just one of them is
        // non-zero. From [2, 5] to [2, 3] it is dx 0 and dy -1, which adds 2,4 and then 2,3.
        const int32_t dx = (to.x > from.x) - (to.x < from.x), dy = (to.y > from.y) - (to.y < from.y);
        while (from != to) {
            from = BattleGrid(from.x + dx, from.y + dy);
            // Crossings, turning back and closed loops are all refused: a road that returns to its
            // first corner fails on its last cell, because that cell is already in the list.
            if (std::find(road.begin(), road.end(), from) != road.end()) Fail(at, "the road runs over itself");
            road.push_back(from);
        }
    }
    return road;
}

// The cells of one letter grid in reading order, with their positions again in a set for quick
// lookup. maxX and maxY are one past the highest cell and stay 0 for a grid that was not given.
struct Grid {
    std::vector<MapTextWriter::Cell> cells;
    std::set<BattleGrid> at;
    int32_t maxX = 0, maxY = 0;
};

Grid ReadGrid(const json& layout, const char* gridName, const char* originName,
              const std::map<char, std::vector<MapTextWriter::Brush>>& legend) {
    Grid grid;
    const json& rows = Member(layout, gridName, gridName);
    if (!rows.is_array() || rows.empty()) Fail(gridName, "rows of letters expected");
    BattleGrid origin(0, 0);
    if (layout.contains(originName)) origin = Cell(layout.at(originName), originName);
    size_t width = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string where = std::string(gridName) + "[" + std::to_string(r) + "]";
        if (!rows[r].is_string()) Fail(where, "a row of letters expected");
        const std::string line = rows[r].get<std::string>();
        // The first row sets the width, and an empty first row is refused by the same test as a
        // row of another length.
        if (r == 0) width = line.size();
        if (line.empty() || line.size() != width) Fail(where, "every row needs the width of the first");
        // Rows are written top down while y grows upwards. With three rows and origin y 0, row 0
        // gets y 2 and row 2 gets y 0.
        const int32_t y = origin.y + static_cast<int32_t>(rows.size() - 1 - r);
        for (size_t c = 0; c < line.size(); ++c) {
            const int32_t x = origin.x + static_cast<int32_t>(c);
            // A '.' still takes up its column, so the letters after it keep their x, but it adds
            // no cell and does not widen the map.
            if (line[c] == '.') continue;
            auto brushes = legend.find(line[c]);
            if (brushes == legend.end()) Fail(where, std::string("letter '") + line[c] + "' is not in the legend");
            grid.cells.push_back({x, y, brushes->second, {}});
            grid.at.insert(BattleGrid(x, y));
            grid.maxX = std::max(grid.maxX, x + 1);
            grid.maxY = std::max(grid.maxY, y + 1);
        }
    }
    return grid;
}

std::map<char, std::vector<MapTextWriter::Brush>> ReadLegend(const json& layout) {
    std::map<char, std::vector<MapTextWriter::Brush>> legend;
    const json& j = Member(layout, "legend", "legend");
    if (!j.is_object()) Fail("legend", "an object of letters expected");
    for (const auto& [letter, brushes] : j.items()) {
        const std::string where = "legend." + letter;
        // The size is counted in bytes, so a letter outside ASCII, which takes several bytes in
        // UTF-8, is refused too.
        if (letter.size() != 1 || letter == ".") Fail(where, "keys are single letters other than '.'");
        if (!brushes.is_array() || brushes.empty()) Fail(where, "a list of brushes expected");
        auto& list = legend[letter[0]];
        for (size_t i = 0; i < brushes.size(); ++i) {
            const std::vector<int32_t> b = Ints(brushes[i], where + "[" + std::to_string(i) + "]");
            if (b.size() != 3 && b.size() != 4) Fail(where, "a brush is [layer, type, picture] or [.., theme]");
            list.emplace_back(b[0], b[1], b[2]);
            // With three numbers the brush keeps the Theme its constructor gave it.
            if (b.size() == 4) list.back().Theme = b[3];
        }
    }
    return legend;
}

// Stops at the first cell off the grid. It looks at grid.at alone, so callers may pass a Grid
// without cells or sizes.
void CheckRoadOnGrid(const std::vector<BattleGrid>& road, const Grid& grid, const std::string& where) {
    for (const BattleGrid& g : road)
        if (!grid.at.count(g))
            Fail(where, "cell " + std::to_string(g.x) + "," + std::to_string(g.y) + " is not a cell of its grid");
}

// Each group adds one entry to every list, defaults included, so index i means the same group in
// MonsterID, TimeToAppear, MonsterNumber, IntervalMonster and DoorID. A new group member must keep
// the lists equally long. An empty groups array is accepted.
MapTextWriter::Wave ReadWave(const json& j, int32_t mapId, const std::string& where) {
    MapTextWriter::Wave w;
    w.MapId = mapId;
    w.WaveId = Int(Member(j, "wave", where), where + ".wave");
    w.IntervalWave = IntOr(j, "interval", 0, where);
    w.RewardPerSecond = IntOr(j, "reward", 0, where);
    // Growth is in hundredths, so the default of 100 leaves the value as it is, at 1.00.
    w.HpGrowUp = IntOr(j, "hp", 100, where);
    w.GoldGrowUp = IntOr(j, "gold", 100, where);
    w.InitResourceNum = IntOr(j, "startGold", 0, where);
    const json& groups = Member(j, "groups", where);
    if (!groups.is_array()) Fail(where + ".groups", "an array expected");
    std::vector<int32_t> doors;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string at = where + ".groups[" + std::to_string(i) + "]";
        const json& g = groups[i];
        w.MonsterID.push_back(Int(Member(g, "monster", at), at + ".monster"));
        w.TimeToAppear.push_back(IntOr(g, "start", 0, at));
        w.MonsterNumber.push_back(Int(Member(g, "count", at), at + ".count"));
        w.IntervalMonster.push_back(IntOr(g, "every", 0, at));
        doors.push_back(IntOr(g, "door", 1, at));
    }
    w.DoorID = doors;
    return w;
}

}  // namespace

std::string MapLayoutToText(const json& layout) {
    if (!layout.is_object()) Fail("layout", "an object expected");
    // A museum map is a scene, not a battle: no road to walk and no waves to send.
    bool museum = false;
    if (layout.contains("kind")) {
        const json& kind = layout.at("kind");
        if (!kind.is_string() || (kind != "battle" && kind != "museum"))
            Fail("kind", "\"battle\" or \"museum\" expected");
        museum = kind == "museum";
    }
    MapTextWriter w;
    w.FileName = Member(layout, "file", "file").get<std::string>();
    w.MapType = IntOr(layout, "theme", 1, "layout");
    w.MapId = Int(Member(layout, "id", "id"), "id");
    // Air and weather belong to the longer header, so they are read only when bounds are given.
    if (layout.contains("bounds")) {
        const std::vector<int32_t> b = Ints(layout.at("bounds"), "bounds");
        if (b.size() != 4) Fail("bounds", "up, down, left, right expected");
        w.HeaderBounds = MapTextWriter::Bounds{b[0], b[1], b[2], b[3]};
        w.MapAir = IntOr(layout, "air", 0, "layout");
        if (layout.contains("weather"))
            for (const json& g : layout.at("weather")) w.WeatherGroups.push_back(g.get<std::string>());
    }

    const auto legend = ReadLegend(layout);
    Grid self = ReadGrid(layout, "grid", "origin", legend);
    // Collects the positions of all grids; a failed insert below means that two of them claim the
    // same cell.
    std::set<BattleGrid> all = self.at;
    int32_t maxX = self.maxX, maxY = self.maxY;
    Grid enemy, neutral;
    w.TwoSided = layout.contains("enemyGrid");
    if (w.TwoSided) {
        enemy = ReadGrid(layout, "enemyGrid", "enemyOrigin", legend);
        if (layout.contains("neutralGrid")) neutral = ReadGrid(layout, "neutralGrid", "neutralOrigin", legend);
        // Without a neutral grid, neutral is empty and its turn changes nothing.
        for (const Grid* g : {&enemy, &neutral}) {
            for (const BattleGrid& c : g->at)
                if (!all.insert(c).second)
                    Fail("enemyGrid", "cell " + std::to_string(c.x) + "," + std::to_string(c.y) + " lies in two grids");
            maxX = std::max(maxX, g->maxX);
            maxY = std::max(maxY, g->maxY);
        }
    } else if (layout.contains("neutralGrid")) {
        Fail("neutralGrid", "a neutral grid needs an enemy grid");
    }
    // The size covers every grid, counted from 0: a rightmost cell at x 9 gives a MapX of 10.
    w.MapX = maxX;
    w.MapY = maxY;

    // Has to run before the cells are moved into the writer, since it searches and changes them in
    // the grids.
    if (layout.contains("cellEvents")) {
        const json& list = layout.at("cellEvents");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "cellEvents[" + std::to_string(i) + "]";
            if (!list[i].is_array() || list[i].size() != 3) Fail(where, "[x, y, [event ids]] expected");
            const BattleGrid at(Int(list[i][0], where), Int(list[i][1], where));
            bool found = false;
            for (Grid* g : {&self, &enemy, &neutral})
                for (auto& cell : g->cells)
                    if (cell.X == at.x && cell.Y == at.y) {
                        // The ids replace what the cell had, so of two entries for one cell the
                        // later one counts.
                        cell.Events = Ints(list[i][2], where);
                        found = true;
                    }
            if (!found) Fail(where, "no cell there");
        }
    }
    // Only the cells are moved out; the position sets stay behind for the road checks.
    w.Self = std::move(self.cells);
    w.Enemy = std::move(enemy.cells);
    w.Neutral = std::move(neutral.cells);

    if (!museum || layout.contains("roadA")) {
        w.RoadA = Road(Member(layout, "roadA", "roadA"), "roadA");
        CheckRoadOnGrid(w.RoadA, Grid{{}, self.at, 0, 0}, "roadA");
    }
    if (layout.contains("roadB")) {
        w.RoadB = Road(layout.at("roadB"), "roadB");
        // On a two-sided map road B belongs to the enemy's cells, otherwise to the same grid as
        // road A.
        CheckRoadOnGrid(w.RoadB, w.TwoSided ? Grid{{}, enemy.at, 0, 0} : Grid{{}, self.at, 0, 0}, "roadB");
    }
    if (layout.contains("extraRoads")) {
        const json& extra = layout.at("extraRoads");
        for (size_t i = 0; i < extra.size(); ++i)
            w.ExtraRoads.push_back(Road(extra[i], "extraRoads[" + std::to_string(i) + "]"));
    }
    if (layout.contains("events")) {
        const json& events = layout.at("events");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            const json& e = events[i];
            // The array and size tests must come before e[3], because element access on a const
            // json does no range check.
            if (!e.is_array() || e.size() != 4 || !e[3].is_string()) Fail(where, "[type, x, y, text] expected");
            const std::string text = e[3].get<std::string>();
            // The text is handed on unescaped, so these characters are refused here rather than
            // replaced.
            if (text.find_first_of(",:^") != std::string::npos) Fail(where, "the text may not hold ',', ':' or '^'");
            w.Events.push_back({Int(e[0], where), Int(e[1], where), Int(e[2], where), text});
        }
    }
    if (layout.contains("limits")) {
        const json& limits = layout.at("limits");
        for (size_t i = 0; i < limits.size(); ++i) {
            const std::string where = "limits[" + std::to_string(i) + "]";
            if (!limits[i].is_array() || limits[i].size() != 2) Fail(where, "[type, [parameters]] expected");
            w.Limits.push_back({Int(limits[i][0], where), Ints(limits[i][1], where)});
            // Checked after the push, which does no harm: the throw discards the whole writer.
            if (w.Limits.back().Params.empty()) Fail(where, "a limit needs at least one parameter");
        }
    }
    // A battle must have the member, though its array may be empty; a museum's waves are read when
    // they are given.
    if (!museum || layout.contains("waves")) {
        const json& waves = Member(layout, "waves", "waves");
        if (!waves.is_array()) Fail("waves", "an array expected");
        for (size_t i = 0; i < waves.size(); ++i)
            w.Waves.push_back(ReadWave(waves[i], w.MapId, "waves[" + std::to_string(i) + "]"));
    }
    if (layout.contains("difficulty")) {
        const json& d = layout.at("difficulty");
        // Members left out keep the defaults of Difficulty, and without the "difficulty" object
        // WaveDifficulty is not touched.
        MapTextWriter::Difficulty difficulty;
        if (d.contains("waves")) difficulty.PerWave = Ints(d.at("waves"), "difficulty.waves");
        if (d.contains("value")) difficulty.DifficultValue = Int(d.at("value"), "difficulty.value");
        if (d.contains("access")) difficulty.MapAccess = Int(d.at("access"), "difficulty.access");
        w.WaveDifficulty = difficulty;
    }
    return w.ToText();
}

std::string MapLayoutFileToText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw MapLayoutError(path + ": cannot open");
    json layout;
    try {
        layout = json::parse(in);
    } catch (const json::exception& e) {
        throw MapLayoutError(path + ": not JSON: " + e.what());
    }
    // Kept apart from the parse above so that "not JSON" is said only of text that does not parse.
    try {
        return MapLayoutToText(layout);
    } catch (const MapLayoutError& e) {
        throw MapLayoutError(path + ": " + e.what());
    } catch (const json::exception& e) {
        // Conversions such as get<std::string>() on a number throw the library's own exception;
        // here it becomes a MapLayoutError that names the file as well.
        throw MapLayoutError(path + ": " + e.what());
    }
}
