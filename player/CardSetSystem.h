#pragma once
// The teams (card sets) of the player. So far it holds its place in the application root's
// creation order (GameApp) and keeps the team records the player load hands it; its feature builds
// the player's teams from them here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ManagerComponent.h"
#include "player/CardSetModel.h"
#include "player/PlayerSystem.h"
#include "protocol/SprotoMap.h"
#include "protocol/player/possessions.h"
#include "services/ChannelSdks.h"

class PlayerModel;

class CardSetSystem : public ManagerComponent<CardSetSystem> {
public:
    // The team records of the load, in the record's order.
    std::vector<std::shared_ptr<SprotoType::player::CardSet>> m_card_set_records;

    // Called by the player model's load; one line of the stand-ins' trace (SdkTrace),
    // "CardSetSystem.Init(<sets>)".
    void Init(PlayerModel& player, const sproto::RecordMap<int64_t, SprotoType::player::CardSet>& card_sets) {
        (void)player;
        m_card_set_records.clear();
        for (const auto& [number, set] : card_sets)
            if (set) m_card_set_records.push_back(set);
        SdkTrace::Add("CardSetSystem.Init(" + std::to_string(m_card_set_records.size()) + ")");
    }

    // ---- stand-ins until the teams' feature ----
    // The branch line-up of the battles with a fixed configuration; none until first set.
    std::optional<CardSetModel> m_card_set_branch;
    // The Default line-up: the loaded player's (made empty when it has none).
    CardSetModel& GetDefaultCardSet() {
        PlayerSystem* players = PlayerSystem::Instance;
        if (!players || !players->m_player) return m_default_stand_in;
        return players->m_player->m_card_set[CardSetType::Default];
    }
    CardSetModel m_default_stand_in;
};
