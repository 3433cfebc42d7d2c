#pragma once
// The figures of the daily zones window, apart from its widgets: the locks and their sliders, the
// grade rows of a play mode and how they are shown, the chest counts and the museum bonus on
// every count shown.
#include <cstdint>
#include <optional>
#include <vector>

namespace table {
class Config;
struct DailyModeADefine;
}  // namespace table

namespace modes {

// A zone's or a grade's lock: by a check point (needPve 1 or more, not passed) or else by the
// museum level. The slider is the museum progress, full when no level is needed, so that a row
// asking for level 0 never divides by it.
struct DailyLock {
    bool byCheckPoint = false;
    bool locked = false;
    float slider = 1;
};
DailyLock DailyLockOf(int32_t needPve, int32_t needMuseumLv, int32_t museumLevel, bool checkPointPassed);

// The play-count slider's value, or none when it is hidden: a locked tab, or a zone without plays a
// day (whose fraction would divide by zero).
std::optional<float> PlayTimesSlider(int32_t played, int32_t total, bool locked);

// The grade rows' section and display kind (the same number, 1 to 6) for a play mode: 1 -> 4, 2 ->
// 5, 3, 4 and 6 -> 1, 5 -> 6; none for any other mode, which shows no section.
std::optional<int32_t> DailyDisplayKind(int32_t playMode);

// The grade rows of a play mode, smallest grade first (rows of equal grade keep the table order).
std::vector<const table::DailyModeADefine*> DailyGradeRows(const table::Config& config, int32_t playMode);

// The chest pieces an item stands for: the PieceNumber of the chest row named by the first entry
// of the item's param_int_list; none for an item or chest without its row or an empty list.
std::optional<int32_t> DailyChestCount(const table::Config& config, int32_t itemId);

// A count with the museum bonus (in ten-thousandths) applied, rounded down in integers: a binary
// fraction never loses a whole unit (11500 on 100 gives 115, not 114).
int64_t MuseumScaled(int64_t value, int32_t bonus);

}  // namespace modes
