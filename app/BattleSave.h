#pragma once
// The client's own battle kept as a battle runner's run folder, so that `battlerun replay DIR`
// (from the readable logs, or with --from sproto from the battle logs) runs it again from what the
// live battle was made of and compares the live final state hash: setup.json (each side's map and
// map side, player, robot and test flags, line-up and items), inputs.json and battlelog-<side>.bin
// (each side's input log, readable and as the plain sproto bytes of a battle log) and result.txt
// (the frames run and the final hash). Any mode, one side or a PvP pair.
#include <string>

#include "base/Result.h"

class BattleRun;

namespace clientapp {

// Writes the run's folder (made when missing); each file to a temporary name and renamed.
base::Status SaveBattleRun(const BattleRun& run, const std::string& folder);

}  // namespace clientapp
