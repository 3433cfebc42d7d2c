#pragma once
// Reading the daily-zone and invasion records into a battle map: which files to load, which road
// the monsters take, and which zones the zone list shows.
#include <cstdint>
#include <string_view>
#include <vector>

namespace protocol::player {

// The server names map files by plain name ("map1011.Text"); the client loads them from its own
// map folder. A name that could leave that folder, or that is no name at all, is refused: not
// empty, no '/' or '\\', not "." or "..", no NUL byte, and no ':' (a drive or stream prefix).
bool IsPlainMapFileName(std::string_view name);

// The road number (counted from 1) of a selected zone or invasion among `roadCount` roads (the
// main road followed by the extra roads). Returns the road's index from 0. A number above the
// count (or below 1, which has no road either) falls back to road 1 and logs "path id error".
int32_t ChooseRoad(int64_t roadNumber, int32_t roadCount);

// One row of the daily zone table as the zone list needs it.
struct ZoneRow {
    int64_t Id = 0;
    bool AlwaysShow = false;
    int64_t ShowPriority = 0;
    int64_t UnlockRush = 0;
};

// One entry of the client's zone list.
struct ZoneEntry {
    int64_t id = 0;
    int64_t achieve_count = 0;
    int64_t win_count = 0;
    int64_t is_open = 0;
    bool Open() const { return is_open == 1; }
};

// Rebuilds the zone list: the server's zones, then a closed entry with zero counts for every
// AlwaysShow row the server left out; open zones first, then by ShowPriority, highest first
// (a stable order, so equal zones keep the server's order). Zones without a row sort last.
std::vector<ZoneEntry> BuildZoneList(std::vector<ZoneEntry> fromServer, const std::vector<ZoneRow>& rows);

// Sweeping is unlocked once every zone whose row has an UnlockRush other than 0 has at least that
// many wins. A row the list lacks counts as 0 wins.
bool SweepUnlocked(const std::vector<ZoneEntry>& zones, const std::vector<ZoneRow>& rows);

// A difficulty's sweep button shows when it has wins and sweeping is unlocked.
inline bool ShowsSweepButton(int64_t difficultyWins, bool sweepUnlocked) {
    return difficultyWins > 0 && sweepUnlocked;
}

}  // namespace protocol::player
