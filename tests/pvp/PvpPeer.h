#pragma once
// The other human of the PvP tests against the local test server: the sample player's first
// line-up under another uid, and the match-maker's quick tick those tests run it on.
#include <chrono>
#include <cstdint>
#include <memory>

#include "protocol/battle/pvp_match.h"
#include "protocol/player/player.h"
#include "server/PvpMatches.h"
#include "support/screens/ScreenKit.h"

namespace pvptest {

inline constexpr int64_t kPeer = 900001;

inline SprotoType::pvp::PvpUserInfo Peer() {
    SprotoType::pvp::PvpUserInfo peer;
    peer.uid(kPeer);
    peer.name("Peer");
    peer.towers({101, 201, 301, 401});
    auto hero = std::make_shared<SprotoType::rep::Hero>();
    hero->id(1001);
    hero->level(10);
    hero->star(1);
    hero->main(1);
    peer.heros({hero});
    peer.random_seed(77);
    return peer;
}

// Relayed frames every 20 ms, so a test's match runs in a fraction of its real time.
inline void QuickRelay(testsupport::ScreenKit& kit) {
    server::PvpMatches::Options options;
    options.tick = std::chrono::milliseconds(20);
    kit.game().Pvp().SetOptions(options);
}

}  // namespace pvptest
