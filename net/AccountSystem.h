#pragma once
// The account manager: the log-in, binding and account creation replies, the clock sync (and, with
// the log-in features, the saved log-in kinds and the account switch). So far only the clock sync
// is built; the replies' operations are bound on the network manager and wait for the log-in work
// to fill them.
#include <span>
#include <string_view>

#include "net/BoundManager.h"

class AccountSystem : public BoundManager<AccountSystem> {
public:
    static constexpr std::string_view kName = "AccountSystem";
    static std::span<const NetManager::OperationOf<AccountSystem>> Operations();

    // Sends SyncTime with the game clock; the server answers nothing the client waits for.
    void SyncTime();

    void OnLogin(const netconn::Incoming& message);          // 2
    void SCCreateAccount(const netconn::Incoming& message);  // 3
    void SCBind(const netconn::Incoming& message);           // 4
};
