#pragma once
// The player's progress on one campaign level.
#include <cstdint>

struct CheckPointModel {
    int32_t m_level = 0;
    int32_t m_star = 0;
    int32_t m_score = 0;

    CheckPointModel() = default;
    CheckPointModel(int32_t level, int32_t star, int32_t score) : m_level(level), m_star(star), m_score(score) {}
};
