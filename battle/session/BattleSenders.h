#pragma once
// The input log's road to the server. Install fills a side's BattleRecord::Send; loading calls it
// before it makes the side (BattleRun::Make), again after a restart, since BattleInfo::Restart
// makes a new log.
//
// - Live play of the other modes: the frames filed after LastFrameID go in the update message of
//   the side's battle type, through the mode's manager: PveBattleUpdate (151) for the campaign,
//   endless and ladder, InvadeBattleUpdate (159), InstanceZoneBattleUpdate (173),
//   DungenBattleUpdate (180), ClimbingTowerBattleUpdate (183, the floor = Mode mod 100000);
//   nothing for PvP, the museum or any other type.
// - Live PvP between two players: each input at once, unfiled, as PvpBattleUpdate (207).
// - Versus a robot: a key frame's inputs of both sides as PvpBattleSaveInput (221).
#include "battle/sim/setup/BattleInfo.h"

class BattleSenders {
public:
    static void Install(BattleInfo& info);
};
