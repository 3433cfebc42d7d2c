// The game side of the daily zones, as a plausible server answers them over the stored record:
// a selection of an open zone the record holds answers it with the grade asked and the map the
// template names (else the map of the record's kept zone battle), and keeps that answer as the
// record's zone battle; a start becomes the player's battle in progress and, until its end, the
// record's unfinished zone battle, so that a log-in meanwhile is offered to resume it; an end
// counts the play (and a win) in the record, answers the template's rewards (credited to the
// record, as the client credits them) and pushes the record's zones; a sweep of a grade won before
// counts the same way. A play takes the energy the template's "prices" name for it, and one they
// do not name is past the day's limit: either refusal (code 1) changes nothing.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/battle/daily_zone.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/zones.h"
#include "server/BattleAnswers.h"
#include "server/GameAnswers.h"
#include "server/RecordEdits.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;
using battleanswers::AddRewards;
using battleanswers::CreditRewards;
using battleanswers::RewardsOf;

std::shared_ptr<S::player::DailyInstanceZone> ZoneOf(S::player::Personal& personal, int64_t id) {
    auto& zones = personal.mutable_daily_instance_zones();
    auto it = zones.find(id);
    return it == zones.end() ? nullptr : it->second;
}

// The energy of the zone's next play as the template's "prices" name it by zone id × 100 + the
// day's plays before it, taken; false, with nothing taken, when the stored energy is short or the
// play is past the day's limit (a kind the template does not name is free).
bool PayPlay(const Prices& prices, S::player::Player& player, const S::player::DailyInstanceZone& zone) {
    if (!prices.Names("zones")) return true;
    const Prices::Change* price = prices.Of("zones", Plus(Times(zone.id(), 100), zone.achieve_count()));
    return price && ApplyChange(player, *price);
}

// One play of a zone at a grade: the zone's plays, and for a win its and the grade's wins.
void CountPlay(S::player::DailyInstanceZone& zone, int64_t grade, bool win) {
    zone.achieve_count(zone.achieve_count() + 1);
    if (!win) return;
    zone.win_count(zone.win_count() + 1);
    auto& grades = zone.mutable_difficult_info();
    std::shared_ptr<S::player::DifficultInfo>& info = grades[grade];
    if (!info)
        info = std::make_shared<S::player::DifficultInfo>(S::player::DifficultInfo::Values{.diffculty_level = grade});
    info->win_count(info->win_count() + 1);
}

// The record's zones pushed (170) after the reply, which the server thread sends first.
void PushZones(TestGameServer& srv, const std::string& sid, const S::player::Personal& personal) {
    auto push = std::make_shared<S::NotifyDailyInstanceZone::request>();
    for (const auto& [id, zone] : personal.daily_instance_zones())
        if (zone) push->mutable_instance_zones()[id] = std::make_shared<S::player::DailyInstanceZone>(zone->encode());
    push->update_time(srv.Now());
    srv.raw().RunAfter(std::chrono::milliseconds(0),
                       [&srv, sid, push] { srv.Push(sid, S::NotifyDailyInstanceZone::Tag, push.get()); });
}

// The battle in progress becomes the record's unfinished battle log, as a log-in would find it.
void KeepUnfinished(TestGameServer& srv, const Request& req) {
    const std::optional<S::battle::BattleLog> running = srv.Battles().InProgress(srv.UidOf(req.sid));
    if (!running) return;
    srv.EditPlayerOf(req.sid, [&running](S::player::Player& player) {
        player.mutable_personal().unfinish_log(std::make_shared<S::battle::BattleLog>(running->encode()));
    });
}

void InstallSelection(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::SelectDailyInstanceZone>([srv](const Request& req, const S::SelectDailyInstanceZone::request& in) {
        S::SelectDailyInstanceZone::response reply;
        const auto& named = srv->NewPlayerTemplate().answers.dailyZones;
        std::shared_ptr<S::player::DailyInstanceZone> answer;
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) {
            S::player::Personal& personal = player.mutable_personal();
            const std::shared_ptr<S::player::DailyInstanceZone> zone = ZoneOf(personal, in.instance_zone_id());
            if (!zone || zone->is_open() != 1) return;
            answer = std::make_shared<S::player::DailyInstanceZone>(zone->encode());
            answer->difficult_level(in.diffculty_level());
            // The map: the template's for the zone, else the kept zone battle's.
            const S::player::DailyInstanceZone* map = nullptr;
            if (auto it = named.find(in.instance_zone_id()); it != named.end()) {
                map = &it->second;
            } else if (personal.instance_zone_battle_info()) {
                map = personal.instance_zone_battle_info().get();
            }
            if (map) {
                answer->pve_id(map->pve_id());
                answer->monster_id(map->monster_id());
                answer->limit_term(map->limit_term());
                answer->begin_point(map->begin_point());
            }
            personal.instance_zone_battle_info(std::make_shared<S::player::DailyInstanceZone>(answer->encode()));
        });
        if (!answer) {
            reply.code(1);
            return reply;
        }
        reply.instance_zone_info(answer);
        reply.code(0);
        return reply;
    });
}

void InstallBattle(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::InstanceZoneBattleStart>([srv](const Request& req, const S::InstanceZoneBattleStart::request& in) {
        S::InstanceZoneBattleStart::response reply;
        const int64_t uid = srv->UidOf(req.sid);
        if (uid == 0) return reply;
        reply.log_id(srv->Battles().Start(uid, battleanswers::SetUp(in)));
        srv->EditPlayerOf(req.sid, [&in](S::player::Player& player) {
            player.mutable_personal().unfinish_instance_zone_id(in.instance_zone_id());
        });
        KeepUnfinished(*srv, req);
        return reply;
    });
    server.Answer<S::InstanceZoneBattleUpdate>(
        [srv](const Request& req, const S::InstanceZoneBattleUpdate::request& in) {
            auto reply = battleanswers::AddInputs<S::InstanceZoneBattleUpdate::response>(*srv, req, in);
            KeepUnfinished(*srv, req);
            return reply;
        });
    server.Answer<S::InstanceZoneBattleRestart>(
        [srv](const Request& req, const S::InstanceZoneBattleRestart::request& in) {
            battleanswers::Restart(*srv, req, in.random_seed());
            KeepUnfinished(*srv, req);
        });
    server.Answer<S::InstanceZoneBattleEnd>([srv](const Request& req, const S::InstanceZoneBattleEnd::request& in) {
        if (auto refused = Refusal<S::InstanceZoneBattleEnd>(*srv)) return *refused;
        const auto rewards = RewardsOf(srv->NewPlayerTemplate().answers.dailyZoneEnd, in.instance_zone_id());
        const Prices& prices = srv->NewPlayerTemplate().answers.prices;
        S::player::Personal after;
        bool counted = false;
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) {
            S::player::Personal& personal = player.mutable_personal();
            const auto zone = ZoneOf(personal, in.instance_zone_id());
            if (zone && !PayPlay(prices, player, *zone)) return;
            if (zone) CountPlay(*zone, in.diffculty_level(), in.is_win() == 1);
            CreditRewards(player, rewards);
            // Ended: nothing to resume any more.
            personal.unfinish_instance_zone_id(0);
            personal.unfinish_log(nullptr);
            after = S::player::Personal(personal.encode());
            counted = true;
        });
        S::InstanceZoneBattleEnd::response reply;
        // A play past the day's limit or short of its energy: refused as a refusal of the end
        // is (RefuseNext), the battle left as it was.
        reply.code(counted ? 0 : 1);
        if (!counted) return reply;
        srv->Battles().Finish(srv->UidOf(req.sid), 0, in.result(), srv->Now());
        AddRewards(reply, rewards);
        PushZones(*srv, req.sid, after);
        return reply;
    });
}

void InstallSweep(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::InstanceZoneSweep>([srv](const Request& req, const S::InstanceZoneSweep::request& in) {
        const auto rewards = RewardsOf(srv->NewPlayerTemplate().answers.dailyZoneEnd, in.instance_zone_id());
        const Prices& prices = srv->NewPlayerTemplate().answers.prices;
        bool swept = false;
        S::player::Personal after;
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) {
            S::player::Personal& personal = player.mutable_personal();
            const auto zone = ZoneOf(personal, in.instance_zone_id());
            if (!zone) return;
            // Only a grade won before is swept, within the day's plays and the energy held.
            auto grade = zone->difficult_info().find(in.diffculty_level());
            if (grade == zone->difficult_info().end() || !grade->second || grade->second->win_count() < 1) return;
            if (!PayPlay(prices, player, *zone)) return;
            CountPlay(*zone, in.diffculty_level(), true);
            CreditRewards(player, rewards);
            swept = true;
            after = S::player::Personal(personal.encode());
        });
        S::InstanceZoneSweep::response reply;
        reply.code(swept ? 0 : 1);
        if (!swept) return reply;
        AddRewards(reply, rewards);
        PushZones(*srv, req.sid, after);
        return reply;
    });
}

}  // namespace

void InstallDailyZoneAnswers(TestGameServer& server) {
    InstallSelection(server);
    InstallBattle(server);
    InstallSweep(server);
}

}  // namespace server
