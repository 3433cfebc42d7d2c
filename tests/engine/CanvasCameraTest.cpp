/*
 * Tests where a canvas ends up: in front of a camera, over the screen, or nested below another
 * canvas. Most tests change something the placement depends on, run a frame and compare the result
 * with numbers worked out from the view. The camera tests share one setup and one list of changes,
 * run once in a still scene and once while unrelated objects move, so that a canvas which skips
 * needless work is caught if it skips too much.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

namespace {

// An orthographic camera 7.2 world units high at z -50, and a camera canvas 10 in front of it.
struct CameraCanvas {
    CameraCanvas()
        : camObject(GameObject::Create("UICamera")),
          cam(camObject->AddComponent<Camera>()),
          root(MakeCanvas("UIRoot", RenderMode::ScreenSpaceCamera, cam, {1280, 720})),
          canvas(root.Get<Canvas>()) {
        cam->orthographic = true;
        // Half the height of the view, hence 7.2 units in all.
        cam->orthographicSize = 3.6f;
        camObject->transform()->SetPosition({0, 0, -50});
        canvas->planeDistance = 10;
    }
    // The order of these members matters: the camera is made from the object, the canvas root from
    // the camera, and the last pointer is read from the root.
    GameObject* camObject;
    Camera* cam;
    UINode root;
    Canvas* canvas;
};

}  // namespace

TEST_F(EngineTest, CameraCanvasFillsTheViewAndRoundTripsScreenPoints) {
    CameraCanvas made;
    Camera* cam = made.cam;
    UINode root = made.root;
    Canvas* canvas = made.canvas;
    // Places the canvas at once, so the scale and positions can be read without running a frame.
    canvas->UpdatePlacement();
    EXPECT_EQ(canvas->eventCamera(), cam);
    // 720 canvas units over 7.2 world units.
    EXPECT_NEAR(root.transform()->localScale().x, 0.01f, 1e-6);
    UINode b = root.Button("B").Size(100, 100).Pos(200, -100);
    // The button's middle seen through the camera is (640 + 200, 360 - 100) on screen.
    const Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, b.transform()->position());
    EXPECT_NEAR(s.x, 840, 1e-3);
    EXPECT_NEAR(s.y, 260, 1e-3);
    Vector3 world;
    // The way back: the same screen point, cast onto the canvas's plane, has to meet the button's
    // middle again.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(root.rect(), {840, 260}, cam, world));
    EXPECT_NEAR(world.x, b.transform()->position().x, 1e-4);
    EXPECT_NEAR(world.y, b.transform()->position().y, 1e-4);
    int clicks = 0;
    b.Get<Button>()->onClick.AddListener([&] { ++clicks; });
    // Down and up both arrive before the frame runs, and that one frame must still make a full
    // click of them.
    Touches::Down({840, 260});
    Touches::Up({840, 260});
    clock->Advance(0.1);
    eng->RunFrame();
    EXPECT_EQ(clicks, 1);
    // A screen that grows keeps the canvas over the whole view.
    Screen::SetResolution(1920, 1080, true);
    canvas->UpdatePlacement();
    // 1920 pixels at a scale of 1.5 are 1280 canvas units again.
    EXPECT_NEAR(root.rect()->rect().width, 1280, 1e-3);
}

namespace {

// One step of the list: the label for a failure, the change itself, and the test of whether the
// canvas has followed it.
struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> followed;
};

// Every kind of change a camera canvas's placement reads, in an order whose results follow from
// one another; each is made after two frames, so that it meets a canvas that has stopped checking.
void ExpectEveryChangeFollowed(CameraCanvas& made, const std::function<void()>& frame) {
    GameObject* camObject = made.camObject;
    Camera* cam = made.cam;
    UINode root = made.root;
    Canvas* canvas = made.canvas;
    frame();
    // The camera stands at -50 and the plane 10 in front of it.
    EXPECT_NEAR(root.transform()->position().z, -40, 1e-4);
    // Each step builds on the state left by those before, so moving or removing one changes the
    // numbers expected later. The lambdas refer to locals of this function and are used up before
    // it returns.
    const std::vector<Change> changes = {
        {"the camera moved",
         [&] {
             camObject->transform()->SetPosition({3, 0, -50});
         },
         [&] { return std::abs(root.transform()->position().x - 3) < 1e-4f; }},
        {"the lens zoomed", [&] { cam->orthographicSize = 7.2f; },
         [&] { return std::abs(root.transform()->localScale().x - 0.02f) < 1e-6f; }},
        {"the plane moved", [&] { canvas->planeDistance = 20; },
         [&] { return std::abs(root.transform()->position().z + 30) < 1e-4f; }},
        {"the view narrowed to half the screen",
         [&] {
             // Half of 1280 pixels at scale 1 leaves 640 units. The half view stays for the rest
             // of the list.
             cam->rect = {0, 0, 0.5f, 1};
         },
         [&] { return std::abs(root.rect()->rect().width - 640) < 1e-3f; }},
        {"the canvas moved by hand",
         [&] {
             // Nothing the camera shows has changed, so the canvas has to notice that its own
             // position was overwritten and return to -50 + 20 = -30.
             root.transform()->SetPosition({0, 0, 0});
         },
         [&] { return std::abs(root.transform()->position().z + 30) < 1e-4f; }},
        // The scaler matches the width, 1920 over 1280: the view's 720 pixels are 480 units high.
        {"the screen widened", [&] { Screen::SetResolution(1920, 720, true); },
         [&] { return std::abs(root.rect()->rect().height - 480) < 1e-3f; }},
        {"the scaler matches the height", [&] { root.Get<CanvasScaler>()->matchWidthOrHeight = 1; },
         [&] { return std::abs(root.rect()->rect().height - 720) < 1e-3f; }},
        {"the canvas's rectangle resized by hand",
         [&] {
             // The expected width is half of the 1920 pixels at scale 1, not the 100 written here.
             root.rect()->SetSizeDelta({100, 100});
         },
         [&] { return std::abs(root.rect()->rect().width - 960) < 1e-3f; }},
        {"the canvas's anchors and pivot set by hand",
         [&] {
             // The canvas owns its rectangle and puts the anchors and the centred pivot back.
             root.rect()->SetAnchorMax({1, 1});
             root.rect()->SetPivot({0, 0});
         },
         [&] {
             return root.rect()->anchorMax() == Vector2{0, 0} && root.rect()->pivot() == Vector2{0.5f, 0.5f};
         }},
        {"the scaler switched off and the canvas's own scale written",
         [&] {
             // With the scaler off, the written factor counts: 720 pixels at scale 2 are 360
             // units.
             root.Get<CanvasScaler>()->SetEnabled(false);
             canvas->scaleFactor = 2;
         },
         [&] { return std::abs(root.rect()->rect().height - 360) < 1e-3f; }},
        {"the scaler switched on again", [&] { root.Get<CanvasScaler>()->SetEnabled(true); },
         [&] { return std::abs(root.rect()->rect().height - 720) < 1e-3f; }},
        // As many components on the canvas as before, the scaler among them another one.
        {"the scaler swapped for one of half the screen's pixels",
         [&] {
             Object::DestroyImmediate(root.Get<CanvasScaler>());
             // Another object's scaler, set as the old one was, is likely made where it stood.
             auto* spare = GameObject::Create("Spare")->AddComponent<CanvasScaler>();
             spare->uiScaleMode = ScaleMode::ScaleWithScreenSize;
             spare->referenceResolution = {1280, 720};
             spare->matchWidthOrHeight = 1;
             auto* scaler = root.gameObject()->AddComponent<CanvasScaler>();
             // Without the reference resolution of the old one, the factor applies directly: 720 /
             // 0.5 = 1440 units. A canvas still using the old scaler's settings would stay at 720.
             scaler->scaleFactor = 0.5f;
         },
         [&] { return std::abs(root.rect()->rect().height - 1440) < 1e-3f; }},
        {"another camera put in the canvas's own",
         [&] {
             GameObject* other = GameObject::Create("OtherCamera");
             Camera* second = other->AddComponent<Camera>();
             second->orthographic = true;
             second->orthographicSize = 3.6f;
             // Differs from the first camera in x, so the canvas arriving at -5 proves that it
             // follows the new one.
             other->transform()->SetPosition({-5, 0, -50});
             canvas->worldCamera = Ref<Camera>(second);
         },
         [&] { return std::abs(root.transform()->position().x + 5) < 1e-4f; }},
    };
    for (const Change& change : changes) {
        frame();
        frame();
        change.make();
        // A single frame is allowed; a canvas that catches up one frame later fails.
        frame();
        EXPECT_TRUE(change.followed()) << change.what;
    }
}

}  // namespace

TEST_F(EngineTest, ACameraCanvasFollowsEveryChangeOfWhatItsCameraShows) {
    CameraCanvas made;
    ExpectEveryChangeFollowed(made, [&] { Tick(); });
}

TEST_F(EngineTest, ACameraCanvasFollowsItsOwnChangesWhileTheWorldAroundItMoves) {
    CameraCanvas made;
    // A battle's units walk and blink and its bars and labels change size every frame: the change
    // clock, the tree and the rectangles' shapes move, while nothing the canvas reads does.
    GameObject* unit = GameObject::Create("Unit");
    GameObject* blink = GameObject::Create("Blink");
    // The label hangs below the canvas under test, so its changes happen inside the canvas's own
    // tree and not just beside it.
    UINode label = made.root.Text("Label", "0").Size(50, 20);
    float step = 0;
    ExpectEveryChangeFollowed(made, [&] {
        // Grows with each frame, so the position and size written below are new every time and
        // count as real changes.
        step += 1;
        unit->transform()->SetPosition({step, 0, 0});
        blink->SetActive(!blink->activeSelf());
        label.transform()->SetLocalPosition({step, 0, 0});
        label.rect()->SetSizeDelta({50 + step, 20});
        Tick();
    });
}

TEST_F(EngineTest, AnOverlayCanvasUnderAParentStaysOverTheScreenWhereverTheParentGoes) {
    GameObject* holder = GameObject::Create("Holder");
    UINode root = MakeCanvas("Overlay");
    // The local values are kept, so the holder's position and scale would shift the canvas if it
    // did not place itself anew.
    root.transform()->SetParent(holder->transform(), false);
    Tick();
    // The middle of a 1280 by 720 screen is (640, 360).
    EXPECT_NEAR(root.transform()->position().x, 640, 1e-3);
    holder->transform()->SetPosition({100, -50, 7});
    Tick();
    EXPECT_NEAR(root.transform()->position().x, 640, 1e-3);
    EXPECT_NEAR(root.transform()->position().y, 360, 1e-3);
    EXPECT_NEAR(root.transform()->position().z, 0, 1e-3);
    // Scale and position change together, so undoing the parent's shift alone would not be enough.
    holder->transform()->SetLocalScale({2, 2, 2});
    holder->transform()->SetPosition({-30, 20, 0});
    Tick();
    EXPECT_NEAR(root.transform()->position().x, 640, 1e-3);
    EXPECT_NEAR(root.transform()->position().y, 360, 1e-3);
}

TEST_F(EngineTest, ACanvasTellsWhetherItIsARootAfterEveryChangeAboveItWhileTheTreeChangesElsewhere) {
    GameObject* outer = GameObject::Create("Outer");
    outer->AddComponent<Canvas>();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* innerObject = GameObject::Create("Inner");
    innerObject->transform()->SetParent(holder->transform(), false);
    // Starts as a root, since the holder above it carries no canvas yet.
    const Canvas* inner = innerObject->AddComponent<Canvas>();
    // Set by one step and destroyed by the next, which is why the steps have to run in order.
    Canvas* added = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool root;
    };
    // The copy of the outer canvas changes nothing above the inner one, so the answer must stay
    // true there, while a canvas added to or removed from the holder must turn it.
    const Step steps[] = {
        {"nothing above", [] {}, true},
        {"the holder under a canvas", [&] { holder->transform()->SetParent(outer->transform(), false); }, false},
        {"the holder back at the top", [&] { holder->transform()->SetParent(nullptr, false); }, true},
        {"a canvas added to the holder", [&] { added = holder->AddComponent<Canvas>(); }, false},
        {"that canvas gone", [&] { Object::DestroyImmediate(added); }, true},
        {"a copy of the outer canvas", [&] { Object::Instantiate(outer); }, true},
        {"the canvas itself under another", [&] { innerObject->transform()->SetParent(outer->transform(), false); },
         false},
    };
    for (const Step& step : steps) {
        step.change();
        // Units made elsewhere change the tree's shape again before the canvas is asked.
        GameObject::Create("Unit")->AddComponent<RectTransform>();
        // Asked after the unrelated change, so an answer remembered from before the step can't
        // pass merely because the latest change was elsewhere.
        EXPECT_EQ(inner->isRootCanvas(), step.root) << step.what;
    }
}
