#pragma once
// The answers of the side modes with server state of their own: invasions (158 to 161, 164), the
// climbing tower (182 to 185) and the card dungeon (179 to 181); installed by InstallGameAnswers.
// And the hook that puts an invasion on a player.
#include <cstdint>

#include "protocol/player/zones.h"

namespace server {

class TestGameServer;

void InstallInvadeAnswers(TestGameServer& server);

// Puts an invasion on the account's player: kept in the stored record's
// personal.invade_battle_info (so the next load brings it) and pushed as InvadeBattleNotify (157)
// to each of the account's clients. A record with invade_id 0 clears the invasion. False for a uid
// without an account.
bool SetInvasion(TestGameServer& server, int64_t uid, const SprotoType::player::InvadeBattleInfo& invasion);

}  // namespace server
