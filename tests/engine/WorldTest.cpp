/*
 * Exercises the engine's world services one by one: cameras, raycasts, web addresses, random
 * numbers, the screen, object search, quality levels, particle data and layers. The tests on the
 * EngineTest fixture build their own objects and read results back through static calls or
 * component pointers, while the random test runs without the fixture. Pixel values rest on the
 * 1280 by 720 screen an engine starts with. Steps within a test build on each other, so moving one
 * changes what the later ones should see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/FindObjects.h"
#include "engine/LayerMask.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/QualitySettings.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/ui/WebView.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis alone; rotation and projection leave rounding
// errors that an exact comparison would reject.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(EngineTest, CameraRoundTripsBetweenWorldAndScreen) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({1, 10, -10});
    cam->transform()->SetEulerAngles({45, 30, 0});
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 5, 7}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            // The screen ray through the point passes through it.
            const Ray r = cam->ScreenPointToRay(s);
            // The projection of p onto the ray gives its distance from the origin, as long as the
            // direction has unit length. GetPoint then returns p only if p really lies on the ray.
            const float along = Vector3::Dot(p - r.origin, r.direction);
            ExpectNear(r.GetPoint(along), p);
        }
    }
    // The middle of the view is the middle of the screen, z the distance along the view.
    cam->orthographic = false;
    // With the camera at the origin and unrotated, world z is the distance along the view, so a
    // point at z 5 must come back with z 5.
    cam->transform()->SetPosition({0, 0, 0});
    cam->transform()->SetRotation(Quaternion::identity());
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {640, 360, 5});
    // 60 degrees high: a point at 45% of the view's half-height is at 0.5 + 0.225 of the screen.
    const float y = 5 * std::tan(30.0f * 3.14159265f / 180) * 0.45f;
    // That is 522 pixels, counted upwards from the bottom edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, y, 5}).y, 720 * 0.725f, 1e-2);
    // A square resolution shows that the aspect follows the current screen size rather than the
    // starting 16:9.
    Screen::SetResolution(1000, 1000, true);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
}

TEST_F(EngineTest, MainCameraIsTheFirstActiveOneMarkedMain) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    // Two active cameras exist, but neither is marked, and being created first is not enough to
    // become the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    b->isMainCamera = true;
    EXPECT_EQ(Camera::main(), b);
    // The list is ordered by rising depth, so a now comes after b although it was created first.
    a->depth = 5;
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a}));
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
}

TEST_F(EngineTest, RaycastsHitTheNearestColliderOnTheAskedLayers) {
    auto place = [](const char* name, const char* layer, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetLayerByName(layer);
        go->transform()->SetPosition(at);
        return go;
    };
    auto* tower = place("Tower", "Default", {0, 0, 10})->AddComponent<BoxCollider>();
    tower->size = {2, 2, 2};
    auto* ground = place("Ground", "Water", {0, 0, 20})->AddComponent<SphereCollider>();
    ground->radius = 1;
    // The scale makes the effective radius 1 * 3 = 3, which puts the near surface at 20 - 3 = 17.
    ground->transform()->SetLocalScale({3, 3, 3});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Tower");
    // The box reaches 1 unit either side of its centre at z 10, so its near face is at 9.
    EXPECT_NEAR(hit.distance, 9, 1e-4);
    ExpectNear(hit.normal, {0, 0, -1});
    // The mask leaves out the tower's layer, so the ray goes through it to the ground behind.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerMask::GetMask({"Water"})));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.distance, 17, 1e-4);  // the radius grows with the scale
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
    // A limit of 5 ends the ray before the tower's face at 9.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 5));
    // A rotated box: the ray meets its turned face.
    tower->transform()->SetEulerAngles({0, 45, 0});
    // Turned by 45 degrees, the box reaches half its diagonal, about 1.414, towards the ray, so
    // the hit is near 8.586. The limit of 15 also stops short of the ground at 17.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 15));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3);
    tower->gameObject()->SetActive(false);
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
}

TEST_F(EngineTest, UrlOpenerOpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/help?a=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"javascript:alert(1)", false},
        {"file:///data/data/app/save", false},
        {"JavaScript:x", false},
        {"intent://scan#Intent;end", false},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.org/a b", false},
        {" https://example.org", false},
        {"https://example.org/\nx", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    // Only accepted addresses are recorded, in call order and in their own spelling: the scheme is
    // matched whatever its case but not rewritten.
    EXPECT_EQ(Application::openedUrls(),
              (std::vector<std::string>{"https://example.org/help?a=1", "http://example.org", "HTTPS://EXAMPLE.ORG"}));
}

TEST_F(EngineTest, AWebViewLoadsOnlyWebAddressesAndKeepsItsPageOtherwise) {
    auto* view = GameObject::Create("Page")->AddComponent<WebView>();
    EXPECT_EQ(view->url(), "");
    EXPECT_TRUE(view->LoadURL("https://example.org/help"));
    for (const char* refused : {"javascript:alert(1)", "file:///data/data/app/save", "mailto:a@b.invalid"})
        EXPECT_FALSE(view->LoadURL(refused)) << refused;
    // The refused loads came after the accepted one, so this shows that a refusal leaves the
    // current page alone.
    EXPECT_EQ(view->url(), "https://example.org/help");
    EXPECT_TRUE(Application::openedUrls().empty()) << "a web view is not the URL opener";
}

TEST(RandomTest, RangesStayInsideAndASeedRepeats) {
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-13.5f, -6.5f);
        EXPECT_GE(f, -13.5f);
        EXPECT_LE(f, -6.5f);
        const int32_t n = Random::Range(3, 6);
        EXPECT_GE(n, 3);
        // The integer range excludes its upper end, while the float range above may return either
        // end.
        EXPECT_LT(n, 6);
        if (i < 5) first.push_back(f);
    }
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(4, 4), 4);
    Random::InitState(7);
    for (float f : first) {
        EXPECT_EQ(Random::Range(-13.5f, -6.5f), f);
        // The first loop drew a float and then an integer each time, so the integer must be drawn
        // here too, or the floats after the first would come from a different place in the
        // sequence.
        Random::Range(3, 6);
    }
}

TEST_F(EngineTest, ScreenSizeAndResolution) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetResolution(960, 540, false);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::currentResolution().width, 1280);  // the device's own size stays
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 960, 540}));
    // The next engine, made at the very same address, has a screen of its own.
    engine::Engine* at = eng.get();
    // The engine is destroyed and built again in the storage that eng holds, so eng still points
    // at a live object when the fixture ends. Screen state kept by address alone would still say
    // 960 here.
    at->~Engine();
    new (at) engine::Engine(clock);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetResolution(800, 600, true);
    EXPECT_EQ(Screen::height(), 600);
}

TEST_F(EngineTest, FindObjectsOfTypeWalksEveryLoadedSceneAndTheKeptObjects) {
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Renderer>();
    GameObject* kept = GameObject::Create("Kept");
    auto* rk = kept->AddComponent<Renderer>();
    Object::DontDestroyOnLoad(kept);
    GameObject* off = GameObject::Create("Off");
    auto* ro = off->AddComponent<MeshRenderer>();
    off->SetActive(false);
    // By default the search skips inactive objects, and the kept object comes after those of the
    // scene.
    EXPECT_EQ(FindObjectsOfType<Renderer>(), (std::vector<Renderer*>{ra, rk}));
    // Passing true adds the inactive object, whose MeshRenderer also counts as a Renderer.
    EXPECT_EQ(FindObjectsOfType<Renderer>(true).size(), 3u);
    EXPECT_EQ(FindObjectsOfType<MeshRenderer>(true), (std::vector<MeshRenderer*>{ro}));
    auto gray = std::make_shared<Material>();
    gray->SetFloat("_Gray", 1);
    ra->SetSharedMaterial(gray);
    EXPECT_FLOAT_EQ(ra->sharedMaterial()->GetFloat("_Gray"), 1);
    ra->SetEnabled(false);
    EXPECT_FALSE(ra->isVisible());
}

TEST_F(EngineTest, QualityLevelsAreHeldToTheDefinedOnes) {
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(99);
    // Six levels have indices 0 to 5, so 99 is held to 5 and, below, -1 to 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(EngineTest, ParticleDataIsCopiedWithItsObject) {
    GameObject* weather = GameObject::Create("Rain");
    auto* ps = weather->AddComponent<ParticleSystem>();
    ps->main.maxParticles = 20;
    ps->emission.rateOverTime = 5;
    ps->emission.enabled = false;
    ps->shape.scale = {30, 8, 2};
    // The values were written to the component after it was added, so the copy can only have them
    // if Instantiate carries over the nested settings too.
    const ParticleSystem* copy = Object::Instantiate(weather)->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->main.maxParticles, 20);
    EXPECT_FLOAT_EQ(copy->emission.rateOverTime, 5);
    EXPECT_FALSE(copy->emission.enabled);
    ExpectNear(copy->shape.scale, {30, 8, 2});
}

TEST_F(EngineTest, AFreeLayerIsNamedOnceAndFoundAgainByItsName) {
    const int32_t first = LayerMask::DefineFree("TestFreeLayer");
    ASSERT_GE(first, 8);
    EXPECT_EQ(LayerMask::LayerToName(first), "TestFreeLayer");
    // Asking again for a name already in use returns its layer instead of taking another;
    // "Default" likewise gives its existing layer 0.
    EXPECT_EQ(LayerMask::DefineFree("TestFreeLayer"), first);
    EXPECT_EQ(LayerMask::DefineFree("Default"), 0);
    LayerMask::Define(first, "");
}
