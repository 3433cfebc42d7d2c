#pragma once
// The connection's timing and size limits. Both ends read them; tests shorten the times.
#include <chrono>
#include <cstddef>
#include <vector>

namespace netconn {

struct ConnectionSettings {
    // A connect (resolution included) that has not completed by then fails.
    std::chrono::milliseconds connectTimeout{5000};
    // The peer's handshake line must have arrived by then.
    std::chrono::milliseconds handshakeTimeout{5000};
    // Bytes each end keeps of what it last sent, for a resume.
    size_t resendRingBytes = size_t{1} << 20;
    // Attempts after a lost socket (or a failed first connect), and the wait before each.
    int reconnectAttempts = 3;
    std::vector<std::chrono::milliseconds> reconnectDelays{
        std::chrono::milliseconds(500), std::chrono::milliseconds(1000), std::chrono::milliseconds(2000)};
    // With a response outstanding and nothing received for this long, the socket counts as dead.
    // Bytes sent for this long without a write completing count the same: a peer that keeps
    // sending but never reads is as dead as a silent one.
    std::chrono::milliseconds livenessTimeout{10000};
    // What one socket may hold on each side (SocketLimits), and what a stream may queue while it
    // has no socket.
    size_t sendQueueBytes = size_t{16} << 20;
    size_t receiveBufferBytes = size_t{1} << 20;
};

}  // namespace netconn
