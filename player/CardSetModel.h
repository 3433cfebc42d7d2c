#pragma once
// A line-up: the main hero first, then the god-tower heroes, and the buildable tower types.
#include <cstdint>
#include <utility>
#include <vector>

#include "player/TowerModel.h"
#include "protocol/player/possessions.h"

enum class CardSetType : int32_t { Default = 1, Assistant = 2 };

struct CardSetModel {
    int32_t m_number = 1;
    std::vector<int32_t> m_heros;
    std::vector<int32_t> m_towers;

    CardSetModel() = default;
    CardSetModel(int32_t number, std::vector<int32_t> heros, std::vector<int32_t> towers)
        : m_number(number), m_heros(std::move(heros)), m_towers(std::move(towers)) {}

    // The player's tower of each tower type, in line-up order; a type the player does not own is
    // left out (logged).
    std::vector<TowerModel> TowerModels() const;
    // The record sent to the server: its main hero is the first hero (absent without heroes).
    SprotoType::player::CardSet GetSprotoType() const;
};
