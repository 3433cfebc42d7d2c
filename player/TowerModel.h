#pragma once
// A tower type the player can build, at its level.
#include <cstdint>

struct TowerModel {
    int32_t m_tower_type = 0;
    int32_t m_tower_level = 0;

    TowerModel() = default;
    TowerModel(int32_t type, int32_t level) : m_tower_type(type), m_tower_level(level) {}
};
