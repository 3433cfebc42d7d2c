#pragma once
// The local test game server for the tests that log in over real TCP: started on the short
// connection times (the client's set to match), the network manager connected to it by stepping
// frames, and the teardown that takes both down again. Header only: the tests that include it
// link the network library and the test server themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "server/TestGameServer.h"
#include "support/ConnectionPump.h"

namespace testsupport {

// Started (a failure to start fails the test); the client's connection settings take the same short
// times.
inline std::unique_ptr<server::TestGameServer> StartFastGameServer(server::TestGameServer::Options options = {}) {
    NetConnection::ClientSettings() = FastConnectionSettings();
    options.game.settings = FastConnectionSettings();
    auto srv = std::make_unique<server::TestGameServer>(std::move(options));
    EXPECT_TRUE(srv->Start()) << srv->error();
    return srv;
}

// Connects the network manager to the server and runs step() until it is connected; returns
// whether it connected within five seconds.
inline bool ConnectNetManager(const server::TestGameServer& srv, const std::function<void()>& step) {
    NetManager::Instance->Connect("127.0.0.1", srv.port());
    return StepUntil(
        step, [] { return NetManager::Instance->IsConnected(); }, std::chrono::milliseconds(5000));
}

// Disconnects the network manager, lets one more step run its close, then stops the server.
inline void StopFastGameServer(std::unique_ptr<server::TestGameServer>& srv, const std::function<void()>& step) {
    if (NetManager::Instance) NetManager::Instance->DisConnect();
    step();
    srv.reset();
}

}  // namespace testsupport
