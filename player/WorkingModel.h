#pragma once
// One running timed upgrade: when it started, how long it takes, what it upgrades, who works on it.
// Its times are whole game-clock seconds (GameTime::GameSystemTime); the forms that take `now`
// read that second once for a caller that needs several values of the same moment.
#include <cstdint>
#include <string>
#include <vector>

struct WorkingModel {
    int32_t m_start_time = 0;
    int32_t m_upgrade_time = 0;
    // A tech type, or a battle item's id for a battle-item job.
    int32_t m_tech_prop_type = 0;
    std::vector<int32_t> m_workers;

    // Start + length - now, never below 0 (and held within 32 bits).
    int32_t LeftUpgradeTime() const;
    int32_t LeftUpgradeTime(int32_t now) const;
    // The elapsed fraction, not clamped: above 1 once the time is over. A job without length (0,
    // or cut below 0 by a speed-up) is over: 1.
    float LeftUpgradeTimePercent() const;
    float LeftUpgradeTimePercent(int32_t now) const;
    // The type is a tech type of the tables (ResManager's configuration).
    bool IsTech() const;
    bool IsFinishUpgrade() const { return LeftUpgradeTime() < 1; }
    // "(start,length,type,[1+2+])".
    std::string ToString() const;

    bool operator==(const WorkingModel&) const = default;
};
