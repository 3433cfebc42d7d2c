#pragma once
// What the battle modes' answers share: a start request's set-up as the battle log keeps it, the
// uploads and restarts of the battle in progress, and the template's rewards under a key.
#include <map>
#include <memory>
#include <optional>

#include "base/Log.h"
#include "protocol/battle/battle_log.h"
#include "server/PlayerTemplate.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server::battleanswers {

// A copy of the template's rewards under a key (none when it names none), through the wire form so
// that the template's records stay the template's.
inline std::optional<TemplateAnswers::PveRewards> RewardsOf(
    const std::map<int64_t, TemplateAnswers::PveRewards>& rewards, int64_t key) {
    auto it = rewards.find(key);
    if (it == rewards.end()) return std::nullopt;
    return TemplateAnswers::PveRewards(it->second.encode());
}

template <class Reply>
void AddRewards(Reply& reply, const std::optional<TemplateAnswers::PveRewards>& rewards) {
    if (!rewards) return;
    if (rewards->HasItems()) reply.items(rewards->items());
    if (rewards->HasChests()) reply.chests(rewards->chests());
}

// The rewards credited to the stored record as the client credits them: the items, and each
// chest's contents.
inline void CreditRewards(SprotoType::player::Player& player,
                          const std::optional<TemplateAnswers::PveRewards>& rewards) {
    if (rewards) CreditAll(player, rewards->items(), rewards->chests());
}

// The set-up of a start request as the battle log keeps it.
template <class Start>
SprotoType::battle::BattleLog SetUp(const Start& start) {
    SprotoType::battle::BattleLog log;
    log.random_seed(start.random_seed());
    log.towers(start.towers());
    log.heros(start.heros());
    log.techs(start.techs());
    if constexpr (requires { start.runes(); }) {
        if (start.HasRunes()) log.runes(start.runes());
    }
    if constexpr (requires { start.mode(); }) log.mode(start.mode());
    if constexpr (requires { start.map_id(); }) log.map_id(start.map_id());
    log.version(start.version());
    return log;
}

// An upload joins the battle in progress: code 0, or 1 without one.
template <class Reply, class Update>
Reply AddInputs(TestGameServer& srv, const Request& req, const Update& in) {
    Reply reply;
    const bool kept = srv.Battles().AddInputs(srv.UidOf(req.sid), in.frame_id(), in.inputs());
    if (!kept) base::LogWarning("testserver: side-mode inputs without a battle in progress");
    reply.code(kept ? 0 : 1);
    return reply;
}

inline void Restart(TestGameServer& srv, const TestGameServer::Request& req, int64_t seed) {
    if (!srv.Battles().Restart(srv.UidOf(req.sid), seed))
        base::LogWarning("testserver: a side-mode restart without a battle in progress");
}

}  // namespace server::battleanswers
