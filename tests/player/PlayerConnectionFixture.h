#pragma once
// The player managers against the local test server over real TCP on 127.0.0.1: the account
// manager's fixture (panel kit, saves, the log-in road) with the tables of the built sample data
// set, the sample configuration script, the item, hero, line-up and rune managers and their peers, and a server
// whose new players start from data/sample/player/sample.json (its answers included).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ui/Tips.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "pvp/PvpSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "services/ChannelSdks.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"
#include "tests/net/login/AccountSupport.h"
#include "tests/player/PlayerFixture.h"

namespace playertest {

inline std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::LoadConfigFile(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class PlayerConnectionFixture : public accounttest::AccountFixture {
protected:
    PlayerConnectionFixture() {
        base::SetLogEcho(false);
        bridges.Clear();
        ResManager::Config = SampleConfig();
        engine::GameObject* root = kit.root();
        EXPECT_TRUE(root->AddComponent<LuaManager>()->RunConfigScript(ReadSource("data/sample/ClientConfig.lua")));
        players = player;
        items = root->AddComponent<ItemSystem>();
        heroes = root->AddComponent<HeroSystem>();
        sets = root->AddComponent<CardSetSystem>();
        runes = root->AddComponent<RuneSystem>();
        root->AddComponent<PveSystem>();
        root->AddComponent<PvpSystem>();
        museum = root->AddComponent<MuseumSystem>();
        engine::UINode tipsNode(kit.Find("UIRoot/SortedPanel/Tips"));
        TipsInfo* line = testsupport::MakeTipsLine(tipsNode.Child("Line"));
        tips = tipsNode.gameObject()->GetComponent<TipsController>();
        if (!tips) tips = tipsNode.Add<TipsController>();
        tips->m_tips_info_model = line;

        auto sample = server::LoadPlayerTemplate(SourcePath("data/sample/player/sample.json"));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = testsupport::StartFastGameServer(std::move(o));
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~PlayerConnectionFixture() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
        ResManager::Config = nullptr;
        bridges.Clear();
        base::SetLogEcho(true);
    }

    // The log-in stage on a fresh device (a new account), then the player load.
    bool LogInAndLoad() {
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        if (!StepUntil([&] { return !driver->outcomes.empty(); }) || driver->outcomes != std::vector<int32_t>{0})
            return false;
        bool finished = false;
        account->LoadPlay([&] { finished = true; });
        return StepUntil([&] { return players->m_player != nullptr && finished; });
    }
    // Loads the player again (the server's stored record), waiting for the new model.
    bool Reload() {
        const PlayerModel* before = players->m_player.get();
        players->LoadPlayer();
        return StepUntil([&] { return players->m_player && players->m_player.get() != before; });
    }
    // The requests the server received under a tag.
    size_t ServedCount(int tag) const {
        size_t n = 0;
        for (const auto& r : srv->Requests()) n += r.tag == tag;
        return n;
    }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips); }
    // Weapon 1's slots, "-" before the weapon reply.
    std::string FirstWeapon() const {
        auto it = runes->AllRuneWeaponDic.find(1);
        if (it == runes->AllRuneWeaponDic.end()) return "-";
        std::string s;
        for (const auto& [slot, rune] : it->second.PosToRuneDic) s += (s.empty() ? "" : ",") + std::to_string(rune);
        return s;
    }

    std::unique_ptr<server::TestGameServer> srv;
    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    HeroSystem* heroes = nullptr;
    MuseumSystem* museum = nullptr;
    CardSetSystem* sets = nullptr;
    RuneSystem* runes = nullptr;
    TipsController* tips = nullptr;
};

}  // namespace playertest
