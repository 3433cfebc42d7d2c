/*
 * Turns config rows and a player's counters into the values a daily zones screen shows. Each
 * function stands alone and keeps no state; an empty optional means there is nothing to show. The
 * grade rows are pointers into the Config passed in, so they must not outlive its table.
 */
#include "modes/DailyScreenRules.h"

#include <algorithm>

#include "config/Config.h"

namespace modes {

DailyLock DailyLockOf(int32_t needPve, int32_t needMuseumLv, int32_t museumLevel, bool checkPointPassed) {
    DailyLock lock;
    // A check point need takes precedence: the museum need is then ignored and the slider keeps
    // its default of 1.
    if (needPve >= 1) {
        lock.byCheckPoint = true;
        lock.locked = !checkPointPassed;
        return lock;
    }
    lock.locked = museumLevel < needMuseumLv;
    // Level 5 of 10 gives 0.5; level 12 of 10 is capped at 1.
    if (needMuseumLv > 0)
        lock.slider = std::min(static_cast<float>(museumLevel) / static_cast<float>(needMuseumLv), 1.0f);
    return lock;
}

std::optional<float> PlayTimesSlider(int32_t played, int32_t total, bool locked) {
    if (total <= 0 || locked) return std::nullopt;
    return std::min(static_cast<float>(played) / static_cast<float>(total), 1.0f);
}

std::optional<int32_t> DailyDisplayKind(int32_t playMode) {
    switch (playMode) {
        case 1: return 4;
        case 2: return 5;
        case 3:
        case 4:
        case 6: return 1;
        case 5: return 6;
        default: return std::nullopt;
    }
}

std::vector<const table::DailyModeADefine*> DailyGradeRows(const table::Config& config, int32_t playMode) {
    std::vector<const table::DailyModeADefine*> rows;
    for (const table::DailyModeADefine& row : config.DailyModeA)
        if (row.DailyPlayMode == playMode) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const table::DailyModeADefine* a, const table::DailyModeADefine* b) {
        return a->Grade < b->Grade;
    });
    return rows;
}

std::optional<int32_t> DailyChestCount(const table::Config& config, int32_t itemId) {
    const table::ItemDefine* item = config.GetItemByid(itemId);
    if (!item || item->param_int_list.empty()) return std::nullopt;
    const table::ChestRandomDefine* chest = config.GetChestRandomByid(item->param_int_list.front());
    if (!chest) return std::nullopt;
    return chest->PieceNumber;
}

int64_t MuseumScaled(int64_t value, int32_t bonus) {
    // The product must fit in 64 bits. Integer division truncates toward zero, so -5000 / 10000
    // would give 0; the negative branch gives -(14999 / 10000) = -1.
    const int64_t product = value * static_cast<int64_t>(bonus);
    // Rounded toward minus infinity, as a floor of the fraction would.
    return product >= 0 ? product / 10000 : -((-product + 9999) / 10000);
}

}  // namespace modes
