// The game side of the invasions, the climbing tower and the card dungeon, as a plausible server
// answers them: a start gets a log id and becomes the player's battle in progress (a dungeon start
// only while the stored record has an attempt left, which it takes), uploads and restarts change
// it, an end stores it as a battle log and answers with the rewards the template names, which the
// stored record is credited with. The stored
// record follows what the client does locally: the climbing tower's best floor and attempts, the
// limits bought off an invasion.
#include "server/InvadeAnswers.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/Log.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "server/BattleAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;
using Request = TestGameServer::Request;
using Rewards = TemplateAnswers::PveRewards;

using battleanswers::AddInputs;
using battleanswers::AddRewards;
using battleanswers::Restart;
using battleanswers::RewardsOf;
using battleanswers::SetUp;

constexpr int64_t kCrystal = 1;

// What an end's reply hands out is kept in the stored record, as the client credits it.
void CreditEnd(TestGameServer& srv, const Request& req, const std::vector<std::shared_ptr<S::player::Item>>& items,
               const std::vector<std::shared_ptr<S::player::Chest>>& chests) {
    srv.EditPlayerOf(req.sid, [&](S::player::Player& player) { CreditAll(player, items, chests); });
}

void InstallInvasion(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::InvadeBattleStart>([srv](const Request& req, const S::InvadeBattleStart::request& in) {
        S::InvadeBattleStart::response reply;
        const int64_t uid = srv->UidOf(req.sid);
        if (uid == 0) return reply;
        reply.log_id(srv->Battles().Start(uid, SetUp(in)));
        return reply;
    });
    server.Answer<S::InvadeBattleUpdate>([srv](const Request& req, const S::InvadeBattleUpdate::request& in) {
        return AddInputs<S::InvadeBattleUpdate::response>(*srv, req, in);
    });
    server.Answer<S::InvadeBattleRestart>(
        [srv](const Request& req, const S::InvadeBattleRestart::request& in) { Restart(*srv, req, in.random_seed()); });
    server.Answer<S::InvadeBattleEnd>([srv](const Request& req, const S::InvadeBattleEnd::request& in) {
        if (auto refused = Refusal<S::InvadeBattleEnd>(*srv)) return *refused;
        srv->Battles().Finish(srv->UidOf(req.sid), 0, in.result());
        S::InvadeBattleEnd::response reply;
        reply.code(0);
        int64_t invadeId = 0;
        int64_t bossId = 0;
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) {
            const auto& personal = player.personal();
            if (personal && personal->invade_battle_info()) {
                invadeId = personal->invade_battle_info()->invade_id();
                bossId = personal->invade_battle_info()->boss_id();
            }
        });
        // Only a won invasion with a boss drops the boss's chest.
        if (in.is_win() == 1 && bossId > 0) {
            const std::optional<Rewards> chest = RewardsOf(srv->NewPlayerTemplate().answers.invadeEnd, invadeId);
            if (chest && chest->HasChests()) reply.boss_chest_item(chest->chests());
        }
        CreditEnd(*srv, req, {}, reply.boss_chest_item());
        return reply;
    });
    server.Answer<S::InvadeRemoveLimit>([srv](const Request& req, const S::InvadeRemoveLimit::request& in) {
        const int64_t limit = in.limit_id();
        srv->EditPlayerOf(req.sid, [limit](S::player::Player& player) {
            if (!player.personal() || !player.personal()->invade_battle_info()) return;
            std::vector<int64_t>& ids = player.personal()->invade_battle_info()->mutable_limit_id();
            if (auto it = std::find(ids.begin(), ids.end(), limit); it != ids.end()) ids.erase(it);
        });
        S::InvadeRemoveLimit::response reply;
        reply.code(0);
        return reply;
    });
}

void InstallClimbingTower(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::ClimbingTowerBattleStart>(
        [srv](const Request& req, const S::ClimbingTowerBattleStart::request& in) {
            S::ClimbingTowerBattleStart::response reply;
            const int64_t uid = srv->UidOf(req.sid);
            if (uid == 0) return reply;
            reply.log_id(srv->Battles().Start(uid, SetUp(in)));
            return reply;
        });
    server.Answer<S::ClimbingTowerBattleUpdate>(
        [srv](const Request& req, const S::ClimbingTowerBattleUpdate::request& in) {
            return AddInputs<S::ClimbingTowerBattleUpdate::response>(*srv, req, in);
        });
    server.Answer<S::ClimbingTowerBattleRestart>(
        [srv](const Request& req, const S::ClimbingTowerBattleRestart::request& in) {
            Restart(*srv, req, in.random_seed());
        });
    server.Answer<S::ClimbingTowerBattleEnd>([srv](const Request& req, const S::ClimbingTowerBattleEnd::request& in) {
        if (auto refused = Refusal<S::ClimbingTowerBattleEnd>(*srv)) return *refused;
        srv->Battles().Finish(srv->UidOf(req.sid), in.score(), in.result(), srv->Now());
        // The client's rule: a won floor above the best one costs an attempt and becomes the best.
        srv->EditPlayerOf(req.sid, [&in](S::player::Player& player) {
            S::player::ClimbingTower& tower = player.mutable_personal().mutable_climbing_tower();
            if (in.star() >= 1 && in.id() > tower.id()) {
                tower.count(tower.count() - 1);
                tower.id(in.id());
            }
        });
        S::ClimbingTowerBattleEnd::response reply;
        reply.code(0);
        AddRewards(reply, RewardsOf(srv->NewPlayerTemplate().answers.climbEnd, in.id()));
        CreditEnd(*srv, req, reply.items(), reply.chests());
        return reply;
    });
}

void InstallDungeon(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::DungenBattleStart>([srv](const Request& req, const S::DungenBattleStart::request& in) {
        S::DungenBattleStart::response reply;
        const int64_t uid = srv->UidOf(req.sid);
        bool attempt = false;
        srv->EditPlayerOf(req.sid, [&attempt](S::player::Player& player) {
            S::player::Personal& personal = player.mutable_personal();
            attempt = personal.dungen_attend_remain() >= 1;
            if (attempt) personal.dungen_attend_remain(personal.dungen_attend_remain() - 1);
        });
        if (uid == 0 || !attempt) {
            reply.code(1);
            return reply;
        }
        reply.code(0);
        reply.log_id(srv->Battles().Start(uid, SetUp(in)));
        return reply;
    });
    server.Answer<S::DungenBattleUpdate>([srv](const Request& req, const S::DungenBattleUpdate::request& in) {
        return AddInputs<S::DungenBattleUpdate::response>(*srv, req, in);
    });
    server.Answer<S::DungenBattleEnd>([srv](const Request& req, const S::DungenBattleEnd::request& in) {
        if (auto refused = Refusal<S::DungenBattleEnd>(*srv)) return *refused;
        const int64_t uid = srv->UidOf(req.sid);
        const auto log = srv->Battles().Finish(uid, in.score(), in.result(), srv->Now());
        srv->Battles().AddRank(
            {uid, BattleStore::kDungeonRanks, in.wave(), in.score(), log ? log->log_id() : "", {}, {}});
        S::DungenBattleEnd::response reply;
        reply.code(0);
        // The rewards of the greatest wave the template names that the run reached.
        const auto& byWave = srv->NewPlayerTemplate().answers.dungenEnd;
        auto reached = byWave.upper_bound(in.wave());
        if (reached != byWave.begin()) AddRewards(reply, RewardsOf(byWave, std::prev(reached)->first));
        CreditEnd(*srv, req, reply.items(), reply.chests());
        return reply;
    });
}

// An extra attempt bought for crystals: the client counts it at once and does not read the reply,
// so the stored record must count it alike, or a later start is refused for want of an attempt.
// Granted while the day's purchases are below the template's price list and the stored crystals
// cover the next price: the purchase counted, one attempt more, the crystals taken, `code` 0; else
// `code` 1 and nothing changed.
template <class Response>
Response BuyAttempt(TestGameServer& srv, const Request& req, bool dungeon) {
    const TemplateAnswers::Tickets& tickets = srv.NewPlayerTemplate().answers.tickets;
    const std::vector<int64_t>& prices = dungeon ? tickets.dungen : tickets.climb;
    bool bought = false;
    srv.EditPlayerOf(req.sid, [&](S::player::Player& player) {
        S::player::Personal& personal = player.mutable_personal();
        const int64_t count = dungeon ? personal.buy_dungen_count() : personal.buy_climb_count();
        if (count < 0 || count >= static_cast<int64_t>(prices.size())) return;
        const int64_t price = prices[static_cast<size_t>(count)];
        if (Held(player, kCrystal) < price) return;
        Credit(player, kCrystal, -price);
        if (dungeon) {
            personal.buy_dungen_count(count + 1);
            personal.dungen_attend_remain(Plus(personal.dungen_attend_remain(), 1));
        } else {
            personal.buy_climb_count(count + 1);
            S::player::ClimbingTower& tower = personal.mutable_climbing_tower();
            tower.count(Plus(tower.count(), 1));
        }
        bought = true;
    });
    Response reply;
    reply.code(bought ? 0 : 1);
    return reply;
}

void InstallTickets(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::BuyDungenCount>([srv](const Request& req, const S::BuyDungenCount::request&) {
        return BuyAttempt<S::BuyDungenCount::response>(*srv, req, true);
    });
    server.Answer<S::BuyClimbCount>([srv](const Request& req, const S::BuyClimbCount::request&) {
        return BuyAttempt<S::BuyClimbCount::response>(*srv, req, false);
    });
}

}  // namespace

void InstallInvadeAnswers(TestGameServer& server) {
    InstallInvasion(server);
    InstallClimbingTower(server);
    InstallDungeon(server);
    InstallTickets(server);
}

bool SetInvasion(TestGameServer& server, int64_t uid, const S::player::InvadeBattleInfo& invasion) {
    const bool stored = server.EditPlayer(uid, [&invasion](S::player::Player& player) {
        player.mutable_personal().invade_battle_info(std::make_shared<S::player::InvadeBattleInfo>(invasion.encode()));
    });
    if (!stored) return false;
    S::InvadeBattleNotify::request push;
    push.invade_info(std::make_shared<S::player::InvadeBattleInfo>(invasion.encode()));
    for (const std::string& sid : server.SessionsOf(uid)) server.Push(sid, S::InvadeBattleNotify::Tag, &push);
    return true;
}

}  // namespace server
