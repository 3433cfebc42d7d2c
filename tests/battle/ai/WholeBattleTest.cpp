// A whole battle played by the automatic player, then replayed from its input log with the
// automatic player idle (as in every replay): the same state hash at every frame. The same for a
// player-versus-player pair whose two sides it plays.
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/setup/InputHandlerView.h"
#include "tests/battle/ai/AIFixture.h"

using aitest::AIWorld;

namespace {

constexpr int32_t kMaxFrames = 30000;

void Prepare(AIWorld& w) {
    MapTextWriter::Wave first = AIWorld::Wave({flowtest::kWalker}, {0}, {4}, {150});
    first.InitResourceNum = 400;  // gold for a few towers and upgrades
    w.map.Waves.push_back(first);
    MapTextWriter::Wave second = AIWorld::Wave({flowtest::kWalker}, {0}, {4}, {150});
    second.WaveId = 2;
    w.map.Waves.push_back(second);
    w.info->towerList.push_back({flowtest::kTower, 1, 1});
    w.info->towerList.push_back({flowtest::kRoadTower, 306, 1});
    w.info->IsTest = false;
}

std::vector<uint64_t> Play(BattleRun& run) {
    std::vector<uint64_t> hashes{run.StateHash()};
    for (int32_t i = 0; i < kMaxFrames && !run.IsOver(); ++i) {
        run.Step();
        hashes.push_back(run.StateHash());
    }
    return hashes;
}

int32_t InputCount(const BattleRecord::InputLog& log) {
    int32_t n = 0;
    for (const auto& [frame, list] : log) n += static_cast<int32_t>(list.size());
    return n;
}

// A shown side's input, idle or holding something.
class FixedInput : public IInputHandlerView {
public:
    explicit FixedInput(bool idle) : m_idle(idle) {}
    bool IsIdle() const override { return m_idle; }

private:
    bool m_idle;
};

}  // namespace

TEST(DefenseAIWholeBattle, OnAShownSideTowersArePlannedOnlyWhileThePlayersInputIsIdle) {
    struct Case {
        const char* name;
        std::optional<bool> idle;  // none: no input handler
    };
    std::vector<BattleRecord::InputLog> logs;
    for (const Case& c : {Case{"no handler", std::nullopt}, Case{"idle", true}, Case{"busy", false}}) {
        SCOPED_TRACE(c.name);
        AIWorld w;
        Prepare(w);
        w.info->IsRobot = true;
        w.Make();
        std::shared_ptr<FixedInput> input;
        if (c.idle) {
            input = std::make_shared<FixedInput>(*c.idle);
            w.battle().InputHandler = input;
        }
        Play(*w.run);
        logs.push_back(w.info->BattleRecord->Inputs);
        int32_t builds = 0;
        for (const auto& [frame, list] : logs.back())
            for (const auto& i : list) builds += i.type == InputType::BuildingTower ? 1 : 0;
        EXPECT_EQ(builds > 0, c.idle.value_or(true));
    }
    // An idle input plays exactly as no input at all.
    EXPECT_EQ(logs[0], logs[1]);
}

TEST(DefenseAIWholeBattle, ARobotSidePlaysToItsEndAndItsLogReplaysFrameByFrame) {
    AIWorld live;
    Prepare(live);
    live.info->IsRobot = true;
    live.Make();
    const std::vector<uint64_t> played = Play(*live.run);
    ASSERT_TRUE(live.run->IsOver());
    EXPECT_EQ(live.battle().FrameErrors(), 0);
    const BattleRecord::InputLog log = live.info->BattleRecord->Inputs;
    // It did play: walks, builds and wave calls.
    std::map<InputType, int32_t> kinds;
    for (const auto& [frame, list] : log)
        for (const auto& input : list) kinds[input.type] += 1;
    EXPECT_GT(kinds[InputType::MoveHero], 0);
    EXPECT_GT(kinds[InputType::BuildingTower], 0);
    EXPECT_GT(kinds[InputType::SpawnWave], 0);

    AIWorld replay;
    Prepare(replay);
    replay.info->IsRobot = true;
    replay.info->IsReplay = true;
    replay.Make({}, log);
    const std::vector<uint64_t> replayed = Play(*replay.run);
    EXPECT_EQ(played, replayed);
    EXPECT_EQ(replay.info->BattleRecord->Inputs, log);  // nothing filed while replaying
    EXPECT_EQ(replay.run->Result(), live.run->Result());
}

TEST(DefenseAIWholeBattle, ACoolingChanceSkillItAsksAboutPlaysAsItReplays) {
    // The hero's chance skill cools for 30 s with a chance of 37 drawn: the automatic player's
    // readiness test rewrites the chance of a cooling chance skill and puts it back, so its ticks,
    // which a replay does not run, leave the state as the replay has it at every frame.
    constexpr int32_t kChanceSkill = 7001;
    const auto prepare = [](AIWorld& w, bool replay, const BattleRecord::InputLog& log) -> ActiveSkillBase* {
        Prepare(w);
        table::ActiveSkillDefine chance;
        chance.id = kChanceSkill;
        chance.cd = Fix64(10);
        chance.TriggerProbability = {Fix64(50)};
        w.config->ActiveSkill.push_back(chance);
        w.info->IsRobot = true;
        w.info->IsReplay = replay;
        w.Make({}, log);
        ActiveSkillBase* skill = w.hero().AddActiveSkill(kChanceSkill, 1, false);
        skill->CD = Fix64(30);
        skill->SkillRandomRate = 37;
        return skill;
    };
    AIWorld live;
    ActiveSkillBase* asked = prepare(live, false, {});
    ASSERT_EQ(asked->SkillTriggerType, SkillTriggerType::CDRandom);
    const std::vector<uint64_t> played = Play(*live.run);
    EXPECT_TRUE(live.run->IsOver());
    const BattleRecord::InputLog log = live.info->BattleRecord->Inputs;
    AIWorld replay;
    prepare(replay, true, log);
    EXPECT_EQ(Play(*replay.run), played);
}

TEST(DefenseAIWholeBattle, ARobotPvpPairWithBothSidesPlayedReplaysFrameByFrame) {
    auto makePair =
        [](AIWorld& w, bool replay, const BattleRecord::InputLog* own,
           const BattleRecord::InputLog* other) -> std::pair<std::unique_ptr<BattleRun>, std::shared_ptr<BattleInfo>> {
        Prepare(w);
        w.info->BattleType = table::BattleType::Pvp;
        w.Make();  // builds the rows and the parsed map; the pair is made below
        auto human = std::make_shared<BattleInfo>();
        auto robot = std::make_shared<BattleInfo>();
        for (auto* i : {human.get(), robot.get()}) {
            i->RandomSeed = 4242;
            i->hero.ID = flowtest::kHero;
            i->MapID = "flow.Text";
            i->BattleType = table::BattleType::Pvp;
            i->towerList = w.info->towerList;
            i->IsReplay = replay;
        }
        human->Playerinfo.uid = 1;
        robot->Playerinfo.uid = 2;
        robot->IsRobot = true;
        BattleRun::SideSetup a{human, w.parsed, own ? *own : BattleRecord::InputLog{}};
        BattleRun::SideSetup b{robot, w.parsed, other ? *other : BattleRecord::InputLog{}};
        auto made = BattleRun::MakePair(*w.config, std::move(a), std::move(b));
        if (!made) throw std::runtime_error(made.Error());
        w.run.reset();
        return {std::move(*made), robot};
    };
    AIWorld liveWorld;
    auto [live, liveRobot] = makePair(liveWorld, false, nullptr, nullptr);
    // The player switched the robot on for the human side as well.
    auto* humanAI = dynamic_cast<DefenseAI*>(live->Side(0).DefenseAI.get());
    ASSERT_NE(humanAI, nullptr);
    humanAI->StartAI = true;
    humanAI->UsedAI = true;
    const std::vector<uint64_t> played = Play(*live);
    EXPECT_EQ(live->Side(0).FrameErrors() + live->Side(1).FrameErrors(), 0);
    const BattleRecord::InputLog ownLog = live->Info(0).BattleRecord->Inputs;
    const BattleRecord::InputLog robotLog = live->Info(1).BattleRecord->Inputs;
    EXPECT_GT(InputCount(ownLog), 0);
    EXPECT_GT(InputCount(robotLog), 0);
    // Filed under key frames only.
    for (const auto* log : {&ownLog, &robotLog})
        for (const auto& [frame, list] : *log) EXPECT_EQ(frame % 3, 0) << frame;

    AIWorld replayWorld;
    auto [replayed, replayRobot] = makePair(replayWorld, true, &ownLog, &robotLog);
    EXPECT_EQ(played, Play(*replayed));
}
