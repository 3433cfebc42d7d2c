/*
 * Keeps each player's running battle and finished logs, plus one list of rank results, in memory
 * behind a single mutex. A battle enters through Start, is changed by AddInputs and Restart, and
 * leaves through Finish, which moves it to the player's stored logs. Of and Find take no lock
 * themselves, so their callers must hold it. Battle logs pass through DeepCopy when a battle
 * starts and when one is read back, so callers can't alter the stored nested records.
 */
#include "server/BattleStore.h"

#include <algorithm>

namespace server {

namespace {

namespace S = SprotoType;

// Through the wire form: a record copy would share its nested records with the caller's.
S::battle::BattleLog DeepCopy(const S::battle::BattleLog& log) { return S::battle::BattleLog(log.encode()); }

}  // namespace

// Appends an empty entry for an unknown uid, so even a refused AddInputs leaves one behind. The
// reference points into m_players and may dangle after the next append, so use it only under the
// same lock.
BattleStore::Player& BattleStore::Of(int64_t uid) {
    for (Player& p : m_players)
        if (p.uid == uid) return p;
    m_players.push_back(Player{uid, std::nullopt, {}, {}});
    return m_players.back();
}

const BattleStore::Player* BattleStore::Find(int64_t uid) const {
    for (const Player& p : m_players)
        if (p.uid == uid) return &p;
    return nullptr;
}

std::string BattleStore::Start(int64_t uid, const S::PveBattleStart::request& start) {
    S::battle::BattleLog log;
    log.map_id(start.map_id());
    log.random_seed(start.random_seed());
    log.towers(start.towers());
    log.heros(start.heros());
    log.techs(start.techs());
    if (start.HasRunes()) log.runes(start.runes());
    log.version(start.version());
    log.mode(start.mode());
    // No lock is taken here: the other overload locks the mutex, which is not recursive.
    return Start(uid, std::move(log));
}

std::string BattleStore::Start(int64_t uid, S::battle::BattleLog setup) {
    std::lock_guard lock(m_mutex);
    // The counter is shared by all players and raised under the lock, which keeps ids unique: a
    // first battle by uid 7 is pve-7-1, the next, by uid 9, is pve-9-2.
    const std::string logId = "pve-" + std::to_string(uid) + "-" + std::to_string(m_nextLog++);
    setup.log_id(logId);
    Of(uid).running = DeepCopy(setup);
    return logId;
}

bool BattleStore::AddInputs(int64_t uid, int64_t frameId, const sproto::RecordMap<int64_t, S::rep::Input>& inputs) {
    std::lock_guard lock(m_mutex);
    Player& p = Of(uid);
    if (!p.running) return false;
    auto& kept = p.running->mutable_inputs();
    for (const auto& [frame, input] : inputs)
        if (input) kept.insert_or_assign(frame, std::make_shared<S::rep::Input>(input->encode()));
    // A late upload can't move the frame back: after 120, an upload with 90 leaves 120.
    p.running->frame_id(std::max(p.running->frame_id(), frameId));
    return true;
}

bool BattleStore::Restart(int64_t uid, int64_t seed) {
    std::lock_guard lock(m_mutex);
    Player& p = Of(uid);
    if (!p.running) return false;
    // The log id and the rest of the set-up stay as they were.
    p.running->random_seed(seed);
    p.running->mutable_inputs().clear();
    p.running->frame_id(0);
    return true;
}

std::optional<S::battle::BattleLog> BattleStore::Finish(int64_t uid, int64_t score, const std::string& result,
                                                        int64_t now) {
    std::lock_guard lock(m_mutex);
    Player& p = Of(uid);
    if (!p.running) return std::nullopt;
    S::battle::BattleLog log = std::move(*p.running);
    // A moved-from optional still holds a value, so without the reset the battle would still count
    // as running.
    p.running.reset();
    log.score(score);
    log.result(result);
    p.logs.push_back(log);
    // Pushed in step with logs, because RunsOfMode pairs the two by index.
    p.endedAt.push_back(now);
    return DeepCopy(log);
}

void BattleStore::AddRank(const RankEntry& entry) {
    std::lock_guard lock(m_mutex);
    m_ranks.push_back(entry);
}

void BattleStore::ClearRanks(const std::function<bool(const RankEntry&)>& drop) {
    std::lock_guard lock(m_mutex);
    // The predicate runs with the mutex held, so it must not call back into this store.
    std::erase_if(m_ranks, drop);
}

std::vector<BattleStore::Run> BattleStore::RunsOfMode(int64_t mode) const {
    std::lock_guard lock(m_mutex);
    std::vector<Run> out;
    for (const Player& p : m_players)
        for (size_t i = 0; i < p.logs.size(); ++i)
            if (p.logs[i].mode() == mode)
                out.push_back({p.uid, i < p.endedAt.size() ? p.endedAt[i] : 0, DeepCopy(p.logs[i])});
    return out;
}

std::optional<S::battle::BattleLog> BattleStore::LogById(const std::string& logId) const {
    std::lock_guard lock(m_mutex);
    for (const Player& p : m_players)
        for (const auto& log : p.logs)
            if (log.log_id() == logId) return DeepCopy(log);
    return std::nullopt;
}

std::optional<S::battle::BattleLog> BattleStore::InProgress(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    const Player* p = Find(uid);
    if (!p || !p->running) return std::nullopt;
    return DeepCopy(*p->running);
}

std::vector<S::battle::BattleLog> BattleStore::Logs(int64_t uid) const {
    std::lock_guard lock(m_mutex);
    std::vector<S::battle::BattleLog> out;
    if (const Player* p = Find(uid))
        for (const auto& log : p->logs) out.push_back(DeepCopy(log));
    return out;
}

std::vector<BattleStore::RankEntry> BattleStore::Ranks(int64_t pveId) const {
    std::lock_guard lock(m_mutex);
    std::vector<RankEntry> out;
    for (const RankEntry& e : m_ranks)
        if (e.pveId == pveId) out.push_back(e);
    return out;
}

}  // namespace server
