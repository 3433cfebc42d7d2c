// The input log's filing rules, with the battle's hooks of the set-up record faked.
#include <gtest/gtest.h>

#include <vector>

#include "battle/sim/setup/BattleInfo.h"

namespace {

int32_t g_frame = 0;
bool g_over = false;

void Hook(BattleInfo& info) {
    info.CurrentFrame = [](const Battle*) { return g_frame; };
    info.BattleIsOver = [](const Battle*) { return g_over; };
}

TEST(BattleRecord, VersusARobotInputsAreFiledUnderTheNextKeyFrameAndSavedOnce) {
    BattleInfo human, robot;
    human.BattleType = robot.BattleType = table::BattleType::Pvp;
    robot.IsRobot = true;
    human.OpponentInfo = &robot;
    robot.OpponentInfo = &human;
    // The player's id past 2^31: set-ups keep its low 32 bits, the kept log the whole id.
    constexpr int64_t kPlayer = (int64_t{1} << 31) + 7;
    human.Playerinfo.uid = static_cast<int32_t>(static_cast<uint32_t>(kPlayer));
    human.Playerinfo.serverUid = kPlayer;
    robot.Playerinfo.uid = 8;
    Hook(human);
    Hook(robot);
    g_over = false;
    g_frame = 5;
    human.BattleRecord->Record(InputType::SpawnWave, {});
    g_frame = 6;
    human.BattleRecord->Record(InputType::SellTower, {3});
    robot.BattleRecord->Record(InputType::BuildingTower, {101, 2, 2});
    EXPECT_EQ(human.BattleRecord->GetInput(6)->size(), 1u);
    EXPECT_EQ(human.BattleRecord->GetInput(9)->size(), 1u);
    EXPECT_FALSE(human.BattleRecord->CurInput);

    std::vector<std::pair<int32_t, std::vector<BattleRecord::PvpInput>>> saved;
    const auto keep = [&](int32_t net, const std::vector<BattleRecord::PvpInput>& inputs) {
        saved.emplace_back(net, inputs);
    };
    human.BattleRecord->Send.PvpBattleSaveInput = keep;
    robot.BattleRecord->Send.PvpBattleSaveInput = keep;
    g_frame = 9;
    human.BattleRecord->SavePvrInput(9);
    robot.BattleRecord->SavePvrInput(9);   // only the human side saves
    human.BattleRecord->SavePvrInput(12);  // nobody acted: nothing
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].first, 3);
    ASSERT_EQ(saved[0].second.size(), 2u);
    EXPECT_EQ(saved[0].second[0].index, 1);
    EXPECT_EQ(saved[0].second[0].uid, kPlayer);
    EXPECT_EQ(saved[0].second[1].index, 2);
    EXPECT_EQ(saved[0].second[1].uid, 8);
    EXPECT_EQ(saved[0].second[1].input.type, InputType::BuildingTower);
}

TEST(BattleRecord, FilingOtherModes) {
    BattleInfo info;
    Hook(info);
    g_over = false;
    g_frame = 3;
    BattleRecord& log = *info.BattleRecord;
    int32_t sends = 0;
    log.Send.BattleUpdate = [&](const BattleRecord::InputLog&, int32_t) { ++sends; };
    log.Record(InputType::PlaceDoor, {1, 2});
    EXPECT_FALSE(log.HasPlaceDoor());  // waiting in CurInput
    log.SaveCurInput();
    EXPECT_TRUE(log.HasPlaceDoor());
    // A test battle sends nothing, but its last frame follows the filed ones.
    info.IsTest = true;
    g_frame = 4;
    log.Record(InputType::SpawnWave, {});
    log.SaveCurInput();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(info.LastFrameID(), 4);
    log.SaveCurInput();  // nothing waits: nothing happens
    EXPECT_EQ(log.Inputs.size(), 2u);
    // A replay and an ended battle record nothing.
    info.IsReplay = true;
    log.Record(InputType::SpawnWave, {});
    info.IsReplay = false;
    g_over = true;
    log.Record(InputType::SpawnWave, {});
    EXPECT_FALSE(log.CurInput);
    g_over = false;
}

}  // namespace
