#pragma once
// The configuration check of the console command CheckConfig: every unit that an action of a
// monster's, tower's, god tower's or hero's skills brings in (a monster spawned, for monsters; a
// tower built, for the others) must be declared in that row's SummonUnit list, since the battle
// loading prepares summoned units from those lists. Writes a banner to the engine log, one error
// line per undeclared unit, and the banner again.
#include <string_view>

#include "base/Result.h"

namespace table {
class Config;
}

namespace console {

inline constexpr std::string_view kCheckConfigBanner = "===============CheckConfig=================";

// Walks the rows in table order, for each row its active skills' actions, then its passive
// skills'. A skill or action id without a row (the lookup logs its own line) or an action of the
// pass's kind without a first argument stops the walk at once: the error, without the closing
// banner.
base::Status CheckSummonDeclarations(const table::Config& config);

}  // namespace console
