#pragma once
// A line-up: the main hero first, then the god-tower heroes, and the buildable tower types.
#include <cstdint>
#include <vector>

#include "player/TowerModel.h"

enum class CardSetType : int32_t { Default = 1, Assistant = 2 };

struct CardSetModel {
    int32_t m_number = 1;
    std::vector<int32_t> m_heros;
    std::vector<int32_t> m_towers;

    CardSetModel() = default;
    CardSetModel(int32_t number, std::vector<int32_t> heros, std::vector<int32_t> towers)
        : m_number(number), m_heros(std::move(heros)), m_towers(std::move(towers)) {}

    // ---- stand-in until the teams' feature: one tower model per tower type, in order ----
    std::vector<TowerModel> TowerModels() const {
        std::vector<TowerModel> models;
        for (int32_t type : m_towers) models.emplace_back(type, 0);
        return models;
    }
};
