// The daily zones against the local test server over real TCP on 127.0.0.1: a log-in and load of
// the sample player, the selection of zone 1 (its map loaded from the sample set, the level window
// opened with it), the start through the battle starter, a scripted run whose inputs go up, the
// end and the server's push of the zones; sweeps answered and refused; and a battle left without
// its end, offered again at the next load, either resumed to the state the server's frames left
// it in or given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/run/BattleRun.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSenders.h"
#include "battle/sim/map/MapInfo.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PvePanelArgs.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/stat.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "server/BattleStore.h"
#include "support/TempFolder.h"
#include "tests/modes/ModesTestNames.h"
#include "tests/modes/PveConnectionFixture.h"

namespace {

namespace S = SprotoType;
using modestest::Zones;
using pvetest::PveConnection;

struct SweepSpy : DailyZoneView {
    std::vector<int64_t> codes;
    int lists = 0;  // zone lists the client has read (the system refreshes an open view with each)
    bool IsOpen() const override { return true; }
    void Init() override { ++lists; }
    void FinishSweep(int32_t, int32_t, const S::InstanceZoneSweep::response& reply) override {
        codes.push_back(reply.code());
    }
};

class DailyZonesServer : public PveConnection {
protected:
    DailyZonesServer()
        : PveConnection([](testsupport::PanelKit& k) {
              for (UIPanel panel : {UIPanel::Pve, UIPanel::BattleLoad})
                  k.Register(panel, PanelRootKind::AutoSorted,
                             [](engine::UINode& root) { root.Add<pvetest::EndPanel>(); });
          }) {
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        zones->m_view.Set(&spy);
        // The map files the selection names, where the resource manager reads them.
        engine::Paths::SetStreamingAssetsPath(package.Path());
        auto bytes = engine::Files::ReadBytes(std::string(SAMPLE_DATA_DIR) + "/map1021.Text");
        EXPECT_TRUE(bytes);
        EXPECT_TRUE(bytes && engine::Files::WriteBytes(package.File("map1021.Text"), *bytes));
    }

    pvetest::EndPanel* Recorder(UIPanel panel) const { return UIManager::Instance->GetUI<pvetest::EndPanel>(panel); }
    std::vector<server::TestGameServer::Request> Received(int tag) const {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == tag) out.push_back(r);
        return out;
    }
    size_t Answered(int tag) const {
        size_t n = 0;
        for (const auto& a : srv->Answers()) n += a.tag == tag;
        return n;
    }
    S::player::DailyInstanceZone StoredZone(int64_t id) const {
        const std::optional<S::player::Player> player = srv->PlayerOf(account->m_user_id);
        EXPECT_TRUE(player && player->personal());
        return S::player::DailyInstanceZone(player->personal()->daily_instance_zones().at(id)->encode());
    }
    // Selects zone 1 at grade 1 and waits for the level window.
    void Select() {
        zones->SendSelectDailyInstanceZone(1, 1);
        ASSERT_TRUE(StepUntil([&] { return Recorder(UIPanel::Pve)->opens.size() == 1; }))
            << "the map is loaded and the level window opened";
    }
    // Starts the current zone as the level window's fight button does, then plays it: a wave called
    // at frames 5 and 12; each uploaded. The state hash after every frame.
    std::map<int32_t, uint64_t> StartAndPlay(int32_t frames) {
        std::map<int32_t, uint64_t> hashes;
        cards->SetDefaultCardSet(
            std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001}, std::vector<int32_t>{101, 201, 301, 401}));
        EXPECT_TRUE(battles->StartBattleDailyZone(nullptr));
        const std::shared_ptr<BattleInfo> info = battles->BattleInfo;
        EXPECT_TRUE(StepUntil([&] { return info && !info->LogID.empty(); })) << "the start reply's log id";
        if (!info) return hashes;
        BattleSenders::Install(*info);
        auto made = BattleRun::Make(*ResManager::Config, {info, zones->CurDailyData()->MapInfo, {}});
        EXPECT_TRUE(made.Ok()) << made.Error();
        if (!made) return hashes;
        BattleRun& run = **made;
        while (run.Frame() < frames) {
            if (run.Frame() == 5 || run.Frame() == 12) info->BattleRecord->Record(InputType::SpawnWave, {});
            run.Step();
            hashes[run.Frame()] = run.StateHash();
        }
        EXPECT_TRUE(StepUntil([&] { return Received(S::InstanceZoneBattleUpdate::Tag).size() == 2; }));
        return hashes;
    }
    // A fresh load of the stored record, as the next log-in makes.
    void LoadAgain() {
        const PlayerModel* before = player->m_player.get();
        account->LoadPlay([] {});
        ASSERT_TRUE(StepUntil([&] { return player->m_player.get() != before; }));
    }

    testsupport::TempFolder package;
    Zones* zones = nullptr;
    SweepSpy spy;
};

TEST_F(DailyZonesServer, ASelectedZoneIsPreparedStartedUploadedAndEndedAndThePushRaisesItsPlays) {
    LogInAndLoad();
    ASSERT_NE(zones->GetDailyEventDataById(1), nullptr) << "the sample record's zone";
    EXPECT_EQ(zones->GetDailyEventDataById(1)->playTimes, 1);

    Select();
    const Zones::OneDailyData* data = zones->CurDailyData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::tuple(data->DailyZoneId, data->Grade, data->PlayTimes, data->DoorId), std::tuple(1, 1, 1, 1));
    EXPECT_EQ(data->MapName, "map1021.Text");
    ASSERT_NE(data->MapInfo, nullptr);
    EXPECT_EQ(data->MapInfo->MapEnemyInfos->DifficultValue, 12500) << "grade 1's value for the second play";
    const auto level = testsupport::OpenedArgs<PveArgs>(Recorder(UIPanel::Pve)->opens[0]);
    EXPECT_EQ(level.type, table::BattleType::DailyZone);
    EXPECT_EQ(level.dailyData.get(), data);

    const int32_t clock = GameTime::GameSystemTime();
    StartAndPlay(20);
    const auto start = Received(S::InstanceZoneBattleStart::Tag);
    ASSERT_EQ(start.size(), 1u);
    for (const std::string& field :
         std::vector<std::string>{"instance_zone_id:1;", "mode:500001;", "random_seed:" + std::to_string(clock)})
        EXPECT_NE(start[0].text.find(field), std::string::npos) << field << " in " << start[0].text;
    const std::optional<S::battle::BattleLog> running = srv->Battles().InProgress(account->m_user_id);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->towers(), (std::vector<int64_t>{10101, 20101, 30101, 40101}));
    std::vector<int64_t> frames;
    for (const auto& [frame, input] : running->inputs()) frames.push_back(frame);
    EXPECT_EQ(frames, (std::vector<int64_t>{6, 13}))
        << "the scripted run's inputs, filed under the frames they apply at";

    zones->SendDailyBattleEnd("won", 1);
    ASSERT_TRUE(StepUntil([&] { return End()->opens.size() == 1; })) << "the end reply opens the end panel";
    EXPECT_EQ(testsupport::OpenedArgs<BattleEndArgs>(End()->opens[0]).type, table::BattleType::DailyZone);
    ASSERT_TRUE(StepUntil([&] { return zones->GetDailyEventDataById(1)->playTimes == 2; })) << "the pushed list";
    EXPECT_EQ(zones->GetDailyEventDataById(1)->winCount, 4);
    const S::player::DailyInstanceZone stored = StoredZone(1);
    EXPECT_EQ(std::tuple(stored.achieve_count(), stored.win_count(), stored.difficult_info().at(1)->win_count()),
              std::tuple(2, 4, 4));
    EXPECT_FALSE(srv->Battles().InProgress(account->m_user_id)) << "the end closes the run";
}

TEST_F(DailyZonesServer, AWonGradeIsSweptAndAGradeNeverWonIsRefusedAndNotCounted) {
    LogInAndLoad();
    const int listsBefore = spy.lists;
    zones->CSInstanceZoneSweep(1, 1);
    ASSERT_TRUE(StepUntil([&] { return spy.codes.size() == 1; }));
    EXPECT_EQ(spy.codes[0], 0);
    // The list the sweep pushes comes after its reply: read by the client before the next sweep,
    // or it would arrive after that sweep's local count and undo it.
    ASSERT_TRUE(StepUntil([&] { return spy.lists == listsBefore + 1; }));
    EXPECT_EQ(std::tuple(zones->GetDailyEventDataById(1)->playTimes, zones->GetDailyEventDataById(1)->winCount),
              std::tuple(2, 4))
        << "the server's counts";

    zones->CSInstanceZoneSweep(1, 2);
    ASSERT_TRUE(StepUntil([&] { return Answered(S::InstanceZoneSweep::Tag) == 2; }));
    // Counted at once, then taken back when the refusal has come in, which a slow
    // (instrumented) run may take more than one frame for.
    EXPECT_TRUE(StepUntil([&] { return zones->GetDailyEventDataById(1)->playTimes == 2; }));
    kit.Step();
    EXPECT_EQ(spy.codes.size(), 1u) << "a refusal shows nothing";
    EXPECT_EQ(std::tuple(zones->GetDailyEventDataById(1)->playTimes, zones->GetDailyEventDataById(1)->winCount),
              std::tuple(2, 4))
        << "the server's counts again";
    EXPECT_EQ(StoredZone(1).achieve_count(), 2);
}

TEST_F(DailyZonesServer, ASelectionTheServerRefusesOpensNothingWhateverZoneItsReplyCarries) {
    LogInAndLoad();
    // The server's own answer, refused by its code: the zone it still carries is not prepared.
    const auto answer = srv->AnswerOf<S::SelectDailyInstanceZone>();
    ASSERT_TRUE(answer);
    srv->Answer<S::SelectDailyInstanceZone>(
        [answer](const server::Request& req, const S::SelectDailyInstanceZone::request& in) {
            S::SelectDailyInstanceZone::response reply = answer(req, in);
            reply.code(2);
            return reply;
        });
    zones->SendSelectDailyInstanceZone(1, 1);
    ASSERT_TRUE(StepUntil([&] { return Answered(S::SelectDailyInstanceZone::Tag) == 1; }));
    std::string answered;
    for (const auto& a : srv->Answers())
        if (a.tag == S::SelectDailyInstanceZone::Tag) answered = a.text;
    EXPECT_NE(answered.find("code:2;"), std::string::npos) << answered;
    EXPECT_NE(answered.find("id:1;"), std::string::npos) << "the reply still carries the zone: " << answered;
    EXPECT_FALSE(StepUntil([&] { return !Recorder(UIPanel::Pve)->opens.empty(); }, std::chrono::seconds(2)));
    EXPECT_EQ(zones->CurDailyData(), nullptr);
}

TEST_F(DailyZonesServer, ABattleLeftUnfinishedIsResumedToTheStateOfTheServersLastFrame) {
    LogInAndLoad();
    Select();
    const std::map<int32_t, uint64_t> hashes = StartAndPlay(20);
    const auto updates = Received(S::InstanceZoneBattleUpdate::Tag);
    ASSERT_EQ(updates.size(), 2u);

    LoadAgain();
    ASSERT_TRUE(zones->HasUnfinishBattle) << "the next load offers it";
    int wanted = 0;
    battles->TryReconnectBattle([&] { ++wanted; });
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    // The loading panel's first opening was the start's.
    ASSERT_TRUE(StepUntil([&] { return Recorder(UIPanel::BattleLoad)->opens.size() == 2; }));
    EXPECT_EQ(wanted, 0);
    EXPECT_FALSE(zones->HasUnfinishBattle);
    const std::shared_ptr<BattleInfo> resumed =
        testsupport::OpenedArgs<BattleLoadArgs>(Recorder(UIPanel::BattleLoad)->opens[1]).self;
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->BattleType, table::BattleType::DailyZone);
    EXPECT_EQ(resumed->MapID, "map1021.Text");
    EXPECT_TRUE(resumed->LogID.empty()) << resumed->LogID;
    EXPECT_EQ(battles->BattleInfo, resumed);
    EXPECT_EQ(battles->m_battle_type, table::BattleType::DailyZone);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);

    // The server's last frame: the frame of its last upload.
    const std::string last = updates.back().text;
    const size_t at = last.find("frame_id:") + 9;
    const int32_t lastFrame = std::stoi(last.substr(at));
    auto made = BattleRun::Make(*ResManager::Config, {resumed, zones->CurDailyData()->MapInfo, {}});
    ASSERT_TRUE(made.Ok()) << made.Error();
    while ((*made)->Frame() < lastFrame) (*made)->Step();
    ASSERT_TRUE(hashes.contains(lastFrame));
    EXPECT_EQ((*made)->StateHash(), hashes.at(lastFrame)) << "at frame " << lastFrame;
}

TEST_F(DailyZonesServer, ABattleLeftUnfinishedAndGivenUpEndsAsALossWithoutAnEndScreen) {
    LogInAndLoad();
    Select();
    StartAndPlay(20);
    LoadAgain();
    ASSERT_TRUE(zones->HasUnfinishBattle);
    int wanted = 0;
    battles->TryReconnectBattle([&] { ++wanted; });
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
    EXPECT_EQ(wanted, 1) << "the fight button's own action follows";
    ASSERT_TRUE(StepUntil([&] { return Answered(S::InstanceZoneBattleEnd::Tag) == 1 && !Received(400).empty(); }));
    const auto end = Received(S::InstanceZoneBattleEnd::Tag);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NE(end[0].text.find("is_win:0;"), std::string::npos) << end[0].text;
    EXPECT_NE(end[0].text.find("result:;"), std::string::npos) << end[0].text;
    const auto stats = Received(400);
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_NE(stats[0].text.find("end_type:4;"), std::string::npos) << stats[0].text;
    EXPECT_NE(stats[0].text.find("battle_type:5;"), std::string::npos) << stats[0].text;
    ASSERT_TRUE(StepUntil([&] { return zones->GetDailyEventDataById(1)->playTimes == 2; })) << "the pushed list";
    EXPECT_TRUE(End()->opens.empty()) << "the reply to the abandon shows nothing";

    LoadAgain();
    EXPECT_FALSE(zones->HasUnfinishBattle) << "ended: nothing to resume";
}

}  // namespace
