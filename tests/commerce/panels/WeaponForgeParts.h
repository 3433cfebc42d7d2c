#pragma once
// What the forge page's whole-client tests share: the sample tower 301's weapon 3011 given to the
// booted player (the server's record and the client's model, level 2: slot 1 unlocked).
#include <memory>
#include <string>

#include "player/PlayerSystem.h"
#include "protocol/player/player.h"
#include "support/screens/ScreenKit.h"

namespace forgetest {

inline constexpr int32_t kTower = 301;
inline constexpr int32_t kWeapon = 3011;
// The forge page of the tower screen.
inline const std::string kPage = "InfoTower/Window/Weapon";

inline bool GiveWeapon(testsupport::ScreenKit& kit) {
    const auto requests = kit.RequestsOf();
    if (requests.empty()) return false;
    const bool edited = kit.game().EditPlayerOf(requests.front().sid, [](SprotoType::player::Player& player) {
        auto tech = std::make_shared<SprotoType::player::Tech>();
        tech->tech_type(kWeapon);
        tech->tech_level(2);
        player.mutable_basic().mutable_techs()[kWeapon] = tech;
    });
    PlayerSystem::Instance->m_player->m_techs[kWeapon] = TechModel(kWeapon, 2);
    return edited;
}

}  // namespace forgetest
