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
    server.SetTagHandler(S::GetPveabnormalLog::Tag,
                         [srv](const TestGameServer::Request&, const sproto::SprotoTypeBase* record) {
                             const auto& in = battleanswers::As<S::GetPveabnormalLog::request>(record);
                             auto reply = std::make_unique<S::GetPveabnormalLog::response>();
                             // Whoever asks: the log is looked up under the account named.
                             for (const S::battle::BattleLog& log : srv->Battles().Logs(in.uid()))
                                 if (log.log_id() == in.log_id()) {
                                     reply->mutable_battle_log() = log;
                                     break;
                                 }
                             return reply;
                         });
    // A record id reaches any player's log: the server alone decides what is shared.
    server.SetTagHandler(S::GetBattleLog::Tag,
                         [srv](const TestGameServer::Request&, const sproto::SprotoTypeBase* record) {
                             const auto& in = battleanswers::As<S::GetBattleLog::request>(record);
                             auto reply = std::make_unique<S::GetBattleLog::response>();
                             if (auto log = srv->Battles().LogById(in.log_id()))
                                 reply->mutable_battle_log() = std::move(*log);
                             return reply;
                         });
}

}  // namespace server
