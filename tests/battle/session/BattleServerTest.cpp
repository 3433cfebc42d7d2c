// A battle of each mode against the local test server over real TCP on 127.0.0.1: the start as
// the level window calls it, then the record handed to loading played through the facade with
// its senders and a scripted player, and what the server received: the start request with the
// seed (and the map where the request has one), then one update per frame the player acted in.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSenders.h"
#include "support/GameServerConnection.h"
#include "tests/battle/session/SessionFixture.h"

namespace {

using namespace sessiontest;

class BattleServerTest : public SessionFixture {
protected:
    BattleServerTest() {
        srv = testsupport::StartFastGameServer();
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~BattleServerTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
    }

    std::vector<server::TestGameServer::Request> Received(int tag) const {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == tag) out.push_back(r);
        return out;
    }
    bool WaitFor(int tag, size_t count) {
        return testsupport::StepUntil([this] { kit.Step(); }, [&] { return Received(tag).size() >= count; },
                                      std::chrono::milliseconds(5000));
    }
    // Plays the started record: the player acts at frames 3 and 7 (two inputs at 7).
    void PlayStartedRecord() {
        const std::shared_ptr<BattleInfo> info = battles->BattleInfo;
        ASSERT_TRUE(info);
        BattleSenders::Install(*info);
        auto made = BattleRun::Make(*config, {info, FixtureMap(*config), {}});
        ASSERT_TRUE(made.Ok()) << made.Error();
        BattleRun& run = **made;
        while (run.Frame() < 10) {
            if (run.Frame() == 3) info->BattleRecord->Record(InputType::DoEvent, {3});
            if (run.Frame() == 7) {
                info->BattleRecord->Record(InputType::DoEvent, {7});
                info->BattleRecord->Record(InputType::SpawnWave, {});
            }
            run.Step();
        }
    }
    static bool Has(const server::TestGameServer::Request& r, const std::string& text) {
        return r.text.find(text) != std::string::npos;
    }

    std::unique_ptr<server::TestGameServer> srv;
};

TEST_F(BattleServerTest, EachModeSendsItsStartThenAnUpdatePerActedFrame) {
    zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
    zones->m_cur_daily_data->DailyZoneId = 12;
    zones->m_cur_daily_data->MapName = "zone12.Text";
    struct Case {
        std::string name;
        std::function<bool()> start;
        int startTag, updateTag;
        std::vector<std::string> startFields;  // besides the seed
        std::string updateId;                  // the mode's id field of its updates ("" for none)
    };
    const std::vector<Case> cases = {
        {"campaign",
         [&] { return battles->StartBattlePve(*config->GetCheckPointByid(kCampaign)); },
         150,
         151,
         {"pve_id:1011", "map_id:fixture.Text", "mode:101011"},
         "pve_id:1011"},
        {"endless",
         [&] { return battles->StartBattlePve(*config->GetCheckPointByid(kEndless)); },
         150,
         151,
         {"pve_id:2001", "map_id:b1", "mode:202001"},
         "pve_id:2001"},
        {"invasion",
         [&] { return battles->StartBattleInvade(*config->GetCheckPointByid(kCampaign)); },
         158,
         159,
         {"pve_level:1011"},
         "pve_level:1011"},
        {"daily zone",
         [&] { return battles->StartBattleDailyZone(nullptr); },
         172,
         173,
         {"instance_zone_id:12", "mode:500012"},
         "instance_zone_id:12"},
        {"dungeon", [&] { return battles->StartDungenBattle(kMainHero); }, 179, 180, {"map_id:d1", "mode:700000"}, ""},
        {"climbing tower",
         [&] { return battles->StartClimbingTower(kFloor, nullptr); },
         182,
         183,
         {"id:12", "mode:900012"},
         "id:12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t started = Received(c.startTag).size();
        const int32_t clock = GameTime::GameSystemTime();
        ASSERT_TRUE(c.start());
        ASSERT_EQ(battles->BattleInfo->RandomSeed, clock);
        const std::string seed = "random_seed:" + std::to_string(clock) + ";";
        ASSERT_TRUE(WaitFor(c.startTag, started + 1));
        const auto start = Received(c.startTag).back();
        EXPECT_TRUE(Has(start, seed)) << start.text;
        for (const std::string& field : c.startFields) EXPECT_TRUE(Has(start, field)) << field << " in " << start.text;

        const size_t before = Received(c.updateTag).size();
        PlayStartedRecord();
        ASSERT_TRUE(WaitFor(c.updateTag, before + 2));
        const auto updates = Received(c.updateTag);
        ASSERT_EQ(updates.size(), before + 2);
        EXPECT_TRUE(Has(updates[before], "frame_id:4")) << updates[before].text;
        EXPECT_TRUE(Has(updates[before + 1], "frame_id:8")) << updates[before + 1].text;
        if (!c.updateId.empty()) {
            EXPECT_TRUE(Has(updates[before], c.updateId)) << updates[before].text;
        }
    }
}

}  // namespace
