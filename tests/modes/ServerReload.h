#pragma once
// The whole-client mode tests' reload of the player: the client asks for the stored record again,
// as the next log-in does.
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "support/screens/ScreenKit.h"

namespace modestest {

// A fresh load of the stored record; true once the new player model is there.
inline bool Reload(testsupport::ScreenKit& kit) {
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    PlayerSystem::Instance->LoadPlayer();
    return kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; });
}

}  // namespace modestest
