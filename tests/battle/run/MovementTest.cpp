// The monsters' and the hero's walks on a side with the standard rules.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/sim/setup/UnitView.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;
using flowtest::Spawn;

MonsterRunState& RunState(Monster& m) { return *m.Fsm->GetState<MonsterRunState>(1); }

TEST(MonsterWalk, AWalkerReachesTheHeroAndTakesItsDamageFromHisLife) {
    FlowWorld w;
    w.Make();
    Monster* m = Spawn(w, flowtest::kWalker, 0, flowtest::kRoadY);
    const Fix64 gold = w.battle().Gold();
    int32_t frames = 0;
    while (!m->IsDead && frames < 400) {
        w.Steps(1);
        ++frames;
    }
    EXPECT_TRUE(m->IsDead);
    // Nine cells at one cell a second: the hero is hit once the monster is within half a cell.
    EXPECT_GT(frames, 120);
    EXPECT_LT(frames, 135);
    EXPECT_EQ(w.hero().Prop->Life, 18);
    EXPECT_EQ(w.battle().Gold(), gold);  // no gold for a monster that reached the base
    EXPECT_EQ(w.Logged("move end").size(), 1u);
}

TEST(MonsterWalk, OnASideWithoutAHeroTheWaveFinishesAndClears) {
    // Walkers finish at the road's valid end, flyers where their flight ends; nobody's life
    // changes and the wave clears.
    for (int32_t monster : {flowtest::kWalker, flowtest::kFlyer}) {
        FlowWorld w;
        w.info->hero.ID = 0;
        w.map.Waves.push_back(FlowWorld::Wave({monster}, {0}, {2}, {1000}));
        w.Make();
        ASSERT_EQ(w.battle().Hero, nullptr);
        w.Record(InputType::SpawnWave, {});
        int32_t frames = 0;
        while (w.Logged("move end").size() < 2 && frames < 1000) {
            w.Steps(1);
            ++frames;
        }
        EXPECT_EQ(w.Logged("move end").size(), 2u) << monster;
        EXPECT_TRUE(w.battle().Monsters.empty()) << monster;
        EXPECT_EQ(w.battle().FrameErrors(), 0) << monster;
    }
}

TEST(MonsterWalk, FlyersAndMonstersWithoutARoadGoStraightForTheHero) {
    FlowWorld w;
    w.Make();
    Monster* flyer = Spawn(w, flowtest::kFlyer, 9, 0);
    EXPECT_TRUE(RunState(*flyer).IsFlyToHero());
    w.Steps(30);
    // Straight up the column toward (9, 5): x never changes.
    EXPECT_EQ(flyer->Prop->Pos().x, Fix64(9));
    EXPECT_GT(flyer->Prop->Pos().z, Fix64(1));

    FlowWorld one;
    one.map.RoadA = {BattleGrid(4, flowtest::kRoadY)};  // a road of one cell: the valid end is 0
    one.Make();
    Monster* walker = Spawn(one, flowtest::kWalker, 0, 0);
    EXPECT_TRUE(RunState(*walker).IsFlyToHero());
}

TEST(MonsterWalk, AMonsterOfALaneTheMapLacksFliesToTheHero) {
    // The lanes of way kinds 1 and 2 are drawn beside the one road, so every road has them; a way
    // kind outside 0 to 4 finds no lane at all.
    struct Case {
        int32_t way;
        bool flies;
    } cases[] = {{0, false}, {1, false}, {2, false}, {7, true}, {-1, true}};
    for (const Case& c : cases) {
        FlowWorld w;
        w.config->Monster[0].Way = c.way;
        w.Make();
        Monster* m = Spawn(w, flowtest::kWalker, 0, 0);
        EXPECT_EQ(RunState(*m).IsFlyToHero(), c.flies) << c.way;
        if (!c.flies) continue;
        // Straight for the hero at (9, 5), off the road's cells.
        w.Steps(30);
        EXPECT_GT(m->Prop->Pos().x, Fix64());
        EXPECT_GT(m->Prop->Pos().z, Fix64());
        EXPECT_LT(m->Prop->Pos().z, Fix64(flowtest::kRoadY)) << c.way;
        EXPECT_EQ(w.battle().FrameErrors(), 0) << c.way;
    }
}

TEST(MonsterWalk, PushedBackAlongTheRoadOrTowardTheSpawnPoint) {
    FlowWorld w;
    w.Make();
    Monster* walker = Spawn(w, flowtest::kWalker, 2, flowtest::kRoadY);
    RunState(*walker).TranMonster(-3);
    EXPECT_EQ(walker->Prop->Pos().x, Fix64(0));
    EXPECT_EQ(walker->Prop->Pos().z, Fix64(flowtest::kRoadY));

    Monster* flyer = Spawn(w, flowtest::kFlyer, 9, 0);
    flyer->Prop->Pos(FixVector3(Fix64(9), Fix64(), Fix64(2)));
    RunState(*flyer).TranMonster(-3);
    EXPECT_EQ(flyer->Prop->Pos().z, Fix64(0));
}

TEST(MonsterWalk, AMonsterThatNeverWalksStaysButStillCasts) {
    FlowWorld w;
    w.config->Monster[0].MoveSpeed = Fix64::Zero;
    w.Make();
    Monster* m = Spawn(w, flowtest::kWalker, 0, flowtest::kRoadY);
    w.Steps(60);
    EXPECT_EQ(m->Prop->Pos().x, Fix64(0));
    EXPECT_FALSE(m->IsDead);
}

TEST(MonsterWalk, TheWalkPlaysAtTheNewSpeedOnlyWhileTheMonsterWalks) {
    FlowWorld w;
    w.Make();
    Monster* m = Spawn(w, flowtest::kWalker, 0, flowtest::kRoadY);
    std::vector<std::string> lines;
    UnitViewRecorder view(lines, "");
    m->View = &view;
    // Half again as fast: the walk plays at 1.5.
    m->Prop->AddSpdBuff(Fix64::FromRaw(2048));
    EXPECT_EQ(lines, std::vector<std::string>({"play 1 1.5"}));
    // Stunned, the walk is not entered: a change plays nothing; walking again plays the speed.
    lines.clear();
    m->Fsm->ChangeState(static_cast<int32_t>(MonsterState::Stun), StateArgs{});
    m->Prop->RemoveSpdBuff(Fix64::FromRaw(2048));
    EXPECT_EQ(lines, std::vector<std::string>({"play 2 1"}));
    lines.clear();
    m->Fsm->ChangeState(static_cast<int32_t>(MonsterState::MonsterRun), StateArgs{});
    m->Prop->AddSpdBuff(Fix64::FromRaw(-2048));
    EXPECT_EQ(lines, std::vector<std::string>({"play 1 1", "play 1 0.5"}));
    m->View = nullptr;
}

class HeroWalk : public ::testing::Test {
protected:
    void SetUp() override { w.Make(); }
    int32_t State() { return w.hero().Fsm->CurrentState(); }
    // Steps until the hero stands again; the frames it took.
    int32_t WalkToEnd() {
        int32_t n = 0;
        while (State() == static_cast<int32_t>(HeroState::HeroRun) && n < 300) {
            w.Steps(1);
            ++n;
        }
        return n;
    }
    FlowWorld w;
};

TEST_F(HeroWalk, ARouteOfThreeCellsIsWalkedCellByCellAndTheValidEndFollows) {
    w.Record(InputType::MoveHero, {10, 5, 11, 5, 12, 5});
    std::vector<int32_t> ends;
    w.battle().BattleEvent->HeroMoveEvent.Add(
        [&](BattleGrid, bool&) { ends.push_back(w.battle().Map->ValidEndIndex()); });
    w.Steps(1);
    EXPECT_EQ(w.hero().Prop->MovePoint(), 7);  // one point a cell, paid when the route is applied
    EXPECT_EQ(State(), static_cast<int32_t>(HeroState::HeroRun));
    WalkToEnd();
    EXPECT_EQ(ends, (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(State(), static_cast<int32_t>(HeroState::Stand));
    EXPECT_EQ(w.hero().Prop->Pos().x, Fix64(12));
}

TEST_F(HeroWalk, AListenerStopsTheHeroAndThePlannedCellsStay) {
    w.battle().BattleEvent->HeroMoveEvent.Add([](BattleGrid, bool& interrupt) { interrupt = true; });
    w.Record(InputType::MoveHero, {10, 5, 11, 5, 12, 5});
    w.Steps(1);
    WalkToEnd();
    EXPECT_EQ(w.battle().Map->ValidEndIndex(), 10);
    EXPECT_EQ(w.battle().Map->Path().size(), 13u);
}

TEST_F(HeroWalk, GoingBackMovesOneCellAndDropsTheRouteAhead) {
    w.Record(InputType::MoveHero, {10, 5, 11, 5});
    w.Steps(1);
    WalkToEnd();
    w.Record(InputType::MoveHero, {12, 5, 13, 5});
    w.Steps(1);
    w.hero().Fsm->ForceChangeState(HeroState::HeroRun, StateArgs{std::any(true)});
    WalkToEnd();
    EXPECT_EQ(w.battle().Map->ValidEndIndex(), 10);
    EXPECT_EQ(w.battle().Map->Path().size(), 11u);
}

TEST_F(HeroWalk, AHeroOnTheLastCellArrivesAtOnce) {
    w.hero().Fsm->ForceChangeState(HeroState::HeroRun, StateArgs{std::any(false)});
    w.Steps(1);
    EXPECT_EQ(State(), static_cast<int32_t>(HeroState::Stand));
    EXPECT_EQ(w.battle().Map->ValidEndIndex(), flowtest::kHeroX);
}

}  // namespace
