#pragma once
// A battle load's map file: read from where the resource manager keeps it (the hot-updated copy
// in the persistent folder when there is one, else the package's), LZF-decompressed and decoded
// as UTF-8, then parsed once per side. No battle runs on a partial map: a name that is not a plain
// file name, a failed fetch, a broken LZF block and a text that does not parse each end the read
// with the reason instead of a text or a map.
//
//   BattleMapFile file;
//   co_await file.Read(info.MapID);
//   if (!file.Ok()) { fail(file.error); co_return; }
//   std::unique_ptr<MapInfo> own = file.Side(config, info.Side);   // nullptr: file.error says why
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Routine.h"

namespace table {
class Config;
}
class MapInfo;

class BattleMapFile {
public:
    // The decoded text once Read has finished well.
    std::string text;
    // Why the map cannot be had; empty while all is well.
    std::string error;

    engine::Routine Read(std::string mapName);
    bool Ok() const { return m_read && error.empty(); }
    // The map of one side (0, 1, or 2 for the part of a two-sided map that is neither player's).
    std::unique_ptr<MapInfo> Side(const table::Config& config, int32_t side);

private:
    bool m_read = false;
};
