#pragma once
// The finger of the client program's play mode: the panels' finger (core/ui/UIFinger.h) whose
// frames are the running client's, paced at its frame rate in real time, so that the game
// server's answers arrive between them as they do on a phone.
#include <chrono>
#include <string>

#include "core/ui/UIFinger.h"

class HeadlessClient;

namespace clientapp {

class ClientFinger : public UIFinger {
public:
    explicit ClientFinger(HeadlessClient& client) : m_client(client) {}

protected:
    // The frame's length is the real time that passes: `seconds` is not used.
    void StepFrame(double seconds) override;

private:
    HeadlessClient& m_client;
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};

// The play mode after the start-up: the commands from the script file, else from the standard
// input as they are typed (PlayDriver); its exit code.
int PlayWithFinger(HeadlessClient& client, const std::string& script);

}  // namespace clientapp
