/*
 * Sets up the game's answers on a server by calling one installer per area. The installers come
 * from GameAnswers.h, from the areas' own headers or from the declarations below, and each gets
 * the same server.
 */
#include "server/GameAnswers.h"

#include "server/InvadeAnswers.h"
#include "server/MailAnswers.h"
#include "server/PveAnswers.h"
#include "server/RankAnswers.h"
#include "server/TestGameServer.h"

namespace server {

// Each area's installer, in its server/<Area>Answers.cpp.
void InstallItemAnswers(TestGameServer& server);
// Declared here because GameAnswers.h does not list it; the signature must match the definition or
// linking fails.
void InstallMonthlyCardAnswers(TestGameServer& server);

void InstallGameAnswers(TestGameServer& server) {
    // One line per area, in any order: no two areas answer the same tag.
    InstallRuneAnswers(server);
    InstallTechAnswers(server);
    InstallItemAnswers(server);
    InstallPveAnswers(server);
    InstallInvadeAnswers(server);
    InstallGuideAnswers(server);
    InstallPlayerAnswers(server);
    InstallTaskAnswers(server);
    InstallBattlePassAnswers(server);
    InstallMuseumAnswers(server);
    InstallRankAnswers(server);
    InstallProfileAnswers(server);
    InstallMailAnswers(server);
    InstallDailyZoneAnswers(server);
    InstallShopAnswers(server);
    InstallSignAnswers(server);
    InstallNoticeAnswers(server);
    InstallMonthlyCardAnswers(server);
    InstallFriendAnswers(server);
    InstallConsoleAnswers(server);
    InstallAttributionAnswers(server);
    // Keep this one last: it goes around the end answers of the modes, which must be installed by
    // then.
    InstallResumeAnswers(server);
}

}  // namespace server
