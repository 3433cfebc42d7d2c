#pragma once
// The row numbers the unit families read: per-level attack columns, the wake-scaled life and
// attack of heroes and god towers, and the range (R1) of a normal attack. Levels count from 1 by
// the per-level rule (an empty list 0; level 0 or past the end the first element).
#include <cstdint>

namespace table {
class Config;
struct TowerDefine;
struct HeroDefine;
struct GodTowerDefine;
struct HeroWakeDefine;
}

class UnitRows {
public:
    static int32_t TowerAttackMin(const table::TowerDefine& row, int32_t level);
    static int32_t TowerAttackMax(const table::TowerDefine& row, int32_t level);

    // base at the level; for star 1 or more base x (1 + the wake row's addition), rounded up. A star
    // without a wake row gives the base value.
    static int32_t HeroLife(const table::Config& config, const table::HeroDefine& row, int32_t level, int32_t star);
    static int32_t HeroAttackMin(const table::Config& config, const table::HeroDefine& row, int32_t level,
                                 int32_t star);
    static int32_t HeroAttackMax(const table::Config& config, const table::HeroDefine& row, int32_t level,
                                 int32_t star);
    static int32_t GodTowerAttackMin(const table::Config& config, const table::GodTowerDefine& row, int32_t level,
                                     int32_t star);
    static int32_t GodTowerAttackMax(const table::Config& config, const table::GodTowerDefine& row, int32_t level,
                                     int32_t star);

    // The wake row of a hero (god false: of a god tower) at a star, or none.
    static const table::HeroWakeDefine* Wake(const table::Config& config, int32_t heroID, int32_t star, bool god);

    // R1 of the skill row's target description at the level; 0 when the skill has no row.
    static int32_t SkillR1(const table::Config& config, int32_t skillID, int32_t level);
};
