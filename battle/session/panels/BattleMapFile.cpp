/*
 * Fetches a map's text through the resource manager's callbacks, waits for the answer inside a
 * coroutine, and parses the stored text on demand for one side at a time. Read has to finish
 * before Side can give a map. Both log a failure and leave its reason in the shared error field,
 * which Ok checks.
 */
#include "battle/session/panels/BattleMapFile.h"

#include "base/FileName.h"
#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Utf8.h"
#include "core/ResManager.h"
#include "engine/Waits.h"

engine::Routine BattleMapFile::Read(std::string mapName) {
    text.clear();
    error.clear();
    // Keeps Ok false while the fetch is pending, when error is still empty.
    m_read = false;
    ResManager* res = ResManager::Instance;
    if (!base::IsPlainFileName(mapName)) {
        error = "map name refused: " + mapName;
    } else if (!res) {
        error = "no resource manager to read " + mapName;
    } else {
        // The answer outlives this reader when the load is dropped while the fetch runs.
        struct Answer {
            bool done = false;
            std::string text;
            std::string error;
        };
        auto answer = std::make_shared<Answer>();
        const std::string address = res->GetFilePath(mapName);
        res->LoadTextUri(
            address,
            [answer](const std::string& t) {
                answer->text = t;
                answer->done = true;
            },
            [answer, address](const std::string& why) {
                answer->error = "Loading error : " + address + "\n" + why;
                answer->done = true;
            },
            true);
        engine::WaitUntil done([answer] { return answer->done; });
        co_await done;
        // On a failed fetch text stays empty, as cleared at the start.
        if (answer->error.empty())
            text = table::Utf8Decode(answer->text);
        else
            error = answer->error;
    }
    if (!error.empty()) base::LogError(error);
    m_read = true;
}

std::unique_ptr<MapInfo> BattleMapFile::Side(const table::Config& config, int32_t side) {
    if (!Ok()) return nullptr;
    std::string why;
    std::unique_ptr<MapInfo> map = MapInfoLoad(config).TryStringToData(text, side, &why);
    if (!map) {
        // Setting error also turns Ok false, so later Side calls return null until another Read
        // clears it.
        error = "the map does not parse for side " + std::to_string(side) + ": " + why;
        base::LogError(error);
    }
    return map;
}
