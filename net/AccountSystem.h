#pragma once
// The account manager: the log-in, binding and account creation replies, the clock sync (and, with
// the log-in features, the saved log-in kinds and the account switch). So far only the clock sync
// is built; the replies' operations are bound on the network manager and wait for the log-in work
// to fill them.
#include <functional>
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class AccountSystem : public BoundManager<AccountSystem> {
public:
    static constexpr std::string_view kName = "AccountSystem";
    static std::span<const NetManager::OperationOf<AccountSystem>> Operations();

    // Sends SyncTime with the game clock; the server answers nothing the client waits for.
    void SyncTime();

    // The log-in stage: keeps the stage's callback (told the log-in's outcome) for the log-in
    // work, which fills the rest.
    void LoginAccount(std::function<void(int32_t)> callback);
    std::function<void(int32_t)> m_login_callback;
    // How often LoginAccount ran on this instance.
    int32_t m_login_calls = 0;

    void OnLogin(const netconn::Incoming& message);          // 2
    void SCCreateAccount(const netconn::Incoming& message);  // 3
    void SCBind(const netconn::Incoming& message);           // 4
};
