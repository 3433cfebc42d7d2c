#pragma once
// The answers of campaign, endless and ladder battles (150 to 154), the sweep (165) and the
// crystal claim (175); installed by InstallGameAnswers.
namespace server {

class TestGameServer;

void InstallPveAnswers(TestGameServer& server);

}  // namespace server
