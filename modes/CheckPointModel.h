#pragma once
// The player's progress on one campaign level.
#include <cstdint>

namespace table {
struct CheckPointDefine;
}  // namespace table

struct CheckPointModel {
    int32_t m_level = 0;
    int32_t m_star = 0;
    int32_t m_score = 0;
    // The cache of BaseCheckPoint.
    const table::CheckPointDefine* baseCheckPoint = nullptr;

    CheckPointModel() = default;
    CheckPointModel(int32_t level, int32_t star, int32_t score) : m_level(level), m_star(star), m_score(score) {}

    // The level's base row (the first of its rows), looked up on first read; nullptr without one.
    const table::CheckPointDefine* BaseCheckPoint();
};
