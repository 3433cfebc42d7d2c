#pragma once
// The battle debug log's files. With debug logging on (Debuger::DebugOn, read once, when a side is
// made) each side but a robot's in PvP writes "<LogID>_<player id>" in the persistent folder,
// followed by "_rep" for a replay: UTF-8 with a byte-order mark, a file of that name replaced. A
// side without a LogID takes the game clock's second as its id and keeps it. The file ends at the
// side's result ("over <code>") or when the battle is cleaned away (BattleLog::Stop).
//
// The log id may come from the server (replays, resumed battles): the name keeps only its letters,
// digits, "-" and "_" (any other byte becomes "_"), so no id names a file outside the folder.
#include <string>
#include <string_view>

#include "battle/sim/battle/BattleSystems.h"
#include "battle/sim/setup/BattleInfo.h"

class BattleLogFiles {
public:
    // The maker for BattleViews::LogFile.
    static BattleMaker<BattleLogFile> Maker();
    static std::string FileName(const BattleInfo& info);
    static std::string PlainId(std::string_view id);
};
