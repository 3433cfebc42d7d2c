// Dragging the hero's route and the door on loaded sample battles, the road drawn for the route,
// and the test battles' monster drop: driven touches through the battle camera pinned over the
// map, the HUD relays dragged by a finger.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/view/BattleAssets.h"
#include "battle/view/BattleScene.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/DoorBattleDrag.h"
#include "battle/view/input/DragHeroState.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::InputKit;

// A loaded battle held paused, the camera straight over the map's middle, a ground collider under
// the whole map, and what the sample art lacks (the kit's client serves no bundles): the road
// pieces and the forbid marker built by their real builders, a main hero's view with its road sign.
struct RouteKit {
    // Members are destroyed after the destructor's body has run, so the battle and the scene this
    // kit owns are still alive while ~RouteKit and ~DoorKit undo what they added.
    InputKit k;
    engine::GameObject* ground = nullptr;
    engine::GameObject* heroModel = nullptr;
    // Meaningful only while heroModel is set: Load fills both together when it swaps the hero's
    // view, and the destructor puts this one back.
    UnitView* heroViewBefore = nullptr;

    bool Load(const std::string& setup = "campaign-1011", const std::function<void(BattleInfo&)>& adjust = {}) {
        if (!k.Load(false, setup, [&](BattleInfo& info) {
                info.IsTest = false;
                // Runs after IsTest is cleared, so a caller's adjust has the last word on that
                // flag too.
                if (adjust) adjust(info);
            }))
            return false;
        testsupport::PinCameraOver(*k.input, testsupport::MapCentre(*Map().mapInfo));
        ground = engine::GameObject::Create("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // A slab 400 wide, 200 units to each side of its object, and only 0.01 high, so a ray from
        // the camera meets it practically at height 0, the height ScreenOf projects from.
        ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(400, 0.01f, 400);
        battleview::RegisterBattleAssets();
        // The HasPrefab check keeps a prefab the pool already holds, and a scene without this pool
        // is left as it is.
        if (engine::SpawnPool* effects = k.kit.Scene().EffectPool; effects && !effects->HasPrefab("prohibited"))
            effects->CreatePrefabPool(std::make_unique<engine::PrefabPool>(
                engine::TemplateBuilders::Build(battleview::kMarkerBuilder, "prohibited")));
        // The ten pieces are registered as road1 to road10, and only the names that the pool lacks
        // are built.
        if (engine::SpawnPool* roads = k.kit.Scene().PathPool)
            for (int32_t i = 1; i <= 10; ++i) {
                const std::string name = "road" + std::to_string(i);
                if (!roads->HasPrefab(name))
                    roads->CreatePrefabPool(std::make_unique<engine::PrefabPool>(
                        engine::TemplateBuilders::Build(battleview::kRoadPieceBuilder, name)));
            }
        // A hero that already has a real view component keeps it; heroModel then stays null, which
        // tells the destructor that there is nothing to put back.
        if (Hero* hero = Own().Hero; hero && !dynamic_cast<UnitViewComponent*>(hero->View)) {
            heroViewBefore = hero->View;
            heroModel = engine::GameObject::Create("Model");
            auto* view = heroModel->AddComponent<UnitViewComponent>();
            view->unit = hero;
            engine::GameObject* sign = engine::GameObject::Create("RoadSing");
            sign->transform()->SetParent(heroModel->transform(), false);
            engine::GameObject::Create("signpost")->transform()->SetParent(sign->transform(), false);
            // The view is handed the sign before the hero is handed the view, so the road refresh
            // below finds both in place.
            view->SetRoadSign(sign->transform());
            hero->View = view;
        }
        // The refresh comes after the piece prefabs and the hero's sign have been set up, so that
        // the road is drawn with them.
        if (Input().mapView) Input().mapView->RefreshPath();
        // From here frames move the touches and the panels while the battle stands still; the
        // replay tests lift the pause themselves.
        k.Own().Pause(true);
        return true;
    }
    ~RouteKit() {
        if (heroModel) {
            // The old view goes back before the model is destroyed, otherwise the hero would be
            // left pointing at a destroyed component.
            Own().Hero->View = heroViewBefore;
            engine::Object::DestroyImmediate(heroModel);
        }
        if (ground) engine::Object::DestroyImmediate(ground);
    }
    Battle& Own() { return k.Own(); }
    ::Map& Map() { return *Own().Map->Logical(); }
    BattleInput& Input() { return *k.input; }
    // Map cells lie on the ground plane: a cell's y becomes the world's z and the height is 0, so
    // cell (5, 4) is projected from the world point (5, 0, 4).
    engine::Vector2 ScreenOf(float x, float y) const {
        const engine::Vector3 p = k.input->gameCamera->WorldToScreenPoint(engine::Vector3(x, 0, y));
        return {p.x, p.y};
    }
    engine::Vector2 ScreenOf(BattleGrid g) const { return ScreenOf(static_cast<float>(g.x), static_cast<float>(g.y)); }
    BattleGrid End() {
        // The route ends at its last planned cell, or at the confirmed road's end while nothing is
        // planned, so the answer moves along with each planned step.
        return Input().PlannedRoute.empty() ? Map().GetPathEndPoint(true) : Input().PlannedRoute.back();
    }
    // The main hero's collider over the route's end, the finger down on it.
    void GrabHero() {
        const engine::Vector2 at = ScreenOf(End());
        // The collider has to be there before the touch goes down, since the frame that follows
        // handles the press against whatever lies under the finger.
        k.Put("Hero", Own().Hero, 30, at);
        engine::Touches::Down(at);
        k.Frame();
    }
    // The finger moved to a point: one move event.
    void MoveTo(engine::Vector2 at) {
        engine::Touches::Move(at);
        k.Frame();
    }
    void Lift(engine::Vector2 at) {
        engine::Touches::Up(at);
        k.Frame();
    }
    // What the map's rules answer for a step from the route's end (a step back counts as 0).
    int32_t CodeOf(int32_t dir) {
        // The path is the confirmed road up to and including its valid end, then the planned
        // cells. With the valid end on index 2 and two cells planned it has 3 + 2 = 5 cells, and
        // the step is judged from the fifth.
        std::vector<BattleGrid> path(Map().Path.begin(), Map().Path.begin() + Map().ValidEndIndex() + 1);
        path.insert(path.end(), Input().PlannedRoute.begin(), Input().PlannedRoute.end());
        bool back = false;
        // The points come through a callback that answers what the plan has left, not the hero's
        // full points, so a step can be refused for shortage because of the cells planned before
        // it.
        const int32_t code = Map().IsValidMoveOn(
            path, [this] { return Input().PlannedMovePoints(); }, static_cast<Dir>(dir), back);
        // A step back is turned into 0, whatever the code, so DirWith(1) can only find a step that
        // lengthens the route.
        return back ? 0 : code;
    }
    // The first direction from the route's end the map's rules answer with `code` for.
    std::optional<int32_t> DirWith(int32_t code) {
        // Directions are tried from 0 to 3 and the lowest match wins, which makes the choice
        // repeatable for the same map and plan.
        for (int32_t dir = 0; dir < 4; ++dir)
            if (CodeOf(dir) == code) return dir;
        return std::nullopt;
    }
};

// Pure arithmetic on the grid: the cell may lie off the map or be blocked, and callers ask CodeOf
// about that.
BattleGrid Step(BattleGrid g, int32_t dir) { return BattleFunc::GoTo(g, static_cast<Dir>(dir)); }

// ---- the hero drag -------------------------------------------------------------------------------

TEST(HeroDrag, AFingerThreeRightAndThreeUpMovesTheRouteOneCellUpAndAStepBackGivesItsPointsBack) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    // Taken before the first touch, so that the comparison at the end covers the press, the moves
    // and the lift.
    const uint64_t hash = r.Own().StateHash();
    const int32_t points = r.Own().Hero->Prop->MovePoint();
    const BattleGrid e = r.End();
    // The diagonal whose y step the map allows: ties go to y.
    std::optional<int32_t> sy;
    // Direction 1 raises y and direction 3 lowers it, so sy holds the sign of the open side; the
    // raising side is preferred when both are open.
    if (r.CodeOf(1) == 1)
        sy = 1;
    else if (r.CodeOf(3) == 1)
        sy = -1;
    ASSERT_TRUE(sy) << "a free cell above or below the road's end";
    r.GrabHero();
    ASSERT_EQ(r.Input().CurrentState(), InputState::DragHero);
    EXPECT_FALSE(r.k.kit.Screen().ui_visible);
    // Both offsets are 3 cells, a tie that y wins. With the end at (5, 4) and sy = 1 the finger
    // goes to (8, 7), and the single move event plans (5, 5) alone, not the whole way to the
    // finger.
    r.MoveTo(r.ScreenOf(static_cast<float>(e.x + 3), static_cast<float>(e.y + 3 * *sy)));
    const BattleGrid up(e.x, e.y + *sy);
    EXPECT_EQ(r.Input().PlannedRoute, std::vector<BattleGrid>{up});
    // The price is that of the cell entered, and it is taken off the plan's count only; the hero's
    // own points are checked to be unchanged further down.
    const int32_t cost = r.Map().GetCostMovePoint(up.x, up.y);
    EXPECT_EQ(r.Input().PlannedMovePoints(), points - cost);
    EXPECT_TRUE(r.Input().mapView->RoadSignShown);
    // Back over the route's end: the step is undone and its points come back.
    r.MoveTo(r.ScreenOf(e));
    EXPECT_TRUE(r.Input().PlannedRoute.empty());
    EXPECT_EQ(r.Input().PlannedMovePoints(), points);
    // The step is planned once more so that the lift happens with a plan in hand, which the
    // selection then has to keep.
    r.MoveTo(r.ScreenOf(up));
    r.Lift(r.ScreenOf(up));
    EXPECT_EQ(r.Input().CurrentState(), InputState::SelectHero);
    EXPECT_TRUE(r.k.kit.Screen().FunctionHero->activeSelf());
    EXPECT_EQ(r.Input().PlannedRoute, std::vector<BattleGrid>{up}) << "the plan outlives the drag";
    // The battle itself never saw the plan.
    EXPECT_EQ(r.Own().StateHash(), hash);
    EXPECT_EQ(r.Own().Hero->Prop->MovePoint(), points);
    EXPECT_TRUE(r.k.Recorded().empty());
}

TEST(HeroDrag, ATapOnTheMainHeroSelectsItAndKeepsItsMenu) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    const engine::Vector2 at = r.ScreenOf(r.End());
    r.k.Put("Hero", r.Own().Hero, 30, at);
    // The input's clock answers the same 600 seconds at each reading, so by that clock no time
    // passes between press and release, however long the test really takes.
    r.k.input->RealTime = [] { return 600.0; };
    r.k.Tap(at);
    EXPECT_EQ(r.Input().CurrentState(), InputState::SelectHero);
    EXPECT_TRUE(r.k.kit.Screen().FunctionHero->activeSelf());
    // A second tap away from the hero, with nothing planned, leaves the selection.
    r.k.Tap(r.ScreenOf(static_cast<float>(r.End().x + 4), static_cast<float>(r.End().y)));
    EXPECT_EQ(r.Input().CurrentState(), InputState::Normal);
}

TEST(HeroDrag, TooFewMovePointsTipAtMostOnceEveryThreeSecondsOfTheGameClock) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    // The direction is picked while the hero still has points: once they are 0 the same step
    // answers -5, and a search for 1 would not find it.
    const std::optional<int32_t> dir = r.DirWith(1);
    ASSERT_TRUE(dir);
    r.Own().Hero->Prop->MovePoint(0);
    ASSERT_EQ(r.CodeOf(*dir), -5);
    const BattleGrid target = Step(r.End(), *dir);
    GameTime::SetGameSystemTime(1700000000);
    r.GrabHero();
    // The finger wavers over the cell it cannot reach: a move event each time.
    auto waver = [&](int32_t times) {
        // The finger swings 0.2 of a cell to either side, for x = 7 from 6.8 to 7.2 and back, so
        // it keeps moving while its nearest cell stays the target.
        for (int32_t i = 0; i < times; ++i)
            r.MoveTo(r.ScreenOf(static_cast<float>(target.x) + (i % 2 ? 0.2f : -0.2f), static_cast<float>(target.y)));
    };
    auto tips = [&] {
        // The count covers the tips made since the test began, not just the latest batch, so it
        // reads 1, 1 and then 2 over the three checks.
        const auto all = testsupport::RedTipsOf(*r.k.kit.tips, testsupport::TipLines::Made);
        return std::count(all.begin(), all.end(), std::string("Power_Insufficient"));
    };
    // The game clock also ticks with the frames' real time, a second at most here: the checks keep
    // a second clear of the 3 s on either side.
    waver(3);
    EXPECT_EQ(tips(), 1);
    // One second after the first setting: even with a further second from the frames, the clock is
    // at most 2 s past the first tip, so no second one may come.
    GameTime::SetGameSystemTime(1700000001);
    waver(3);
    EXPECT_EQ(tips(), 1);
    // Four seconds after the first setting: if the frames had pushed the first tip back by nearly
    // a second, more than 3 s would still lie between the two.
    GameTime::SetGameSystemTime(1700000004);
    waver(3);
    EXPECT_EQ(tips(), 2);
    EXPECT_TRUE(r.Input().PlannedRoute.empty());
    EXPECT_TRUE(r.Input().invalidMove == nullptr || !r.Input().invalidMove->activeSelf())
        << "a shortage shows no marker";
}

TEST(HeroDrag, EachRefusedStepShowsTheForbidMarkerOnTheCellItTried) {
    struct Case {
        // The name labels the trace, and the code is what the map's rules must answer once arrange
        // has run; arrange answers nothing when its fixture can't be built, which fails the case.
        const char* name;
        int32_t code;
        // Makes the refusal happen and answers the direction that meets it.
        std::function<std::optional<int32_t>(RouteKit&)> arrange;
    };
    const std::vector<Case> cases{
        {"off the map", -1,
         [](RouteKit& r) -> std::optional<int32_t> {
             // A road that already ends at the map's edge needs no fixture, so a real edge is
             // looked for first.
             if (const std::optional<int32_t> dir = r.DirWith(-1)) return dir;
             // The map's left edge moved onto the road's end (a fixture for a road ending inside).
             r.Map().mapInfo->MapLeft = r.End().x;
             // Direction 2 lowers x. With the end at x = 6 and the left edge moved to 6, the step
             // reaches x = 5, which is off the map.
             return 2;
         }},
        {"onto the road", -2, [](RouteKit& r) { return r.DirWith(-2); }},
        {"onto a blocking tower", -3,
         [](RouteKit& r) -> std::optional<int32_t> {
             // Starting from a step the rules accept leaves the tower as the one thing that can
             // turn the answer from 1 to -3.
             const std::optional<int32_t> dir = r.DirWith(1);
             if (!dir) return std::nullopt;
             const BattleGrid g = Step(r.End(), *dir);
             if (!r.Own().Actions->SpawnTower(20101, FixVector2(Fix64(g.x), Fix64(g.y)), Fix64(-1), Fix64::Zero, false,
                                              false))
                 return std::nullopt;
             return dir;
         }},
        {"onto a cell nobody walks", -4,
         [](RouteKit& r) -> std::optional<int32_t> {
             const std::optional<int32_t> dir = r.DirWith(1);
             if (!dir) return std::nullopt;
             // Only the walking flag changes on a cell that was open a moment ago, so the -4 can
             // come from nothing else.
             r.Map().GetGridInfo(Step(r.End(), *dir))->CanWalk = false;
             return dir;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads its own battle, because the arrangements move the map's edge, add a
        // tower or close a cell, and that would leak into the next case.
        RouteKit r;
        ASSERT_TRUE(r.Load());
        const std::optional<int32_t> dir = c.arrange(r);
        ASSERT_TRUE(dir);
        // Confirms that the fixture produced the intended refusal; without this a marker shown for
        // another reason would pass the case.
        ASSERT_EQ(r.CodeOf(*dir), c.code);
        const std::vector<BattleGrid> before = r.Input().PlannedRoute;
        const BattleGrid target = Step(r.End(), *dir);
        r.GrabHero();
        ASSERT_EQ(r.Input().CurrentState(), InputState::DragHero);
        // Two cells out, so that the step is toward the finger whatever the rounding.
        const BattleGrid far = Step(target, *dir);
        // With the end at (5, 4) and direction 1 the target is (5, 5) and the finger goes to (5,
        // 6).
        r.MoveTo(r.ScreenOf(far));
        EXPECT_EQ(r.Input().PlannedRoute, before);
        ASSERT_NE(r.Input().invalidMove, nullptr);
        EXPECT_TRUE(r.Input().invalidMove->activeSelf());
        // The marker belongs on the refused cell next to the route's end, not under the finger,
        // which is one cell further out.
        EXPECT_EQ(r.Input().invalidMove->transform()->position(),
                  engine::Vector3(static_cast<float>(target.x), 0, static_cast<float>(target.y)));
        r.Lift(r.ScreenOf(far));
        EXPECT_FALSE(r.Input().invalidMove->activeSelf()) << "hidden when the drag ends";
    }
}

// ---- the road drawn for the route --------------------------------------------------------------

TEST(RoadView, ConfirmedCellsAreGreyOnTheOwnSideAndRedOnTheOpponentsAndPlannedOnesGreen) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own side" : "opponent's side");
        RouteKit r;
        ASSERT_TRUE(r.Load());
        ::Map& map = r.Map();
        ASSERT_GE(map.Path.size(), 3u);
        // A road of three confirmed cells (the valid end on index 2) and three planned ones.
        std::vector<BattleGrid> road(map.Path.begin(), map.Path.begin() + 3);
        // The map's road is replaced for the test and put back at the end of the round, so the kit
        // is torn down with the road it loaded.
        const std::vector<BattleGrid> saved = map.Path;
        map.Path = road;
        // Clearing the move and then moving to the third cell leaves the valid end on index 2 of
        // the shortened road; the assertion below holds this, as the colours depend on it.
        map.Move({});
        map.MoveTo(road[2].x, road[2].y);
        ASSERT_EQ(map.ValidEndIndex(), 2);
        std::vector<BattleGrid> planned;
        BattleGrid at = road.back();
        // Straight on from the road's last step.
        const BattleGrid step(road[2].x - road[1].x, road[2].y - road[1].y);
        // With road cells (4, 3) and (5, 3) at the end, the step is (1, 0) and the plan becomes
        // (6, 3), (7, 3), (8, 3). The map's rules aren't asked, since the cells only have to be
        // drawn.
        for (int32_t i = 0; i < 3; ++i) {
            at = BattleGrid(at.x + step.x, at.y + step.y);
            planned.push_back(at);
        }
        engine::GameObject* go = engine::GameObject::Create("view");
        auto* view = go->AddComponent<MapView>();
        // The view is given the plan's address, so the vector has to stay in place until the view
        // is destroyed.
        view->Bind(&map, r.k.kit.Scene().PathPool, own, &planned);
        view->RefreshPath();
        // One colour for each cell: indices 0 to 2 are the confirmed road, 3 to 5 the plan.
        ASSERT_EQ(view->PathColors.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            // The plan's colour is chosen first, so the side matters only for the confirmed cells.
            const engine::Color want = i > 2 ? MapView::kPlanned : own ? MapView::kConfirmed : MapView::kOpponent;
            EXPECT_EQ(view->PathColors[i], want) << i;
            ASSERT_TRUE(view->PathView[i]) << "the sample bundles' " << view->PathNames[i];
            // The recorded colour and the one on the sprite are checked apart, since a view could
            // note the right colour and not apply it.
            EXPECT_EQ(MapView::SpriteColor(*view->PathView[i].Get()), want) << i;
        }
        engine::Object::DestroyImmediate(go);
        map.Path = saved;
    }
}

// A redraw keeps the pieces that stay the same sprite at the same place: whatever it kept or
// changed, the road shows what a view drawing it from nothing shows, and the pool has no piece
// out beyond the two views' roads.
TEST(RoadView, ARedrawShowsWhatADrawFromNothingShowsWhateverChanged) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    ::Map& map = r.Map();
    ASSERT_GE(map.Path.size(), 3u);
    const std::vector<BattleGrid> saved = map.Path;
    std::vector<BattleGrid> road(map.Path.begin(), map.Path.begin() + 3);
    map.Path = road;
    map.Move({});
    map.MoveTo(road[2].x, road[2].y);
    ASSERT_EQ(map.ValidEndIndex(), 2);
    const BattleGrid step(road[2].x - road[1].x, road[2].y - road[1].y);
    // A quarter turn of the road's direction: step (1, 0) gives side (0, -1), so a plan that
    // follows it has a corner.
    const BattleGrid side(step.y, -step.x);
    // Answers n cells starting one step past the given one. The start is passed by value and moved
    // along inside the loop, so the caller's cell doesn't change.
    auto on = [](BattleGrid at, BattleGrid by, int32_t n) {
        std::vector<BattleGrid> cells;
        for (int32_t i = 0; i < n; ++i) cells.push_back(at = BattleGrid(at.x + by.x, at.y + by.y));
        return cells;
    };
    std::vector<BattleGrid> straight = on(road.back(), step, 3);
    // As long as the straight plan but with a corner: from (5, 3) with step (1, 0) it runs (6, 3),
    // (6, 2), (6, 1). The first cell is shared, so the redraw has to deal with places that match
    // and places that don't.
    std::vector<BattleGrid> turning = on(road.back(), step, 1);
    for (const BattleGrid& cell : on(turning.back(), side, 2)) turning.push_back(cell);
    engine::SpawnPool* pool = r.k.kit.Scene().PathPool;
    std::vector<BattleGrid> planned;
    engine::GameObject* go = engine::GameObject::Create("view");
    auto* view = go->AddComponent<MapView>();
    // Bound once for the whole test: later cases change the planned vector in place and the view
    // reads it again at each refresh.
    view->Bind(&map, pool, true, &planned);
    engine::GameObject* freshGo = engine::GameObject::Create("fresh");
    // The kit's own map view already has pieces out of this pool, so they are counted before the
    // two views here draw anything.
    const int32_t outBefore = pool->spawnedCount();
    struct Case {
        const char* what;
        std::vector<BattleGrid> planned;
        bool visible;
    };
    // The order matters, since each case redraws over what the one before it left: the plan turns,
    // shrinks, disappears, grows back while hidden and is then shown again.
    const Case cases[] = {
        {"three cells planned straight on", straight, true}, {"the plan turns after one", turning, true},
        {"a shorter plan", on(road.back(), step, 1), true},  {"no plan", {}, true},
        {"straight on again, hidden", straight, false},      {"shown again, turning", turning, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        planned = c.planned;
        // Both views learn their visibility before they refresh, and no frame runs before the
        // comparison, so what is compared is what the redraw itself leaves on the pieces.
        if (view->PathVisible() != c.visible) view->SetPathVisible(c.visible);
        view->RefreshPath();
        // A new component for each case has no earlier pieces to keep, which makes it the
        // reference for a road drawn from nothing.
        auto* fresh = freshGo->AddComponent<MapView>();
        fresh->Bind(&map, pool, true, &planned);
        if (!c.visible) fresh->SetPathVisible(false);
        fresh->RefreshPath();
        ASSERT_EQ(view->PathNames, fresh->PathNames);
        ASSERT_EQ(view->PathView.size(), fresh->PathView.size());
        for (size_t i = 0; i < view->PathView.size(); ++i) {
            engine::Transform* shown = view->PathView[i].Get();
            engine::Transform* want = fresh->PathView[i].Get();
            ASSERT_TRUE(shown && want) << i;
            EXPECT_EQ(view->PathColors[i], fresh->PathColors[i]) << i;
            EXPECT_EQ(MapView::SpriteColor(*shown), MapView::SpriteColor(*want)) << i;
            EXPECT_EQ(shown->position(), want->position()) << i;
            EXPECT_EQ(shown->rotation(), want->rotation()) << i;
            EXPECT_EQ(shown->gameObject()->activeSelf(), want->gameObject()->activeSelf()) << i;
            EXPECT_EQ(shown->gameObject()->name(), want->gameObject()->name()) << i;
        }
        // Both views draw the same road, so the pool has lent twice its length: three confirmed
        // and three planned cells make 6 pieces a view and 12 in all. A piece the redraw forgot to
        // return would raise this.
        EXPECT_EQ(pool->spawnedCount() - outBefore, static_cast<int32_t>(2 * view->PathView.size()));
        // The reference view's pieces go back by hand before the component is destroyed, so the
        // next case counts only the pieces the kept view still holds.
        for (const engine::Ref<engine::Transform>& sprite : fresh->PathView) pool->Despawn(sprite.Get());
        engine::Object::DestroyImmediate(fresh);
    }
    engine::Object::DestroyImmediate(freshGo);
    engine::Object::DestroyImmediate(go);
    map.Path = saved;
}

TEST(RoadView, CancellingAPlanOfTenTenAndTwentyGivesFortyBackAndLeavesTheConfirmedSprites) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    // Far more than the 40 points the plan costs, so no step can be refused for shortage.
    const int32_t points = 1000;
    r.Own().Hero->Prop->MovePoint(points);
    const size_t road = r.Map().Path.size();
    // Three cells on, their brush rows costing 10, 10 and 20 (rows the sample lacks).
    std::vector<table::BrushDefine> rows;
    // The cells keep pointers into this vector, so its room is reserved up front: a reallocation
    // while the second or third row is added would leave the earlier cells pointing at freed
    // memory.
    rows.reserve(3);
    for (const int32_t cost : {10, 10, 20}) {
        const std::optional<int32_t> dir = r.DirWith(1);
        ASSERT_TRUE(dir);
        MapGridInfo* cell = r.Map().GetGridInfo(Step(r.End(), *dir));
        // The cell's row is copied, or a blank one taken where it has none, so the new cost
        // applies to this cell and not to others that share the row.
        rows.push_back(cell->BrushDefine ? *cell->BrushDefine : table::BrushDefine{});
        rows.back().MovePoint = cost;
        cell->BrushDefine = &rows.back();
        // The step is planned directly, without a finger, and only after the cell's cost has been
        // set. The route's end moves with it, so the next round searches from the new cell.
        ASSERT_EQ(r.Input().PlanRouteStep(*dir), 1);
    }
    // 10 + 10 + 20 = 40, so 960 of the 1000 points are left until the plan is cancelled.
    EXPECT_EQ(r.Input().PlannedMovePoints(), points - 40);
    EXPECT_EQ(r.Input().mapView->PathNames.size(), road + 3);
    r.k.kit.Screen().CancelMove();
    EXPECT_EQ(r.Input().PlannedMovePoints(), points);
    EXPECT_EQ(r.Input().mapView->PathNames.size(), road);
    EXPECT_FALSE(r.Input().mapView->RoadSignShown);
}

TEST(RoadView, AnEmptyRouteRemovesEverySpriteAndLeavesTheSignWhereItWas) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    MapView& view = *r.Input().mapView;
    auto* hero = dynamic_cast<UnitViewComponent*>(r.Own().Hero->View);
    ASSERT_NE(hero, nullptr);
    engine::Transform* sign = hero->RoadSign();
    ASSERT_NE(sign, nullptr);
    const engine::Vector3 at = sign->position();
    engine::SpawnPool& pool = *r.k.kit.Scene().PathPool;
    const int32_t spawned = pool.spawnedCount();
    ASSERT_GT(spawned, 0);
    const std::vector<BattleGrid> saved = r.Map().Path;
    // Nothing is planned in this test, so clearing the confirmed road leaves the view without a
    // single cell to draw.
    r.Map().Path.clear();
    view.RefreshPath();
    EXPECT_TRUE(view.PathView.empty());
    // The whole pool is expected back at zero, not merely the view's list emptied: a sprite
    // dropped from the list without being returned would still be counted.
    EXPECT_EQ(pool.spawnedCount(), 0);
    EXPECT_EQ(sign->position(), at);
    r.Map().Path = saved;
}

TEST(RoadView, TheRoadFadesOutAndInOverTwoSeconds) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    MapView& view = *r.Input().mapView;
    ASSERT_FALSE(view.PathView.empty());
    engine::Transform* sprite = view.PathView.front().Get();
    ASSERT_NE(sprite, nullptr);
    view.SetPathVisible(false);
    // One second into a two-second fade the alpha should be somewhere in the middle; the bounds of
    // 0.2 and 0.8 don't ask for an exact curve.
    r.k.kit.panels.StepSeconds(1);
    const float half = MapView::SpriteColor(*sprite).a;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    EXPECT_TRUE(sprite->gameObject()->activeSelf());
    // 1 + 1.2 = 2.2 seconds, past the end of the fade. The object is switched off only there, as
    // the check at one second found it still active.
    r.k.kit.panels.StepSeconds(1.2);
    EXPECT_FALSE(sprite->gameObject()->activeSelf());
    view.SetPathVisible(true);
    // Showing the road switches the object on at once, before any time has passed; the alpha then
    // needs its two seconds again.
    EXPECT_TRUE(sprite->gameObject()->activeSelf());
    r.k.kit.panels.StepSeconds(2.2);
    EXPECT_FLOAT_EQ(MapView::SpriteColor(*sprite).a, 1.0f);
    EXPECT_EQ(MapView::SpriteColor(*sprite).r, MapView::kConfirmed.r) << "the colour stays";
}

// ---- the door drag -----------------------------------------------------------------------------

// A map decoration that only remembers whether it is shown.
struct Decoration : IMapSceneObject {
    bool active = true;
    void SetActive(bool a) override { active = a; }
};

// The door map with what its sample art lacks: the door object under the map, and a decoration on
// each of the first two cells that take the door.
struct DoorKit : RouteKit {
    // Set only when this kit made the door itself, so the destructor leaves a door that the scene
    // already had alone.
    engine::GameObject* door = nullptr;
    // Owns the decorations. The brushes added to the cells hold plain pointers to them, so these
    // must live until the brushes have been taken off again.
    std::vector<std::unique_ptr<Decoration>> decorations;
    std::vector<MapGridInfo*> decorated;

    bool LoadDoor(const std::function<void(BattleInfo&)>& adjust = {}) {
        if (!Load("campaign-1031", adjust)) return false;
        // A map whose rules place no door fails the load, so a test never goes on to drag
        // something the battle doesn't offer.
        if (!Map().mapInfo->IsPlaceDoor(Own().Config())) return false;
        if (!Input().Door) {
            door = engine::GameObject::Create("door");
            // Parented to the battle's object without keeping its world position, so its local
            // position can be compared directly with map coordinates.
            door->transform()->SetParent(k.kit.Scene().BattleGo->transform(), false);
            door->SetActive(false);
            Input().Door = door;
        }
        for (const BattleGrid g : Map().GetAllPlaceDoorPos()) {
            if (decorated.size() == 2) break;
            MapGridInfo* cell = Map().mapInfo->GetCell(g.x, g.y);
            // A listed position is checked again on the cell itself, because CanSetDoor is the
            // flag the tests read when they expect the door to be accepted.
            if (!cell || !cell->CanSetDoor) continue;
            decorations.push_back(std::make_unique<Decoration>());
            auto brush = std::make_shared<BrushInfo>();
            brush->obj = decorations.back().get();
            cell->BrushObjInfoList.push_back(brush);
            decorated.push_back(cell);
        }
        return true;
    }
    ~DoorKit() {
        // Takes off the last brush of each cell, which is the one LoadDoor added; this relies on
        // nothing being appended to the list after it.
        for (MapGridInfo* cell : decorated) cell->BrushObjInfoList.pop_back();
        if (door) {
            // The input lets go of the door before the object is destroyed, so it isn't left
            // holding a dead one.
            Input().Door = nullptr;
            engine::Object::DestroyImmediate(door);
        }
    }
    // The door card switched on, then the finger down at a ground point, moved, and up.
    void DragDoor(engine::Vector2 from, const std::vector<engine::Vector2>& through = {}) {
        // The card has to be on for a frame before the touch, as that is what makes the following
        // press a door drag.
        k.kit.Screen().Door->SetIsOn(true);
        k.Frame();
        engine::Touches::Down(from);
        k.Frame();
        // With no points to pass through, the finger lifts where it went down, so a single press
        // and release also places the door.
        engine::Vector2 last = from;
        for (const engine::Vector2 p : through) {
            MoveTo(p);
            last = p;
        }
        Lift(last);
    }
};

// The cell's decorations shown.
bool CellShown(const MapGridInfo& cell) {
    // Brushes that are empty or hold some other object are skipped, so a cell without a Decoration
    // counts as shown.
    for (const auto& brush : cell.BrushObjInfoList) {
        auto* decoration = brush ? dynamic_cast<Decoration*>(brush->obj) : nullptr;
        if (decoration && !decoration->active) return false;
    }
    return true;
}

TEST(DoorDrag, ADoorDroppedLeftOfTheMapStandsOnItsEdgeCell) {
    DoorKit d;
    ASSERT_TRUE(d.LoadDoor());
    const MapInfo& m = *d.Map().mapInfo;
    // The expected cell below takes its x from this edge, so the sample map has to start at 0.
    ASSERT_EQ(m.MapLeft, 0);
    // The point (-2.6, 4.4) is nearest to cell (-3, 4). Its x is brought to the map's edge at 0
    // and its y stays 4, so the door stands at (0, 0, 4).
    d.DragDoor(d.ScreenOf(-2.6f, 4.4f));
    EXPECT_EQ(d.Input().CurrentState(), InputState::SelectDoor);
    EXPECT_EQ(d.Input().Door->transform()->localPosition(), engine::Vector3(0, 0, 4));
    const MapGridInfo* cell = d.Map().GetGridInfo(BattleGrid(0, 4));
    const bool allowed = cell && cell->CanSetDoor;
    // The door stands on the edge cell either way, but the input remembers the cell only if it
    // takes a door, and the confirm button follows that. Both outcomes are covered, whichever the
    // sample map gives.
    EXPECT_EQ(d.Input().DoorGridInfo, allowed ? cell : nullptr);
    BattleController& screen = d.k.kit.Screen();
    EXPECT_EQ(screen.DoorConfirm->interactable(), allowed);
    EXPECT_TRUE(screen.FunctionDoor->activeSelf());
    EXPECT_TRUE(d.k.Recorded().empty());
}

TEST(DoorDrag, TheDoorHidesTheDecorationOfItsAllowedCellAndGivesItBackWhenItMovesOn) {
    DoorKit d;
    ASSERT_TRUE(d.LoadDoor());
    std::vector<MapGridInfo*> cells = d.decorated;
    ASSERT_GE(cells.size(), 2u) << "two decorated cells that take the door";
    MapGridInfo& first = *cells[0];
    MapGridInfo& second = *cells[1];
    ASSERT_TRUE(CellShown(first));
    d.k.kit.Screen().Door->SetIsOn(true);
    d.k.Frame();
    engine::Touches::Down(d.ScreenOf(first.Grid()));
    d.k.Frame();
    ASSERT_EQ(d.Input().CurrentState(), InputState::DragDoor);
    // The press alone already sets the door on its cell, before any move event.
    EXPECT_EQ(d.Input().DoorGridInfo, &first);
    EXPECT_FALSE(CellShown(first));
    d.MoveTo(d.ScreenOf(second.Grid()));
    EXPECT_TRUE(CellShown(first));
    EXPECT_FALSE(CellShown(second));
    EXPECT_EQ(d.Input().DoorGridInfo, &second);
    d.Lift(d.ScreenOf(second.Grid()));
    EXPECT_TRUE(d.k.kit.Screen().DoorConfirm->interactable());
    // Confirmed: the door is recorded on the cell it stands on.
    d.k.kit.Screen().OnClickDoorConfirm();
    const auto recorded = d.k.Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].type, InputType::PlaceDoor);
    // The recorded arguments are the second cell's x and y, where the finger lifted, and not the
    // cell the drag began on.
    EXPECT_EQ(recorded[0].args, (std::vector<int32_t>{second.GridPosX, second.GridPosY}));
}

TEST(DoorDrag, ACellThatTakesNoDoorShowsTheMarkerAndGreysTheConfirm) {
    DoorKit d;
    ASSERT_TRUE(d.LoadDoor());
    // Any refusing cell will do; the loop simply keeps the last one it meets.
    const MapGridInfo* refused = nullptr;
    for (auto& [grid, cell] : d.Map().mapInfo->PosMgifDic)
        if (!cell->CanSetDoor) refused = cell.get();
    ASSERT_NE(refused, nullptr);
    d.DragDoor(d.ScreenOf(refused->Grid()));
    EXPECT_EQ(d.Input().DoorGridInfo, nullptr);
    EXPECT_FALSE(d.k.kit.Screen().DoorConfirm->interactable());
    ASSERT_NE(d.Input().invalidMove, nullptr);
    EXPECT_FALSE(d.Input().invalidMove->activeSelf()) << "the marker goes with the drag";
}

TEST(DoorDrag, OnlyABattlePlayedByHandDragsItsDoor) {
    for (const bool autoPlayed : {false, true}) {
        SCOPED_TRACE(autoPlayed ? "auto-played" : "played by hand");
        DoorKit d;
        // Catching up to a far last frame, the battle plays itself.
        ASSERT_TRUE(d.LoadDoor([&](BattleInfo& info) {
            if (autoPlayed) info.LastFrameID(100000);
        }));
        // The state is set directly instead of through the door card, so both rounds face the
        // press from the same state and differ only in who plays the battle.
        d.Input().Fsm()->ChangeState(InputState::SelectDoorIcon);
        engine::Touches::Down(d.ScreenOf(3, 3));
        d.k.Frame();
        EXPECT_EQ(d.Input().CurrentState(), autoPlayed ? InputState::SelectDoorIcon : InputState::DragDoor);
        // The finger is lifted in both rounds, since a touch left down would carry over into the
        // next kit.
        engine::Touches::Up(d.ScreenOf(3, 3));
        d.k.Frame();
    }
}

// ---- scripted runs replayed -----------------------------------------------------------------------

// Each engine frame in its own look: the twin replaying the live log must hash as the live side at
// every frame, so that nothing of a plan or a drag reached the battle beside its recorded input.
void FramesChecked(testsupport::InputHashCheck& check, testsupport::BattleScreenKit& kit, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) check.Run("frame", [&] { kit.panels.Step(); });
}

TEST(RouteRun, ARoutePlannedAcrossAWaveAndAGodTowerBuildReplaysToTheLiveHashAtEveryFrame) {
    RouteKit r;
    // Played by hand, with a god tower in the set-up.
    const auto adjust = [](BattleInfo& info) {
        // IsTest is cleared here as well as in Load because the same adjust also sets up the twin,
        // which doesn't pass through Load.
        info.IsTest = false;
        BattleInfo::Hero god;
        god.ID = 1001;
        god.Level = 1;
        god.Star = 1;
        info.godTowers.push_back(god);
    };
    ASSERT_TRUE(r.Load("campaign-1011", adjust));
    // The twin is built from the same set-up and the same adjust before the battle runs; any
    // difference between the two would show as a hash mismatch that has nothing to do with the
    // input.
    testsupport::InputHashCheck check(r.k.kit, "campaign-1011", adjust);
    Battle& own = r.Own();
    own.Pause(false);
    // The plan: two cells off the road's end by the finger.
    r.GrabHero();
    for (int32_t i = 0; i < 2; ++i) {
        // Looked up again for each step, since the route's end has moved and the direction that
        // was open before may now be closed.
        const std::optional<int32_t> dir = r.DirWith(1);
        ASSERT_TRUE(dir);
        check.Run("drag", [&] { r.MoveTo(r.ScreenOf(Step(r.End(), *dir))); });
    }
    check.Run("lift", [&] { r.Lift(r.ScreenOf(r.End())); });
    ASSERT_EQ(r.Input().PlannedRoute.size(), 2u);
    const std::vector<BattleGrid> planned = r.Input().PlannedRoute;
    // Logic frames while it waits: the first waves are called, the second's move points arrive and a
    // god tower is built on them.
    const int32_t points = own.Hero->Prop->MovePoint();
    // At most three waves are called, with 20 frames after each, and the loop stops as soon as the
    // points rise above what they were. If they never do, the assertion below fails.
    for (int32_t call = 0; call < 3 && own.Hero->Prop->MovePoint() <= points; ++call) {
        // The wave is called through the battle's record rather than on the battle itself, so that
        // the call is in the log the twin replays.
        check.Run("call wave", [&] { own.BattleInfo->BattleRecord->Record(InputType::SpawnWave, {}); });
        FramesChecked(check, r.k.kit, 20);
    }
    ASSERT_GT(own.Hero->Prop->MovePoint(), points) << "a wave's move points came";
    const table::TowerDefine& oneCell = *r.k.kit.config->GetTowerByid(20101);
    std::optional<BattleGrid> cell;
    auto* builder = dynamic_cast<BuildManager*>(own.BuildManager.get());
    ASSERT_NE(builder, nullptr);
    // Keeps the first cell on the own side where the footprint fits: once one is found, the test
    // on the cell being empty skips the check for the others.
    for (const auto& c : r.Map().mapInfo->MapGridSelfList)
        if (!cell && builder->CheckBuildPoint(builder->TowerFootprint(oneCell.GridID), c->GridPosX, c->GridPosY, false))
            cell = c->Grid();
    ASSERT_TRUE(cell);
    check.Run("god tower", [&] {
        // The arguments are the god tower's ID followed by the cell's x and y.
        own.BattleInfo->BattleRecord->Record(InputType::BuildingGodTower, {1001, cell->x, cell->y});
    });
    FramesChecked(check, r.k.kit, 3);
    EXPECT_TRUE(builder->HasGodTower(1001));
    EXPECT_EQ(r.Input().PlannedRoute, planned) << "the plan waits through it all";
    // Until now the plan has lived in the input alone; confirming it is what puts the move into
    // the record.
    check.Run("confirm", [&] { r.k.kit.Screen().OnClickMoveConfirm(); });
    FramesChecked(check, r.k.kit, 60);
    const auto recorded = r.k.Recorded();
    ASSERT_FALSE(recorded.empty());
    // The waves and the tower are in the same record, and the number of waves varies, so the move
    // is searched for instead of being expected at a fixed place.
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                            [](const BattleRecord::Input& in) { return in.type == InputType::MoveHero; }));
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(RouteRun, APlacedDoorReplaysToTheLiveHashAtEveryFrame) {
    DoorKit d;
    // Handed to both the kit and the twin, so that the two battles start from the same settings.
    const auto adjust = [](BattleInfo& info) { info.IsTest = false; };
    ASSERT_TRUE(d.LoadDoor(adjust));
    testsupport::InputHashCheck check(d.k.kit, "campaign-1031", adjust);
    Battle& own = d.Own();
    own.Pause(false);
    std::vector<MapGridInfo*> cells;
    for (auto& [grid, cell] : d.Map().mapInfo->PosMgifDic)
        if (cell->CanSetDoor) cells.push_back(cell.get());
    ASSERT_FALSE(cells.empty());
    const BattleGrid target = cells.back()->Grid();
    // The whole drag, from switching the card on to the lift, is one look at the hashes, and it
    // must leave them equal because no input has been recorded yet.
    check.Run("door drag", [&] { d.DragDoor(d.ScreenOf(target)); });
    ASSERT_EQ(d.Input().DoorGridInfo, cells.back());
    check.Run("door confirm", [&] { d.k.kit.Screen().OnClickDoorConfirm(); });
    FramesChecked(check, d.k.kit, 80);
    const auto recorded = d.k.Recorded();
    // A single input for the entire run: neither the drag nor the 80 frames after the confirm
    // added one.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].args, (std::vector<int32_t>{target.x, target.y}));
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

// ---- the test monster drag ---------------------------------------------------------------------

TEST(MonsterDrag, EveryReleaseDropsTheMonsterAtOnceAndRecordsNothing) {
    RouteKit r;
    ASSERT_TRUE(r.Load());
    const std::vector<table::MonsterDefine>& rows = r.Own().Config().Monster;
    ASSERT_FALSE(rows.empty());
    // Kept as a reference into the battle's own table, because count() recognises the monsters by
    // the address of their row; a copy would match none.
    const table::MonsterDefine& row = rows.front();
    engine::UINode node = engine::UINode(r.k.kit.Screen().gameObject()).Image("monster").Size(80, 80).Pos(-300, -250);
    auto* icon = node.Add<BattleTestMonsterIcon>();
    icon->MonsterID = row.id;
    icon->ModelIndex = 0;
    node.Add<BattleDrag>()->battle = &r.Own();
    auto count = [&] {
        int32_t n = 0;
        // Units that aren't monsters or have no properties are passed over, and only those made
        // from the dragged row are counted.
        for (Unit* u : r.Own().Monsters)
            if (auto* m = dynamic_cast<Monster*>(u); m && m->Prop && m->Prop->MonsterDefine == &row) ++n;
        return n;
    };
    const int32_t before = count();
    const int32_t frame = r.Own().Frame();
    for (const float x : {2.0f, 5.0f}) {
        testsupport::DragFinger(r.k.kit.panels, r.k.kit.panels.ScreenCenter(*icon->gameObject()), r.ScreenOf(x, 3));
        // The input must be back to normal after each release, otherwise the second drag would
        // start from a different state than the first.
        EXPECT_EQ(r.Input().CurrentState(), InputState::Normal);
    }
    EXPECT_EQ(count(), before + 2);
    // The battle is paused throughout, so both monsters were added by the release itself and not
    // by a logic frame working through recorded input.
    EXPECT_EQ(r.Own().Frame(), frame) << "no logic frame ran";
    EXPECT_TRUE(r.k.Recorded().empty());
}

}  // namespace
