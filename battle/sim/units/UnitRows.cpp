/*
 * Turns table rows into the numbers a unit fights with. Plain towers read their attack column
 * straight at the level, while heroes and god towers go through one shared helper that takes the
 * level's value and raises it by the star's wake row. That row is found by a scan of the wake
 * table, which callers can also use directly. Nothing is cached, so each call reads the config
 * afresh.
 */
#include "battle/sim/units/UnitRows.h"

#include <string>

#include "base/Fix64.h"
#include "battle/sim/core/BattleLog.h"
#include "config/PerLevel.h"
#include "config/Config.h"

namespace {

// The god flag chooses whose wake rows are searched, and life chooses between the row's HPAddition
// and AttackAddition. Below star 1 no row is looked up, so an unawakened unit logs no error.
int32_t WakeScaled(const table::Config& config, int32_t rowID, const std::vector<int32_t>& list, int32_t level,
                   int32_t star, bool god, bool life) {
    const int32_t base = table::GetArg(list, level);
    if (star < 1) return base;
    const table::HeroWakeDefine* wake = UnitRows::Wake(config, rowID, star, god);
    if (!wake) {
        // A broken table: no wake row for the star. The base value serves instead of failing.
        BattleLog::LogError("no wake row for hero " + std::to_string(rowID) + " star " + std::to_string(star));
        return base;
    }
    const Fix64 factor = Fix64::One + (life ? wake->HPAddition : wake->AttackAddition);
    // Rounded up after the multiplication: base 101 with an addition of 0.25 gives 126.25, so 127.
    return static_cast<int32_t>(Fix64::Ceiling(Fix64(base) * factor));
}

}  // namespace

int32_t UnitRows::TowerAttackMin(const table::TowerDefine& row, int32_t level) {
    return table::GetArg(row.AttackMin, level);
}

int32_t UnitRows::TowerAttackMax(const table::TowerDefine& row, int32_t level) {
    return table::GetArg(row.AttackMax, level);
}

int32_t UnitRows::HeroLife(const table::Config& config, const table::HeroDefine& row, int32_t level, int32_t star) {
    return WakeScaled(config, row.id, row.Life, level, star, true, true);
}

int32_t UnitRows::HeroAttackMin(const table::Config& config, const table::HeroDefine& row, int32_t level,
                                int32_t star) {
    return WakeScaled(config, row.id, row.AttackMin, level, star, true, false);
}

int32_t UnitRows::HeroAttackMax(const table::Config& config, const table::HeroDefine& row, int32_t level,
                                int32_t star) {
    return WakeScaled(config, row.id, row.AttackMax, level, star, true, false);
}

// God towers share the wake table with heroes: their id is matched against HeroId, and god false
// keeps an equal hero id apart.
int32_t UnitRows::GodTowerAttackMin(const table::Config& config, const table::GodTowerDefine& row, int32_t level,
                                    int32_t star) {
    return WakeScaled(config, row.id, row.AttackMin, level, star, false, false);
}

int32_t UnitRows::GodTowerAttackMax(const table::Config& config, const table::GodTowerDefine& row, int32_t level,
                                    int32_t star) {
    return WakeScaled(config, row.id, row.AttackMax, level, star, false, false);
}

// The first matching row wins. The pointer leads into the config's own list, so it must not
// outlive that list.
const table::HeroWakeDefine* UnitRows::Wake(const table::Config& config, int32_t heroID, int32_t star, bool god) {
    for (const table::HeroWakeDefine& w : config.HeroWake)
        if (w.God == god && w.HeroId == heroID && w.Star == star) return &w;
    return nullptr;
}

int32_t UnitRows::SkillR1(const table::Config& config, int32_t skillID, int32_t level) {
    const table::ActiveSkillDefine* row = config.GetActiveSkillByid(skillID);
    return row ? row->TargetArgs.GetR1ByLevel(level) : 0;
}
