/*
 * Keeps an accept loop alive: the caller passes in how to accept again, and a timer calls it after
 * kWait unless the wait was cancelled.
 */
#include "httpserver/AcceptRetry.h"

#include "base/Log.h"

namespace httpserver {

bool AcceptRetry::Failed(const std::error_code& ec, std::function<void()> again) {
    if (ec == asio::error::operation_aborted) return false;
    // A run logs again when its error text changes, while m_failures keeps counting across the
    // change.
    if (m_failures++ == 0 || ec.message() != m_failing) {
        m_failing = ec.message();
        base::LogWarning(m_who + ": accepting failed (" + m_failing + "); trying again every " +
                         std::to_string(kWait.count()) + " ms");
    }
    m_timer.expires_after(kWait);
    m_timer.async_wait([again = std::move(again)](const std::error_code& waited) {
        if (!waited) again();
    });
    return true;
}

void AcceptRetry::Succeeded() {
    if (m_failures == 0) return;
    base::LogInfo(m_who + ": accepting again after " + std::to_string(m_failures) + " failed attempts");
    m_failures = 0;
    m_failing.clear();
}

}  // namespace httpserver
