/*
 * Turns zone and invasion records, combined with rows of the config tables, into plain values: a
 * sorted zone list, an unlock flag, a difficulty value and a BattleMapPlan. The functions keep no
 * state between calls. An invasion first goes through ReadInvasion, whose view feeds
 * PlanInvasionBattle; a daily zone goes straight into PlanZoneBattle. Both planners pass file
 * names through CheckMapName before filling a plan. The plan's road is copied as received, still
 * counted from 1; ChooseRoad is the step that turns such a number into an index.
 */
#include "modes/ZoneRules.h"

#include <algorithm>

#include "base/FileName.h"
#include "base/Log.h"
#include "protocol/player/possessions.h"

namespace modes {

bool IsPlainMapFileName(std::string_view name) { return base::IsPlainFileName(name); }

int32_t ChooseRoad(int64_t roadNumber, int32_t roadCount) {
    // The range is tested on the 64-bit number, so the cast below can't cut off a large value.
    // With 3 roads, number 3 gives index 2 and number 4 gives 0. With no roads the result is still
    // 0, so a caller must not index an empty list with it.
    if (roadNumber > roadCount || roadNumber < 1) {
        base::LogError("path id error");
        return 0;
    }
    return static_cast<int32_t>(roadNumber - 1);
}

namespace {

// Returns the first row with this id. The pointer leads into `rows` and is valid only while that
// vector is unchanged.
const table::DailyInstanceZoneDefine* FindRow(const std::vector<table::DailyInstanceZoneDefine>& rows, int64_t id) {
    for (const auto& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<ZoneEntry> BuildZoneList(std::vector<ZoneEntry> list,
                                     const std::vector<table::DailyInstanceZoneDefine>& rows) {
    for (const auto& row : rows) {
        if (!row.AlwaysShow) {
            continue;
        }
        // The search covers entries added by earlier rounds too, so two AlwaysShow rows with the
        // same id add one entry.
        bool listed = std::any_of(list.begin(), list.end(), [&](const ZoneEntry& z) { return z.id == row.id; });
        if (!listed) {
            list.push_back(ZoneEntry{row.id, 0, 0, 0});
        }
    }
    std::stable_sort(list.begin(), list.end(), [&](const ZoneEntry& a, const ZoneEntry& b) {
        if (a.Open() != b.Open()) {
            return a.Open();
        }
        const table::DailyInstanceZoneDefine* ra = FindRow(rows, a.id);
        const table::DailyInstanceZoneDefine* rb = FindRow(rows, b.id);
        if ((ra == nullptr) != (rb == nullptr)) {
            return ra != nullptr;
        }
        // The test above has ruled out that just one row is missing, so checking `ra` covers `rb`
        // as well. Two entries without rows compare as equal.
        return ra != nullptr && ra->ShowPriority > rb->ShowPriority;
    });
    return list;
}

bool SweepUnlocked(const std::vector<ZoneEntry>& zones, const std::vector<table::DailyInstanceZoneDefine>& rows) {
    for (const auto& row : rows) {
        if (row.UnlockRush == 0) {
            continue;
        }
        // Stays 0 when no zone matches. An empty table, or one whose rows all have UnlockRush 0,
        // leaves sweeping unlocked.
        int64_t wins = 0;
        for (const auto& z : zones) {
            if (z.id == row.id) {
                wins = z.win_count;
                break;
            }
        }
        if (wins < row.UnlockRush) {
            return false;
        }
    }
    return true;
}

}  // namespace modes

namespace modes {

namespace {

bool CheckMapName(const std::string& name, const char* field) {
    if (IsPlainMapFileName(name)) {
        return true;
    }
    // The log names the field, not the refused value.
    base::LogError(std::string("refused map file name in ") + field);
    return false;
}

}  // namespace

std::optional<BattleMapPlan> PlanZoneBattle(const SprotoType::player::DailyInstanceZone& zone) {
    if (!CheckMapName(zone.pve_id(), "pve_id")) {
        return std::nullopt;
    }
    // An empty monster_id is valid here, but CheckMapName would refuse it, so it has to skip the
    // check.
    if (!zone.monster_id().empty() && !CheckMapName(zone.monster_id(), "monster_id")) {
        return std::nullopt;
    }
    BattleMapPlan plan;
    plan.groundMap = zone.pve_id();
    plan.monsterMap = zone.monster_id();
    plan.limits = zone.limit_term();
    plan.road = zone.begin_point();
    return plan;
}

std::optional<int64_t> ZoneDifficultyValue(const table::DailyModeADefine& mode, int64_t achieve_count) {
    if (mode.Difficulty.empty()) {
        return std::nullopt;
    }
    // Monthly cards can raise the plays of a day past the list: the last entry serves them, as the
    // energy cost's last entry does.
    const int64_t last = static_cast<int64_t>(mode.Difficulty.size()) - 1;
    // With three entries, count 5 reads index 2 and count -1 reads index 0. The empty test above
    // keeps `last` from being -1, a bound below 0 that std::clamp does not allow.
    return mode.Difficulty[static_cast<size_t>(std::clamp<int64_t>(achieve_count, 0, last))];
}

InvasionView ReadInvasion(const SprotoType::player::InvadeBattleInfo& info) {
    InvasionView v;
    v.map_level_id = info.map_level_id();
    v.invade_id = info.invade_id();
    // The view returned here keeps the ids as read, with `active` false and the other fields at
    // their defaults.
    if (v.map_level_id == 0 || v.invade_id == 0) {
        return v;
    }
    v.active = true;
    v.boss_id = info.boss_id();
    v.cur_count = info.cur_count();
    v.limits = info.limit_id();
    v.path_idx = info.path_idx();
    for (const auto& [id, item] : info.reward()) {
        if (item) {
            v.rewards.emplace_back(item->id(), item->count());
        }
    }
    return v;
}

std::optional<BattleMapPlan> PlanInvasionBattle(const InvasionView& invasion, const table::CheckPointDefine& checkPoint,
                                                const table::InvadeDefine& invade) {
    const std::string& checkPointMapInfo = checkPoint.MapInfo;
    const std::string& invadeRowMap = invade.Map;
    // `active` is tested first, so an inactive invasion is turned down without a log line.
    if (!invasion.active || !CheckMapName(checkPointMapInfo, "MapInfo")) {
        return std::nullopt;
    }
    if (!invadeRowMap.empty() && !CheckMapName(invadeRowMap, "Map")) {
        return std::nullopt;
    }
    BattleMapPlan plan;
    plan.groundMap = checkPointMapInfo;
    plan.monsterMap = invadeRowMap;
    plan.limits = invasion.limits;
    plan.road = invasion.path_idx;
    plan.bossId = invasion.boss_id;
    return plan;
}

}  // namespace modes
