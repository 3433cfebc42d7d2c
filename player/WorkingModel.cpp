/*
 * Works out a job's remaining time and progress from its stored start and length, so nothing has
 * to be counted down.
 */
#include "player/WorkingModel.h"

#include <algorithm>

#include "core/GameTime.h"
#include "core/ResManager.h"

int32_t WorkingModel::LeftUpgradeTime() const { return LeftUpgradeTime(GameTime::GameSystemTime()); }

int32_t WorkingModel::LeftUpgradeTime(int32_t now) const {
    // Summed in 64 bits, since start plus length can pass the 32-bit range.
    const int64_t left = int64_t{m_start_time} + m_upgrade_time - now;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

float WorkingModel::LeftUpgradeTimePercent() const { return LeftUpgradeTimePercent(GameTime::GameSystemTime()); }

float WorkingModel::LeftUpgradeTimePercent(int32_t now) const {
    if (m_upgrade_time <= 0) return 1;
    // Started at 100 with length 50, a job is at 0.5 at 125; before its start the value is
    // negative.
    return static_cast<float>(int64_t{now} - m_start_time) / static_cast<float>(m_upgrade_time);
}

bool WorkingModel::IsTech() const {
    // Also false while no configuration is loaded.
    return ResManager::Config && ResManager::Config->_tech_types.contains(m_tech_prop_type);
}

std::string WorkingModel::ToString() const {
    std::string out = "(" + std::to_string(m_start_time) + "," + std::to_string(m_upgrade_time) + "," +
                      std::to_string(m_tech_prop_type) + ",[";
    for (int32_t id : m_workers) out += std::to_string(id) + "+";
    return out + "])";
}
