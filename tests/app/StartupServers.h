#pragma once
// What the start-up tests set up around the client: the local web server (version check and data
// downloads) over a data folder, a server configuration in the package whose one partition checks
// its version there, and the game server's options for new players of the sample set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// A test game server's options whose new players start from the sample player, as in the run
// command (the test fails when the template does not load).
inline server::TestGameServer::Options SamplePlayerServer() {
    server::TestGameServer::Options options;
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    auto sample = server::LoadPlayerTemplate(std::string(root ? root : ".") + "/data/sample/player/sample.json");
    EXPECT_TRUE(sample.Ok()) << sample.Error();
    if (sample.Ok()) options.newPlayer = std::move(sample).Value();
    return options;
}

// Writes "server_conf.json" at `path`: partition 1 ("Local") for channel 1, checking at `web`
// (no web server gives an empty address, which the check then fails on).
inline engine::FileStatus WriteLocalServerConf(const std::string& path, const server::TestWebServer* web) {
    const std::string conf = R"({"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": ")" +
                             (web ? web->BaseUrl() : std::string()) +
                             R"(/check", "JumpIP": 1, "PartitionName": "Local", "Stage": "release"}]})";
    return engine::Files::WriteText(path, conf);
}

// The sample data set copied into `folder`, its server configuration checking at `web`.
inline void CopySamplePackage(const std::string& folder, const server::TestWebServer* web) {
    std::filesystem::copy(SAMPLE_DATA_DIR, folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(WriteLocalServerConf(folder + "/server_conf.json", web));
}

}  // namespace apptest
