// The save of the battle in progress (1504): the server answers with its log of that battle (the
// last frame it received as `frame_id`) and keeps it in the stored record as the unfinished
// battle, with the id its mode names, so that the next load offers to resume it. An end of a
// campaign, endless, ladder, invasion, dungeon or climbing battle leaves nothing to resume.
#include <memory>

#include "protocol/battle/battle_log.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/battle/rep.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"
#include "server/GameAnswers.h"
#include "server/RecordJson.h"
#include "server/TestGameServer.h"

namespace server {

namespace {

namespace S = SprotoType;

// Battle types as the mode number carries them (mode = type x 100000 + argument).
constexpr int64_t kPve = 1, kEndless = 2, kLadder = 6, kDungeon = 7, kClimbing = 9, kDailyZone = 5;

void KeepSaved(S::player::Player& player, const S::battle::BattleLog& log) {
    S::player::Personal& personal = player.mutable_personal();
    personal.unfinish_log(std::make_shared<S::battle::BattleLog>(log.encode()));
    const int64_t type = log.mode() / 100000, arg = log.mode() % 100000;
    if (type == kPve || type == kEndless || type == kLadder) personal.unfinish_pve_id(arg);
    if (type == kDungeon) personal.unfinish_dungen_id(log.log_id());
    if (type == kClimbing) personal.mutable_climbing_tower().unfinish_id(arg);
}

void ClearSaved(S::player::Player& player) {
    S::player::Personal& personal = player.mutable_personal();
    // The daily zones keep their own unfinished battle (server/DailyZoneAnswers.cpp).
    if (personal.unfinish_log() && personal.unfinish_log()->mode() / 100000 != kDailyZone) {
        // A present field without a record would still go out as an empty log: the part is made
        // again without it.
        nlohmann::json fields = recordjson::ToJson(personal);
        fields.erase("unfinish_log");
        S::player::Personal without;
        recordjson::FromJson(fields, without, "personal");
        personal = without;
    }
    personal.unfinish_pve_id(0);
    personal.unfinish_dungen_id("");
    if (personal.climbing_tower()) personal.climbing_tower()->unfinish_id(0);
}

// Before the mode's own answer of an end, the unfinished battle leaves the stored record.
template <class End>
void ClearSavedBefore(TestGameServer& server) {
    auto inner = server.AnswerOf<End>();
    server.Answer<End>([srv = &server, inner](const Request& req, const typename End::request& in) {
        srv->EditPlayerOf(req.sid, ClearSaved);
        return inner(req, in);
    });
}

}  // namespace

void InstallResumeAnswers(TestGameServer& server) {
    TestGameServer* srv = &server;
    server.Answer<S::SaveUnfinishBattleLog>([srv](const Request& req, const S::SaveUnfinishBattleLog::request&) {
        S::SaveUnfinishBattleLog::response reply;
        const auto running = srv->Battles().InProgress(srv->UidOf(req.sid));
        if (!running) return reply;
        reply.mutable_unfinish_log() = *running;
        srv->EditPlayerOf(req.sid, [&](S::player::Player& player) { KeepSaved(player, *running); });
        return reply;
    });
    ClearSavedBefore<S::PveBattleEnd>(server);
    ClearSavedBefore<S::PveSeasonBattleEnd>(server);
    ClearSavedBefore<S::InvadeBattleEnd>(server);
    ClearSavedBefore<S::DungenBattleEnd>(server);
    ClearSavedBefore<S::ClimbingTowerBattleEnd>(server);
}

}  // namespace server
