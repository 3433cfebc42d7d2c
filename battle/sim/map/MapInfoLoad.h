#pragma once
// Reads the map text ('^' sections: header, cells, roads, object events, limits, waves,
// difficulty) into a MapInfo for one battle side. A text that breaks the format raises
// MapFormatError and gives no MapInfo at all; nothing is kept between calls.
//
//   MapInfoLoad loader(config);
//   std::unique_ptr<MapInfo> own = loader.StringToData(text, 0);
//   std::unique_ptr<MapInfo> file = MapInfoLoad::LoadMapFile(lzfBytes, side, config);
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Fix64.h"
#include "battle/sim/map/MapInfo.h"

namespace table {
class Config;
}

class MapFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MapInfoLoad {
public:
    // Cells whose bounds span more than this are refused: the filler step would otherwise make
    // one cell per coordinate of whatever box a broken file names.
    static constexpr int64_t MaxFillerCells = int64_t{1} << 20;
    // Decompressed map texts larger than this are refused, and so are map files larger than the
    // block that the compressor makes of such a text (a control byte per 32 bytes at worst).
    static constexpr size_t MaxMapTextBytes = size_t{64} << 20;
    static constexpr size_t MaxMapFileBytes = MaxMapTextBytes + MaxMapTextBytes / 32 + 64;

    explicit MapInfoLoad(const table::Config& config) : m_config(config) {}

    // The full parse for side 0, 1 or 2 (any other value reads the neutral cell list).
    std::unique_ptr<MapInfo> StringToData(std::string_view text, int32_t battleSide) const;
    // Only the limits and the waves.
    std::unique_ptr<MapInfo> StringToDataForUI(std::string_view text) const;
    // The same, answering nullptr and the reason instead of raising.
    std::unique_ptr<MapInfo> TryStringToData(std::string_view text, int32_t battleSide, std::string* error) const;

    // LZF bytes of a map file -> text (a UTF-8 byte-order mark is dropped) -> MapInfo.
    static std::string DecodeMapFile(std::span<const uint8_t> compressed);
    std::unique_ptr<MapInfo> LoadMapFile(std::span<const uint8_t> compressed, int32_t battleSide) const {
        return StringToData(DecodeMapFile(compressed), battleSide);
    }

    // Map names come from records, rows and server messages: only a plain file name of the map
    // folder is accepted. Answers folder + "/" + name, or nothing for any other name.
    static std::optional<std::string> MapFilePath(std::string_view folder, std::string_view mapName);

    // Re-sorts a cell's brushes by their rows' priority (highest first) and refreshes its flags,
    // row and platform height. A brush kind without a row raises MapFormatError.
    static void SortBrush(MapGridInfo& cell, const table::Config& config);

    static std::map<int32_t, std::vector<Fix64>> ParaToDic(std::string_view text);
    static std::string DicToParaStr(const std::map<int32_t, std::vector<float>>& dic);

private:
    void InitEveryGridInfo(MapInfo& info, std::string_view section, int32_t battleSide) const;
    void PresetMapInfo(MapInfo& info) const;

    const table::Config& m_config;
};
