// The touch and pointer widgets on a panel driven as a finger would: the model turntable, long
// press, the pointer relay, drags passed on, the scroll arrows, effects by opacity and a UI
// element kept over a 3D object.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/TouchWidgets.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"
#include "tests/core/ui/PlainPanel.h"

namespace {

using testsupport::PanelKit;

using coreuitest::Plain;

// Degrees in [0, 360).
float Wrap(float deg) {
    // fmod keeps the sign of its first argument, so a negative angle needs one full turn added:
    // -30 stays -30 and becomes 330, while 390 becomes 30.
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360 : d;
}

// Shared ground for the widget tests. A test lays out its own InfoHero panel through Load, adds
// the widget to an object found by path, then drives frames and touches by hand. Googletest makes
// a new fixture for each test, so no panel or widget pointer is kept from one test to the next.
class TouchWidgets : public ::testing::Test {
protected:
    // Registers the layout before the panels are loaded, then opens the panel and runs one frame,
    // so widgets are added to a panel that is already on screen. The builder is captured by value
    // and does not depend on the parameter staying alive.
    void Load(PanelTemplates::Build build) {
        kit.Register(UIPanel::InfoHero, PanelRootKind::Sorted, [build](engine::UINode& root) {
            root.Add<Plain>();
            build(root);
        });
        kit.LoadPanels();
        kit.Open(UIPanel::InfoHero);
        kit.Step();
    }
    // The path must name an object that exists: the result of Find is used without a check.
    template <class T>
    T* Widget(std::string_view path) {
        return kit.Find(path)->GetComponent<T>();
    }
    PanelKit kit;
};

TEST_F(TouchWidgets, ModelTurnsByTheDragOverThePanelFromItsSecondEvent) {
    // The centres lie 500 apart and the half widths are 200 and 50, so the two images leave a gap
    // of 250 and a touch on Other is outside Touch.
    Load([](engine::UINode& root) {
        root.Image("Touch").Size(400, 400);
        root.Image("Other").Size(100, 100).Pos(500, 0);
    });
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* touch = kit.Find("InfoHero/Touch")->AddComponent<ModelTouch>();
    touch->m_rotate_obj = model;
    const engine::Vector2 at = kit.ScreenCenter("InfoHero/Touch");

    engine::Touches::Down(at);
    kit.Step();  // touch start
    kit.Step();  // first event over the panel: the position only
    // The first event has no earlier position to measure from, so the model must not turn yet,
    // although the player already counts as moving it.
    EXPECT_FLOAT_EQ(Wrap(model->transform()->localEulerAngles().y), 0);
    EXPECT_TRUE(touch->IsPlayerMove);
    // One degree per unit of drag, against its direction: 30 to the right gives a yaw of -30,
    // which Wrap turns into 330.
    engine::Touches::Move({at.x + 30, at.y});
    kit.Step();
    EXPECT_NEAR(Wrap(model->transform()->localEulerAngles().y), 330, 1e-3);
    // The finger lifts where it last was, so the release adds no distance of its own. The stored
    // position must go back to zero, or the next drag would be measured from this one's end.
    engine::Touches::Up({at.x + 30, at.y});
    kit.Step();
    EXPECT_FALSE(touch->IsPlayerMove);
    EXPECT_EQ(touch->m_before_position, engine::Vector2::zero());

    // A drag that starts outside the panel turns only from its first event over it.
    model->transform()->SetLocalEulerAngles({0, 0, 0});
    const engine::Vector2 outside = kit.ScreenCenter("InfoHero/Other");
    engine::Touches::Down(outside);
    // Two frames with the finger down outside the panel: neither may turn the model.
    kit.Step(2);
    EXPECT_FLOAT_EQ(Wrap(model->transform()->localEulerAngles().y), 0);
    // This jump is 500 wide. Were it measured from the point where the finger went down, the model
    // would swing far round; instead it just sets the starting point, and the next 20 to the left
    // give +20.
    engine::Touches::Move(at);
    kit.Step();  // first over the panel: records
    engine::Touches::Move({at.x - 20, at.y});
    kit.Step();
    EXPECT_NEAR(Wrap(model->transform()->localEulerAngles().y), 20, 1e-3);
    engine::Touches::Up({at.x - 20, at.y});
    kit.Step();
}

// Covers the turning without a finger, the delayed search for the child and the state left behind
// on disabling. The parts run on one model, so the yaw from the first is still there when the last
// one checks the reset.
TEST_F(TouchWidgets, AutoRotationAndTheRotateChild) {
    Load([](engine::UINode& root) { root.Image("Touch").Size(400, 400); });
    engine::GameObject* model = engine::GameObject::Create("Model");
    engine::GameObject* body = engine::GameObject::Create("Body");
    // Body stands between the model and the later "Rotate" object, so the search has to look
    // deeper than the model's direct children.
    body->transform()->SetParent(model->transform(), false);
    auto* touch = kit.Find("InfoHero/Touch")->AddComponent<ModelTouch>();
    touch->AutoRotate = true;
    touch->m_rotate_obj = model;
    // Two frames of very different length must turn the model equally, 0.8 degrees each: 2 x 0.8 =
    // 1.6 backwards, hence 358.4. A turn scaled by time would make the second step thirty times
    // the first.
    kit.Step(1, 0.01);
    kit.Step(1, 0.3);  // whatever the frame time
    const float afterTwo = Wrap(model->transform()->localEulerAngles().y);
    EXPECT_NEAR(afterTwo, 360 - 1.6f, 1e-3);

    // The "Rotate" child: found by the 0.3 s search once it exists, then turned about z.
    engine::GameObject* rotate = engine::GameObject::Create("Rotate");
    // Auto rotation stops here, which leaves the yaw at 358.4 for the check after disabling.
    touch->AutoRotate = false;
    touch->FindRotate = true;
    touch->RefreshRotateObj();
    // Half a second is long enough for a search at 0.3 s to come up empty, since "Rotate" has no
    // parent yet. The widget must keep looking after such a miss.
    kit.StepSeconds(0.5);
    EXPECT_EQ(touch->m_rotate_child.Get(), nullptr);  // still polling
    rotate->transform()->SetParent(body->transform(), false);
    // 0.7 s leaves room for at least two more searches, so the test does not depend on where in
    // the 0.3 s interval the child was attached.
    kit.StepSeconds(0.7);
    ASSERT_EQ(touch->m_rotate_child.Get(), rotate->transform());
    // The child turns against the given amount as well: 30 becomes a z of -30, read as 330.
    touch->OnRotate(30);
    EXPECT_NEAR(Wrap(rotate->transform()->localEulerAngles().z), 330, 1e-3);

    // Disabled: the model square again, the child turned over.
    kit.Find("InfoHero/Touch")->SetActive(false);
    kit.Step();
    // The yaw was 358.4 and the child's z was 330, so both values prove a reset and not just an
    // untouched start.
    EXPECT_NEAR(Wrap(model->transform()->localEulerAngles().y), 0, 1e-3);
    EXPECT_NEAR(Wrap(rotate->transform()->localEulerAngles().z), 180, 1e-3);
}

TEST_F(TouchWidgets, LongPressFiresOnceAfterItsThreshold) {
    Load([](engine::UINode& root) {
        root.Image("Card").Size(200, 200);
        root.Image("Away").Size(100, 100).Pos(400, 0);
    });
    auto* press = kit.Find("InfoHero/Card")->AddComponent<LongPressEventTrigger>();
    // The holds below are chosen around this one second: 0.85 falls short of it, 2.0 and 1.5 pass
    // it.
    press->durationThreshold = 1.0f;
    int presses = 0, releases = 0;
    press->OnLongPress.AddListener([&](engine::GameObject* go) {
        EXPECT_EQ(go, press->gameObject());
        ++presses;
    });
    press->OnLongPressRelease.AddListener([&](engine::GameObject*) { ++releases; });

    kit.Hold("InfoHero/Card", 0.85f);  // released 0.1 s before the threshold (the down frame counts)
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(releases, 0);
    // Twice the threshold still gives a single press. The release is reported because the press
    // had fired; the short hold before it ended without either call.
    kit.Hold("InfoHero/Card", 2.0f);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // Sliding off keeps the press alive unless leaving counts as a release.
    for (bool exitReleases : {false, true}) {
        // With false the time runs on off the card, so 1.5 s passes the threshold and lifting the
        // finger reports a release: 1 and 1. With true, leaving ends the press before one second
        // is up, and neither is called.
        press->CheckPointExit = exitReleases;
        // The handlers stay attached through both rounds and the holds above have already counted,
        // so the counters start again here.
        presses = releases = 0;
        const engine::Vector2 at = kit.ScreenCenter("InfoHero/Card");
        engine::Touches::Down(at);
        kit.Step();
        // The finger leaves the card after a single frame, well before the threshold, so nearly
        // all of the waiting happens off it.
        engine::Touches::Move(kit.ScreenCenter("InfoHero/Away"));
        kit.StepSeconds(1.5);
        engine::Touches::Up(kit.ScreenCenter("InfoHero/Away"));
        kit.Step();
        EXPECT_EQ(presses, exitReleases ? 0 : 1) << exitReleases;
        EXPECT_EQ(releases, exitReleases ? 0 : 1) << exitReleases;
    }
}

TEST_F(TouchWidgets, RelayCallsHandlersInOrderWithItsObject) {
    Load([](engine::UINode& root) { root.Image("Cell").Size(200, 200); });
    engine::GameObject* cell = kit.Find("InfoHero/Cell");
    // Get adds the relay the first time and must hand back the same one afterwards. Callers rely
    // on that to add handlers to one shared list.
    EventTriggerListener* relay = EventTriggerListener::Get(cell);
    EXPECT_EQ(EventTriggerListener::Get(cell), relay);
    std::vector<std::string> calls;
    relay->onDown += [&](engine::GameObject* go) { calls.push_back("down1:" + go->name()); };
    relay->onDown += [&](engine::GameObject*) { calls.push_back("down2"); };
    relay->onUp += [&](engine::GameObject*) { calls.push_back("up"); };
    relay->onClick += [&](engine::GameObject*) { calls.push_back("click"); };
    EXPECT_TRUE(kit.Click("InfoHero/Cell"));
    // Handlers of one event run in the order they were added, and the release is passed on before
    // the click.
    EXPECT_EQ(calls, (std::vector<std::string>{"down1:Cell", "down2", "up", "click"}));
}

TEST_F(TouchWidgets, ScrollArrowsShowOnlyAtTheEnds) {
    // Content of 1200 in a view of 400 hides 800, so the content's x runs from 0 at the left end
    // to -800 at the right end.
    Load([](engine::UINode& root) {
        engine::UINode scroll = root.Scroll("Scroll", false).Size(400, 100);
        scroll.Find("Viewport/Content").Size(1200, 100);
        root.Image("Left").Size(20, 20);
        root.Image("Right").Size(20, 20);
    });
    auto* scroll = Widget<engine::ScrollRect>("InfoHero/Scroll");
    auto* arrows = kit.Find("InfoHero/Scroll")->AddComponent<ScrollRectIndicator>();
    arrows->ScrollRect = scroll;
    arrows->LeftIndicator = kit.Find("InfoHero/Left");
    arrows->RightIndicator = kit.Find("InfoHero/Right");
    // A content position and the arrows expected to be active there.
    struct Case {
        float position;
        bool left, right;
    };
    // Unrestricted movement lets the content rest past its ends. A mode that holds it inside the
    // view could pull x = 1 or x = -801 back during the step.
    scroll->movementType = engine::MovementType::Unrestricted;
    // Content x: 1 past the left end, the middle, 1 past the right end (800 hidden).
    for (Case c : {Case{1, false, true}, Case{-400, false, false}, Case{-801, true, false}}) {
        // Right shows past the left end and Left past the right end: at 1 only Right, at -801 only
        // Left, and at -400 neither.
        scroll->content->SetAnchoredPosition({c.position, 0});
        kit.Step();
        EXPECT_EQ(kit.IsActive("InfoHero/Left"), c.left) << c.position;
        EXPECT_EQ(kit.IsActive("InfoHero/Right"), c.right) << c.position;
    }
    // Without arrows nothing happens.
    arrows->LeftIndicator = nullptr;
    arrows->RightIndicator = nullptr;
    // Nothing is checked afterwards: the frame just has to run with both arrows unset.
    kit.Step();
}

TEST_F(TouchWidgets, DragOnAnInnerElementMovesTheScrollView) {
    Load([](engine::UINode& root) {
        engine::UINode scroll = root.Scroll("Scroll", false).Size(400, 200);
        engine::UINode content = scroll.Find("Viewport/Content");
        content.Size(1200, 200);
        // The cell spans -550 to -350 from the content's centre. At the left end the view shows
        // -600 to -200, so the cell is wholly visible and can be dragged.
        content.Image("Cell").Size(200, 200).Pos(-450, 0);
    });
    auto* scroll = Widget<engine::ScrollRect>("InfoHero/Scroll");
    // Without inertia the content stops with the finger, and clamping keeps it inside its range. A
    // drag of 150 to the left fits, as 800 are hidden on that side.
    scroll->inertia = false;
    scroll->movementType = engine::MovementType::Clamped;
    auto* cell = kit.Find("InfoHero/Scroll/Viewport/Content/Cell");
    cell->AddComponent<EventTriggerListener>();  // takes drags: the view alone would not move
    auto* pass = cell->AddComponent<ScrollRectDrag>();
    // The position before both drags; the first must leave it exactly as it is and the second must
    // lower it.
    const float before = scroll->content->anchoredPosition().x;
    EXPECT_TRUE(kit.Drag("InfoHero/Scroll/Viewport/Content/Cell", {-150, 0}));
    EXPECT_EQ(scroll->content->anchoredPosition().x, before);  // no view linked yet
    pass->Init(scroll);
    kit.Drag("InfoHero/Scroll/Viewport/Content/Cell", {-150, 0});
    // This asks for movement to the left, not for the full 150, so the test does not fix how much
    // of the drag the view receives.
    EXPECT_LT(scroll->content->anchoredPosition().x, before);
}

TEST_F(TouchWidgets, EffectsFollowTheOpacityOnlyOnceItChanges) {
    // The group starts fully transparent, which is the case where a widget that compares with a
    // default instead of the first value would act too early.
    Load([](engine::UINode& root) { root.Child("Model").Group(0); });
    engine::GameObject* fx = engine::GameObject::Create("Fx");
    auto* ctr = kit.Find("InfoHero/Model")->AddComponent<ModelEffectCtr>();
    // The effect is no child of the panel object. Its active state can therefore follow the
    // opacity just through this list.
    ctr->EffectList.push_back(fx);
    kit.Step(3);
    EXPECT_TRUE(fx->activeSelf());  // opacity 0 from the start is no change
    auto* group = kit.Find("InfoHero/Model")->GetComponent<engine::CanvasGroup>();
    // 0.4 switches the effect off and 0.6 switches it on again, so the turning point lies
    // somewhere between; the test does not pin it down further.
    group->alpha = 0.4f;
    kit.Step();
    EXPECT_FALSE(fx->activeSelf());
    group->alpha = 0.6f;
    kit.Step();
    EXPECT_TRUE(fx->activeSelf());
}

TEST_F(TouchWidgets, FollowerStaysOverTheTargetWithItsScreenOffset) {
    Load([](engine::UINode& root) { root.Image("Bar").Size(50, 10); });
    engine::GameObject* camObject = engine::GameObject::Create("WorldCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    camObject->transform()->SetPosition({0, 0, -10});
    engine::GameObject* target = engine::GameObject::Create("Unit");
    target->transform()->SetPosition({1, 0.5f, 0});
    auto* follow = kit.Find("InfoHero/Bar")->AddComponent<UIFollowTarget>();
    follow->Camera = cam;
    follow->Target = target->transform();
    follow->AdjustPos = {40, 0};
    auto* canvas = kit.Find("UIRoot")->GetComponent<engine::Canvas>();
    // The bar is mapped through the canvas's camera and the target through the world camera, which
    // makes the two comparable in screen pixels.
    auto screenOfBar = [&] {
        return engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), follow->transform()->position());
    };
    const engine::Vector3 targetScreen = cam->WorldToScreenPoint(target->transform()->position());
    // The same AdjustPos stays set in both rounds: 40 pixels to the right while it is enabled,
    // ignored once it is not.
    for (bool adjust : {true, false}) {
        follow->EnableAdjustPos = adjust;
        // Follow is called directly, so the placement is checked without a frame in between.
        follow->Follow();
        const engine::Vector2 s = screenOfBar();
        EXPECT_NEAR(s.x, targetScreen.x + (adjust ? 40 : 0), 0.05) << adjust;
        EXPECT_NEAR(s.y, targetScreen.y, 0.05) << adjust;
        // The bar must stay in its parent's plane whatever depth the target has.
        EXPECT_EQ(follow->transform()->localPosition().z, 0);
    }
    // Without a target it stays put.
    follow->Target = nullptr;
    // The comparison below is exact, as a follower without a target must not write its position at
    // all.
    const engine::Vector3 kept = follow->transform()->position();
    follow->Follow();
    EXPECT_EQ(follow->transform()->position(), kept);
}

// Guards against a follower that skips its work while nothing seems to change. Every input the
// placement reads is altered in turn after a rest, and both bars must be right again after the
// next frame.
TEST_F(TouchWidgets, FollowerPlacesAgainWhateverItReadsMovesAfterStandingStill) {
    // Two bars over one target share the screen's mappings: whichever places first after a change
    // works them out again, and the other must still see the change.
    Load([](engine::UINode& root) {
        // The bars get a parent of their own so that it can be moved, scaled and turned without
        // touching the bars' local values.
        engine::UINode bars = root.Child("Bars");
        bars.Image("Bar").Size(50, 10);
        bars.Image("Bar2").Size(50, 10);
    });
    engine::GameObject* camObject = engine::GameObject::Create("WorldCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    camObject->transform()->SetPosition({0, 0, -10});
    // The target hangs under Holder, so it can move in the world while its own local position
    // stays the same. Other serves first as a new parent and later as a new target.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->transform()->SetPosition({-2, 1, 0});
    engine::GameObject* target = engine::GameObject::Create("Unit");
    target->transform()->SetParent(holder->transform());
    target->transform()->SetLocalPosition({1, 0.5f, 0});
    std::vector<UIFollowTarget*> followers;
    for (const char* bar : {"InfoHero/Bars/Bar", "InfoHero/Bars/Bar2"}) {
        auto* f = kit.Find(bar)->AddComponent<UIFollowTarget>();
        f->Camera = cam;
        f->Target = target->transform();
        followers.push_back(f);
    }
    // Moves that change a follower's own fields touch this first one alone. The second keeps its
    // settings, which shows that the shared mappings do not carry one bar's change over to the
    // other.
    UIFollowTarget* follow = followers[0];
    engine::Transform* bars = kit.Find("InfoHero/Bars")->transform();
    auto* canvas = kit.Find("UIRoot")->GetComponent<engine::Canvas>();
    // Works out the expected place from the followers' current fields and the camera's current
    // state, so a move needs no expected numbers of its own.
    auto expectOverTarget = [&](const char* what) {
        for (const UIFollowTarget* f : followers) {
            // TouristAdjustPos lies on the ground plane: its y is added to the world z. With
            // {0.25, 0.6} the point shifts by {0.25, 0, 0.6}.
            const engine::Vector3 over = f->Target->position() +
                                         engine::Vector3{f->TouristAdjustPos.x, 0, f->TouristAdjustPos.y} +
                                         f->AdjustModelPos;
            const engine::Vector3 want = cam->WorldToScreenPoint(over);
            const engine::Vector2 shift = f->EnableAdjustPos ? f->AdjustPos : engine::Vector2{};
            const engine::Vector2 s =
                engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), f->transform()->position());
            EXPECT_NEAR(s.x, want.x + shift.x, 0.05) << what << " " << f->gameObject()->name();
            EXPECT_NEAR(s.y, want.y + shift.y, 0.05) << what << " " << f->gameObject()->name();
        }
    };
    // The moves add up: each starts from what the earlier ones left, so their order matters.
    // AdjustPos, for instance, counts just until it is switched off, when the expected shift drops
    // from {45, -35} to nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"the target's parent moves",
         [&] {
             holder->transform()->SetPosition({2, -1, 0});
         }},
        {"the target's parent turns",
         [&] {
             holder->transform()->SetEulerAngles({0, 0, 30});
         }},
        {"the target goes under another parent", [&] { target->transform()->SetParent(other->transform()); }},
        {"the camera moves",
         [&] {
             camObject->transform()->SetPosition({1, 1, -12});
         }},
        {"the camera's lens widens", [&] { cam->fieldOfView = 75; }},
        {"the offset changes",
         [&] {
             follow->AdjustPos = {30, -20};
         }},
        // Each of the offsets alone, a word at a time.
        {"the offset slides", [&] { follow->AdjustPos.x = 45; }},
        {"the offset drops", [&] { follow->AdjustPos.y = -35; }},
        {"the offset is switched off", [&] { follow->EnableAdjustPos = false; }},
        {"the offset over the model slides", [&] { follow->AdjustModelPos.x = 0.5f; }},
        {"the offset over the model rises", [&] { follow->AdjustModelPos.y = 0.75f; }},
        {"the offset over the model comes closer", [&] { follow->AdjustModelPos.z = -0.4f; }},
        {"the tourist's offset slides", [&] { follow->TouristAdjustPos.x = 0.25f; }},
        {"the tourist's offset goes deeper", [&] { follow->TouristAdjustPos.y = 0.6f; }},
        {"the bar follows another unit, one that stands still", [&] { follow->Target = other->transform(); }},
        {"someone else moves the bar",
         [&] {
             // Target, camera and offsets are all unchanged here, so the follower has to notice
             // that its own position is no longer the one it set.
             follow->transform()->SetPosition({0, 0, 0});
         }},
        {"the bars' holder moves",
         [&] {
             // The parent carries the bars away while their local positions stay the same; the
             // same holds for the scale and the turn that follow.
             bars->SetLocalPosition({30, -40, 0});
         }},
        {"the bars' holder shrinks",
         [&] {
             bars->SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"the bars' holder turns",
         [&] {
             bars->SetLocalEulerAngles({0, 0, 20});
         }},
        {"the camera's view narrows",
         [&] {
             // The view now covers the middle half of the screen's width, from 0.25 to 0.75.
             cam->rect = {0.25f, 0, 0.5f, 1};
         }},
        // The canvas places itself for the new screen after the followers' step, so the follower
        // is over its target again one frame later.
        {"the screen changes size",
         [&] {
             engine::Screen::SetResolution(1024, 768, true);
             // Together with the step in the loop below this makes the two frames needed.
             kit.Step();
         }},
    };
    kit.Step(2);
    expectOverTarget("at the start");
    for (const auto& [what, move] : moves) {
        // Two frames without any change bring the followers to rest first. The move then gets a
        // single frame, so a change noticed late fails the check.
        kit.Step(2);  // standing still
        move();
        kit.Step();
        expectOverTarget(what);
    }
}

}  // namespace
