// The guide progress as a server keeps it: each GuideUpdate replaces the progress in the stored
// player record, so that the next load gives it back. The event points (UpdateNewbieGuide) are
// only recorded.
#include <memory>

#include "protocol/meta/guide.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "server/GameAnswers.h"
#include "server/TestGameServer.h"

namespace server {

void InstallGuideAnswers(TestGameServer& server) {
    server.Answer<SprotoType::GuideUpdate>([&server](const Request& req, const SprotoType::GuideUpdate::request& in) {
        if (!in.guide_progress()) return;
        // A copy of its own (through the wire form): the request is gone after this.
        auto progress = std::make_shared<SprotoType::player::GuideProgress>(in.guide_progress()->encode());
        server.EditPlayerOf(
            req.sid, [&](SprotoType::player::Player& player) { player.mutable_personal().guide_progress(progress); });
    });
}

}  // namespace server
