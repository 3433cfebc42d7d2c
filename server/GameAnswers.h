#pragma once
// The answers of the game's modes and screens, beside the log-in and load messages TestGameServer
// answers itself. Each area of the game has an installer (server/<Area>Answers.cpp) that sets the
// typed answers of its messages (TestGameServer::Answer<M>, the one road: server/README.md
// "Answers"); a test's own answer for a message replaces it.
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
// The player's own requests: energy (1410-1412), automatic play (304), the crystal exchange
// (1424), the markets (146, 147 and the push 148), visits (127), the recruiting code and its
// tiers (131-133), shares (1413, 1416, 1418) and the encyclopedia (120, 121)
// (server/PlayerAnswers.cpp).
void InstallPlayerAnswers(TestGameServer& server);
// The main tasks' progress (122) and claims (123, with the template's "tasks" rewards), the daily
// tasks (144) and their stages (143), the achievements (118, 119), kept in the stored player record
// (server/TaskAnswers.cpp).
void InstallTaskAnswers(TestGameServer& server);
// The battle pass's state (server/BattlePassAnswers.cpp).
void InstallBattlePassAnswers(TestGameServer& server);
// The museum: a tourist's random chest (1409) rolled from the template's "museumChests"; 1401 to
// 1408 kept in the stored museum (server/MuseumAnswers.cpp).
void InstallMuseumAnswers(TestGameServer& server);
// The rename (107) and the head portrait (140) and frame (141), kept in the stored player record
// (server/ProfileAnswers.cpp).
void InstallProfileAnswers(TestGameServer& server);
// The daily zones: the selection (171), the battle's start, uploads, restart and end (172-174,
// 176, with the push 170) and the sweep (223), over the stored record (server/DailyZoneAnswers.cpp).
void InstallDailyZoneAnswers(TestGameServer& server);
// Real-money purchases (301): the template's "products" replies, an order credited once to the
// stored record (server/ShopAnswers.cpp).
void InstallShopAnswers(TestGameServer& server);
// The daily sign-in's claim (128) and next time (129), kept in the stored player record, and the
// gift codes (145) from the template's "cdkeys" (server/SignAnswers.cpp).
void InstallSignAnswers(TestGameServer& server);
// The notice list (500) from each account's copy of the notices, the cumulative event (1425) from
// the template's "cumulative" and the sale purchases (1428) over the stored record
// (server/NoticeAnswers.cpp).
void InstallNoticeAnswers(TestGameServer& server);
// The attribution record of each device: 1551 keeps key -> val for the server's life, 1550 answers
// it (server/AttributionAnswers.cpp).
void InstallAttributionAnswers(TestGameServer& server);

// The console's abnormal-log fetch (1022): the stored log of the account named under the log id,
// else an empty reply; a shared battle's log (117): any player's stored log under the log id, else
// an empty reply (server/ConsoleAnswers.cpp).
void InstallConsoleAnswers(TestGameServer& server);

// The social-network friends (106: the players that type-1 account ids reach, by log-in or kept
// binding; unknown ids are left out), the page like (1414) and the invitations (1415) over the
// stored record (server/FriendAnswers.cpp).
void InstallFriendAnswers(TestGameServer& server);

// The save of the battle in progress (1504), kept in the stored record as the unfinished battle
// until an end of its kind; installed last, around the modes' end answers (server/ResumeAnswers.cpp).
void InstallResumeAnswers(TestGameServer& server);

}  // namespace server
