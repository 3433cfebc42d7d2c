/*
 * Settles the energy count in the server's favour and decides by a clock comparison whether the
 * energy advertisement may be watched.
 */
#include "player/EnergyRules.h"

#include <string>

#include "base/Log.h"

namespace player {

int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount) {
    if (clientCount != serverCount) {
        base::LogInfo("服务器体力和客户端不一致用服务器下放体力，客户端:" + std::to_string(clientCount) + "服务器：" +
                      std::to_string(serverCount));
    }
    return serverCount;
}

// The comparison is strict: with both times at 100 the answer is still false, at 101 it turns
// true.
bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock) { return gameClock > start_ads_time; }

bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock) {
    if (!EnergyAdOffered(start_ads_time, gameClock)) {
        base::LogError("time error" + std::to_string(start_ads_time) + "time:" + std::to_string(gameClock));
        return false;
    }
    return true;
}

}  // namespace player
