#pragma once
// The museum's answers (1401 to 1409), installed by InstallGameAnswers, and the day change that
// resets the museum's daily counts.
#include <cstdint>

namespace server {

class TestGameServer;

// A new day on the server: every stored record's museum starts the day's tourist drops and
// pick-ups at 0 and the campaign's crystals of the day at 0, `daily_version` becomes the next
// whole day of the server's clock, and NoticeCrossDay (177) goes to every logged-in client,
// whose day change resets its own copies alike.
void CrossDay(TestGameServer& server);

}  // namespace server
