/*
 * Turns one player record into the calls each channel's SDKs expect when a player loads, creates a
 * role or levels up. The channel number alone picks the SDKs: 4 to 7 use the aggregator, 8 to 11
 * the attribution SDK, and 10 and 11 also Tavro. The ranges overlap, so the checks are separate
 * ifs and one report may reach two SDKs.
 */
#include "services/ChannelReports.h"

#include "base/Log.h"
#include "engine/SystemInfo.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/SdkEventHandles.h"

namespace channelsdk {

void ReportPlayerLoad(int32_t channel, const PlayerReport& player) {
    if (channel == 4 || channel == 6)
        MobileAnalytics::SetAccount(player.playerId, player.name, player.serverId, player.level);
    if (channel >= 8 && channel <= 11) AppsFlyer::setCustomerUserId(std::to_string(player.uid));
}

namespace {

// The aggregator's role record: its fields without a value in the game are "无".
ChannelAggregatorSdk::RoleInfo RoleOf(const PlayerReport& player) {
    ChannelAggregatorSdk::RoleInfo role;
    role.roleId = player.playerId;
    role.roleLevel = std::to_string(player.level);
    role.roleName = player.name;
    role.serverId = player.serverId;
    role.serverName = player.serverName;
    role.vipLevel = "1";
    role.balance = "0";
    role.createTime = std::to_string(player.createTime);
    // Goes through pointers to the role's own fields, so each assignment changes the record that
    // is returned.
    for (std::string* none : {&role.partyName, &role.gender, &role.power, &role.partyId, &role.professionId,
                              &role.profession, &role.partyRoleId, &role.partyRoleName, &role.friendList})
        *none = "无";
    return role;
}

// Empty when no handle exists, so the Tavro reports still go out, without an account id.
std::string TavroAccount() {
    const TavroEventHandle* tavro = TavroEventHandle::Ins();
    return tavro ? tavro->Tavro_UserInfo.uid : std::string();
}

}  // namespace

void ReportNewRole(int32_t channel, const PlayerReport& player) {
    if (channel >= 4 && channel <= 7) {
        base::LogInfo("createRole");
        ChannelAggregatorSdk::CreateRole(RoleOf(player));
    }
    // This name is not repeatable, so AddAppsflyEvent drops it for a second role once the device's
    // map holds it.
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance)
        AppsFlyerHandle::Instance->AddAppsflyEvent(
            "af_complete_registration",
            {{"uid", std::to_string(player.uid)}, {"identify", engine::SystemInfo::Current().deviceUniqueIdentifier}});
    if (channel == 10 || channel == 11)
        Tavro::TavroSdk::GetInstance().CreateRole(TavroAccount(), player.serverId, player.playerId,
                                                  std::to_string(player.level), player.name);
}

// The same range as the aggregator branch of ReportNewRole, whose record is the one that carries
// serverName; change both together.
bool NewRoleNamesServer(int32_t channel) { return channel >= 4 && channel <= 7; }

// Channels 8 and 9 report nothing here.
void ReportLevelUp(int32_t channel, const PlayerReport& player) {
    if (channel >= 4 && channel <= 7) {
        ChannelAggregatorSdk::UpdateRole(RoleOf(player));
        base::LogInfo("updateRole");
    }
    if (channel == 10 || channel == 11)
        Tavro::TavroSdk::GetInstance().RoleLevelUp(TavroAccount(), player.serverId, player.playerId,
                                                   std::to_string(player.level), "1", player.name);
}

}  // namespace channelsdk
