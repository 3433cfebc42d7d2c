/*
 * Resolves a line-up's tower types against the towers the player owns, and turns the line-up into
 * its protocol record.
 */
#include "player/CardSetModel.h"

#include "base/Format.h"
#include "base/Log.h"
#include "player/PossessionRules.h"
#include "player/TowerSystem.h"

std::vector<TowerModel> CardSetModel::TowerModels() const {
    std::vector<TowerModel> models;
    if (!TowerSystem::Instance) return models;
    const auto& owned = TowerSystem::Instance->m_towers();
    for (int32_t type : m_towers) {
        auto it = owned.find(type);
        // Skipping shortens the result, so its indexes need not match m_towers: types 4, 7, 9
        // without 7 owned give two models, with 9 at index 1.
        if (it == owned.end()) {
            base::LogWarning(base::Format("line-up {0}: tower type {1} is not the player's, left out", m_number, type));
            continue;
        }
        models.push_back(it->second);
    }
    return models;
}

SprotoType::player::CardSet CardSetModel::GetSprotoType() const {
    return player::BuildCardSet(m_number, std::vector<int64_t>(m_heros.begin(), m_heros.end()),
                                std::vector<int64_t>(m_towers.begin(), m_towers.end()));
}
