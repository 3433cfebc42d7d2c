// The battle pass as a server keeps it per account (GetBattlePass, 1420): an account's first ask
// gets the template's pass (none in the template: an empty one of round 1), its times moved to
// the server's clock then, and every later ask the same record.
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "protocol/meta/tasks.h"
#include "protocol/player/tasks.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

void InstallBattlePassAnswers(TestGameServer& server) {
    struct Passes {
        std::mutex lock;
        std::map<int64_t, SprotoType::player::BattlePass> byUid;
    };
    auto passes = std::make_shared<Passes>();
    const std::optional<SprotoType::player::BattlePass> made = server.NewPlayerTemplate().answers.battlePass;
    server.Answer<SprotoType::GetBattlePass>(
        [&server, passes, made](const Request& req, const SprotoType::GetBattlePass::request&) {
            SprotoType::GetBattlePass::response reply;
            const int64_t uid = server.UidOf(req.sid);
            if (uid == 0) return reply;
            std::lock_guard guard(passes->lock);
            auto it = passes->byUid.find(uid);
            if (it == passes->byUid.end()) {
                SprotoType::player::BattlePass pass;
                if (made) {
                    pass = *made;
                    const int64_t now = server.Now();
                    if (pass.reset_time() != 0) pass.reset_time(now + pass.reset_time());
                    if (pass.token_expire_time() != 0) pass.token_expire_time(now + pass.token_expire_time());
                } else {
                    pass.reward_round(1);
                    pass.challenge_task_round(1);
                }
                it = passes->byUid.emplace(uid, pass).first;
            }
            reply.battle_pass(std::make_shared<SprotoType::player::BattlePass>(it->second));
            return reply;
        });
}

}  // namespace server
