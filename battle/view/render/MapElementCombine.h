#pragma once
// The cache of map-piece templates a map's scene is built from: the shared templates of the
// bundle "common" and one bundle per map style, named after the style in lower case ("grass").
// Lookups lower-case the name asked for and compare it with the template names exactly, so only
// templates named all in lower case can be found. One object serves every map of a battle load
// (both sides of a match), so templates are loaded once per load; they stay cached for its life.
//
// Ground styles come as sets of 47 tiles, one per arrangement of a cell's neighbours of the same
// ground: the neighbours are numbered 1 to 8 around the cell, the odd ones the corners (1 between
// 8 and 2, 3 between 2 and 4, 5 between 4 and 6, 7 between 6 and 8); a cell's key lists the
// digits of its same-ground neighbours in ascending order, a corner only when both sides next to
// it are listed, "0" for none (Key). Tiles 1-3 / 9-11 / 17-19 are the corners, edges and centre of
// a filled block: 10 a cell surrounded on all sides, 24 a cell alone.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/map/MapTypes.h"
#include "engine/LifeToken.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}

class MapElementCombine {
public:
    // Template name (case kept) -> template.
    std::map<std::string, engine::Ref<engine::GameObject>> ObjDic;
    // The styles registered so far, in order.
    std::vector<EnumMapType> MapTypes;
    bool loadedShareRes = false;
    std::map<std::string, int32_t> StringIntDic;
    std::map<int32_t, std::string> IntStringDic;

    // Adds the resource manager's shared templates once; finishes in the frame it starts.
    engine::Routine LoadShareRes();
    // Registers the style (one frame later when it is new) and adds its bundle's templates; a
    // name already cached keeps its first template. More than two styles are logged, not refused.
    engine::Routine LoadAll47Res(EnumMapType style);
    // An active copy of the template, without parent; nullptr (the lower-case name logged) when
    // there is none.
    engine::GameObject* GetObj(std::string_view name) const;
    // Loads the style when the name is not cached.
    engine::Routine GetLayerResourceObj(std::string name, EnumMapType style);
    // The 47-tile table in both directions.
    void LoadDic47();

    // The bundle of a style: its name in lower case ("grass"; a value without a name as its
    // number).
    static std::string StyleBundle(EnumMapType style);
    // The key of a cell whose neighbours 1 to 8 (index 0 to 7) are of the same ground or not.
    static std::string Key(const std::array<bool, 8>& same);
    // The 47 tiles' keys, tile 1 first.
    static const std::array<std::string_view, 47>& TileKeys();
};
