#pragma once
// Energy as the player manager keeps it: the server's count winning over the client's, and the
// advertisement that gives energy. The regeneration countdown is the root's (GameApp), once a
// frame; the price of buying energy is a rule of the common row (table::CommonRules).
#include <cstdint>

namespace player {

// The server's energy count wins; a disagreement is logged.
int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount);

// The advertisement for energy is offered once the game clock has passed start_ads_time. A click
// before that sends nothing and logs "time error".
bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock);
bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock);

}  // namespace player
