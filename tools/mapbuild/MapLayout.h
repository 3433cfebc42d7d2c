#pragma once
// Map layouts: the readable JSON form in which the sample data writes its larger maps. A layout is a
// letter grid with a legend of brushes, roads given by their corner cells, and the object events,
// limits, waves and difficulty of the map text; MapTextWriter turns it into the map text.
//
//   std::string text = MapLayoutFileToText("data/sample/maps/map2011.json");
//
// The members (README of data/sample has the full list):
//   "file", "theme", "id"          header pieces 0, 1, 4 (width and height follow from the grids)
//   "kind"                         optional: "battle" (the default) or "museum", a museum scene
//                                  that may leave out "roadA" and "waves"
//   "bounds", "air", "weather"     optional: the eight-piece header (bounds as up, down, left, right)
//   "legend"                       letter -> brushes, each [layer, type, picture] or [.., theme]
//   "grid", "origin"               rows of letters, the top row the highest y; the cell of the
//                                  bottom-left letter (default [0, 0]); "." is no cell
//   "enemyGrid", "enemyOrigin", "neutralGrid", "neutralOrigin"   two-sided maps: the other lists
//   "cellEvents"                   [x, y, [event ids]] of single cells
//   "roadA", "roadB", "extraRoads" corner cells; the road runs straight between two corners
//   "events"                       [type, x, y, text]
//   "limits"                       [type, [parameters in hundredths]]
//   "waves"                        {"wave", "interval", "reward", "groups": [{"monster", "start",
//                                  "count", "every", "door"}], "hp", "gold", "startGold"}; times and
//                                  growths in hundredths as in the map text
//   "difficulty"                   {"waves": [hundredths per wave], "value", "access"}
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

class MapLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The map text of a layout. A layout that breaks the form raises MapLayoutError naming the member.
std::string MapLayoutToText(const nlohmann::json& layout);
// The same for a layout file; the error names the file first.
std::string MapLayoutFileToText(const std::string& path);
