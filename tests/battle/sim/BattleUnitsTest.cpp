// The battle's unit lists inside the logic frame: update order, units added or killed during the
// step, dead-unit removal, view interpolation, the monster switches, the win test with a UFO, boss
// music, and the state hash over real units.
#include <gtest/gtest.h>

#include "battle/sim/battle/StateHash.h"
#include "tests/battle/sim/BattleFixture.h"
#include "tests/battle/sim/BattleUnitsFixture.h"

using namespace battletest;
using Lines = std::vector<std::string>;

namespace {

// A plain unit that writes its turn to a trace and may act on others in its update.
class TraceUnit : public Unit {
public:
    TraceUnit(Battle& b, Trace& t, std::string name) : Unit(b.Units()), t(t), name(std::move(name)) {
        auto prop = std::make_unique<UnitProperty>(b.Units(), this, 1, Fix64(1), "");
        SetProp(std::move(prop));
    }
    void Update() override {
        t.Add(name + (IsDead ? " (dead)" : ""));
        // A copy, so that an action may replace itself.
        if (action) {
            const std::function<void()> run = action;
            run();
        }
        Unit::Update();
    }
    Trace& t;
    std::string name;
    std::function<void()> action;
};

TraceUnit* Add(Battle& b, Trace& t, std::vector<Unit*>& list, const std::string& name) {
    auto* u = b.Adopt(std::make_shared<TraceUnit>(b, t, name));
    u->Prop->ID = b.NextUnitID();
    list.push_back(u);
    return u;
}

}  // namespace

TEST(BattleUnits, UnitsStepListByListThenTheHero) {
    UnitsSide side(0, 0);
    Battle& b = *side.battle;
    Trace t;
    Add(b, t, b.Monsters, "m1");
    Add(b, t, b.Towers, "t1");
    Add(b, t, b.GodTowers, "g1");
    Add(b, t, b.Dummys, "d1");
    Add(b, t, b.Robbers, "r1");  // robbers are not stepped by the battle
    Add(b, t, b.Towers, "t2");
    b.InnerUpdate();
    EXPECT_EQ(t.lines, (Lines{"t1", "t2", "m1", "d1", "g1"}));
    ASSERT_NE(b.Hero, nullptr);
    EXPECT_EQ(b.Hero->Prop->ID, 1);
}

TEST(BattleUnits, KilledAndAddedUnitsDuringTheStep) {
    UnitsSide side(0, 0);
    Battle& b = *side.battle;
    Trace t;
    TraceUnit* m1 = Add(b, t, b.Monsters, "m1");
    TraceUnit* m2 = Add(b, t, b.Monsters, "m2");
    Add(b, t, b.Monsters, "m3");
    TraceUnit* r1 = Add(b, t, b.Robbers, "r1");
    m1->action = [&] {
        m2->IsDead = true;  // killed before its turn: still called, does nothing, removed this frame
        r1->IsDead = true;  // robbers are removed like the others
        m1->action = nullptr;
        Add(b, t, b.Monsters, "m4");  // appended during the step: stepped in the same frame
    };
    b.InnerUpdate();
    EXPECT_EQ(t.lines, (Lines{"m1", "m2 (dead)", "m3", "m4"}));
    std::vector<std::string> left;
    for (Unit* u : b.Monsters) left.push_back(static_cast<TraceUnit*>(u)->name);
    EXPECT_EQ(left, (std::vector<std::string>{"m1", "m3", "m4"}));
    EXPECT_TRUE(b.Robbers.empty());
}

TEST(BattleUnits, DeadTowersLeaveTheListBeforeTheIndexIsRebuilt) {
    UnitsSide side(5, 0);
    Battle& b = *side.battle;
    b.Towers[1]->IsDead = true;
    b.Towers[3]->IsDead = true;
    b.InnerUpdate();
    ASSERT_EQ(b.Towers.size(), 3u);
    EXPECT_EQ(b.Towers[0]->Prop->ID, 2);  // the hero is unit 1
    EXPECT_EQ(b.Towers[1]->Prop->ID, 4);
    EXPECT_EQ(b.Towers[2]->Prop->ID, 6);
}

namespace {

class ViewRecorder : public IBattleFx {
public:
    void SetUnitViewPosition(Unit& unit, float x, float y, float z) override {
        lines.push_back(base::Format("{0}: {1} {2} {3}", unit.Prop->ID, x, y, z));
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(BattleUnits, ViewsMoveBetweenTheLastAndCurrentPositions) {
    auto views = std::make_shared<ViewRecorder>();
    UnitsSide side(1, 1, 4242, [&](BattleSystems& s) { s.Views.Fx = views; });
    Battle& b = *side.battle;
    Monster* m = static_cast<Monster*>(b.Monsters[0]);
    // Not yet through a frame: the view starts where the monster is.
    b.UpdateView(0.5f);
    EXPECT_EQ(views->lines, (Lines{"3: 0 0 6", "1: 0 0 0"}));  // monster, then hero; towers never move
    views->lines.clear();
    b.InnerUpdate();  // last position recorded before the frame
    m->Prop->Pos(FixVector3(Fix64(2), Fix64(), Fix64(6)));
    b.UpdateView(0.25f);
    EXPECT_EQ(views->lines[0], "3: 0.5 0 6");
    EXPECT_EQ(m->Prop->LastPos, FixVector3(Fix64(), Fix64(), Fix64(6)));
}

TEST(BattleUnits, EndStunsEveryMonsterOfBothSides) {
    UnitsSide side(0, 3);
    Battle& b = *side.battle;
    for (Unit* u : b.Monsters) EXPECT_EQ(u->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    b.GameResult(-1);
    for (Unit* u : b.Monsters) EXPECT_EQ(u->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::Stun));
    b.AllMonsterRun();
    for (Unit* u : b.Monsters) EXPECT_EQ(u->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));
    b.AllMonsterDie();
    b.InnerUpdate();
    EXPECT_TRUE(b.Monsters.empty());
}

TEST(BattleUnits, OnlyTheUfoLeftCountsAsClearedWithAUfoEvent) {
    struct Case {
        bool ufoEvent;
        std::vector<int32_t> monsters;
        bool cleared;
    };
    const Case cases[] = {
        {false, {}, true},
        {false, {BattleTableID::UFO}, false},
        {true, {BattleTableID::UFO}, true},
        {true, {BattleTableID::UFO, FixtureMonsterID}, false},
        {true, {}, true},
    };
    for (const Case& c : cases) {
        UnitsSide side(0, 0, 1, [&](BattleSystems&) {});
        side.knobs.hasUfo = c.ufoEvent;
        for (int32_t id : c.monsters) SpawnMonster(*side.battle, 1000, 1000, id);
        EXPECT_EQ(side.battle->IsAllMonsterDie(), c.cleared) << c.ufoEvent << " " << c.monsters.size();
    }
}

TEST(BattleUnits, UfoWaveIsWonAfterTheConfirmation) {
    UnitsSide side(0, 1, 1);
    side.knobs.hasUfo = true;
    Battle& b = *side.battle;
    SpawnMonster(b, 1000, 1000, BattleTableID::UFO);
    b.CheckGameWin();
    for (int i = 0; i < 10; ++i) b.InnerUpdate();
    b.Monsters[0]->IsDead = true;  // the last ordinary monster dies; the UFO stays
    for (int i = 0; i < 100 && !b.IsOver; ++i) b.InnerUpdate();
    EXPECT_TRUE(b.IsOver);
    EXPECT_EQ(side.info.GameState, GameState::Win);
    // Checked each frame until frame 11, then confirmed 3 s (45 frames) later.
    EXPECT_EQ(b.Frame(), 11 + 45);
}

TEST(BattleUnits, BossMusicPlaysWhileABossLives) {
    UnitsSide side(0, 0, 1);
    Trace& t = side.trace;
    Battle& b = *side.battle;
    side.info.MapID = "map1011.Text";
    SpawnMonster(b, 1, 1);
    EXPECT_TRUE(t.Only("Music").empty());
    Monster* boss = SpawnMonster(b, 1, 1, FixtureBossID);
    SpawnMonster(b, 1, 1, FixtureBossID);
    EXPECT_EQ(t.Only("Music"), (Lines{"Music boss"}));
    EXPECT_TRUE(b.playingBossBgm);
    boss->IsDead = true;
    b.Monsters.back()->IsDead = true;
    for (int i = 0; i < 160; ++i) b.InnerUpdate();
    // Checked every 10 s; no music row of the map in this configuration, so only the flag drops.
    EXPECT_FALSE(b.playingBossBgm);
    EXPECT_EQ(t.Only("Music"), (Lines{"Music boss"}));
}

TEST(BattleUnits, StateHashCoversEveryUnitAndRepeatsRunForRun) {
    auto run = [](int32_t seed) {
        UnitsSide side(20, 100, seed);
        std::vector<uint64_t> hashes;
        for (int i = 0; i < 60; ++i) {
            side.battle->InnerUpdate();
            if (i == 30) static_cast<Monster*>(side.battle->Monsters[7])->ChangeHP(Fix64(-50));
            hashes.push_back(side.battle->StateHash());
        }
        return std::pair{hashes, side.battle->StateDump()};
    };
    const auto [a, dumpA] = run(9);
    const auto [b, dumpB] = run(9);
    EXPECT_EQ(a, b);
    EXPECT_EQ(dumpA, dumpB);
    EXPECT_NE(a[30], a[29]);  // the hit changed the state
    // Pinned: changed only on purpose, when a unit family's synced fields or the battle's change.
    EXPECT_EQ(a.back(), 0x2beb5bb0cf0c6a72ull) << std::hex << a.back();
    EXPECT_NE(dumpA.find("Battle.Towers.Count = 20\n"), std::string::npos);
    EXPECT_NE(dumpA.find("Battle.Monsters.Count = 100\n"), std::string::npos);

    UnitsSide side(2, 2, 9);
    const std::string before = side.battle->StateDump();
    side.battle->Monsters[1]->Prop->Pos(FixVector3(Fix64(5), Fix64(), Fix64(5)));
    const std::string diff = FirstDifference(before, side.battle->StateDump());
    EXPECT_NE(diff.find("Monster"), std::string::npos) << diff;
}
