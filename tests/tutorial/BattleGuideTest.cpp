// The battle's guide hooks on sample battles made through the facade with the hooks' maker
// installed, and a test stand-in of the battle screen's view: waits, direct changes, the scripted
// boss, the hero-skill teaching, the forbidden cells, the input resets, and that a battle is
// reproduced with the hook calls and only with them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/run/BattleRun.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/ActiveSkill.h"
#include "config/Config.h"
#include "core/ClientRoot.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "tests/tutorial/SampleBattles.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideManager.h"
#include "tutorial/graph/GuideAgent.h"

namespace {

// The battle screen and its input as the hooks see them.
class FakeBattleView : public GuideBattleView {
public:
    // A test may set this field directly to put the view in a state silently; Change also raises
    // the event.
    int32_t state = kNormal;
    base::Event<int32_t> changed;
    std::vector<std::string> calls;
    Unit* touched = nullptr;
    Unit* followed = nullptr;

    // The state is stored before the event is raised, so a listener that asks InputState sees the
    // new value.
    void Change(int32_t s) {
        state = s;
        changed.Raise(s);
    }
    int32_t InputState() const override { return state; }
    base::Event<int32_t>& InputStateChanged() override { return changed; }
    // The call is logged before the state changes, so whatever a listener does in answer lands
    // after it in the log.
    void TapWithoutGesture() override {
        calls.push_back("tap");
        Change(kNormal);
    }
    // This leaves the view in kSelectHero, not kNormal, so a dragged hero needs CancelMove as a
    // second step to get back to normal.
    void DragHeroToSelectHero() override {
        calls.push_back("selectHero");
        Change(kSelectHero);
    }
    void CancelMove() override {
        calls.push_back("cancelMove");
        Change(kNormal);
    }
    // The coordinates are cut to whole numbers so that the entry compares as plain text, such as
    // "endDragSkill 0 0".
    void EndDragSkill(float x, float y) override {
        calls.push_back("endDragSkill " + std::to_string(static_cast<int>(x)) + " " +
                        std::to_string(static_cast<int>(y)));
        Change(kNormal);
    }
    void SelectTower(Tower*) override {
        calls.push_back("selectTower");
        Change(kSelectTower);
    }
    // The gesture is ignored: a test chooses what lies under the finger by setting touched, and
    // null stands for a touch on no unit.
    Unit* GetTouchUnit(const engine::Gesture&) override { return touched; }
    void NormalTap(const engine::Gesture&) override { calls.push_back("normalTap"); }
    void SetCanControlCamera(bool can) override { calls.push_back(can ? "camera on" : "camera off"); }
    void HideBattleInfoPage() override { calls.push_back("hideInfo"); }
    // The flag is not logged, so the entry tells that the call came but not which value it
    // carried.
    void SetUINodeVisible(bool) override { calls.push_back("showControls"); }
    engine::Camera* BattleCamera() override { return nullptr; }
    // The unit is kept in a field and not in calls, so tests that compare the whole call list are
    // not disturbed by it.
    void Follow(Unit* unit) override { followed = unit; }
    void JumpTo(float, float, float) override { calls.push_back("jump"); }
    engine::GameObject* BattleRoot() override { return nullptr; }
    engine::GameObject* MapViewObject() override { return nullptr; }
    engine::GameObject* UnitModel(Unit*) override { return nullptr; }
    void SetPathVisible(bool) override {}
    engine::Vector3 LookAt() const override { return lookAt; }
    void SetLookAt(engine::Vector3 p) override { lookAt = p; }
    float Distance() const override { return distance; }
    void SetDistance(float d) override { distance = d; }
    void SetSmoothing(bool s) override { smoothing = s; }
    engine::GameObject* CameraObject() override { return nullptr; }
    engine::GameObject* HeroViewObject() override { return nullptr; }
    engine::Vector3 lookAt;
    float distance = 0;
    bool smoothing = true;
};

class BattleGuideTest : public ::testing::Test {
protected:
    static std::unique_ptr<BattleRun> Run(const std::string& name = "campaign-1011", bool withGuide = true) {
        return samplebattles::Run(name, withGuide);
    }
    static BattleGuide& Guide(BattleRun& run, size_t side = 0) { return samplebattles::Guide(run, side); }
    // The skill lessons' start: one frame run, then the scripted boss (the sample tables have no
    // monster 54, so the boss is the one the spawn made).
    static std::unique_ptr<BattleRun> RunWithBoss() {
        auto run = Run();
        run->Step();
        Guide(*run).DoSpawnBoss(5001, 0);
        return run;
    }

    // The hooks reach the view through the guide manager, which the screen offers it to.
    void SetUp() override {
        guides = engine::GameObject::Create("guides")->AddComponent<GuideManager>();
        guides->m_battleView.Set(&view);
    }

    // Members are built in the order they are declared, so the engine exists before SetUp creates
    // a game object, and it is destroyed after the view.
    engine::Engine engine;
    // The component belongs to its game object; the fixture borrows the pointer and does not
    // delete it.
    GuideManager* guides = nullptr;
    FakeBattleView view;
};

// Two battles of the same sample advance in lockstep, one with the hooks and one without. Equal
// hashes show that hooks nobody calls leave the simulation's state alone.
TEST_F(BattleGuideTest, AnIdleGuideChangesNothingFrameByFrame) {
    auto with = Run();
    auto without = Run("campaign-1011", false);
    // These two checks make the comparison meaningful: the first battle really has a guide and the
    // second has none.
    ASSERT_NE(BattleGuide::Of(&with->Side()), nullptr);
    EXPECT_EQ(BattleGuide::Of(&without->Side()), nullptr);
    for (int32_t frame = 0; frame < 300; ++frame) {
        // The hash is compared before the step, so frame 0 covers the freshly made battles. The
        // assert stops at the first frame that differs, since later ones would only repeat the
        // news.
        ASSERT_EQ(with->StateHash(), without->StateHash()) << "frame " << frame;
        with->Step();
        without->Step();
    }
}

TEST_F(BattleGuideTest, DirectHooksAreReproducedOnlyWithTheSameCallsAtTheSameFrames) {
    // The calls at known frames: gold, the spawn pause and its end, a tower buff.
    auto play = [](BattleRun& run, bool hooks) {
        std::vector<uint64_t> hashes;
        for (int32_t frame = 0; frame < 240; ++frame) {
            // The hooks are called before the step of their frame, so the gold first shows in
            // hashes[10]; the ten hashes before it are those of a run without calls.
            if (hooks && frame == 10) Guide(run).AddGold(50);
            if (hooks && frame == 20) Guide(run).PauseTimer(true);
            // With the pause set before frame 20 and lifted before frame 120, the 100 steps of
            // frames 20 to 119 run with spawning held.
            if (hooks && frame == 120) Guide(run).PauseTimer(false);
            run.Step();
            hashes.push_back(run.StateHash());
        }
        return hashes;
    };
    // Each play needs a battle of its own, because playing advances it by 240 frames.
    auto a = Run();
    auto b = Run();
    auto c = Run();
    const auto first = play(*a, true);
    EXPECT_EQ(first, play(*b, true));
    // Whole histories are compared: equality needs all 240 hashes to match, while one differing
    // frame is enough for this check.
    EXPECT_NE(first, play(*c, false));
}

TEST_F(BattleGuideTest, AddGoldAddsExactlyThatManyWholeUnits) {
    auto run = Run();
    run->Step();
    // The gold is read right before the call and no step runs between, so income from the battle
    // cannot blur the difference.
    const Fix64 before = run->Side().Gold();
    Guide(*run).AddGold(50);
    EXPECT_EQ(run->Side().Gold(), before + Fix64(50));
}

TEST_F(BattleGuideTest, WaitsFireOnceOnTheirOwnEvent) {
    auto run = Run();
    Battle& battle = run->Side();
    BattleGuide& guide = Guide(*run);
    int waves = 0;
    // The events are dispatched by hand, without stepping the battle. The callback counts into a
    // local by reference, so that local has to outlive the dispatches.
    guide.WaitWaveEnd(3, [&] { ++waves; });
    battle.BattleEvent->DispatchWaveEnd(2);
    EXPECT_EQ(waves, 0);
    battle.BattleEvent->DispatchWaveEnd(3);
    // The repeated wave 3 shows that the wait is gone after its first hit; wave 4 shows that later
    // waves do not count either.
    battle.BattleEvent->DispatchWaveEnd(3);
    battle.BattleEvent->DispatchWaveEnd(4);
    EXPECT_EQ(waves, 1);

    // The done action runs before the tower is recorded.
    Tower* tower = run->PlaceTower(10101, BattleGrid(1, 1));
    ASSERT_NE(tower, nullptr);
    // It starts as true so that the check below passes only if the action has run and found no
    // tower under key 1.
    bool recordedInDone = true;
    guide.TechBuildTower(1, [&] { recordedInDone = guide.towers.count(1) != 0; });
    battle.BattleEvent->DispatchTowerBuild(tower);
    EXPECT_FALSE(recordedInDone);
    // Once the dispatch has returned, the tower is found under the number given to TechBuildTower.
    EXPECT_EQ(guide.towers.at(1), tower);

    // A second skill use after the first reaches nothing.
    int skills = 0;
    guide.TechSkill2([&] { ++skills; });
    bool cancel = false;
    // A null skill is enough here: this wait counts the use itself and leaves cancel as it was.
    battle.BattleEvent->DispatchHeroUseSkill(nullptr, cancel);
    battle.BattleEvent->DispatchHeroUseSkill(nullptr, cancel);
    EXPECT_EQ(skills, 1);
    EXPECT_FALSE(cancel);
}

TEST_F(BattleGuideTest, TechMoveHeroFiresOnlyOnSelectHeroWithoutMovePoints) {
    auto run = Run();
    run->Step();
    Hero* hero = run->Side().Hero;
    ASSERT_NE(hero, nullptr);
    int done = 0;
    Guide(*run).TechMoveHero([&] { ++done; });
    // With 3 move points left, selecting the hero does not fire the action. With 0 points,
    // dragging does not either; both conditions have to hold together.
    hero->Prop->MovePoint(3);
    view.Change(GuideBattleView::kSelectHero);
    view.Change(GuideBattleView::kNormal);
    EXPECT_EQ(done, 0);
    hero->Prop->MovePoint(0);
    view.Change(GuideBattleView::kDragHero);
    EXPECT_EQ(done, 0);
    view.Change(GuideBattleView::kSelectHero);
    // The same state is raised again to show that the action ran once and its listener no longer
    // answers.
    view.Change(GuideBattleView::kSelectHero);
    EXPECT_EQ(done, 1);
}

TEST_F(BattleGuideTest, PauseTimerStopsBothSpawnersOfARobotPair) {
    auto run = Run("pvp-robot-pair");
    ASSERT_EQ(run->SideCount(), 2u);
    // The call goes to the guide of side 0, yet the spawner of side 1 has to stop as well.
    Guide(*run).PauseTimer(true);
    EXPECT_TRUE(run->Side(0).SpawnManager->PauseSpawn);
    EXPECT_TRUE(run->Side(1).SpawnManager->PauseSpawn);
    Guide(*run).PauseTimer(false);
    EXPECT_FALSE(run->Side(1).SpawnManager->PauseSpawn);
}

TEST_F(BattleGuideTest, TheBossSpawnsDistRoadCellsBehindTheHeroClampedToTheRoad) {
    auto run = Run();
    run->Step();
    Battle& battle = run->Side();
    const auto& path = battle.Map->Path();
    ASSERT_GT(path.size(), 10u);
    // The hero is put on road cell 10 to make the sums easy: 10 - 4 = 6, 10 - 20 = -10 is clamped
    // to 0, and 10 + 100 = 110 is clamped to the last valid index.
    battle.Hero->MoveTo(path[10]);
    // The road lies in the ground plane, so the cell is looked up from the position's x and z; y
    // is the height.
    ASSERT_EQ(battle.Map->InPathIndex(FixVector2(battle.Hero->Prop->Pos().x, battle.Hero->Prop->Pos().z)), 10);
    BattleGuide& guide = Guide(*run);
    EXPECT_EQ(guide.BossSpawnIndex(4), 6);
    EXPECT_EQ(guide.BossSpawnIndex(20), 0);
    // Unless the road ends before index 110, the last check would not reach the upper clamp at
    // all.
    ASSERT_LT(battle.Map->ValidEndIndex(), 110);
    EXPECT_EQ(guide.BossSpawnIndex(-100), battle.Map->ValidEndIndex());
}

TEST_F(BattleGuideTest, SpawnBossOfAStandingHeroSpawnsAtOnceFollowedAndArmsTheSkillAction) {
    auto run = Run();
    run->Step();
    Battle& battle = run->Side();
    const int32_t monster = 5001;
    ASSERT_NE(battle.Config().GetMonsterByid(monster), nullptr);
    // The count is taken first, so the check can show that exactly one monster was added, without
    // a step in between.
    const size_t before = battle.Monsters.size();
    // The state is set without an event, so the change to kNormal below has to come from SpawnBoss
    // itself.
    view.state = GuideBattleView::kSelectTower;
    BattleGuide& guide = Guide(*run);
    guide.SpawnBoss(monster, 4, true);
    ASSERT_NE(guide.boss, nullptr);
    EXPECT_EQ(battle.Monsters.size(), before + 1);
    EXPECT_EQ(view.followed, guide.boss);
    EXPECT_EQ(view.state, GuideBattleView::kNormal) << "the input state was reset";
    auto* first = dynamic_cast<ActiveSkill*>(battle.Hero->ActiveSkills.front());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetAction(BattleGuide::kBossSkillAction), nullptr);
}

TEST_F(BattleGuideTest, SpawnBossWhileTheHeroWalksWaitsForTheFrameHeStops) {
    auto run = Run();
    run->Step();
    Battle& battle = run->Side();
    Hero* hero = battle.Hero;
    // A walk of one cell off the road, as a recorded move starts it.
    const BattleGrid at = hero->Prop->GridPos;
    // The route gets the first neighbour that is off the road and costs less than 1000 move
    // points; once it holds a cell, the others are skipped.
    std::vector<BattleGrid> route;
    for (BattleGrid next : {BattleGrid(at.x + 1, at.y), BattleGrid(at.x - 1, at.y), BattleGrid(at.x, at.y + 1),
                            BattleGrid(at.x, at.y - 1)})
        if (route.empty() && !battle.Map->IsOnPath(next) && battle.Map->GetCostMovePoint(next) < 1000)
            route.push_back(next);
    ASSERT_FALSE(route.empty());
    // The map is given the route's address, so the vector is kept alive to the end of the test.
    battle.Map->Move(&route);
    hero->Fsm->ForceChangeState(HeroState::HeroRun, StateArgs{std::any(false)});
    // If the hero were already standing, the boss would spawn at once and the waiting part would
    // go untested.
    ASSERT_NE(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));

    BattleGuide& guide = Guide(*run);
    guide.SpawnBoss(5001, 4, true);
    EXPECT_EQ(guide.boss, nullptr);
    auto* first = dynamic_cast<ActiveSkill*>(hero->ActiveSkills.front());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetAction(BattleGuide::kBossSkillAction), nullptr) << "the skill action at once";
    int32_t frames = 0;
    // The limit of 600 frames turns a hero who never stops into a failed assert below and not into
    // an endless loop.
    while (!guide.boss && frames < 600) {
        run->Step();
        ++frames;
        if (!guide.boss) {
            // A frame that ends with the hero standing and no boss fails, so the boss has to
            // appear in the very step in which he stops.
            ASSERT_NE(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand)) << frames;
        }
    }
    ASSERT_NE(guide.boss, nullptr);
    EXPECT_EQ(hero->Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));
    EXPECT_EQ(view.followed, guide.boss);
}

TEST_F(BattleGuideTest, TechSkill1CancelsHeroThreesMissesAndEndsOnACastOnTheBoss) {
    auto run = RunWithBoss();
    Battle& battle = run->Side();
    Monster* boss = Guide(*run).boss;
    ASSERT_NE(boss, nullptr);
    ActiveSkillBase* skill = battle.Hero->ActiveSkills.front();

    // Any hero but 3: the first cast ends the loop and goes ahead.
    {
        BattleGuide& guide = Guide(*run);
        guide.TechSkill1();
        EXPECT_EQ(view.followed, boss);
        // Empty targets stand for a cast that hits nothing. For this hero even such a miss goes
        // ahead and ends the lesson.
        skill->Targets.clear();
        bool cancel = false;
        battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
        EXPECT_FALSE(cancel);
        // The flag goes in by reference and the handler may set it, so it is cleared before each
        // dispatch; otherwise an earlier answer could pass for a new one.
        cancel = false;
        battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
        EXPECT_FALSE(cancel) << "the handler left after the first cast";
    }
    // Hero 3: a miss is cancelled and the handler stays; a cast on the boss goes ahead and ends it.
    table::HeroDefine three = *battle.Hero->Prop->HeroDefine;
    // The hero's record is copied and only the copy's id is changed, so the battle's own table
    // entry stays as it was.
    three.id = BattleGuide::kTeachHeroId;
    const table::HeroDefine* own = battle.Hero->Prop->HeroDefine;
    battle.Hero->Prop->HeroDefine = &three;
    BattleGuide& guide = Guide(*run);
    guide.TechSkill1();
    bool cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_TRUE(cancel);
    cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_TRUE(cancel) << "the handler stays";
    skill->Targets = {boss};
    cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_FALSE(cancel);
    // The targets are emptied again on purpose: a miss would be cancelled if the handler were
    // still there, so a cast that goes ahead proves the lesson is over.
    skill->Targets.clear();
    cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_FALSE(cancel) << "the loop ended";
    // The hero holds a pointer to a local record, which dies before the battle does, so his own
    // record is put back before the test ends.
    battle.Hero->Prop->HeroDefine = own;
}

// The root as the battle guide finds it: the object that carries the graph tutorial's runner.
class AgentRoot : public ClientRoot {
public:
    // Making the object installs it as the current root, and the base class's Instance points to
    // it for the rest of the test.
    AgentRoot() : root(engine::GameObject::Create("root")) { Instance = this; }
    // The pointer is cleared only if it still names this object, so a root installed later is not
    // dropped by mistake.
    ~AgentRoot() override {
        if (Instance == this) Instance = nullptr;
    }
    void AddAdsController() override {}
    void RemoveAdsController() override {}
    engine::GameObject* RootObject() override { return root; }
    engine::GameObject* root;

protected:
    void Restart() override {}
};

TEST_F(BattleGuideTest, TheGraphsSkillLessonCancelsMissesAndTellsTheRunnersBlackboardOfTheCastOnTheBoss) {
    auto run = RunWithBoss();
    Battle& battle = run->Side();
    Monster* boss = Guide(*run).boss;
    ASSERT_NE(boss, nullptr);
    ActiveSkillBase* skill = battle.Hero->ActiveSkills.front();
    AgentRoot root;
    // The agent has to sit on the root object itself, since that is where the lesson looks for the
    // blackboard to write to.
    auto* agent = root.root->AddComponent<XFlow::GuideAgent>();
    agent->graph = std::make_unique<XFlow::Graph>();
    // This is a reference into the graph's blackboard, so it shows later writes but holds only
    // while the agent keeps this graph.
    const auto& data = agent->graph->GetBlackboard().DataSource();

    int32_t done = 0;
    // The callback runs for a miss as well as for the hit: done is 1 after the cancelled cast and
    // 2 after the one on the boss.
    Guide(*run).TechSkill([&] { ++done; });
    EXPECT_EQ(view.followed, boss);
    skill->Targets.clear();
    bool cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_TRUE(cancel) << "a miss";
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(data.contains("UseSkill"));
    skill->Targets = {boss};
    cancel = false;
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(done, 2);
    // The assert comes first because at() throws on a missing key. The value is compared as text,
    // the form a true bool variable gives.
    ASSERT_TRUE(data.contains("UseSkill"));
    EXPECT_EQ(data.at("UseSkill")->ToString(), "True");
    cancel = false;
    skill->Targets.clear();
    battle.BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_FALSE(cancel) << "the lesson ended";
    EXPECT_EQ(done, 2);
    skill->Targets.clear();
}

TEST_F(BattleGuideTest, ForbiddenCellsRefuseOnlyTheirCellsAndRunTheRefusal) {
    auto run = Run();
    BattleGuide& guide = Guide(*run);
    EXPECT_FALSE(guide.BuildInForbidPosition(1, 1)) << "nothing forbidden";
    int refused = 0;
    guide.ForbidBuild({FixVector2(Fix64(1), Fix64(1)), FixVector2(Fix64(6), Fix64(8))}, [&] { ++refused; });
    EXPECT_TRUE(guide.BuildInForbidPosition(6, 8));
    // Cell (1, 2) shares its x with the forbidden (1, 1), so a cell is refused only when both
    // coordinates match.
    EXPECT_FALSE(guide.BuildInForbidPosition(1, 2));
    EXPECT_EQ(refused, 1);
    // The single entry belongs to the refusal on (6, 8); the two allowed cells logged no call.
    EXPECT_EQ(view.calls, std::vector<std::string>{"showControls"});
    guide.ClearForbidBuild();
    EXPECT_FALSE(guide.BuildInForbidPosition(1, 1));
}

TEST_F(BattleGuideTest, ResetBattleStateEndsEachSelectionOrDrag) {
    auto run = Run();
    BattleGuide& guide = Guide(*run);
    // One row holds the state the reset starts from and the view calls expected, in order. The
    // dragged hero needs two calls, because the first one leaves him selected; kNormal needs none.
    struct Case {
        int32_t from;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {GuideBattleView::kDragHero, {"selectHero", "cancelMove"}},
        {GuideBattleView::kSelectHero, {"cancelMove"}},
        {GuideBattleView::kSelectTower, {"tap"}},
        {GuideBattleView::kDragSkill, {"endDragSkill 0 0"}},
        {GuideBattleView::kNormal, {}},
    };
    for (const Case& c : cases) {
        view.calls.clear();
        // The state is set without an event, so what the log shows comes from the reset alone.
        view.state = c.from;
        guide.ResetBattleState();
        EXPECT_EQ(view.calls, c.calls) << c.from;
        EXPECT_EQ(view.state, GuideBattleView::kNormal) << c.from;
    }
}

TEST_F(BattleGuideTest, FollowTowerWaitsForATapOnTheRecordedTower) {
    auto run = Run();
    BattleGuide& guide = Guide(*run);
    Tower* tower = run->PlaceTower(10101, BattleGrid(1, 1));
    Tower* other = run->PlaceTower(10101, BattleGrid(3, 1));
    ASSERT_TRUE(tower && other);
    engine::GameObject& tips = *engine::GameObject::Create("tips");
    int done = 0;
    guide.FollowTower(&tips, 2, 0, 0, 0, [&] { ++done; });
    EXPECT_FALSE(static_cast<bool>(guide.onTouchUp)) << "no tower under key 2: nothing set up";
    // The tower is recorded by hand under key 2, the place where a finished TechBuildTower would
    // put it.
    guide.towers[2] = tower;
    guide.FollowTower(&tips, 2, 10, 20, 45, [&] { ++done; });
    engine::Gesture gesture;
    // Neither the wrong tower nor a touch on no unit ends the wait, and the tip stays visible
    // through both.
    view.touched = other;
    guide.TouchUp(gesture);
    view.touched = nullptr;
    guide.TouchUp(gesture);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(tips.activeSelf());
    view.touched = tower;
    guide.TouchUp(gesture);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tips.activeSelf());
    // Three touches have come by now and one tap is logged, so only the touch on the recorded
    // tower was passed on to the view.
    EXPECT_EQ(view.calls, std::vector<std::string>{"normalTap"});
    guide.TouchUp(gesture);
    EXPECT_EQ(done, 1);
}

}  // namespace
