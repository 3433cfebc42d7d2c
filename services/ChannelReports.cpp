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

void ReportNewRole(int32_t channel, const PlayerReport& player) {
    if (channel >= 4 && channel <= 7) {
        base::LogInfo("createRole");
        ChannelAggregatorSdk::RoleInfo role;
        role.roleId = player.playerId;
        role.roleLevel = std::to_string(player.level);
        role.roleName = player.name;
        role.serverId = player.serverId;
        role.serverName = player.serverName;
        role.vipLevel = "1";
        role.balance = "0";
        role.createTime = std::to_string(player.createTime);
        for (std::string* none : {&role.partyName, &role.gender, &role.power, &role.partyId, &role.professionId,
                                  &role.profession, &role.partyRoleId, &role.partyRoleName, &role.friendList})
            *none = "无";
        ChannelAggregatorSdk::CreateRole(role);
    }
    if (channel >= 8 && channel <= 11 && AppsFlyerHandle::Instance)
        AppsFlyerHandle::Instance->AddAppsflyEvent(
            "af_complete_registration",
            {{"uid", std::to_string(player.uid)}, {"identify", engine::SystemInfo::Current().deviceUniqueIdentifier}});
    if (channel == 10 || channel == 11) {
        const TavroEventHandle* tavro = TavroEventHandle::Ins();
        Tavro::TavroSdk::GetInstance().CreateRole(tavro ? tavro->Tavro_UserInfo.uid : std::string(), player.serverId,
                                                  player.playerId, std::to_string(player.level), player.name);
    }
}

}  // namespace channelsdk
