/*
 * Plays scripted finger touches through Touches, advances the engine with Tick, and checks which
 * gesture events come out, in what order and with what values. Each test builds a GestureLog
 * before its first touch, because the log hears only what is raised after it has subscribed. Touch
 * calls made between two Ticks belong to the same frame, so where the Ticks stand decides which
 * events are expected. The cases go from one finger (tap, swipe, drag) to two fingers and then to
 * touches over UI elements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/Camera.h"
#include "engine/Gestures.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Touch.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

// Subscribes to every gesture and writes "<event>" with what the test asks for.
struct GestureLog {
    // Grows in step with last: entry i of both comes from the same call, which is what lets Of()
    // find a gesture by its name. Clear() must empty both together.
    std::vector<std::string> events;
    std::vector<Gesture> last;
    // The handlers capture this, so a log has to stay at the address where it was built; a copy's
    // handlers would still write into the first one.
    std::vector<Subscription> subs;
    GestureLog() {
        auto on = [this](Event<const Gesture&>& e, const char* name) {
            subs.push_back(e.Subscribe([this, name](const Gesture& g) {
                events.emplace_back(name);
                last.push_back(g);
            }));
        };
        on(Gestures::On_TouchStart(), "start");
        on(Gestures::On_TouchDown(), "down");
        on(Gestures::On_TouchUp(), "up");
        on(Gestures::On_SimpleTap(), "tap");
        on(Gestures::On_DoubleTap(), "double");
        on(Gestures::On_SwipeStart(), "swipeStart");
        on(Gestures::On_Swipe(), "swipe");
        on(Gestures::On_SwipeEnd(), "swipeEnd");
        on(Gestures::On_DragStart(), "dragStart");
        on(Gestures::On_Drag(), "drag");
        on(Gestures::On_DragEnd(), "dragEnd");
        on(Gestures::On_Pinch(), "pinch");
        on(Gestures::On_Twist(), "twist");
        on(Gestures::On_OverUIElement(), "overUI");
        on(Gestures::On_UIElementTouchUp(), "upOnUI");
    }
    const Gesture& Of(const std::string& name) const {
        // Searches from the newest event back. The test i-- > 0 compares before it decrements, so
        // an empty log ends at once instead of wrapping the unsigned index, and the default
        // gesture is returned.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i] == name) return last[i];
        static Gesture none;
        return none;
    }
    void Clear() {
        events.clear();
        last.clear();
    }
};

}  // namespace

TEST_F(UITest, TapsAndADoubleTap) {
    GestureLog log;
    Touches::Down({100, 100});
    Tick(0.05);
    Touches::Up({102, 100});
    Tick(0.05);
    // No "down" is expected: the finger went down in one frame and up in the next, and "down"
    // belongs to the frames in between.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "up", "tap"}));
    Touches::Down({105, 100});
    Touches::Up({105, 100});
    Tick(0.1);
    EXPECT_EQ(log.events.back(), "double");
    // Held too long: no tap.
    log.Clear();
    Touches::Down({300, 300});
    Tick(0.1);
    // These six frames are the ones between touch and lift. With the frame before them the finger
    // is held for about 0.7 s.
    for (int i = 0; i < 6; ++i) Tick(0.1);
    Touches::Up({300, 300});
    Tick(0.1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "down"), 6);  // the frames between
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "tap"), 0);
}

TEST_F(UITest, ASwipeStartsPastTheThresholdAndReportsItsMovement) {
    GestureLog log;
    Touches::Down({100, 100});
    Tick();
    Touches::Move({110, 100});  // under the 15 px threshold
    Tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "swipeStart"), 0);
    Touches::Move({140, 100});
    Tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "swipeStart"), 1);
    // The reference points into log.last, so it is read before another Tick can append to the
    // vector and move its elements. deltaPosition covers one frame, 140 - 110 = 30, while
    // swipeLength runs from the touch's start, 140 - 100 = 40.
    const Gesture& g = log.Of("swipe");
    EXPECT_EQ(g.deltaPosition, (Vector2{30, 0}));
    EXPECT_EQ(g.swipe, SwipeDirection::Right);
    EXPECT_FLOAT_EQ(g.swipeLength, 40);
    Touches::Up({140, 100});
    Tick();
    EXPECT_EQ(log.events.back(), "up");
    EXPECT_EQ(log.events[log.events.size() - 2], "swipeEnd");
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "tap"), 0);
}

TEST_F(UITest, AMoveFromAColliderOnADragLayerDragsInsteadOfSwiping) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->isMainCamera = true;
    GameObject* box = GameObject::Create("Box");
    box->SetLayerByName("Water");
    box->transform()->SetPosition({0, 0, 10});
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    auto moveFrom = [this](Vector2 at) {
        Touches::Down(at);
        Tick();
        Touches::Move(at + Vector2{40, 0});
        Tick();
        Touches::Up(at + Vector2{40, 0});
        Tick();
    };
    auto count = [](const GestureLog& log, const char* name) {
        return std::count(log.events.begin(), log.events.end(), name);
    };
    const Vector2 onBox{640, 360}, beside{100, 100};
    struct Case {
        int32_t layers;
        Vector2 at;
        bool drags;
    };
    // Only a touch that begins on the box while the mask holds the box's layer may drag; an empty
    // mask, a miss or another layer leaves a swipe.
    for (const Case& c :
         {Case{0, onBox, false}, Case{LayerMask::GetMask({"Water"}), onBox, true},
          Case{LayerMask::GetMask({"Water"}), beside, false}, Case{LayerMask::GetMask({"Default"}), onBox, false}}) {
        Gestures::settings().dragLayers = c.layers;
        GestureLog log;
        moveFrom(c.at);
        EXPECT_EQ(count(log, "dragStart"), c.drags ? 1 : 0) << c.layers;
        EXPECT_EQ(count(log, "drag"), c.drags ? 1 : 0);
        EXPECT_EQ(count(log, "dragEnd"), c.drags ? 1 : 0);
        // Three is one start, one move and one end: the single 40 px step crosses the threshold
        // and is reported as movement in the same frame.
        EXPECT_EQ(count(log, "swipe") + count(log, "swipeStart") + count(log, "swipeEnd"), c.drags ? 0 : 3);
        if (c.drags) {
            EXPECT_EQ(log.Of("drag").pickedObject, box);
            EXPECT_EQ(log.Of("drag").deltaPosition, (Vector2{40, 0}));
        }
    }
    // The object gone mid-drag: still a drag to its end.
    Gestures::settings().dragLayers = LayerMask::GetMask({"Water"});
    GestureLog log;
    Touches::Down(onBox);
    Tick();
    // The touch has begun on the box but has not moved yet, so the drag that follows rests on what
    // was hit at the start. The gesture then reports a null object instead of a stale pointer.
    Object::DestroyImmediate(box);
    Touches::Move(onBox + Vector2{40, 0});
    Tick();
    Touches::Up(onBox + Vector2{40, 0});
    Tick();
    EXPECT_EQ(count(log, "dragEnd"), 1);
    EXPECT_EQ(log.Of("drag").pickedObject, nullptr);
}

TEST_F(UITest, TwoFingersPinchAndTwist) {
    GestureLog log;
    Touches::Down({100, 100}, 0);
    Touches::Down({200, 100}, 1);
    Tick();
    Touches::Move({50, 100}, 0);  // 100 apart -> 150
    Tick();
    const Gesture& p = log.Of("pinch");
    EXPECT_FLOAT_EQ(p.deltaPinch, 50);
    EXPECT_EQ(p.touchCount, 2);
    // The midpoint of the two fingers: (50 + 200) / 2 = 125.
    EXPECT_EQ(p.position, (Vector2{125, 100}));
    log.Clear();
    Touches::Move({200, 250}, 1);  // (50,100)->(200,250): 45 degrees
    Tick();
    EXPECT_NEAR(log.Of("twist").twistAngle, 45, 1e-3);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "swipe"), 0);  // two fingers do not swipe
}

TEST_F(UITest, WithMultiTouchOffASecondFingerIsDroppedUntilItLifts) {
    GestureLog log;
    Touches::SetMultiTouchEnabled(false);
    Touches::Down({100, 100}, 0);
    Touches::Down({200, 100}, 1);
    Tick();
    EXPECT_EQ(Touches::touchCount(), 1);
    // Switched back on while the dropped finger is down: it stays dropped until it lifts.
    Touches::SetMultiTouchEnabled(true);
    Touches::Move({50, 100}, 0);
    Touches::Move({300, 100}, 1);
    Tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "pinch"), 0);
    // Lifting and touching again within one frame is enough to make the finger count; the next
    // move then takes the distance from 150 to 200.
    Touches::Up({300, 100}, 1);
    Touches::Down({200, 100}, 1);
    Tick();
    EXPECT_EQ(Touches::touchCount(), 2);
    Touches::Move({0, 100}, 0);
    Tick();
    EXPECT_GE(std::count(log.events.begin(), log.events.end(), "pinch"), 1);
}

TEST_F(UITest, TouchOverAUIElementAndUpOnIt) {
    GestureLog log;
    UINode panel = root.Image("Panel").Size(200, 200);
    Touches::Down(Screen(0, 0));
    Tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "overUI"), 0);  // the start frame is not "over"
    Touches::Move(Screen(30, 0));
    Tick();
    const Gesture& over = log.Of("overUI");
    EXPECT_EQ(over.pickedUIElement, panel.gameObject());
    EXPECT_EQ(over.uiElements, (std::vector<GameObject*>{panel.gameObject()}));
    EXPECT_EQ(over.position, Screen(30, 0));
    Touches::Move(Screen(500, 0));  // off the panel
    Tick();
    EXPECT_FALSE(log.Of("down").isOverGui);
    // The finger comes back and lifts in the same frame, so the element under the lift decides,
    // although the frame before was off the panel.
    Touches::Move(Screen(0, 0));
    Touches::Up(Screen(0, 0));
    Tick();
    EXPECT_EQ(log.events.back(), "upOnUI");
    Touches::Down(Screen(500, 0));
    Touches::Up(Screen(500, 0));
    Tick();
    EXPECT_NE(log.events.back(), "upOnUI");
}
