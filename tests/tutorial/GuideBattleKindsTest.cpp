// The Wait and Start kinds and the campaign-map, museum and scene kinds, run by the guide manager
// on the panel test kit: what each waits for and what releases it, the switches, the map and
// museum views they reach, and that a malformed or unplaceable step never stops the guide.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/PveMapViews.h"
#include "player/CardSetSystem.h"
#include "tests/tutorial/GuideFixture.h"
#include "tests/tutorial/SampleBattles.h"
#include "tutorial/GuideMuseumView.h"

namespace {

using namespace guidetest;

// It keeps the last value of each switch the steps can flip. The starting values are the opposite
// of what a lock sets, so a step that does nothing is noticed.
struct FakeMapTouch : PveMapTouchView {
    bool movable = true, locked = false, overview = false;
    std::vector<float> camera;
    engine::Camera* MapCamera() const override { return nullptr; }
    void LookAt(engine::Transform&, float) override {}
    bool LooAtLandCenter(int32_t, float) override { return false; }
    void SetMovable(bool flag) override { movable = flag; }
    void LockMap(bool flag) override { locked = flag; }
    void SetLockOverview(bool flag) override { overview = flag; }
    // A new position replaces the old one, so the vector holds the last call as x, y and distance
    // and is empty if none came.
    void SetCameraPos(float x, float y, float dist) override { camera = {x, y, dist}; }
};

struct FakeMuseum : GuideMuseumView {
    std::vector<int32_t> tourists;
    bool lockCamera = false, lockClick = false;
    std::vector<float> camera;
    void SetCameraPos(float x, float y, float dist) override { camera = {x, y, dist}; }
    void SetLockCamera(bool v) override { lockCamera = v; }
    void SetLockClick(bool v) override { lockClick = v; }
    void CreateTourist(int32_t id, int32_t, int32_t, std::function<void()> afterFinish) override {
        tourists.push_back(id);
        // The callback runs before CreateTourist returns, so a step waiting for the tourist is
        // released in the same call.
        if (afterFinish) afterFinish();
    }
};

class GuideBattleKinds : public GuideFixture {
protected:
    GuideBattleKinds() {
        cards = kit.root()->AddComponent<CardSetSystem>();
        pve->m_touch_view.Set(&touch);
        // The museum view is attached to the manager itself, so each new manager needs it again.
        // The function is kept for those made later and called once here for the one that already
        // exists.
        onFreshGuide = [this](GuideManager& g) { g.m_museumView.Set(&museum); };
        onFreshGuide(*guide);
    }
    // The fake is a member of this class and dies before the base fixture's objects, so the map's
    // pointer to it is cleared first.
    ~GuideBattleKinds() override { pve->m_touch_view.Set(nullptr); }
    // One guide of raw steps, then the point "after", started at once.
    void Run(const std::vector<std::pair<GuideEventType, std::string>>& steps,
             const std::function<void()>& prepare = {}) {
        // A fresh manager each time: an executed guide does not start again.
        FreshGuide();
        kit.Step();
        // This runs once the new manager exists and before its guide starts, so a test can set
        // fields on the manager that will run the steps.
        if (prepare) prepare();
        GuideConfig config;
        GuideModel* g = Guide(config, 30, {{GuideTrigger::ClickTower, 0}});
        for (const auto& [kind, text] : steps)
            g->steps.push_back(GuideEvent{g->step_id++, static_cast<int32_t>(kind), text});
        Point(g, "after");
        guide->LoadGuideConfig(std::move(config));
        // The record of sent events is emptied just before the start, so the points counted
        // afterwards come from this guide alone.
        kit.sink().sent.clear();
        // The guide is triggered by a click on a tower, so this call starts it; the three frames
        // that follow let steps that do not wait run through.
        guide->OnClickTower();
        kit.Step(3);
    }
    // The comparison is with the whole list: a guide that is still waiting gives an empty list,
    // and one that reported a further point does not pass either.
    bool WentOn() { return EventPoints() == std::vector<std::string>{"after"}; }

    CardSetSystem* cards = nullptr;
    FakeMapTouch touch;
    FakeMuseum museum;
};

TEST_F(GuideBattleKinds, PanelWaitsWhoseConditionHoldsGoOnAtOnce) {
    kit.Open(UIPanel::Main);
    kit.Step();
    // Kind 1 waits for a panel to be open and kind 2 for it to be closed. Main is open and
    // HeroList is not, so both hold from the start.
    Run({{GuideEventType::Wait, "1," + std::to_string(static_cast<int32_t>(UIPanel::Main))}});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(LogCount("自动通过"), 1u);
    Run({{GuideEventType::Wait, "2," + std::to_string(static_cast<int32_t>(UIPanel::HeroList))}});
    EXPECT_TRUE(WentOn());
    // The log is not emptied between runs, so the count is the total over both guides.
    EXPECT_EQ(LogCount("自动通过"), 2u);

    // A closed panel: the guide waits until it opens.
    Run({{GuideEventType::Wait, "1," + std::to_string(static_cast<int32_t>(UIPanel::HeroList))}});
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(EventPoints().empty());
    kit.Open(UIPanel::HeroList);
    kit.Step(3);
    EXPECT_TRUE(WentOn());
}

TEST_F(GuideBattleKinds, CampaignClickWaits) {
    Run({{GuideEventType::Wait, "7,3"}});
    // CanClickPve is more than a question: asked about the awaited level, it also counts as the
    // click that releases the wait. Level 4 is therefore tried first, and the guide must still be
    // waiting afterwards.
    EXPECT_FALSE(guide->CanClickPve(4)) << "other levels refused";
    kit.Step(3);
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(guide->CanClickPve(3));
    kit.Step(3);
    EXPECT_TRUE(WentOn());

    // Kind 6 waits for the same level as kind 7, but leaves the other levels open to clicks.
    Run({{GuideEventType::Wait, "6,3"}});
    EXPECT_TRUE(guide->CanClickPve(4)) << "other levels stay clickable";
    kit.Step(3);
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(guide->CanClickPve(3));
    kit.Step(3);
    EXPECT_TRUE(WentOn());
}

TEST_F(GuideBattleKinds, MuseumPickupReleasesOnTheCountAndResets) {
    Run({{GuideEventType::Wait, "16,3"}});
    EXPECT_EQ(LogCount("wait MuseumPickup"), 1u);
    // Two of the three pickups leave the guide waiting; the third releases it.
    guide->OnMuseumPickup();
    guide->OnMuseumPickup();
    kit.Step(3);
    EXPECT_TRUE(guide->waiting);
    guide->OnMuseumPickup();
    kit.Step(3);
    EXPECT_TRUE(WentOn());
    // Both the goal and the running count go back to 0, so a later wait does not start with old
    // pickups.
    EXPECT_EQ(guide->m_museum_pickup_count, 0);
    EXPECT_EQ(guide->m_museum_pickup_current, 0);
}

TEST_F(GuideBattleKinds, CardSetOfAHeldTypeAndTheTouristGoOnAtOnce) {
    cards->SetDefaultCardSet(std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001}, std::vector<int32_t>{1, 2}));
    // The default set made above already holds tower type 2, so there is nothing to wait for.
    Run({{GuideEventType::Wait, "9,2"}});
    EXPECT_TRUE(WentOn());
    // The first number after the kind is the tourist's id, 7, which the fake records. The fake
    // also finishes at once, and that releases the step.
    Run({{GuideEventType::Wait, "18,7,3,4"}});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(museum.tourists, std::vector<int32_t>{7});
}

TEST_F(GuideBattleKinds, SwitchesOfTheCampaignMapMuseumAndTeam) {
    cards->SetDefaultCardSet(std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001}, std::vector<int32_t>{1, 2}));
    // The present value is remembered instead of a fixed one, so the check says that the step
    // leaves the switch alone whatever its default is.
    const bool victor = guide->VictorMove;
    Run({{GuideEventType::Start, "22"}});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(guide->VictorMove, victor) << "EnterBigLevel changes nothing";

    Run({{GuideEventType::Start, "9,True"},
         {GuideEventType::Start, "10,true"},
         {GuideEventType::LockPve, "2"},
         {GuideEventType::MovePveCamera, "(1.0, 2.0, 3.0)"},
         {GuideEventType::Start, "30,TRUE"},
         {GuideEventType::Start, "34,True"},
         {GuideEventType::MoveMuseumCamera, "(4.0, 5.0, 6.0)"},
         {GuideEventType::UnderBattle, "3"},
         {GuideEventType::Start, "27,False"},
         {GuideEventType::Start, "11,5"}});
    // All ten steps are over within the few frames that Run steps, so none of them holds the
    // guide. The flags are spelt True, true and TRUE to show that case does not matter.
    EXPECT_TRUE(WentOn());
    // The step's flag is the reverse of the view's: True freezes the camera, which means movable
    // is false.
    EXPECT_FALSE(touch.movable) << "the campaign camera is frozen";
    EXPECT_TRUE(touch.locked);
    EXPECT_TRUE(touch.overview) << "LockPve 2 locks like 1";
    EXPECT_EQ(touch.camera, (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(museum.lockCamera);
    EXPECT_TRUE(museum.lockClick);
    EXPECT_EQ(museum.camera, (std::vector<float>{4, 5, 6}));
    // UnderBattle takes a tower type out of the default set. Type 3 is not in {1, 2}, so the set
    // stays whole; the run below removes type 2 and leaves {1}.
    EXPECT_EQ(cards->GetDefaultCardSet()->m_towers, (std::vector<int32_t>{1, 2})) << "type 3 was not held";
    EXPECT_FALSE(guide->VictorMove);
    EXPECT_EQ(guide->pvp_guide_id, 5);

    // The manager is new, but the fakes and the card set keep what the run above did, so these
    // steps undo real changes.
    Run({{GuideEventType::Start, "9,False"}, {GuideEventType::LockPve, "0"}, {GuideEventType::UnderBattle, "2"}});
    EXPECT_TRUE(touch.movable);
    EXPECT_FALSE(touch.overview);
    EXPECT_EQ(cards->GetDefaultCardSet()->m_towers, std::vector<int32_t>{1});
}

// The list mixes empty texts, words in place of numbers, missing parts, unknown panels and kinds,
// and steps that are well formed but need a battle. Each has to be passed over, or the player
// would be stuck in a guide that cannot go on.
TEST_F(GuideBattleKinds, MalformedOrUnplaceableStepsArePassedOverWithoutAWait) {
    // No battle runs here, so every battle kind is unplaceable too.
    const std::vector<std::pair<GuideEventType, std::string>> cases = {
        {GuideEventType::Wait, ""},
        {GuideEventType::Wait, "x"},
        {GuideEventType::Wait, "1"},
        {GuideEventType::Wait, "1,a"},
        {GuideEventType::Wait, "1,99999"},
        {GuideEventType::Wait, "2,"},
        {GuideEventType::Wait, "3"},
        {GuideEventType::Wait, "3,1"},
        {GuideEventType::Wait, "4"},
        {GuideEventType::Wait, "5,x"},
        {GuideEventType::Wait, "6"},
        {GuideEventType::Wait, "7,a"},
        {GuideEventType::Wait, "8"},
        {GuideEventType::Wait, "9"},
        {GuideEventType::Wait, "10,"},
        {GuideEventType::Wait, "11,3"},
        {GuideEventType::Wait, "12,x"},
        {GuideEventType::Wait, "13"},
        {GuideEventType::Wait, "14"},
        {GuideEventType::Wait, "15,2"},
        {GuideEventType::Wait, "16,q"},
        {GuideEventType::Wait, "17"},
        {GuideEventType::Wait, "18,1,2"},
        {GuideEventType::Wait, "99,1"},
        {GuideEventType::Start, ""},
        {GuideEventType::Start, "0"},
        {GuideEventType::Start, "0,101"},
        {GuideEventType::Start, "0,999,1"},
        {GuideEventType::Start, "0,101,9"},
        {GuideEventType::Start, "2,maybe"},
        {GuideEventType::Start, "3"},
        {GuideEventType::Start, "4,True"},
        {GuideEventType::Start, "8,1"},
        {GuideEventType::Start, "11,x"},
        {GuideEventType::Start, "12"},
        {GuideEventType::Start, "14,(1.0)"},
        {GuideEventType::Start, "14,(1.0, 1.0)"},
        {GuideEventType::Start, "21,lots"},
        {GuideEventType::Start, "24,1"},
        {GuideEventType::Start, "26,0,0,1,2,3"},
        {GuideEventType::Start, "26,x"},
        {GuideEventType::Start, "33,1"},
        {GuideEventType::Start, "99"},
        {GuideEventType::MoveBattleCamera, "(1.0, 2.0)"},
        {GuideEventType::MoveBattleCamera, "(1.0, 2.0, 3.0)"},
        {GuideEventType::SpawnBoss, "5001"},
        {GuideEventType::SpawnBoss, "5001|3"},
        {GuideEventType::SpawnHelper, "1"},
        {GuideEventType::SpawnHelper, "1|2"},
        {GuideEventType::AssistMove, "1|x"},
        {GuideEventType::UnderBattle, ""},
        {GuideEventType::LockPve, "x"},
        {GuideEventType::MoveMuseumCamera, "1,2,3"},
        {GuideEventType::MovePveCamera, "()"},
    };
    for (const auto& c : cases) {
        // Each step gets a guide of its own, so one that stalls cannot hide the result of the
        // next; its text is printed on failure.
        Run({c});
        EXPECT_TRUE(WentOn()) << c.second;
        EXPECT_FALSE(guide->waiting) << c.second;
        guide->waiting = false;
    }
}

TEST_F(GuideBattleKinds, TheOpeningFadeHoldsTheGuideForTenSeconds) {
    Run({{GuideEventType::Step, ""}});
    // The two checks close in on the release: after 9.8 seconds the guide is still held, and after
    // 10.3 it has gone on.
    kit.StepSeconds(9.8);
    EXPECT_TRUE(EventPoints().empty());
    EXPECT_TRUE(guide->waiting);
    kit.StepSeconds(0.5);
    EXPECT_TRUE(WentOn());
}

TEST_F(GuideBattleKinds, TheAssistantWalksItsPairsAndEndsOnTheLastPoint) {
    // The text is a list of x and z values taken in pairs, so 2|7 is the point (2, 0, 7). Empty
    // pieces are skipped, and a last number without a partner is dropped: 2|7|4 ends at the first
    // point.
    struct Case {
        std::string points;
        std::vector<engine::Vector3> reached;
    };
    const Case cases[] = {
        {"2|7|4|7|4|9", {{2, 0, 7}, {4, 0, 7}, {4, 0, 9}}},
        {"2|7|4", {{2, 0, 7}}},
        {"|2||7|", {{2, 0, 7}}},
    };
    for (const Case& c : cases) {
        engine::GameObject* assistant = engine::GameObject::Create("assistant");
        // The start is one unit short of the first point, so even the shortest case needs a real
        // walk.
        assistant->transform()->SetLocalPosition(engine::Vector3(2, 0, 6));
        // The assistant is handed over in the prepare function because Run makes a new manager,
        // and a reference set earlier would belong to the old one.
        Run({{GuideEventType::AssistMove, c.points}},
            [&] { guide->assistGo = engine::Ref<engine::GameObject>(assistant); });
        EXPECT_TRUE(WentOn()) << "the step does not wait";
        std::vector<engine::Vector3> seen;
        for (int32_t frame = 0; frame < 400; ++frame) {
            // The position is read before each step. A point is noted when the assistant comes
            // within 0.05 of it, and not again while it is the last one noted, so lingering there
            // does not count twice.
            const engine::Vector3 at = assistant->transform()->localPosition();
            for (const engine::Vector3& point : c.reached)
                if (engine::Vector3::Distance(at, point) <= 0.05f &&
                    (seen.empty() || engine::Vector3::Distance(seen.back(), point) > 0.01f))
                    seen.push_back(point);
            kit.Step();
        }
        EXPECT_EQ(seen.size(), c.reached.size()) << c.points;
        const engine::Vector3 end = assistant->transform()->localPosition();
        // The end is compared exactly and not within the 0.05 used above, so the walk has to
        // finish on the point itself.
        EXPECT_EQ(end.x, c.reached.back().x) << c.points;
        EXPECT_EQ(end.z, c.reached.back().z) << c.points;
        engine::Object::DestroyImmediate(assistant);
    }
}

TEST_F(GuideBattleKinds, TheSceneHeroStopsWithinOneStepOfTheDoor) {
    engine::GameObject* hero = engine::GameObject::Create("hero");
    // The hero starts 5 units from the door along z and 0.15 above the ground, so the last check
    // can see the height change to 0.
    hero->transform()->SetLocalPosition(engine::Vector3(4, 0.15f, 8));
    guide->heroGo = engine::Ref<engine::GameObject>(hero);
    guide->StartCoroutine(guide->HeroMove());
    const engine::Vector3 door(4, 0, 13);
    float last = engine::Vector3::Distance(hero->transform()->localPosition(), door);
    int32_t still = 0;
    for (int32_t frame = 0; frame < 200 && still < 3; ++frame) {
        kit.Step();
        const float now = engine::Vector3::Distance(hero->transform()->localPosition(), door);
        // It counts frames in a row with exactly the same distance, and a frame that moves him
        // sets it back to 0. Three in a row mean he has stopped.
        still = now == last ? still + 1 : 0;
        last = now;
    }
    // If the 200 frames run out while he still moves, the count is below 3 and the test fails
    // here.
    EXPECT_EQ(still, 3) << "the hero stopped";
    // He may stop up to one step of 0.05 short of the door; the small extra allows for float
    // rounding.
    EXPECT_LE(last, 0.05f + 1e-4f);
    EXPECT_EQ(hero->transform()->localPosition().y, 0) << "on the ground";
}

// ---- the battle kinds on a sample battle held by the battle session ----------------------------

class GuideBattleSteps : public GuideBattleKinds {
protected:
    GuideBattleSteps() : run(samplebattles::Run()) {
        run->Step();
        // The session borrows a pointer to a battle that this fixture owns, and through it the
        // steps find a battle to act on.
        battles->m_battle = &run->Side();
    }
    // The pointer is cleared in the destructor's body, which runs before the member that owns the
    // battle is destroyed.
    ~GuideBattleSteps() override { battles->m_battle = nullptr; }
    Battle& battle() { return run->Side(); }
    BattleGuide& hooks() { return samplebattles::Guide(*run); }

    std::unique_ptr<BattleRun> run;
};

TEST_F(GuideBattleSteps, TheForbiddenBuildLoopRerunsOnTheCellAndEndsOnTheFirstTowerElsewhere) {
    Run({{GuideEventType::StartWhile, "1|(1.0, 1.0)"},
         {GuideEventType::AddGuideEventPoint, "body"},
         {GuideEventType::EndWhile, ""}});
    EXPECT_TRUE(guide->waiting);
    EXPECT_TRUE(EventPoints().empty());
    // The question is itself the refused build: it starts the loop's body, and the point "body"
    // appears once the frames below have run.
    EXPECT_TRUE(hooks().BuildInForbidPosition(1, 1)) << "the build on (1, 1) is refused";
    kit.Step(3);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"body"});
    // A build on a cell that is not forbidden does not run the body again, so "body" is still
    // there just once at the end.
    EXPECT_FALSE(hooks().BuildInForbidPosition(2, 1));
    Tower* tower = run->PlaceTower(10101, BattleGrid(2, 1));
    ASSERT_NE(tower, nullptr);
    // The loop hears of the tower through this event, dispatched by hand. It ends the loop, clears
    // the cells and leaves the tower recorded under key 0.
    battle().BattleEvent->DispatchTowerBuild(tower);
    kit.Step(3);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"body", "after"}));
    EXPECT_EQ(hooks().towers.at(0), tower);
    EXPECT_FALSE(hooks().BuildInForbidPosition(1, 1)) << "the cells are cleared";
}

TEST_F(GuideBattleSteps, ForbidBuildStartShowsTheRedTipOnARefusal) {
    Run({{GuideEventType::Start, "14,(1.0, 1.0)|(6.0, 8.0)"}});
    EXPECT_TRUE(WentOn());
    // The refusal is tried on the second cell of the list, so both parts of the text around the
    // bar must have been read.
    EXPECT_TRUE(hooks().BuildInForbidPosition(6, 8));
    EXPECT_EQ(testsupport::LastRedTip(*tipsController), "Guide_Say_0");
    // This guide runs on a new manager and still lifts the ban, because the forbidden cells are
    // kept by the battle's hooks.
    Run({{GuideEventType::Start, "15"}});
    EXPECT_FALSE(hooks().BuildInForbidPosition(6, 8));
}

TEST_F(GuideBattleSteps, TheHeroSkillLoopEndsOnTheCastThatHitsTheBoss) {
    // The boss has to be there before the loop starts, since the lesson is about a cast that hits
    // it.
    hooks().DoSpawnBoss(5001, 0);
    Monster* boss = hooks().boss;
    ASSERT_NE(boss, nullptr);
    // The lesson's hero.
    table::HeroDefine three = *battle().Hero->Prop->HeroDefine;
    three.id = BattleGuide::kTeachHeroId;
    const table::HeroDefine* own = battle().Hero->Prop->HeroDefine;
    battle().Hero->Prop->HeroDefine = &three;
    Run({{GuideEventType::StartWhile, "0|"},
         {GuideEventType::AddGuideEventPoint, "body"},
         {GuideEventType::EndWhile, ""}});
    ActiveSkillBase* skill = battle().Hero->ActiveSkills.front();
    // A cast without targets is a miss: it is cancelled and the loop's body runs once. The later
    // cast on the boss goes ahead and lets the guide leave the loop.
    skill->Targets.clear();
    bool cancel = false;
    battle().BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_TRUE(cancel);
    kit.Step(3);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"body"});
    skill->Targets = {boss};
    cancel = false;
    battle().BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_FALSE(cancel);
    kit.Step(3);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"body", "after"}));
    // The hero must not keep pointing at the local copy once the test returns, because the battle
    // lives on in the fixture.
    battle().Hero->Prop->HeroDefine = own;
}

TEST_F(GuideBattleSteps, BossNearWaitsForTheStandingHeroWithinTheDistance) {
    const auto& path = battle().Map->Path();
    ASSERT_GT(path.size(), 12u);
    battle().Hero->MoveTo(path[12]);
    // The hero stands on road cell 12 and the boss is put 5 cells behind him, on cell 7, outside
    // the awaited distance of 3.
    hooks().DoSpawnBoss(5001, 5);
    ASSERT_NE(hooks().boss, nullptr);
    Run({{GuideEventType::Wait, "15,3"}});
    kit.Step(5);
    EXPECT_TRUE(guide->waiting) << "five cells apart";
    // The boss is moved to cell 9, and 12 - 9 = 3 is exactly the limit, so a distance equal to it
    // counts as near. The cell's y becomes the position's z.
    hooks().boss->Prop->Pos(FixVector3(Fix64(path[9].x), Fix64::Zero, Fix64(path[9].y)));
    kit.Step(3);
    EXPECT_TRUE(WentOn()) << "three cells apart";
}

TEST_F(GuideBattleSteps, TheStatueBreaksSevenSecondsLaterWithTheHeroRaised) {
    Hero* hero = battle().Hero;
    const Fix64 height = hero->Prop->Pos().y;
    Run({{GuideEventType::Start, "31"}, {GuideEventType::Start, "32"}});
    EXPECT_TRUE(WentOn()) << "the guide does not wait for the statue";
    EXPECT_TRUE(hero->IsPause);
    // The hero is still held after 6.8 seconds and free after 7.2, which brackets the seven
    // seconds; his height must not change before then.
    kit.StepSeconds(6.8);
    EXPECT_TRUE(hero->IsPause);
    EXPECT_EQ(hero->Prop->Pos().y, height);
    kit.StepSeconds(0.4);
    EXPECT_FALSE(hero->IsPause);
    // The raw numbers are compared, so the rise has to be exact to the last fixed-point unit.
    EXPECT_EQ(hero->Prop->Pos().y.RawValue(), height.RawValue() + 819);
}

TEST_F(GuideBattleSteps, WaitsNothingCouldReleaseInThisBattleArePassedOver) {
    // A campaign battle has no item bar, and no battle screen watches the input here.
    for (const char* wait : {"13", "4"}) {
        Run({{GuideEventType::Wait, wait}});
        EXPECT_TRUE(WentOn()) << wait;
    }
    Run({{GuideEventType::Start, "12,1"}, {GuideEventType::Start, "13"}});
    EXPECT_TRUE(WentOn());
}

TEST_F(GuideBattleSteps, BattleStartsAndSwitchesReachTheHeldBattle) {
    // The gold is read before the guide runs, and the exact sum below relies on no other income
    // arriving in those frames.
    const Fix64 gold = battle().Gold();
    Run({{GuideEventType::Start, "21,50"},
         {GuideEventType::Start, "4,False"},
         {GuideEventType::Start, "5,True"},
         {GuideEventType::Start, "2,True"},
         {GuideEventType::Start, "16"}});
    EXPECT_TRUE(WentOn());
    EXPECT_EQ(battle().Gold(), gold + Fix64(50));
    // The flags are taken as they are written: False makes the hero unable to move, while the two
    // True steps pause the spawner and the battle.
    EXPECT_FALSE(battle().Hero->Prop->Moveable);
    EXPECT_TRUE(battle().SpawnManager->PauseSpawn);
    EXPECT_TRUE(battle().Pause());
    EXPECT_EQ(battle().Hero->Prop->SkillCD, Fix64::Zero);
    // A wave the battle reports ends the wait; a born monster is watched once the screen is open.
    Run({{GuideEventType::Wait, "5,3"}});
    // The end of wave 2 must not release a wait for wave 3, so the guide is checked as still
    // waiting before the right wave is reported.
    battle().BattleEvent->DispatchWaveEnd(2);
    kit.Step(3);
    EXPECT_TRUE(guide->waiting);
    battle().BattleEvent->DispatchWaveEnd(3);
    kit.Step(3);
    EXPECT_TRUE(WentOn());
}

}  // namespace
