#pragma once
// The requests of the battle modes that carry rules of their own (a mode number, a team spread
// over its fields, a flag turned into a number, a constant page size, a sum), built from plain
// values (teams as `rep` records) or from a set-up record. A request or record that only takes its
// values is made with its generated constructor, naming the fields it sets
// (`SprotoType::rep::Hero({.id = id, .level = level})`, protocol/README.md). The managers that send
// them (NetManager::Send, or SendToServer under the tag ForMode gives) and handle the replies live
// above; 1429, 1430 and 163 go out without a record (the frame header alone).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "config/gen/TableEnums.h"
#include "protocol/SprotoMap.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/battle/rep.h"
#include "protocol/battle/stat.h"

class Battle;
class StatBattleEnd;

class BattleRequests {
public:
    using HeroList = std::vector<std::shared_ptr<SprotoType::rep::Hero>>;
    using TechList = std::vector<std::shared_ptr<SprotoType::rep::Tech>>;
    using RuneList = std::vector<std::shared_ptr<SprotoType::rep::Rune>>;
    using InputMap = sproto::RecordMap<int64_t, SprotoType::rep::Input>;

    // A battle team as the start requests carry it: level-1 tower ids in team order, the heroes
    // (main hero first with main 1, the others 0), the techs and the runes (none for a fixed team).
    struct Team {
        std::vector<int64_t> towers;
        HeroList heros;
        TechList techs;
        RuneList runes;
    };

    // The four messages of a battle mode played against the server; 0 where the mode has none.
    // PvP and museum battles have none of them.
    struct ModeMessages {
        int32_t start = 0, update = 0, end = 0, restart = 0;
        friend bool operator==(const ModeMessages&, const ModeMessages&) = default;
    };
    static ModeMessages ForMode(table::BattleType type);

    static constexpr int32_t kGetBattleLog = 117;
    static constexpr int32_t kGetPvpBattleLog = 212;
    static constexpr int32_t kGetPveabnormalLog = 1022;
    static constexpr int32_t kRankPageCount = 20;
    static constexpr int32_t kPvpRankPageCount = 100;

    // --- team records ---
    // The dungeon start's tech: the sum of the forge values, and when it is above 0 the values of
    // slot 0 through the last value of 1 or more; absent when the sum is 0 or less.
    static std::shared_ptr<SprotoType::rep::Tech> DungenTech(int64_t type, int64_t level,
                                                             const std::vector<int32_t>& forgeValues);
    // The team of a set-up, for the start sent again after the end: tower ids with each replaced
    // id mapped back to the id it replaced, the hero (main 1) then the god towers (main 0), the
    // recorded runes and techs (weapon_extra_pct = the recorded value).
    static Team TeamOf(const BattleInfo& info);

    // Every filed frame after `lastSent`, each with its inputs in recording order.
    static InputMap UpdateInputs(const BattleRecord::InputLog& log, int32_t lastSent);

    // --- the log-check line of 1202 ---
    // "战斗结果============:uid{0} id:{1}   结果:{2}" with the check's text (empty for an unknown code).
    static std::string CheckBattleLogLine(int64_t uid, const std::string& logId, int64_t code);

    // --- PvE rank list pages (156) ---
    static SprotoType::GetPveBranchRank::request GetPveBranchRank(int64_t pveLevel, int64_t page);

    // --- PvP (205, 207, 215, 221) ---
    static SprotoType::PvpLoadUpdate::request PvpLoadUpdate();
    // A live action: index unset.
    static SprotoType::PvpBattleUpdate::request PvpBattleUpdate(int64_t uid, const BattleRecord::Input& input);
    static SprotoType::PvpBattleSaveInput::request PvpBattleSaveInput(
        int32_t netFrame, const std::vector<BattleRecord::PvpInput>& inputs);
    static SprotoType::PvpRank::request PvpRank(int64_t uid);

    // --- the PvP result (209) ---
    // A side's tower statistics as the reports carry them, in the statistics' order (first build).
    static std::vector<std::shared_ptr<SprotoType::stat::Tower>> TowerStats(const StatBattleEnd& record);
    // The own side's result: its current wave and towers; the opponent's towers only against a
    // robot (a human opponent reports its own).
    static SprotoType::PvpBattleResult::request PvpBattleResult(const Battle& own, int64_t winner, std::string result);

    // --- campaign, endless and ladder (150, 152, 153) ---
    static SprotoType::PveBattleStart::request PveBattleStart(int64_t pveId, int64_t seed, table::BattleType type,
                                                              const Team& team, std::string version, std::string mapId);
    // The start sent again after the end, from the set-up record.
    static SprotoType::PveBattleStart::request PveBattleStart(int64_t pveId, int64_t seed, table::BattleType type,
                                                              const BattleInfo& info, std::string version);
    static SprotoType::PveBattleEnd::request PveBattleEnd(int64_t pveId, bool win, int64_t score, std::string result,
                                                          int64_t wave, bool fullHp, bool usedRobot);
    static SprotoType::PveSeasonBattleEnd::request PveSeasonBattleEnd(int64_t pveId, int64_t wave, int64_t score,
                                                                      std::string result);

    // --- invasion (158, 160, and the price of 164) ---
    static SprotoType::InvadeBattleStart::request InvadeBattleStart(int64_t pveLevel, int64_t seed, const Team& team,
                                                                    std::string version);
    static SprotoType::InvadeBattleEnd::request InvadeBattleEnd(int64_t mapLevelId, bool win, std::string result);
    // The crystal price of the next limit removal: ratio × (cur_count − limits in force). None
    // when that is below zero: a removal is never paid as a gain.
    static std::optional<int64_t> InvadeRemoveLimitCost(int64_t ratio, int64_t curCount, int64_t limitsInForce);

    // --- climbing tower (182) ---
    static SprotoType::ClimbingTowerBattleStart::request ClimbingTowerBattleStart(int64_t id, int64_t seed,
                                                                                  const Team& team,
                                                                                  std::string version);

    // --- daily zone (172, 174) ---
    static SprotoType::InstanceZoneBattleStart::request InstanceZoneBattleStart(int64_t zoneId, int64_t seed,
                                                                                const Team& team, std::string version);
    // `grade` only for a zone of grades (DailyModeA); absent otherwise.
    static SprotoType::InstanceZoneBattleEnd::request InstanceZoneBattleEnd(int64_t zoneId,
                                                                            std::optional<int64_t> grade,
                                                                            std::string result, bool win);

    // --- dungeon (179, 187) ---
    // `version` is the package's replay version, as the server defines for this mode.
    static SprotoType::DungenBattleStart::request DungenBattleStart(int64_t seed, const Team& team, std::string version,
                                                                    std::string mapId);
    static SprotoType::GetDungenRank::request GetDungenRank(int64_t page);
};
