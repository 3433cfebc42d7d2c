// The campaign world map's anchors against the level index and the side-mode entrances: a level
// with an icon or an entrance location that the map lacks would be left off the map.
#include <algorithm>
#include <string>

#include "modes/map/CampaignMapAssets.h"
#include "tools/samplecheck/CheckContext.h"

namespace samplecheck {

void CheckMapAnchors(Checker& k) {
    const std::vector<std::string>& anchors = campaignmap::WorldMapAnchors();
    auto has = [&anchors](const std::string& name) {
        return std::find(anchors.begin(), anchors.end(), name) != anchors.end();
    };
    for (const auto& [level, rows] : k.c._check_point_levels) {
        if (level > 10000 || rows.empty() || !rows.front()) continue;
        const table::CheckPointDefine& row = *rows.front();
        if (row.Level < 100 || row.is_endless_level()) continue;
        if (!has(std::to_string(level)))
            k.Refuse("CheckPoint", std::to_string(row.id), kMapAnchor,
                     "level " + std::to_string(level) + " has no anchor on the campaign map");
    }
    for (const table::GamePlayEnterDefine& enter : k.c.GamePlayEnter)
        if (!has(enter.MapLocation))
            k.Refuse("GamePlayEnter", enter.MapLocation, kMapAnchor,
                     "the entrance location \"" + enter.MapLocation + "\" has no anchor on the campaign map");
}

}  // namespace samplecheck
