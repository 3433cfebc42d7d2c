/*
 * Links the player load to push registration: Awake subscribes to the event, and the handler sends
 * token and platform through NetManager.
 */
#include "net/login/OperationSystem.h"

#include "core/Common.h"
#include "engine/Debug.h"
#include "net/NetManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/sdk.h"
#include "services/push/NotificationManager.h"

void OperationSystem::Awake() {
    ManagerComponent<OperationSystem>::Awake();
    if (PlayerSystem::Instance) PlayerSystem::Instance->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
}

void OperationSystem::OnPlayerLoad() { CSPushRegist(); }

void OperationSystem::CSPushRegist() {
    // A missing NotificationManager and a token not yet received both give an empty text here.
    // Nothing is sent then, and the next player load tries again.
    const std::string token = NotificationManager::Ins() ? NotificationManager::Ins()->m_token.Get() : std::string();
    if (token.empty()) {
        engine::Debug::Log("推送没有初始化成功!");
        return;
    }
    if (!NetManager::Instance) return;
    SprotoType::PushRegister::request request;
    request.device_token(token);
    request.platform(Common::PlatFormString());
    NetManager::Instance->Send(request);
}
