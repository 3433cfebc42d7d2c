#pragma once
// The game side's battles as a server keeps them, per player: the one battle in progress (its
// start set-up, the inputs uploaded so far, restarts), the stored logs of finished battles and the
// results of the rank lists. The answers of the battle modes fill it; the rank and record lists
// read it. Safe from any thread (the server's network thread writes, tests read).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/SprotoMap.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/rep.h"
#include "protocol/player/social.h"

namespace server {

class BattleStore {
public:
    // One result of a rank list: who, on which check point, how far and with what score.
    struct RankEntry {
        int64_t uid = 0;
        int64_t pveId = 0;
        int64_t wave = 0;
        int64_t score = 0;
        // The stored log of the run ("" when none was kept).
        std::string logId;
        // A row the template seeds: who it shows and its log, in place of an account's.
        std::optional<SprotoType::player::BasicPlayer> player;
        std::optional<SprotoType::battle::BattleLog> log;
    };
    // A stored log of a finished battle, with its player and when it ended.
    struct Run {
        int64_t uid = 0;
        int64_t ts = 0;
        SprotoType::battle::BattleLog log;
    };

    // The dungeon's results are kept under its mode number (battle type 7 x 100000).
    static constexpr int64_t kDungeonRanks = 700000;

    // A new battle of the player (replacing one still in progress): its log starts from the
    // set-up (a start request's, or any mode's log without its id) under a log id no other
    // battle of this store has. Returns the id.
    std::string Start(int64_t uid, const SprotoType::PveBattleStart::request& start);
    std::string Start(int64_t uid, SprotoType::battle::BattleLog setup);
    // The uploaded frames join the battle in progress (a frame sent again replaces the first copy).
    // False without one.
    bool AddInputs(int64_t uid, int64_t frameId, const sproto::RecordMap<int64_t, SprotoType::rep::Input>& inputs);
    // The battle in progress starts over with a new seed and no inputs. False without one.
    bool Restart(int64_t uid, int64_t seed);
    // The battle in progress ends: its log, with the result, joins the player's stored logs and is
    // returned. None without a battle in progress.
    // `now` is kept as the time the run ended.
    std::optional<SprotoType::battle::BattleLog> Finish(int64_t uid, int64_t score, const std::string& result,
                                                        int64_t now = 0);
    void AddRank(const RankEntry& entry);
    // Drops the rank results `drop` accepts (a season's end).
    void ClearRanks(const std::function<bool(const RankEntry&)>& drop);

    std::optional<SprotoType::battle::BattleLog> InProgress(int64_t uid) const;
    std::vector<SprotoType::battle::BattleLog> Logs(int64_t uid) const;
    // The results of a check point, in the order they arrived.
    std::vector<RankEntry> Ranks(int64_t pveId) const;
    // Every player's stored logs of a mode (battle type x 100000 + level), in the order they ended.
    std::vector<Run> RunsOfMode(int64_t mode) const;
    std::optional<SprotoType::battle::BattleLog> LogById(const std::string& logId) const;

private:
    struct Player {
        int64_t uid = 0;
        std::optional<SprotoType::battle::BattleLog> running;
        std::vector<SprotoType::battle::BattleLog> logs;
        std::vector<int64_t> endedAt;  // beside logs
    };
    Player& Of(int64_t uid);
    const Player* Find(int64_t uid) const;

    mutable std::mutex m_mutex;
    std::vector<Player> m_players;
    std::vector<RankEntry> m_ranks;
    int64_t m_nextLog = 1;
};

}  // namespace server
