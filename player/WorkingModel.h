#pragma once
// One running timed upgrade: when it started, how long it takes, what it upgrades, who works on it.
#include <cstdint>
#include <vector>

struct WorkingModel {
    int32_t m_start_time = 0;
    int32_t m_upgrade_time = 0;
    int32_t m_tech_prop_type = 0;
    std::vector<int32_t> m_workers;
};
