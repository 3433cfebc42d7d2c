#pragma once
// Push messaging's registration token for the game server. From its creation it receives the push
// SDK's token and message notices (from any thread) and keeps the device on the game's topic; the
// player load sends the latest token to the server (OperationSystem::CSPushRegist). The token
// never reaches a log line.
#include <memory>
#include <string>

#include "core/ManagerComponent.h"
#include "services/push/PushReach.h"
#include "services/push/PushSdk.h"

class NotificationManager : public ManagerComponent<NotificationManager> {
public:
    static NotificationManager* Ins() { return Instance; }

    const std::string topic = "/topics/gameplay";
    // The latest token, replaced whole from the SDK's threads and read whole on the main thread.
    push::SharedText m_token;

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const push::Message& message);
    // Stores the token in the live instance's m_token, when there is one; safe from any thread,
    // also while the instance ends on the main thread.
    static void StoreToken(const std::string& token);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<push::Reach<NotificationManager>> m_reach;
    push::HandlerId m_tokenHandler = 0;
    push::HandlerId m_messageHandler = 0;
};
