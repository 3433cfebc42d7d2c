/*
 * Decides which map file names are accepted, which road monsters take, how the zone list is
 * ordered and whether sweeping is unlocked. The functions keep no state: each works from its
 * arguments, and zones are matched to table rows by id.
 */
#include "protocol/player/ZoneRules.h"

#include <algorithm>

#include "base/Log.h"

namespace protocol::player {

bool IsPlainMapFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0' || c == ':') {
            return false;
        }
    }
    return true;
}

int32_t ChooseRoad(int64_t roadNumber, int32_t roadCount) {
    if (roadNumber > roadCount || roadNumber < 1) {
        base::LogError("path id error");
        return 0;
    }
    // Road 2 of 3 gives index 1, while road 4 of 3 was already sent to index 0 above.
    return static_cast<int32_t>(roadNumber - 1);
}

namespace {

const ZoneRow* FindRow(const std::vector<ZoneRow>& rows, int64_t id) {
    for (const auto& row : rows) {
        if (row.Id == id) {
            // Points into the caller's vector, so it is valid only while that vector is unchanged.
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<ZoneEntry> BuildZoneList(std::vector<ZoneEntry> list, const std::vector<ZoneRow>& rows) {
    for (const auto& row : rows) {
        if (!row.AlwaysShow) {
            continue;
        }
        // Checks the growing list, so a row id that occurs twice is added once.
        bool listed = std::any_of(list.begin(), list.end(), [&](const ZoneEntry& z) { return z.id == row.Id; });
        if (!listed) {
            list.push_back(ZoneEntry{row.Id, 0, 0, 0});
        }
    }
    std::stable_sort(list.begin(), list.end(), [&](const ZoneEntry& a, const ZoneEntry& b) {
        if (a.Open() != b.Open()) {
            return a.Open();
        }
        const ZoneRow* ra = FindRow(rows, a.id);
        const ZoneRow* rb = FindRow(rows, b.id);
        if ((ra == nullptr) != (rb == nullptr)) {
            return ra != nullptr;
        }
        // Two zones without rows compare equal here, as the sort needs. An open zone of priority 1
        // still precedes a closed one of priority 9, because priority is compared last.
        return ra != nullptr && ra->ShowPriority > rb->ShowPriority;
    });
    return list;
}

bool SweepUnlocked(const std::vector<ZoneEntry>& zones, const std::vector<ZoneRow>& rows) {
    for (const auto& row : rows) {
        if (row.UnlockRush == 0) {
            continue;
        }
        int64_t wins = 0;
        for (const auto& z : zones) {
            if (z.id == row.Id) {
                wins = z.win_count;
                // Only the first entry with the id counts.
                break;
            }
        }
        if (wins < row.UnlockRush) {
            return false;
        }
    }
    return true;
}

}  // namespace protocol::player
