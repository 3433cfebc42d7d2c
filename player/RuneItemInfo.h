#pragma once
// One rune the player owns.
#include <cstdint>

#include "config/gen/TableEnums.h"

struct RuneItemInfo {
    int32_t RuneID = 0;
    int32_t Level = 0;
    int32_t UseNumber = 0;                              // the record's status
    int32_t ExtraPercent = 0;                           // hundredths of a percent added to the upgrade chance
    bool IsOnUse = false;                               // embedded in a weapon, or a weapon's active golden rune
    table::RuneType RuneColor = table::RuneType::None;  // the RuneType of the rune's row

    RuneItemInfo() = default;
    RuneItemInfo(int32_t runeId, int32_t level, int32_t useNumber, int32_t extraPercent,
                 table::RuneType color = table::RuneType::None)
        : RuneID(runeId),
          Level(level),
          UseNumber(useNumber),
          ExtraPercent(extraPercent),
          IsOnUse(useNumber == 1),
          RuneColor(color) {}
};
