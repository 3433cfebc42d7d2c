#pragma once
// The latency meter: once on the root object it sends a Ping with the game clock every interval
// and keeps the last round trip. Its pings keep bytes arriving, so the connection's liveness check
// finds a dead connection while the game is idle.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "engine/Component.h"

class NetConnection;

class OmbrelPing : public engine::MonoBehaviour {
public:
    // The time between two pings: 5 s by default; tests shorten it.
    std::chrono::milliseconds Interval{5000};

    // Adds the type to the engine's registry under "OmbrelPing" (adding by type name).
    static void RegisterType();

    // The last round trip in milliseconds; unset until a ping came back.
    std::optional<int64_t> LagMs() const { return m_state->lagMs; }

protected:
    void Update() override;

private:
    static constexpr size_t kMaxOutstanding = 32;
    // Shared with the listener on the connection, which outlives no one: it checks `alive`.
    struct State {
        bool alive = true;
        std::optional<int64_t> lagMs;
        // Send times of the pings not answered yet, oldest first: replies come in request order.
        std::deque<std::chrono::steady_clock::time_point> sentAt;
    };
    void OnDestroy() override;

    std::shared_ptr<State> m_state = std::make_shared<State>();
    uint64_t m_listening = 0;  // the serial of the connection listened to
    std::chrono::steady_clock::time_point m_nextAt{};
};
