#pragma once
// What every test over a real client connection needs: short connection times, so failure paths
// end quickly, and a pump that stands in for the frame loop. Header only: the tests that include
// it link the network library themselves.
#include <chrono>
#include <functional>

#include "net/NetConnection.h"
#include "net/connection/Settings.h"
#include "support/StepUntil.h"

namespace testsupport {

inline netconn::ConnectionSettings FastConnectionSettings() {
    using namespace std::chrono_literals;
    netconn::ConnectionSettings s;
    s.connectTimeout = 1000ms;
    s.handshakeTimeout = 1000ms;
    s.reconnectDelays = {20ms, 40ms, 80ms};
    return s;
}

// Whether the client has read the response to each of the server's answers (`session` members): a
// response travels after the server notes its answer, later on a busy machine. Pushes have no
// session to follow and count once sent; without a connection nothing is awaited.
template <class Answers>
bool ResponsesRead(const NetConnection* connection, const Answers& answers) {
    for (const auto& answer : answers)
        if (answer.session != 0 && connection && connection->IsAwaiting(answer.session)) return false;
    return true;
}

// The connection's frame step, run as above.
inline bool PumpConnectionUntil(NetConnection& conn, const std::function<bool()>& done,
                                std::chrono::milliseconds limit) {
    return StepUntil([&conn] { conn.Update(); }, done, limit);
}

}  // namespace testsupport
