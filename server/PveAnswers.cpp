// The game side of campaign, endless and ladder battles, as a plausible server answers them: a
// start gets a log id and becomes the player's battle in progress, uploads and restarts change
// it, an end stores it as a battle log and answers with the rewards the template names for the
// check point, which the stored record is credited with; an endless or ladder end also keeps its
// result for the rank list. A sweep is
// granted only for a difficulty the player's record has won; the crystal claim is recorded.
#include "server/PveAnswers.h"

#include "base/Log.h"
#include "protocol/battle/campaign.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;
using Request = TestGameServer::Request;

// The template's rewards of a key, copied into a reply (nothing when it names none).
template <class Reply>
void AddRewards(Reply& reply, const std::map<int64_t, TemplateAnswers::PveRewards>& rewards, int64_t key,
                bool withStatues) {
    auto it = rewards.find(key);
    if (it == rewards.end()) return;
    // Through the wire form: the template's records stay the template's.
    const TemplateAnswers::PveRewards copy(it->second.encode());
    if (copy.HasItems()) reply.items(copy.items());
    if (copy.HasChests()) reply.chests(copy.chests());
    if constexpr (requires { reply.statues(copy.statues()); }) {
        if (withStatues && copy.HasStatues()) reply.statues(copy.statues());
    }
}

// What an end's reply hands out is kept in the stored record, as the battle-end screen credits it
// on the client (the items, and each chest's contents as it is opened).
template <class Reply>
void CreditRewards(TestGameServer& srv, const Request& req, const Reply& reply) {
    srv.EditPlayerOf(req.sid,
                     [&reply](S::player::Player& player) { CreditAll(player, reply.items(), reply.chests()); });
}

// The best difficulty the kept record has won on a level (0 when none).
int64_t BestDifficulty(const std::optional<S::player::Player>& player, int64_t level) {
    if (!player || !player->basic()) return 0;
    const auto& points = player->basic()->check_points();
    auto it = points.find(level);
    return it != points.end() && it->second ? it->second->star() : 0;
}

// The board a season end joins: the end names its check point's id, the boards are asked for by
// level, so the id is looked up in the player's kept check points (the id itself when none has it).
int64_t BoardOf(const std::optional<S::player::Player>& player, int64_t pveId) {
    if (!player || !player->basic()) return pveId;
    for (const auto& [level, point] : player->basic()->check_points())
        if (point && point->id() == pveId) return level;
    return pveId;
}

}  // namespace

void InstallPveAnswers(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::PveBattleStart>([srv](const Request& req, const S::PveBattleStart::request& in) {
        S::PveBattleStart::response reply;
        const int64_t uid = srv->UidOf(req.sid);
        if (uid == 0) return reply;  // not logged in: no battle to keep
        reply.log_id(srv->Battles().Start(uid, in));
        return reply;
    });
    server.Answer<S::PveBattleUpdate>([srv](const Request& req, const S::PveBattleUpdate::request& in) {
        S::PveBattleUpdate::response reply;
        const bool kept = srv->Battles().AddInputs(srv->UidOf(req.sid), in.frame_id(), in.inputs());
        if (!kept)
            base::LogWarning("testserver: inputs of check point " + std::to_string(in.pve_id()) +
                             " without a battle in progress");
        reply.code(kept ? 0 : 1);
        return reply;
    });
    server.Answer<S::PveBattleRestart>([srv](const Request& req, const S::PveBattleRestart::request& in) {
        if (!srv->Battles().Restart(srv->UidOf(req.sid), in.random_seed()))
            base::LogWarning("testserver: a restart of check point " + std::to_string(in.pve_id()) +
                             " without a battle in progress");
    });
    server.Answer<S::PveBattleEnd>([srv](const Request& req, const S::PveBattleEnd::request& in) {
        if (auto refused = Refusal<S::PveBattleEnd>(*srv)) return *refused;
        srv->Battles().Finish(srv->UidOf(req.sid), in.score(), in.result(), srv->Now());
        S::PveBattleEnd::response reply;
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveEnd, in.pve_id(), true);
        CreditRewards(*srv, req, reply);
        return reply;
    });
    server.Answer<S::PveSeasonBattleEnd>([srv](const Request& req, const S::PveSeasonBattleEnd::request& in) {
        if (auto refused = Refusal<S::PveSeasonBattleEnd>(*srv)) return *refused;
        const int64_t uid = srv->UidOf(req.sid);
        const auto log = srv->Battles().Finish(uid, in.score(), in.result(), srv->Now());
        srv->Battles().AddRank(
            {uid, BoardOf(srv->PlayerOf(uid), in.pve_id()), in.wave(), in.score(), log ? log->log_id() : "", {}, {}});
        S::PveSeasonBattleEnd::response reply;
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveEnd, in.pve_id(), false);
        CreditRewards(*srv, req, reply);
        return reply;
    });
    server.Answer<S::PveBattleSweep>([srv](const Request& req, const S::PveBattleSweep::request& in) {
        S::PveBattleSweep::response reply;
        const int64_t best = BestDifficulty(srv->PlayerOf(srv->UidOf(req.sid)), in.pve_level());
        if (in.diffculty_level() < 1 || best < in.diffculty_level()) {
            reply.code(1);
            return reply;
        }
        reply.code(0);
        AddRewards(reply, srv->NewPlayerTemplate().answers.pveSweep, in.pve_level(), true);
        return reply;
    });
    server.Answer<S::CrystalPointObtain>([](const Request&, const S::CrystalPointObtain::request&) {
        S::CrystalPointObtain::response reply;
        reply.code(0);
        return reply;
    });
}

}  // namespace server
