/*
 * Drives the UI event system with simulated touches and checks which objects are hit, which events
 * they get and in what order, and how buttons and scroll views respond. A test builds widgets
 * under the fixture's root, queues touches in screen pixels and runs Tick(), which hands them out,
 * so the results are read after a Tick. The raycast tests queue no touches and ask the event
 * system directly. Where event order matters, Recorder components on different objects write into
 * one log vector that belongs to the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// Writes each pointer event it gets as "<object>.<event>".
class Recorder : public EventTrigger {
public:
    // The log is borrowed, and several recorders may share one, so the events of different objects
    // end up in a single sequence. The vector has to be alive for each event the object can still
    // get.
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    // The click count is part of the entry, so a double click reads "Inner.click2" and can be told
    // from a single one.
    void OnPointerClick(PointerEventData& e) override { Log("click" + std::to_string(e.clickCount)); }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
    void OnDrop(PointerEventData&) override { Log("drop"); }
    void OnSelect(BaseEventData&) override { Log("select"); }

private:
    void Log(const std::string& what) { m_log->push_back(name() + "." + what); }
    std::vector<std::string>* m_log;
};

// Keeps the order of the hits, so comparing with a list of names checks both what was hit and what
// lies on top. No hits give an empty list.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const RaycastResult& h : hits) out.push_back(h.gameObject->name());
    return out;
}

}  // namespace

TEST_F(UITest, RaycastListsWhatIsUnderAPointTopmostFirst) {
    // Widgets without a Pos sit in the middle of the canvas, so these overlap at Screen(0, 0).
    // Front spans x from 250 to 350 and is missed there.
    root.Image("Back").Size(400, 400);
    UINode panel = root.Image("Panel").Size(200, 200);
    panel.Image("Icon").Size(50, 50);
    root.Image("Front").Size(100, 100).Pos(300, 0);  // elsewhere
    // A child lies over its parent and a later sibling over an earlier one, hence Icon before
    // Panel before Back.
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(0, 0))),
              (std::vector<std::string>{"Icon", "Panel", "Back"}));
    // Moving to the front of the tree puts it on top.
    root.Find("Back").transform()->SetAsLastSibling();
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(0, 0))),
              (std::vector<std::string>{"Back", "Icon", "Panel"}));
}

TEST_F(UITest, RaycastSkipsWhatIsHiddenOffOrMaskedAndHonoursCanvasOrder) {
    root.Image("A").Size(100, 100);
    UINode b = root.Image("B").Size(100, 100);
    UINode c = root.Image("C").Size(100, 100);
    UINode d = root.Image("D").Size(100, 100);
    // B, C and D all come after A and would be hit before it, so a lone A in the result shows that
    // each of these three settings takes its object out of the raycast.
    b.Raycast(false);
    c.Active(false);
    d.Group(1, true, false);
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(0, 0))), (std::vector<std::string>{"A"}));

    // Outside a scroll view's viewport its content takes no ray.
    UINode scroll = root.Scroll("S").Size(100, 100).Pos(400, 0);
    // The view is 100 high and centred on y 0, so it ends at -50; the ray at -150 passes 100 below
    // that edge.
    scroll.Find("Viewport/Content").Image("Row").Size(100, 100).Pos(0, -150);
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(400, -150))), (std::vector<std::string>{}));

    // A second canvas with a higher order draws over the first.
    UINode top = MakeCanvas("Top");
    // The same scale mode as on the fixture's canvas, so that Size(10, 10) is in screen pixels
    // here too.
    top.Get<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    top.Get<Canvas>()->sortingOrder = 5;
    top.Image("Over").Size(10, 10);
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(0, 0))), (std::vector<std::string>{"Over", "A"}));
    // Only the order changes, and the result turns round: the sorting order decides between
    // canvases, not which was made last.
    top.Get<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(Names(EventSystem::current()->RaycastAll(Screen(0, 0))), (std::vector<std::string>{"A", "Over"}));
}

TEST_F(UITest, ACoveredOrInactiveButtonTakesNoPress) {
    UINode b = root.Button("B").Size(200, 100);
    int clicks = 0;
    b.Get<Button>()->onClick.AddListener([&] { ++clicks; });
    // The cover has no click handler and still takes the press away from B. It is a sibling on
    // top, not a child, so B is not among its parents and gets nothing from it.
    UINode cover = root.Image("Cover").Size(300, 300);
    Click(Screen(0, 0));
    EXPECT_EQ(clicks, 0);
    cover.Raycast(false);
    Click(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
    b.Active(false);
    Click(Screen(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, PointerEventsOfAClickAndAMoveOff) {
    std::vector<std::string> log;
    UINode outer = root.Image("Outer").Size(300, 300);
    // Enter and exit go to the object under the pointer and then to its parents, so Outer logs
    // them too. Down, up and click stop at the first object that handles them, here Inner.
    outer.Add<Recorder>(&log);
    UINode inner = outer.Image("Inner").Size(100, 100);
    inner.Add<Recorder>(&log);
    Touches::Down(Screen(0, 0));
    Touches::Up(Screen(0, 0));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"Inner.enter", "Outer.enter", "Inner.down", "Inner.up", "Inner.click1",
                                             "Inner.exit", "Outer.exit"}));
    // A second click soon after counts two; one after the double-click time counts one again.
    log.clear();
    Click(Screen(0, 0));
    EXPECT_NE(std::find(log.begin(), log.end(), "Inner.click2"), log.end());
    clock->Advance(1);
    log.clear();
    Click(Screen(0, 0));
    EXPECT_NE(std::find(log.begin(), log.end(), "Inner.click1"), log.end());

    // Pressed on Inner, released on Outer only: no click, Inner leaves first.
    log.clear();
    Touches::Down(Screen(0, 0));
    // Inner reaches 50 to the right of the centre and Outer 150, so 120 is off Inner but still on
    // Outer. This one move causes the exit and also passes the drag threshold. The drag stays with
    // the pressed Inner, while the drop goes to what lies under the release.
    Touches::Move(Screen(120, 0));
    Touches::Up(Screen(120, 0));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"Inner.enter", "Outer.enter", "Inner.down", "Inner.exit", "Inner.begin",
                                             "Inner.drag", "Inner.up", "Outer.drop", "Inner.end", "Outer.exit"}));
}

TEST_F(UITest, DragStartsOnlyPastTheThreshold) {
    std::vector<std::string> log;
    root.Image("Pad").Size(400, 400).Add<Recorder>(&log);
    // The straight-line distance from the press counts: sqrt(6*6 + 6*6) = 8.5 stays under 10 and
    // sqrt(8*8 + 8*8) = 11.3 passes it, though neither axis reaches 10. The second move is only
    // 2.8 from the first, so steps are not what is measured.
    EventSystem::current()->pixelDragThreshold = 10;
    Touches::Down(Screen(0, 0));
    Touches::Move(Screen(6, 6));  // 8.5 px
    Tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.begin"), 0);
    Touches::Move(Screen(8, 8));  // 11.3 px
    Touches::Move(Screen(8, 8));  // not moving: no drag event
    Tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.begin"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.drag"), 1);
    Touches::Up(Screen(8, 8));
    Tick();
    // A drag on the pressed object itself still clicks where it is released.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.click1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Pad.end"), 1);
}

TEST_F(UITest, DraggingAButtonInAScrollViewScrollsAndDoesNotClick) {
    UINode scroll = root.Scroll("S").Size(400, 400);
    auto* sr = scroll.Get<ScrollRect>();
    // Clamping and no inertia leave the content exactly where the finger put it, so the positions
    // below can be compared with plain numbers.
    sr->movementType = MovementType::Clamped;
    sr->inertia = false;
    UINode content = scroll.Find("Viewport/Content");
    // Content 1000 high in a view 400 high leaves 600 to scroll, the range used in the checks
    // below.
    content.rect()->SetSizeDelta({0, 1000});
    UINode b = content.Button("B").Size(200, 100);
    b.Anchors({0.5f, 1}, {0.5f, 1}).Pos(0, -200);
    int clicks = 0;
    b.Get<Button>()->onClick.AddListener([&] { ++clicks; });
    // The button's centre: the content's top is the viewport's top (screen y 560).
    const Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, b.transform()->position());
    EXPECT_FLOAT_EQ(at.y, 560 - 200);
    // The drag begins where it crosses the threshold; the content follows from there.
    Touches::Down(at);
    Touches::Move(at + Vector2{0, 20});
    Touches::Move(at + Vector2{0, 120});
    Touches::Up(at + Vector2{0, 120});
    Tick();
    // The scroll view above the button took the drag, so the release is no click for B. When the
    // pressed object handles the drag itself, as Pad does in the test before, the click still
    // comes.
    EXPECT_EQ(clicks, 0);
    // The first 20 px are spent on starting the drag, so the content moves 120 - 20 = 100. The
    // normalized position is 1 at the top and 0 at the bottom: 1 - 100/600 = 0.833.
    EXPECT_FLOAT_EQ(content.rect()->anchoredPosition().y, 100);
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1 - 100.0f / 600, 1e-4);
    // Clamped: a long pull stops at the end.
    Touches::Down(at);
    // The button has moved up 100 with the content and is no longer under this press, yet the view
    // scrolls all the same. Unclamped, the content would reach 100 + 1980 = 2080; it stops at 600.
    Touches::Move(at + Vector2{0, 20});
    Touches::Move(at + Vector2{0, 2000});
    Touches::Up(at + Vector2{0, 2000});
    Tick();
    EXPECT_FLOAT_EQ(content.rect()->anchoredPosition().y, 600);
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
    sr->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content.rect()->anchoredPosition().y, 0);
}

TEST_F(UITest, ElasticScrollSpringsBackAfterRelease) {
    UINode scroll = root.Scroll("S").Size(400, 400);
    auto* sr = scroll.Get<ScrollRect>();
    UINode content = scroll.Find("Viewport/Content");
    content.rect()->SetSizeDelta({0, 1000});
    Touches::Down(Screen(0, 0));
    // Starts the drag, as in the test before; the next move then pulls 200 past the top, and the
    // content must follow by less than that.
    Touches::Move(Screen(0, -20));
    Touches::Move(Screen(0, -220));  // pulls past the top
    Tick();
    const float pulled = content.rect()->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // the rubber band gives less than the finger moved
    Touches::Up(Screen(0, -200));
    // The spring moves with frame time, so it needs ticks: 60 frames of 1/30 are two seconds. It
    // closes in on 0 gradually, hence the tolerance.
    for (int i = 0; i < 60; ++i) Tick(1.0 / 30);
    EXPECT_NEAR(content.rect()->anchoredPosition().y, 0, 0.5);
    EXPECT_FALSE(sr->dragging());
}

TEST_F(UITest, SelectionMovesWithPressesAndClearsOnEmptySpace) {
    UINode a = root.Button("A").Pos(-300, 0);
    UINode b = root.Button("B").Pos(300, 0);
    EventSystem* es = EventSystem::current();
    Click(Screen(-300, 0));
    EXPECT_EQ(es->currentSelectedGameObject(), a.gameObject());
    Click(Screen(300, 0));
    EXPECT_EQ(es->currentSelectedGameObject(), b.gameObject());
    // This point is away from both buttons, and a press that hits nothing drops the selection.
    Click(Screen(0, 300));
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(UITest, TwoFingersPressTwoButtons) {
    UINode a = root.Button("A").Pos(-300, 0);
    UINode b = root.Button("B").Pos(300, 0);
    int ca = 0, cb = 0;
    a.Get<Button>()->onClick.AddListener([&] { ++ca; });
    b.Get<Button>()->onClick.AddListener([&] { ++cb; });
    // The second argument is the finger's id. Each finger keeps its own pressed object, so lifting
    // them in the other order still clicks both buttons.
    Touches::Down(Screen(-300, 0), 0);
    Touches::Down(Screen(300, 0), 1);
    Tick();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    Touches::Up(Screen(300, 0), 1);
    Touches::Up(Screen(-300, 0), 0);
    Tick();
    EXPECT_EQ(ca, 1);
    EXPECT_EQ(cb, 1);
    // A lifted finger is over nothing, so once both are up no object counts as hovered.
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(UITest, AClickThatDestroysItsPanelAtOnceEndsCleanly) {
    UINode panel = root.Image("Panel").Size(400, 400);
    std::vector<std::string> log;
    panel.Add<Recorder>(&log);
    UINode b = panel.Button("Close");
    GameObject* go = panel.gameObject();
    // Destroys the button's parent, and the button with it, while the click is still being handed
    // out. The event system then still has the rest of the release to do for objects that are
    // gone.
    b.Get<Button>()->onClick.AddListener([go] { Object::DestroyImmediate(go); });
    Click(Screen(0, 0));
    EXPECT_EQ(root.transform()->childCount(), 0);
    // The next press lands on nothing and nothing refers to the freed panel.
    Click(Screen(0, 0));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // The panel went before the pointer could leave it, so no exit may be sent to it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel.exit"), 0);
}
