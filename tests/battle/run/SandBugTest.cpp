// The sand bug's walk and its routine between casts, and the monsters' random lane point past the
// end of the lane, on sides with the standard rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/ActiveSkill.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;
using flowtest::Spawn;

constexpr int32_t kMove = 303510, kFirst = 303520, kEat = 303530, kLast = 303540;

// A sand bug on the road of the flow world (hero at path index 9) that surfaces every 3 cells.
// Its eating skill reaches the hero from 1.5 cells when `eatReach`, else from nowhere; `rows`
// are the skill rows the table has (the monster row names all four).
void SandBugWorld(FlowWorld& w, const std::vector<int32_t>& rows, bool eatReach = true) {
    w.config->Common[0].SandBugMoveMinDist = 3;
    w.Monster(Monster::SandBugID, 0).ActiveSkill = {kMove, kFirst, kEat, kLast};
    for (int32_t id : rows) {
        table::ActiveSkillDefine s;
        s.id = id;
        s.cd = Fix64(1);
        s.NeedTarget = id == kEat;
        if (id == kEat) {
            s.TargetArgs.Center = table::TargetType::Caster;
            s.TargetArgs.RangeType = table::TargetRangeType::Circle;
            s.TargetArgs.R1 = eatReach ? "300" : "0";
            s.TargetArgs.Team = "10";
            s.TargetArgs.Count = 1;
        }
        w.config->ActiveSkill.push_back(s);
    }
}

// Every cast of the bug as "skill@path index", until it is gone or 400 frames have passed.
std::vector<std::string> Casts(FlowWorld& w, Monster& bug) {
    std::vector<std::string> casts;
    for (ActiveSkillBase* s : bug.ActiveSkills) {
        auto* skill = dynamic_cast<ActiveSkill*>(s);
        const int32_t id = s->ActiveSkillDefine->id;
        skill->OnSkillStart.Add([&casts, &w, &bug, id] {
            const int32_t idx = w.battle().Map->InPathIndex(BattleFunc::ToFixVector2(bug.Prop->Pos()));
            casts.push_back(std::to_string(id) + "@" + std::to_string(idx));
        });
    }
    for (int32_t n = 0; n < 400 && !bug.IsDead; ++n) w.Steps(1);
    return casts;
}

TEST(SandBug, SurfacesEveryFewCellsAndOnTheLastTwoThenSwallowsTheHero) {
    FlowWorld w;
    SandBugWorld(w, {kMove, kFirst, kEat, kLast});
    w.Make();
    Monster* bug = Spawn(w, Monster::SandBugID, 0, flowtest::kRoadY);
    int32_t announced = 0;
    bug->OnDead.Add([&] { ++announced; });
    // Cells 3 and 6 after three cells each; 7 is too close to 6, but 8 is within the last two.
    // The hero is out of reach until 8, so the eating skill is skipped before.
    EXPECT_EQ(Casts(w, *bug), (std::vector<std::string>{"303510@3", "303520@3", "303540@3", "303510@6", "303520@6",
                                                        "303540@6", "303510@8", "303520@8", "303530@8", "303540@8"}));
    // Put on the cell centre, then one frame's step on: the walk goes on in the frame it surfaced.
    EXPECT_EQ(bug->Prop->Pos().x, Fix64(8) + bug->Prop->MoveSpd * BattleDefine::FrameLen);
    // Gone with its death announced, the hero swallowed rather than hit: no damage, no "move end".
    EXPECT_TRUE(bug->IsDead);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(w.hero().Prop->Life, 20);
    EXPECT_TRUE(w.Logged("move end").empty());
}

TEST(SandBug, AMissingSkillLeavesItsStepOut) {
    struct Case {
        const char* name;
        std::vector<int32_t> rows;
        bool eatReach;
        std::vector<std::string> casts;
        int32_t life;  // the hero's at the end
    } cases[] = {
        // The whole routine, without the eating skill's target: the bug walks on into the hero.
        {"no one to eat",
         {kMove, kFirst, kEat, kLast},
         false,
         {"303510@3", "303520@3", "303540@3", "303510@6", "303520@6", "303540@6", "303510@8", "303520@8", "303540@8"},
         18},
        // Without the first and the last skill the routine goes on with the others.
        {"no first or last skill", {kMove, kEat}, true, {"303510@3", "303510@6", "303510@8", "303530@8"}, 20},
        // Without its move skill it never surfaces, and so never casts at all.
        {"no move skill", {kFirst, kEat, kLast}, true, {}, 18},
    };
    for (const Case& c : cases) {
        FlowWorld w;
        SandBugWorld(w, c.rows, c.eatReach);
        w.Make();
        Monster* bug = Spawn(w, Monster::SandBugID, 0, flowtest::kRoadY);
        EXPECT_EQ(Casts(w, *bug), c.casts) << c.name;
        EXPECT_TRUE(bug->IsDead) << c.name;
        EXPECT_EQ(w.hero().Prop->Life, c.life) << c.name;
    }
}

TEST(SandBug, TheRoutineSurvivesLeavingTheStateAndTheRunKeepsItsLastCell) {
    FlowWorld w;
    SandBugWorld(w, {kMove, kFirst, kEat, kLast}, false);
    w.Make();
    Monster* bug = Spawn(w, Monster::SandBugID, 0, flowtest::kRoadY);
    auto& run = *bug->Fsm->GetState<SandBugRunState>(static_cast<int32_t>(SandBugState::SandBugRun));
    auto& stand = *bug->Fsm->GetState<SandBugStandState>(static_cast<int32_t>(SandBugState::SandBugStand));
    int32_t n = 0;
    while (bug->Fsm->CurrentState() == static_cast<int32_t>(SandBugState::SandBugRun) && n++ < 100) w.Steps(1);
    EXPECT_EQ(run.prevPathIdx, 3);
    // Casting 303510, then 303520 from the routine's first step; the step is kept across casts.
    w.Steps(2);
    EXPECT_EQ(bug->Fsm->CurrentState(), static_cast<int32_t>(SandBugState::Skill));
    EXPECT_EQ(stand.step, 1);
    EXPECT_FALSE(stand.eatHero);
    while (bug->Fsm->CurrentState() != static_cast<int32_t>(SandBugState::SandBugRun) && n++ < 100) w.Steps(1);
    EXPECT_EQ(stand.step, 0);
}

TEST(MonsterWalk, ARandomPointPastTheLaneIsLoggedAndTakenAtItsLastPoint) {
    FlowWorld w;
    w.Make();
    Monster* m = Spawn(w, flowtest::kRandomWalker, 0, flowtest::kRoadY);
    auto& run = *m->Fsm->GetState<MonsterRunState>(static_cast<int32_t>(MonsterState::MonsterRun));
    const size_t count = run.allWayPoint->size();
    const FixVector2 last = run.allWayPoint->back();
    base::LogCapture log;
    w.Draws();
    const FixVector2 p = run.GetRandomPos(static_cast<int32_t>(count) + 5);
    EXPECT_EQ(w.Draws(), 2);  // dx and dy, as for a point on the lane
    EXPECT_TRUE(log.Contains("GetRandomPos: cnt" + std::to_string(count) + " index" + std::to_string(count + 5)));
    const Fix64 reach = Fix64::FromRaw(1900);
    EXPECT_LE(Fix64::Abs(p.x - last.x), reach);
    EXPECT_LE(Fix64::Abs(p.y - last.y), reach);
    // Within the list: no line.
    log.Clear();
    run.GetRandomPos(static_cast<int32_t>(count) - 1);
    EXPECT_FALSE(log.Contains("GetRandomPos"));
}

}  // namespace
