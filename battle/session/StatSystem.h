#pragma once
// Battle statistics: at the end of every battle that is not a PvP match and not a replay the
// battle's statistics record is filled and sent as the report StatBattleEnd (400), and the end is
// reported to analytics. Nothing is awaited.
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "core/ManagerComponent.h"
#include "protocol/battle/stat.h"

class Battle;

class StatSystem : public ManagerComponent<StatSystem> {
public:
    // Fills the battle's record and sends it. The record's runes are appended to, so a second call
    // would send them twice (the end flow calls it once per battle).
    static void Stat(Battle& battle);
    // The report of a record (field 15, robot, never set), then the analytics' battle end.
    static void StatBattleEnd(const ::StatBattleEnd& record, ::GameState state);
    // The report as the record's message, as StatBattleEnd sends it.
    static SprotoType::StatBattleEnd::request Report(const ::StatBattleEnd& record);
    // The record's towers as the statistics and PvP result messages carry them.
    static std::vector<std::shared_ptr<SprotoType::stat::Tower>> TowerRecords(const ::StatBattleEnd& record);
    // Sends a report built by hand (a battle given up at reconnection); no analytics.
    static void StatBattleEnd(const SprotoType::StatBattleEnd::request& record);
};
