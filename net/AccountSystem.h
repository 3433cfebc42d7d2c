#pragma once
// The account manager: the log-in, binding and account creation replies and the clock sync.
// So far only the clock sync is built; the replies' operations are bound on the network manager
// and wait for the log-in work to fill them.
#include <span>

#include "engine/Component.h"
#include "net/NetManager.h"

class AccountSystem : public engine::MonoBehaviour {
public:
    static inline AccountSystem* Instance = nullptr;
    static constexpr std::string_view kName = "AccountSystem";

    // Sends SyncTime with the game clock; the server answers nothing the client waits for.
    void SyncTime();

    void OnLogin(const netconn::Incoming& message);          // 2
    void SCCreateAccount(const netconn::Incoming& message);  // 3
    void SCBind(const netconn::Incoming& message);           // 4

    static std::span<const NetManager::OperationOf<AccountSystem>> Operations();

protected:
    void Awake() override;
    void OnDestroy() override;
};
