#include "pvp/NoticeSystem.h"

#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"

void NoticeSystem::OnCSGetNoticeInfo() {
    if (!NetManager::Instance) return;
    SprotoType::GameNotice::request request;
    const PlayerSystem* players = PlayerSystem::Instance;
    request.uid(players && players->m_player ? players->m_player->m_player_id : 0);
    NetManager::Instance->Send(request);
}

void NoticeSystem::OnCSBuyNoticeSell(int32_t id, int32_t noticeId) {
    if (!NetManager::Instance) return;
    SprotoType::BuyNoticeSell::request request;
    request.id(id);
    request.notice_id(noticeId);
    NetManager::Instance->Send(request);
}

void NoticeSystem::OnCSGetCumulativeInfo() {
    if (!NetManager::Instance) return;
    NetManager::Instance->Send(SprotoType::GetCumulativePayInfo::request());
}
