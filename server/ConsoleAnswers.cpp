// The stored-log fetches: the developer console's abnormal log (1022) and a shared battle's log by
// its id (117).
#include <memory>
#include <utility>

#include "protocol/battle/battle_log.h"
#include "server/BattleAnswers.h"
#include "server/BattleStore.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

void InstallConsoleAnswers(TestGameServer& server) {
    namespace S = SprotoType;
    TestGameServer* srv = &server;
    server.Answer<S::GetPveabnormalLog>([srv](const Request&, const S::GetPveabnormalLog::request& in) {
        S::GetPveabnormalLog::response reply;
        // Whoever asks: the log is looked up under the account named.
        for (const S::battle::BattleLog& log : srv->Battles().Logs(in.uid()))
            if (log.log_id() == in.log_id()) {
                reply.mutable_battle_log() = log;
                break;
            }
        return reply;
    });
    // A record id reaches any player's log: the server alone decides what is shared.
    server.Answer<S::GetBattleLog>([srv](const Request&, const S::GetBattleLog::request& in) {
        S::GetBattleLog::response reply;
        if (auto log = srv->Battles().LogById(in.log_id())) reply.mutable_battle_log() = std::move(*log);
        return reply;
    });
}

}  // namespace server
