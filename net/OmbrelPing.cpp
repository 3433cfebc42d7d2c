/*
 * Sends a timed Ping on the current connection and measures the round trip by pairing a reply with
 * the oldest unanswered send time. The listener belongs to one connection, so Update registers it
 * again whenever the connection serial changes.
 */
#include "net/OmbrelPing.h"

#include "core/GameTime.h"
#include "engine/ComponentRegistry.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "protocol/meta/account.h"

void OmbrelPing::RegisterType() { engine::ComponentRegistry::Register<OmbrelPing>("OmbrelPing"); }

void OmbrelPing::Update() {
    NetManager* net = NetManager::Instance;
    NetConnection* conn = net ? net->connection() : nullptr;
    if (!conn) return;
    // Connect raises the serial before anything can be seen here, so the initial 0 matches no
    // connection.
    if (net->connectionSerial() != m_listening) {
        // A new connection: listen beside the notice manager's handler of the same tag.
        m_listening = net->connectionSerial();
        // Times left from the former connection would be paired with the first replies on this
        // one.
        m_state->sentAt.clear();
        std::weak_ptr<State> weak = m_state;
        conn->RegisterHandler(SprotoType::Ping::Tag, [weak](const netconn::Incoming& in) {
            auto state = weak.lock();
            if (!state || !state->alive || !in.isResponse || state->sentAt.empty()) return;
            state->lagMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 state->sentAt.front())
                               .count();
            state->sentAt.pop_front();
        });
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextAt) return;
    // Counted from now rather than from the missed time, so a long stall is followed by one ping,
    // not a burst.
    m_nextAt = now + Interval;
    SprotoType::Ping::request ping;
    ping.timestamp(GameTime::GameSystemTime());
    // A server that never answers must not grow the list without end.
    if (m_state->sentAt.size() >= kMaxOutstanding) m_state->sentAt.pop_front();
    m_state->sentAt.push_back(now);
    net->Send(ping);
}

void OmbrelPing::OnDestroy() { m_state->alive = false; }
