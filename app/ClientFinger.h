#pragma once
// The finger of the client program's play mode: the panels' finger (core/ui/UIFinger.h) whose
// frames are the running client's, paced at its frame rate in real time, so that the game
// server's answers arrive between them as they do on a phone (on the fixed frame clock, as fast as
// they run while no request waits for its answer).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ui/UIFinger.h"

class HeadlessClient;

namespace clientapp {

class ClientFinger : public UIFinger {
public:
    using Print = std::function<void(const std::string&)>;

    // With `trace`, a line for each request the client sends and each answer or push it gets
    // ("play: sent 152 PveBattleEnd", "play: answer 152 PveBattleEnd"), by tag and the schema's
    // message name, read from the connection's own log lines of the traffic.
    explicit ClientFinger(HeadlessClient& client, Print trace = {});
    ~ClientFinger() override;
    ClientFinger(const ClientFinger&) = delete;
    ClientFinger& operator=(const ClientFinger&) = delete;

protected:
    // The frame's length is the real time that passes: `seconds` is not used.
    void StepFrame(double seconds) override;

private:
    // A request of the client's connection waits for the game server's answer.
    static bool AwaitsAnswer();

    HeadlessClient& m_client;
    std::optional<int64_t> m_traceSink;
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};

// The play mode after the start-up: the commands from the script file, else from the standard
// input as they are typed (PlayDriver), with the traffic's trace when asked; its exit code.
int PlayWithFinger(HeadlessClient& client, const std::string& script, bool traceRequests = false);

}  // namespace clientapp
