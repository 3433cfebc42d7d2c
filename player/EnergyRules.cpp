#include "player/EnergyRules.h"

#include <string>

#include "base/Log.h"

namespace player {

int64_t EnergyRegen::Tick(int64_t energy, int64_t regen_time, int64_t gameClock, double unscaledDelta,
                          const table::CommonDefine& common) {
    if (energy >= common.PowerMax) {
        return 0;
    }
    if (!m_started) {
        // The first frame below the cap only sets the countdown; a regeneration that is already
        // overdue happens on the next frame.
        m_started = true;
        m_countdown = static_cast<double>(regen_time + common.AutoPowerTime - gameClock);
        return 0;
    }
    m_countdown -= unscaledDelta;
    if (m_countdown <= 0) {
        m_countdown = static_cast<double>(common.AutoPowerTime);
        return common.AutoPower;
    }
    return 0;
}

int64_t ReconcileEnergy(int64_t clientCount, int64_t serverCount) {
    if (clientCount != serverCount) {
        base::LogInfo("服务器体力和客户端不一致用服务器下放体力，客户端:" + std::to_string(clientCount) + "服务器：" +
                      std::to_string(serverCount));
    }
    return serverCount;
}

bool EnergyAdOffered(int64_t start_ads_time, int64_t gameClock) { return gameClock > start_ads_time; }

bool TryWatchEnergyAd(int64_t start_ads_time, int64_t gameClock) {
    if (!EnergyAdOffered(start_ads_time, gameClock)) {
        base::LogError("time error" + std::to_string(start_ads_time) + "time:" + std::to_string(gameClock));
        return false;
    }
    return true;
}

}  // namespace player
