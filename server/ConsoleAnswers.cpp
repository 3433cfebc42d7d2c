// The developer console's own request: the abnormal-log fetch (1022).
#include <memory>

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
}

}  // namespace server
