#include "server/GameAnswers.h"

#include "server/TestGameServer.h"

namespace server {

void InstallGameAnswers(TestGameServer& server) {
    // One line per area, in any order: no two areas answer the same tag.
    InstallGuideAnswers(server);
}

}  // namespace server
