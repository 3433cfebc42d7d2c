#pragma once
// The player manager: the loaded player model and the energy regeneration request.
#include <cstdint>
#include <memory>

#include "core/ManagerComponent.h"
#include "player/PlayerModel.h"

class PlayerSystem : public ManagerComponent<PlayerSystem> {
public:
    // Absent before the player load.
    std::unique_ptr<PlayerModel> m_player;

    // Sends the empty regeneration request (RegenEnergy, tag 1410).
    void ResumeEnergy();
    // The regeneration reply: the server's count replaces the local one when they differ (logged).
    void OnRegenEnergyReply(int64_t count);
};
