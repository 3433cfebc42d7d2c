#pragma once
// Per-level arguments of buffs (table::BuffArgs) and target searches (table::TargetArgs).
//
// Their text columns hold one value per level, comma-separated ("50,60,75"). The load-time
// presets turn each text into its list once (FillLevelLists); the getters declared with the
// records (GetSpeedByLevel, GetR1ByLevel, ...) then read the list by the per-level rule of
// config/PerLevel.h:
//
//   table::FillLevelLists(buff.BuffArgs);            // at load
//   Fix64 slow = buff.BuffArgs.GetSpeedByLevel(3);   // in battle
//
// Buff values are hundredths turned into Fix64 exactly like Fix64 columns of the file (a stored
// 1 is raw 40, not 0.01); target values stay plain integers. A copy of a TargetArgs owns its own
// lists, so a search may change a copy without touching the configuration row.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Fix64.h"
#include "config/gen/TableRecords.h"

namespace table {

// The integers of a comma-separated text: empty pieces are dropped ("10,,20," is 10, 20), each
// piece is a decimal signed 32-bit number with an optional sign and surrounding blanks. A piece
// that is not such a number throws TableFormatError naming the text.
std::vector<int32_t> ParseLevelInts(std::string_view text);
// The same numbers read as hundredths: raw = (v << 12) / 100, truncated toward zero.
std::vector<Fix64> ParseLevelHundredths(std::string_view text);

// Fills the 31 derived lists of a buff's arguments from their texts (replacing what they held).
void FillLevelLists(BuffArgs& args);
// Fills R1List, R2List, TagsList, ExceptTagsList, TeamList and WidthList from their texts.
// Count is left alone: its 0-means-1000 rule belongs to the load-time presets.
void FillLevelLists(TargetArgs& args);

}  // namespace table
