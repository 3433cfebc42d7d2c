#pragma once
// The account manager's fixture against the local test server over real TCP on 127.0.0.1: the
// tables of the built sample data set and the sample configuration script, the managers a test
// names (with their peers, tests/support/ClientParts.h), the tips bar, and a server whose new
// players start from data/sample/player/sample.json (its answers included). A fixture places its
// panels and makes its managers, then connects:
//
//     class ItemsOnline : public accounttest::SampleServerFixture {
//     protected:
//         ItemsOnline() {
//             MakeManagers<ItemSystem, HeroSystem>();
//             Connect();
//         }
//     };
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/ui/Tips.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "support/ClientParts.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"
#include "tests/net/login/AccountSupport.h"

namespace accounttest {

inline std::string SampleSourcePath(const std::string& relative) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

// "Config.bin" of the built sample data set, loaded as the client loads it.
inline std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::ConfigFromBin(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class SampleServerFixture : public AccountFixture {
protected:
    SampleServerFixture() {
        base::SetLogEcho(false);
        ResManager::Config = SampleConfig();
        std::ifstream script(SampleSourcePath("data/sample/ClientConfig.lua"));
        const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(kit.root()->AddComponent<LuaManager>()->RunConfigScript(text));
    }
    ~SampleServerFixture() override {
        if (srv) testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }

    template <class... Wanted>
    void MakeManagers() {
        testsupport::MakeManagers<Wanted...>(*kit.root());
    }
    // The tips bar, the server (its new players made from `newPlayer`, a source file) and the
    // network manager's connection to it: once the fixture's panels are placed and its managers
    // stand.
    void Connect(const std::string& newPlayer = "data/sample/player/sample.json") {
        tips = testsupport::MakeTipsBar(kit);
        auto sample = server::LoadPlayerTemplate(SampleSourcePath(newPlayer));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = testsupport::StartFastGameServer(std::move(o));
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    // The log-in stage on a fresh device (a new account), then the player load.
    bool LogInAndLoad() {
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        if (!StepUntil([&] { return !driver->outcomes.empty(); }) || driver->outcomes != std::vector<int32_t>{0})
            return false;
        bool finished = false;
        account->LoadPlay([&] { finished = true; });
        return StepUntil([&] { return player->m_player != nullptr && finished; });
    }

    std::unique_ptr<server::TestGameServer> srv;
    TipsController* tips = nullptr;
};

}  // namespace accounttest
