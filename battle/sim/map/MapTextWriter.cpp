/*
 * Builds one map text from the writer's plain fields and can pack it with LZF. ToText makes seven
 * sections in a fixed order and joins the first ones with '^'; ToFile compresses that same text.
 * Separators nest by level: '@' parts sides and roads, '#' cells, limits and waves, '*' the pieces
 * of a header or cell, '%' brushes and road cells. Strings such as FileName and an event's Text go
 * in as given, without escaping, so a separator inside them changes how the text splits.
 */
#include "battle/sim/map/MapTextWriter.h"

#include <span>

#include "config/Lzf.h"

namespace {

// The separator goes before every item but the first, so nothing trails and an empty list gives an
// empty text.
template <class T, class F>
std::string Join(const std::vector<T>& items, char separator, F&& each) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text += separator;
        text += each(items[i]);
    }
    return text;
}

std::string Ints(const std::vector<int32_t>& v, char separator) {
    return Join(v, separator, [](int32_t n) { return std::to_string(n); });
}

bool ThemeAtPieceFive(int32_t type) { return type == 19 || type == 20 || type == 24 || type == 32 || type == 36; }

}  // namespace

std::string MapTextWriter::CellsText(const std::vector<Cell>& cells) {
    return Join(cells, '#', [](const Cell& c) {
        std::string brushes = Join(c.Brushes, '%', [](const Brush& b) {
            std::string t =
                std::to_string(b.Layer) + "," + std::to_string(b.BrushType) + "," + std::to_string(b.PicNum);
            // Layer 0, type 2, picture 3, theme 4 gives "0,2,3,4"; with type 19 two zeros fill the
            // gap, "0,19,3,0,0,4", so that the theme lands at index five.
            if (b.Theme) t += (ThemeAtPieceFive(b.BrushType) ? ",0,0," : ",") + std::to_string(*b.Theme);
            return t;
        });
        return std::to_string(c.X) + "*" + std::to_string(c.Y) + "*" + brushes + "*" + Ints(c.Events, ',');
    });
}

std::string MapTextWriter::RoadText(const std::vector<BattleGrid>& road) {
    return Join(road, '%', [](BattleGrid g) { return std::to_string(g.x) + "," + std::to_string(g.y); });
}

std::string MapTextWriter::ToText() const {
    std::vector<std::string> s;
    std::string header = FileName + "*" + std::to_string(MapType) + "*" + std::to_string(MapX) + "*" +
                         std::to_string(MapY) + "*" + std::to_string(MapId);
    // MapAir and WeatherGroups reach the text only when bounds are set; otherwise the header stops
    // after its fifth piece.
    if (HeaderBounds) {
        header += "*" + std::to_string(MapAir) + "*" + Join(WeatherGroups, ',', [](const std::string& w) { return w; });
        header += "*" + std::to_string(HeaderBounds->Up) + "," + std::to_string(HeaderBounds->Down) + "," +
                  std::to_string(HeaderBounds->Left) + "," + std::to_string(HeaderBounds->Right);
    }
    s.push_back(header);
    s.push_back(TwoSided ? CellsText(Self) + "@" + CellsText(Enemy) + "@" + CellsText(Neutral) : CellsText(Self));
    std::string roads = RoadText(RoadA);
    // An empty RoadB still gets its '@' when extra roads follow, which keeps those from the third
    // place on.
    if (TwoSided || !RoadB.empty() || !ExtraRoads.empty()) {
        roads += "@" + RoadText(RoadB);
        for (const auto& r : ExtraRoads) roads += "@" + RoadText(r);
    }
    s.push_back(roads);
    s.push_back(Join(Events, ':', [](const Event& e) {
        return std::to_string(e.Type) + "," + std::to_string(e.X) + "," + std::to_string(e.Y) + "," + e.Text;
    }));
    s.push_back(Join(Limits, '#', [](const Limit& l) { return std::to_string(l.Type) + "," + Ints(l.Params, '*'); }));
    s.push_back(Join(Waves, '#', [](const Wave& w) {
        std::string t = std::to_string(w.MapId) + "," + std::to_string(w.WaveId) + "," +
                        std::to_string(w.IntervalWave) + "," + std::to_string(w.RewardPerSecond) + "," +
                        Ints(w.MonsterID, '_') + "," + Ints(w.TimeToAppear, '_') + "," + Ints(w.MonsterNumber, '_') +
                        "," + Ints(w.IntervalMonster, '_') + "," + std::to_string(w.HpGrowUp) + "," +
                        std::to_string(w.GoldGrowUp) + "," + std::to_string(w.InitResourceNum);
        // An absent DoorID leaves eleven pieces, while a present but empty one adds an empty
        // twelfth.
        if (w.DoorID) t += "," + Ints(*w.DoorID, '_');
        return t;
    }));
    std::string difficulty = "#";
    if (WaveDifficulty) {
        difficulty = Ints(WaveDifficulty->PerWave, ',') + "#" +
                     (WaveDifficulty->DifficultValue ? std::to_string(*WaveDifficulty->DifficultValue) : "");
        if (WaveDifficulty->MapAccess) difficulty += "#" + std::to_string(*WaveDifficulty->MapAccess);
    }
    s.push_back(difficulty);
    // The clamp comes before the cast, so a negative Sections gives 2 and not a huge index, and
    // s[i] stays within the seven entries.
    const size_t count = static_cast<size_t>(Sections < 2 ? 2 : (Sections > 7 ? 7 : Sections));
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i) text += '^';
        text += s[i];
    }
    return text;
}

std::vector<uint8_t> MapTextWriter::ToFile() const {
    const std::string text = ToText();
    return table::LzfCompress(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
