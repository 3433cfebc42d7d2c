/*
 * Latches a flag when the connection reports a network error; the handler captures the shared
 * flag, not the watch itself.
 */
#include "app/ServerWatch.h"

#include "net/NetConnection.h"
#include "net/NetManager.h"

namespace clientapp {

ServerWatch::ServerWatch() {
    NetConnection* connection = NetManager::Instance ? NetManager::Instance->connection() : nullptr;
    if (!connection) {
        *m_lost = true;
        return;
    }
    m_error = connection->OnNetworkError.Subscribe([lost = m_lost] { *lost = true; });
}

}  // namespace clientapp
