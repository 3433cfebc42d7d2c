/*
 * Turns a museum map's object events into statue places, and those into the set of regular statue
 * types. LoadStatueMeta chains the steps: ResManager reads the text, MapInfoLoad parses it,
 * ReadStatuePlaces filters the events and RegularStatueTypes reduces them. Nothing is kept between
 * calls; the result goes to the caller's callback.
 */
#include "museum/StatuePlaces.h"

#include <utility>

#include "base/IntParse.h"
#include "base/Log.h"
#include "base/TextSplit.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "core/ResManager.h"

namespace museum {

std::vector<StatueInfo> ReadStatuePlaces(const MapInfo& map) {
    std::vector<StatueInfo> places;
    for (const auto& event : map.EventInfos.ObjEventInfoList) {
        if (!event || event->BrushType != EnumBrushType::MuseumStatue) continue;
        std::vector<std::string_view> parts = base::Split(event->EventStr, '#');
        if (parts.size() < 4) continue;
        int32_t values[4] = {};
        bool numbers = true;
        // The first bad part ends the parsing and drops the whole event. "12#1#0#0" gives type 12,
        // dir 1, rotate 0 and quality 0.
        for (size_t i = 0; i < 4; ++i) numbers = numbers && base::ParseInt32(parts[i], values[i]) == base::IntParse::Ok;
        if (!numbers) {
            base::LogWarning("museum statue place is not four numbers: " + event->EventStr);
            continue;
        }
        places.push_back({values[0], values[1], values[2], values[3], event->X, event->Y});
    }
    return places;
}

StatueMeta RegularStatueTypes(const std::vector<StatueInfo>& places) {
    StatueMeta types;
    for (const StatueInfo& place : places)
        if (place.quality == 0) types[place.type] = true;
    return types;
}

void LoadStatueMeta(const std::string& mapFile, std::function<void(StatueMeta)> loadComplete) {
    ResManager* res = ResManager::Instance;
    if (!res) return;
    res->LoadTextUri(
        res->GetFilePath(mapFile),
        [mapFile, done = std::move(loadComplete)](const std::string& text) {
            StatueMeta types;
            // Without a configuration nothing can be parsed, and the callback still gets an empty
            // set.
            if (const table::Config* config = ResManager::Config.get()) {
                std::string error;
                std::unique_ptr<MapInfo> map = MapInfoLoad(*config).TryStringToData(text, 0, &error);
                if (map) {
                    types = RegularStatueTypes(ReadStatuePlaces(*map));
                } else {
                    base::LogError("museum map " + mapFile + ": " + error);
                }
            }
            if (done) done(std::move(types));
        },
        nullptr, true);
}

}  // namespace museum
