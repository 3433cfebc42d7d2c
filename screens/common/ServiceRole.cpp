/*
 * Collects the role record afresh at each call from the loaded player, the current server and the
 * config. Nothing is cached, and a missing player or server row leaves its texts empty instead of
 * failing.
 */
#include "screens/common/ServiceRole.h"

#include <string>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/PlayerSystem.h"

ChannelAggregatorSdk::RoleInfo servicerole::Current() {
    const PlayerModel* player = accessors::LoadedPlayer();
    const int32_t serverId = accessors::ServerId();
    const table::ServersDefine* server = ResManager::Config ? ResManager::Config->GetServersByid(serverId) : nullptr;
    const std::string none = "无";
    ChannelAggregatorSdk::RoleInfo role;
    role.balance = "0";
    role.roleId = player ? std::to_string(player->m_player_id) : "";
    // The museum level serves as the role's level; it and the server id are written even when no
    // player is loaded.
    role.roleLevel = std::to_string(accessors::MuseumLevel());
    role.roleName = player ? player->m_name : "";
    role.serverId = std::to_string(serverId);
    role.serverName = server ? server->Name : "";
    role.vipLevel = "1";
    role.createTime = player ? std::to_string(player->m_creatTime) : "";
    // One chained assignment gives all nine unused fields the same placeholder; they are not left
    // empty.
    role.partyName = role.gender = role.power = role.partyId = role.professionId = role.profession = role.partyRoleId =
        role.partyRoleName = role.friendList = none;
    return role;
}
