#pragma once
// What the start-up tests set up around the client: the local web server (version check and data
// downloads) over a data folder, and a server configuration in the package whose one partition
// checks its version there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Files.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"

namespace apptest {

// Started over `dataDir`; nullptr, with the test failed, when it does not start.
inline std::unique_ptr<server::TestWebServer> StartWebServer(const std::string& dataDir) {
    server::TestWebServer::Options options;
    options.dataDir = dataDir;
    auto started = server::TestWebServer::Start(options);
    EXPECT_TRUE(started.Ok()) << started.Error();
    return started.Ok() ? std::move(started).Value() : nullptr;
}

// Writes "server_conf.json" at `path`: partition 1 ("Local") for channel 1, checking at `web`
// (no web server gives an empty address, which the check then fails on).
inline engine::FileStatus WriteLocalServerConf(const std::string& path, const server::TestWebServer* web) {
    const std::string conf = R"({"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": ")" +
                             (web ? web->BaseUrl() : std::string()) +
                             R"(/check", "JumpIP": 1, "PartitionName": "Local", "Stage": "release"}]})";
    return engine::Files::WriteText(path, conf);
}

// The sample player (data/sample/player/sample.json) that the run command's new players start
// from, as the options of a test game server; the test fails when it cannot be read.
inline server::TestGameServer::Options SamplePlayerServerOptions() {
    server::TestGameServer::Options options;
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    auto sample = server::LoadPlayerTemplate(std::string(root ? root : ".") + "/data/sample/player/sample.json");
    EXPECT_TRUE(sample.Ok()) << sample.Error();
    if (sample) options.newPlayer = std::move(sample).Value();
    return options;
}

}  // namespace apptest
