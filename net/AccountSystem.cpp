/*
 * Names the handlers of three incoming messages for the network manager, sends the clock sync and
 * keeps the callback of the log-in stage.
 */
#include "net/AccountSystem.h"

#include "core/GameTime.h"
#include "net/LoginManager.h"
#include "protocol/meta/account.h"

// The table is static because the returned span only points at it and must stay valid after the
// call.
std::span<const NetManager::OperationOf<AccountSystem>> AccountSystem::Operations() {
    static const NetManager::OperationOf<AccountSystem> kOperations[] = {
        {"OnLogin", &AccountSystem::OnLogin},
        {"SCCreateAccount", &AccountSystem::SCCreateAccount},
        {"SCBind", &AccountSystem::SCBind},
    };
    return kOperations;
}

void AccountSystem::SyncTime() {
    if (!NetManager::Instance) return;
    SprotoType::SyncTime::request request;
    request.timestamp(GameTime::GameSystemTime());
    NetManager::Instance->SendToServer(&request, SprotoType::SyncTime::Tag);
}

void AccountSystem::LoginAccount(std::function<void(int32_t)> callback) {
    LoginManager::Funnel(LoadingStage::LoginAccount, 0, "0");
    // One callback is kept at a time: a second call replaces the first one's.
    m_login_callback = std::move(callback);
    ++m_login_calls;
}

void AccountSystem::OnLogin(const netconn::Incoming&) {}
void AccountSystem::SCCreateAccount(const netconn::Incoming&) {}
void AccountSystem::SCBind(const netconn::Incoming&) {}
