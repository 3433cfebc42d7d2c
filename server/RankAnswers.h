#pragma once
// The rank and record lists of the PvE modes (155, 156, 162, 186, 187) and the PvP board (215,
// 216), installed by InstallGameAnswers, and the hook that ends a season.
#include <cstdint>

namespace server {

class TestGameServer;

void InstallRankAnswers(TestGameServer& server);

// A new season of a battle type: every stored record's season of that type takes the term and
// end time (added when it has none), that type's boards are emptied (type 2 the season levels',
// type 6 the ladder's, type 7 the dungeon's; type 2 also resets the stored check points from
// level 10001 up), and NoticeBranchSeasonUpdate (178) goes to every logged-in client.
void ChangeSeason(TestGameServer& server, int64_t type, int64_t term, int64_t end_time);

}  // namespace server
