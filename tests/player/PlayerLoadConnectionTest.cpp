// A log-in against the local test server over real TCP on 127.0.0.1, on the account manager's
// road (a fresh device creates its account and logs in), then the loading stage's LoadPlay: the
// player manager's load builds the model of the sample player (data/sample/player/sample.json)
// from the server's reply, with the tables of the sample data set, and the stage's callback runs.
// Line-ups and rune weapons changed through the server come back with a reload.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "core/LuaManager.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "player/CardSetSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "pvp/PvpSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "services/ChannelSdks.h"
#include "support/GameServerConnection.h"
#include "tests/net/AccountSupport.h"
#include "tests/player/PlayerFixture.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::LoadConfigFile(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class PlayerLoadConnectionTest : public accounttest::AccountFixture {
protected:
    PlayerLoadConnectionTest() {
        base::SetLogEcho(false);
        bridges.Clear();
        ResManager::Config = SampleConfig();
        engine::GameObject* root = kit.root();
        EXPECT_TRUE(root->AddComponent<LuaManager>()->RunConfigScript(
            playertest::ReadSource("data/sample/ClientConfig.lua")));
        players = player;
        items = root->AddComponent<ItemSystem>();
        root->AddComponent<PveSystem>();
        root->AddComponent<PvpSystem>();
        museum = root->AddComponent<MuseumSystem>();
        sets = root->AddComponent<CardSetSystem>();
        runes = root->AddComponent<RuneSystem>();

        auto sample = server::LoadPlayerTemplate(playertest::SourcePath("data/sample/player/sample.json"));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = testsupport::StartFastGameServer(std::move(o));
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~PlayerLoadConnectionTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
        ResManager::Config = nullptr;
        bridges.Clear();
        base::SetLogEcho(true);
    }
    std::unique_ptr<server::TestGameServer> srv;
    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    MuseumSystem* museum = nullptr;
    CardSetSystem* sets = nullptr;
    RuneSystem* runes = nullptr;

    // Logs in and loads the sample player; false when either does not finish.
    bool LogInAndLoad() {
        LoadingStageMachine::Next(LoadingStage::LoginAccount);
        if (!StepUntil([&] { return !driver->outcomes.empty(); }) || driver->outcomes != std::vector<int32_t>{0}) return false;
        bool finished = false;
        account->LoadPlay([&] { finished = true; });
        return StepUntil([&] { return players->m_player != nullptr && finished; });
    }
    // Loads again (100) and waits for the new model.
    bool Reload() {
        const PlayerModel* before = players->m_player.get();
        players->LoadPlayer();
        return StepUntil([&] { return players->m_player.get() != before; });
    }
    // Weapon 1's slots, "-" before the weapon reply.
    std::string FirstWeapon() const {
        auto it = runes->AllRuneWeaponDic.find(1);
        if (it == runes->AllRuneWeaponDic.end()) return "-";
        std::string s;
        for (const auto& [slot, rune] : it->second.PosToRuneDic) s += (s.empty() ? "" : ",") + std::to_string(rune);
        return s;
    }
};

TEST_F(PlayerLoadConnectionTest, ALogInAndThePlayerLoadBuildTheSamplePlayersModel) {
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    ASSERT_EQ(driver->outcomes, std::vector<int32_t>{0});
    const int64_t uid = account->m_user_id;
    ASSERT_NE(uid, 0);

    bool finished = false;
    account->LoadPlay([&] { finished = true; });
    ASSERT_TRUE(StepUntil([&] { return players->m_player != nullptr && finished; }));

    const PlayerModel& model = *players->m_player;
    EXPECT_EQ(model.m_player_id, uid);
    EXPECT_EQ(model.m_name, "Returning Ranger");
    EXPECT_EQ(model.m_headId, 14001);
    EXPECT_EQ(model.m_frameId, 15001);
    EXPECT_EQ(model.m_medal, 180);
    EXPECT_EQ(model.m_rename_count, 1);
    EXPECT_EQ(model.m_creatTime, 1700000000);
    EXPECT_EQ(items->GetItemCount(5), 25000);
    EXPECT_EQ(items->GetItemCount(9), 40);
    ASSERT_NE(museum->museum, nullptr);
    EXPECT_EQ(museum->Level(), 3);
    ASSERT_NE(model.monthlyCardDict, nullptr);
    EXPECT_EQ(model.monthlyCardDict->at(2030)->state(), 1);
    EXPECT_EQ(model.monthlyCardDict->at(2031)->state(), 0);
    // The log-in's finish asks for the invited friends; a new account on the build's channel (Lan)
    // reports no role.
    EXPECT_TRUE(StepUntil([&] {
        for (const auto& r : srv->Requests())
            if (r.tag == 133) return true;
        return false;
    }));
    for (const std::string& line : bridges.trace.Lines()) EXPECT_EQ(line.find("CreateRole"), std::string::npos) << line;
}

}  // namespace

namespace {

TEST_F(PlayerLoadConnectionTest, ALineUpSentWith102ComesBackAfterAReload) {
    ASSERT_TRUE(LogInAndLoad());
    const std::vector<int32_t> sampleTowers = {101, 201, 301, 401};
    ASSERT_EQ(sets->GetDefaultCardSet()->m_towers, sampleTowers);
    sets->SetTower(402, false);
    sets->CSRefreshCardSet(2);  // the number form changes nothing kept
    ASSERT_TRUE(Reload());
    EXPECT_EQ(sets->GetDefaultCardSet()->m_towers, (std::vector<int32_t>{101, 201, 301, 401, 402}));
    EXPECT_EQ(sets->GetDefaultCardSet()->m_heros, std::vector<int32_t>{1001});
    EXPECT_EQ(sets->GetCardSet(CardSetType::Assistant)->m_towers, (std::vector<int32_t>{103, 202, 302, 402, 501}));
}

// The sample player owns runes 1601010 and 1603010, not 1602030; weapon 1 has three holes.
TEST_F(PlayerLoadConnectionTest, RunesEmbeddedAndRemovedThroughTheServerComeBackAfterAReload) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() != "-"; })) << "the load asks for the weapons";
    EXPECT_EQ(FirstWeapon(), "0,0,0");

    runes->CSEmbedRune(1, 1, 1601010);
    runes->CSEmbedRune(1, 2, 1603010);
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() == "1601010,1603010,0"; })) << FirstWeapon();
    runes->CSEmbedRune(1, 3, 1602030);  // refused: not the player's
    runes->CS_RemoveRune(1, 1, 1601010);
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() == "0,1603010,0"; })) << FirstWeapon();
    EXPECT_EQ(runes->AllRuneWeaponList.at(1), std::vector<int32_t>{1603010});
    runes->CSRuneUpgrade(1601010);
    ASSERT_TRUE(StepUntil([&] { return players->m_player->m_rune_info.at(1601010).Level == 3; }));

    ASSERT_TRUE(Reload());
    EXPECT_EQ(FirstWeapon(), "-") << "none until the reply";
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() != "-"; }));
    EXPECT_EQ(FirstWeapon(), "0,1603010,0");
    EXPECT_EQ(runes->AllUsedRuneInBattle(), std::vector<int32_t>{1603010});
    EXPECT_EQ(players->m_player->m_rune_info.at(1601010).Level, 3);
    EXPECT_EQ(players->m_player->m_rune_info.at(1601010).ExtraPercent, 0);
}

}  // namespace
