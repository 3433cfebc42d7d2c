#pragma once
// What the channels' SDKs are told of the player: after every player load, and for a new account
// its role creation, per distribution channel (the player manager reports, services/ knows which
// SDK takes what).
#include <cstdint>
#include <string>

namespace channelsdk {

// The loaded player as the reports give it (texts as the SDKs take them).
struct PlayerReport {
    std::string playerId;
    std::string name;
    std::string serverId;
    // The server's row name ("" without one).
    std::string serverName;
    int64_t level = 0;
    // The player record's uid and creation second.
    int64_t uid = 0;
    int32_t createTime = 0;
};

// After every player load: channels 4 and 6 the mobile analytics' account record; 8 to 11 the
// attribution SDK's customer id.
void ReportPlayerLoad(int32_t channel, const PlayerReport& player);
// A new account's role: channels 4 to 7 the aggregator's role report (its empty fields "无"),
// 8 to 11 the attribution event "af_complete_registration" with the uid and the device id, 10
// and 11 also the partner SDK's role (with the partner account's uid).
void ReportNewRole(int32_t channel, const PlayerReport& player);
// Whether the channel's role report names the server (`PlayerReport::serverName`): the
// aggregator's (4 to 7); others leave the lookup undone.
bool NewRoleNamesServer(int32_t channel);
// An account level-up (`level` the new level): channels 4 to 7 the aggregator's role update
// (logged "updateRole"), 10 and 11 the partner SDK's level report.
void ReportLevelUp(int32_t channel, const PlayerReport& player);

}  // namespace channelsdk
