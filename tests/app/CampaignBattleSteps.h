#pragma once
// The first campaign battle of a booted client, as the client program plays it (the road of
// app/CampaignBattleRoad.h), for the tests that start one on the screens' kit.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/CampaignBattleRoad.h"
#include "support/screens/ScreenKit.h"

namespace apptest {

// Boots the kit's client and starts the battle; false, with the test failed, when either fails.
inline bool BootAndStartCampaignBattle(testsupport::ScreenKit& kit, clientapp::CampaignBattleRoad& road) {
    if (!kit.Boot()) {
        ADD_FAILURE() << kit.BootError();
        return false;
    }
    std::string why;
    if (!road.Start(why)) {
        ADD_FAILURE() << why;
        return false;
    }
    return true;
}

// Frames, each followed by the road's own work, until `done` holds or `limit` of real time passed.
inline bool StepRoadUntil(testsupport::ScreenKit& kit, clientapp::CampaignBattleRoad& road,
                          const std::function<bool()>& done, std::chrono::seconds limit) {
    return kit.StepUntil(
        [&] {
            road.AfterFrame();
            return done();
        },
        limit);
}

}  // namespace apptest
