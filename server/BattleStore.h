#pragma once
// The game side's battles as a server keeps them, per player: the one battle in progress (its
// start set-up, the inputs uploaded so far, restarts), the stored logs of finished battles and the
// results of the rank lists. The answers of the battle modes fill it; the rank and record lists
// read it. Safe from any thread (the server's network thread writes, tests read).
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/SprotoMap.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/rep.h"

namespace server {

class BattleStore {
public:
    // One result of a rank list: who, on which check point, how far and with what score.
    struct RankEntry {
        int64_t uid = 0;
        int64_t pveId = 0;
        int64_t wave = 0;
        int64_t score = 0;
    };

    // A new battle of the player (replacing one still in progress): its log starts from the
    // start request's set-up under a log id no other battle of this store has. Returns the id.
    std::string Start(int64_t uid, const SprotoType::PveBattleStart::request& start);
    // The uploaded frames join the battle in progress (a frame sent again replaces the first copy).
    // False without one.
    bool AddInputs(int64_t uid, int64_t frameId, const sproto::RecordMap<int64_t, SprotoType::rep::Input>& inputs);
    // The battle in progress starts over with a new seed and no inputs. False without one.
    bool Restart(int64_t uid, int64_t seed);
    // The battle in progress ends: its log, with the result, joins the player's stored logs and is
    // returned. None without a battle in progress.
    std::optional<SprotoType::battle::BattleLog> Finish(int64_t uid, int64_t score, const std::string& result);
    void AddRank(const RankEntry& entry);

    std::optional<SprotoType::battle::BattleLog> InProgress(int64_t uid) const;
    std::vector<SprotoType::battle::BattleLog> Logs(int64_t uid) const;
    // The results of a check point, in the order they arrived.
    std::vector<RankEntry> Ranks(int64_t pveId) const;

private:
    struct Player {
        int64_t uid = 0;
        std::optional<SprotoType::battle::BattleLog> running;
        std::vector<SprotoType::battle::BattleLog> logs;
    };
    Player& Of(int64_t uid);
    const Player* Find(int64_t uid) const;

    mutable std::mutex m_mutex;
    std::vector<Player> m_players;
    std::vector<RankEntry> m_ranks;
    int64_t m_nextLog = 1;
};

}  // namespace server
