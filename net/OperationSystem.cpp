/*
 * Sends the device's push token and platform to the server when the player has loaded, and sends
 * nothing while the token is empty or there is no NetManager.
 */
#include "net/OperationSystem.h"

#include "core/Common.h"
#include "engine/Debug.h"
#include "net/AccountSystem.h"
#include "net/NetManager.h"
#include "protocol/meta/sdk.h"

void OperationSystem::Awake() {
    ManagerComponent<OperationSystem>::Awake();
    // Without a player side no subscription is made, so Awake alone leads to no registration.
    if (AccountPlayerSide* side = AccountSystem::PlayerSide()) side->SubscribePlayerLoaded([this] { OnPlayerLoad(); }, Life());
}

void OperationSystem::OnPlayerLoad() { CSPushRegist(); }

void OperationSystem::CSPushRegist() {
    const std::string token = AccountSystem::Bridges().PushToken();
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
