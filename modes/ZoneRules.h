#pragma once
// Reading the daily-zone and invasion records into a battle map: which files to load, which road
// the monsters take, and which zones the zone list shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/gen/TableRecords.h"
#include "protocol/player/zones.h"

namespace modes {

// The server names map files by plain name ("map1011.Text"); the client loads them from its own
// map folder. A name that could leave that folder, or that is no name at all, is refused: not
// empty, no '/' or '\\', not "." or "..", no NUL byte, and no ':' (a drive or stream prefix).
bool IsPlainMapFileName(std::string_view name);

// The road number (counted from 1) of a selected zone or invasion among `roadCount` roads (the
// main road followed by the extra roads). Returns the road's index from 0. A number above the
// count (or below 1, which has no road either) falls back to road 1 and logs "path id error".
int32_t ChooseRoad(int64_t roadNumber, int32_t roadCount);

// One entry of the client's zone list.
struct ZoneEntry {
    int64_t id = 0;
    int64_t achieve_count = 0;
    int64_t win_count = 0;
    int64_t is_open = 0;
    bool Open() const { return is_open == 1; }
};

// Rebuilds the zone list: the server's zones, then a closed entry with zero counts for every
// AlwaysShow row of the DailyInstanceZone table the server left out; open zones first, then by
// ShowPriority, highest first (a stable order, so equal zones keep the server's order). Zones
// without a row sort last.
std::vector<ZoneEntry> BuildZoneList(std::vector<ZoneEntry> fromServer,
                                     const std::vector<table::DailyInstanceZoneDefine>& rows);

// Sweeping is unlocked once every zone whose row has an UnlockRush other than 0 has at least that
// many wins. A row the list lacks counts as 0 wins.
bool SweepUnlocked(const std::vector<ZoneEntry>& zones, const std::vector<table::DailyInstanceZoneDefine>& rows);

// A difficulty's sweep button shows when it has wins and sweeping is unlocked.
inline bool ShowsSweepButton(int64_t difficultyWins, bool sweepUnlocked) { return difficultyWins > 0 && sweepUnlocked; }

// ---- the selected battle's map ----

// What to load for a selected daily zone or an invasion: the ground map, the map whose waves
// replace the ground map's ("" = keep its own), the limit ids replacing every limit of the map
// (empty = no limit at all), the road number and, for invasions, the boss.
struct BattleMapPlan {
    std::string groundMap;
    std::string monsterMap;
    std::vector<int64_t> limits;
    int64_t road = 1;
    int64_t bossId = 0;
};

// A selected zone's plan. A pve_id or monster_id that is not a plain file name is refused (logged,
// nothing is loaded).
std::optional<BattleMapPlan> PlanZoneBattle(const SprotoType::player::DailyInstanceZone& zone);
// The difficulty value: element achieve_count of the DailyModeA row's Difficulty list. A count past
// its end reads the last element and a negative one the first; none for an empty list.
std::optional<int64_t> ZoneDifficultyValue(const table::DailyModeADefine& mode, int64_t achieve_count);

// The invasion as PveSystem takes it.
struct InvasionView {
    bool active = false;  // both map_level_id and invade_id set; nothing else is read otherwise
    int64_t map_level_id = 0;
    int64_t invade_id = 0;
    int64_t boss_id = 0;
    int64_t cur_count = 0;
    std::vector<int64_t> limits;
    int64_t path_idx = 0;
    std::vector<std::pair<int64_t, int64_t>> rewards;  // item id, count, in map order
    bool HasBoss() const { return boss_id > 0; }
};
InvasionView ReadInvasion(const SprotoType::player::InvadeBattleInfo& info);
// The invasion's plan: the invaded CheckPoint row's MapInfo and the Invade row's Map, both checked
// as plain file names.
std::optional<BattleMapPlan> PlanInvasionBattle(const InvasionView& invasion, const table::CheckPointDefine& checkPoint,
                                                const table::InvadeDefine& invade);
// A check point counts as invaded when the invasion is active and its Level is the invaded row's.
inline bool CheckPointInvaded(const InvasionView& invasion, int64_t checkPointLevel, int64_t invadedRowLevel) {
    return invasion.active && checkPointLevel == invadedRowLevel;
}
// The invasion's difficulty and the price of buying off its limits are rules of the common row
// (table::CommonRules::InvadeDifficulty, InvadeRemoveLimitPrice).

}  // namespace modes
