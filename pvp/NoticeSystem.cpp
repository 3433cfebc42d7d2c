#include "pvp/NoticeSystem.h"

#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"

void NoticeSystem::OnCSGetNoticeInfo() {
    if (!NetManager::Instance) return;
    SprotoType::GameNotice::request request;
    const PlayerSystem* players = PlayerSystem::Instance;
    request.uid(players && players->m_player ? players->m_player->m_player_id : 0);
    NetManager::Instance->Send(request);
}
