#pragma once
// The statue places of a museum map file: its object events of brush MuseumStatue (40), each
// "type#dir#rotate#quality" on a cell. Quality 0 marks a place of the regular museum, any other the
// new-player museum's place of that quality. The museum manager reads which statue types have a
// place on the current map; the museum map places its statues from the same reading.
//
//   museum::LoadStatueMeta("Museum1.Text", [](museum::StatueMeta types) { ... });
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class MapInfo;

namespace museum {

struct StatueInfo {
    int32_t type = 0;
    int32_t dir = 0;
    int32_t rotate = 0;
    int32_t quality = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// The places in file order; an event with fewer than four parts, or a part that is not a decimal
// integer, gives none (logged). Parts beyond the fourth are ignored.
std::vector<StatueInfo> ReadStatuePlaces(const MapInfo& map);

// Statue type -> true for every place of the regular museum (quality 0).
using StatueMeta = std::map<int32_t, bool>;
StatueMeta RegularStatueTypes(const std::vector<StatueInfo>& places);

// Reads the map file (the downloaded copy when there is one, LZF-decompressed), parses it for
// battle side 0 and hands back the regular museum's statue types. A file that cannot be read calls
// nothing; one that does not parse is logged and hands back no type.
void LoadStatueMeta(const std::string& mapFile, std::function<void(StatueMeta)> loadComplete);

}  // namespace museum
