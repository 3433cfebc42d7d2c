#pragma once
// The answers of the game's modes and screens, beside the log-in and load messages TestGameServer
// answers itself. Each area of the game has an installer (server/<Area>Answers.cpp) that sets the
// handlers of its tags (TestGameServer::SetTagHandler); a test's own handler for a tag replaces it.
namespace server {

class TestGameServer;

// Every area's answers, called once by the server's constructor.
void InstallGameAnswers(TestGameServer& server);

// The areas' installers (server/<Area>Answers.cpp).
// The line-ups (102), the rune weapons (1502), embedding (138), removing (1503) and upgrading
// (137) runes, kept in the stored player record.
void InstallRuneAnswers(TestGameServer& server);
// Tech upgrades (103), the weapon forge (139) and the exchange of tower pieces (1506).
void InstallTechAnswers(TestGameServer& server);
// The guide progress (136), kept in the stored player record (server/GuideAnswers.cpp).
void InstallGuideAnswers(TestGameServer& server);

}  // namespace server
