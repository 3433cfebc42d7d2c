#pragma once
// The operations manager (server-driven events). At every player load it registers the push
// token with the server; its other features fill it in.
#include "core/ManagerComponent.h"

class OperationSystem : public ManagerComponent<OperationSystem> {
public:
    // The player-loaded event's handler (subscribed on the player manager when the component
    // wakes): CSPushRegist.
    void OnPlayerLoad();
    // PushRegister (302) with the push token and the platform; without a token only a log line.
    void CSPushRegist();

protected:
    void Awake() override;
};
