#include "app/BattleSave.h"

#include <algorithm>

#include "battle/convert/BattleConvert.h"
#include "battle/convert/RunFiles.h"
#include "battle/run/BattleRun.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"

namespace clientapp {

base::Status SaveBattleRun(const BattleRun& run, const std::string& folder) {
    battlerun::RunFolder files;
    files.setup.name = "client";
    for (size_t i = 0; i < run.SideCount(); ++i) {
        const BattleInfo& info = run.Info(i);
        files.setup.sides.push_back(battlerun::SideSpecOf(info));
        files.logs.sides.push_back(info.BattleRecord->Inputs);
        files.battleLogs.push_back(BattleConvert::SerializeBattleInfo(info));
    }
    // A replay steps until the battle is over or this many frames have run, one logic frame a step
    // as the live sides ran. A pair runs until both sides are over: a side ended by the other's
    // end (a quit at its key frame) stops a frame short of it.
    for (size_t i = 0; i < run.SideCount(); ++i) files.frames = std::max(files.frames, run.Frame(i));
    files.finalHash = run.StateHash();
    return battlerun::SaveRunFolder(folder, files);
}

}  // namespace clientapp
