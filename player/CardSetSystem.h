#pragma once
// The teams (card sets) of the player. So far it holds its place in the application root's
// creation order (GameApp) and keeps the team records the player load hands it; its feature builds
// the player's teams from them here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ManagerComponent.h"
#include "player/CardSetModel.h"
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

    // ---- stand-in until the line-up manager lands (the tutorial's skip conditions ask it) ----
    // The player's default line-up; none so far.
    std::shared_ptr<CardSetModel> GetDefaultCardSet() { return nullptr; }
};
