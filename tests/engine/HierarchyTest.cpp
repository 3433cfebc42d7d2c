/*
 * Checks the object tree and what is computed from it: lookup by path, sibling order, reparenting,
 * point conversion through nested transforms, the mapping between screen points and a rectangle's
 * plane, layers, rotations and component lookup by type. The conversion tests work out the
 * expected value a second way, by walking the parents or casting the ray, and compare it with the
 * faster or shared answer. Most tests build their tree inside the engine that the fixture
 * provides; the rotation test needs no objects and runs without it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ScreenMapping.h"
#include "engine/ui/RectTransform.h"

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Passing false keeps the child's local values, so a fresh child sits at its parent's origin and
// takes on the parent's turn and scale.
GameObject* Child(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

void ExpectNearVector(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Adds nothing of its own, so a search for this type can match only the components a test has put
// there.
struct NodeMarker : engine::MonoBehaviour {};

// A family of component types, one with an interface before its component base (so that the
// component lies inside the object at an offset), and one final.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Shape : engine::MonoBehaviour {};
struct Round : Shape {};
struct Ball final : Round {};
// Listener comes first, so a pointer to the Shape part differs from a pointer to the Listener
// part. A lookup that reused one address for both would hand out a wrong pointer.
struct Heard : Listener, Shape {};

}  // namespace

TEST_F(EngineTest, FindByPathReachesInactiveChildren) {
    GameObject* root = GameObject::Create("UIRoot");
    GameObject* sorted = Child("SortedPanel", root);
    GameObject* loading = Child("Loading", sorted);
    // Loading keeps its own active flag but is now inactive through its parent, which is what
    // separates the two kinds of search below.
    sorted->SetActive(false);

    EXPECT_EQ(root->transform()->Find("SortedPanel/Loading"), loading->transform());
    EXPECT_EQ(root->transform()->Find("SortedPanel"), sorted->transform());
    EXPECT_EQ(root->transform()->Find("SortedPanel/Missing"), nullptr);
    EXPECT_EQ(root->transform()->Find("Loading"), nullptr) << "only direct steps";
    // The empty step between the slashes is not skipped; it matches no child.
    EXPECT_EQ(root->transform()->Find("SortedPanel//Loading"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("Loading"), loading->transform());

    // The scene-wide search sees active objects only.
    EXPECT_EQ(GameObject::Find("UIRoot/SortedPanel/Loading"), nullptr);
    sorted->SetActive(true);
    EXPECT_EQ(GameObject::Find("UIRoot/SortedPanel/Loading"), loading);
    EXPECT_EQ(GameObject::Find("/UIRoot/SortedPanel/Loading"), loading);
    EXPECT_EQ(GameObject::Find("/SortedPanel/Loading"), nullptr) << "a leading slash starts at a root";
    // Without a leading slash the first step may match an object below a root, here SortedPanel
    // under UIRoot.
    EXPECT_EQ(GameObject::Find("SortedPanel/Loading"), loading);
    EXPECT_EQ(GameObject::Find("Loading"), loading);
}

TEST_F(EngineTest, SiblingOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = Child("A", p);
    GameObject* b = Child("B", p);
    GameObject* c = Child("C", p);
    // The order goes from A, B, C to C, A, B. Moving A last gives C, B, A, and B at index 99 is
    // held to the last place, 2, giving C, A, B.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    b->transform()->SetSiblingIndex(99);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
    // An index outside the children gives null, on either side of the range.
    EXPECT_EQ(p->transform()->GetChild(3), nullptr);
    EXPECT_EQ(p->transform()->GetChild(-1), nullptr);
    // Roots are ordered in their scene.
    EXPECT_EQ(p->transform()->GetSiblingIndex(), 0);
    GameObject* q = GameObject::Create("Q");
    q->transform()->SetAsFirstSibling();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetRootGameObjects().front(), q);
}

TEST_F(EngineTest, SetParentKeepsWorldValuesOrLocalOnes) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetPosition({10, 0, 5});
    // Keeping the world place means solving for local values: the offset (0, 0, 5), turned back by
    // 90 degrees about Y, is (-5, 0, 0), and divided by the scale 2 it is (-2.5, 0, 0). The local
    // scale has to become 0.5 for the world scale to stay 1.
    kept->transform()->SetParent(p->transform(), true);
    ExpectNearVector(kept->transform()->position(), {10, 0, 5});
    ExpectNearVector(kept->transform()->lossyScale(), {1, 1, 1});
    ExpectNearVector(kept->transform()->localPosition(), {-2.5f, 0, 0});

    GameObject* local = GameObject::Create("Local");
    local->transform()->SetLocalPosition({1, 0, 0});
    local->transform()->SetParent(p->transform(), false);
    ExpectNearVector(local->transform()->localPosition(), {1, 0, 0});
    // One local unit along X is two world units along -Z after the parent's turn and scale.
    ExpectNearVector(local->transform()->position(), {10, 0, -2});
    // A round trip shows that the two conversions undo each other through the parent's turn and
    // scale, whatever the values in between are.
    ExpectNearVector(local->transform()->InverseTransformPoint(local->transform()->TransformPoint({3, 4, 5})),
                     {3, 4, 5});
}

// Levels that are not turned skip the rotation: the points must come out bit for bit as the full
// product at every level gives them, in a tree that mixes turned and unturned levels (and a level
// turned back to none after a turn).
TEST_F(EngineTest, UnturnedLevelsPlacePointsExactlyAsTheFullProductDoes) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({3.25f, -1.5f, 0.7f});
    root->transform()->SetLocalScale({1.5f, 0.75f, 2});
    GameObject* turned = Child("Turned", root);
    turned->transform()->SetLocalPosition({0.3f, 0.1f, -2});
    turned->transform()->SetLocalEulerAngles({15, -70, 5});
    GameObject* back = Child("Back", turned);
    back->transform()->SetLocalPosition({-4, 2.5f, 1});
    back->transform()->SetLocalEulerAngles({0, 30, 0});
    // Setting the turn back to none has to bring this level back to the unturned case; anything
    // remembered from the 30 degrees before would shift the points.
    back->transform()->SetLocalRotation(Quaternion::identity());
    GameObject* leaf = Child("Leaf", back);
    leaf->transform()->SetLocalPosition({0.125f, 9, -0.5f});
    leaf->transform()->SetLocalScale({0.5f, 0.5f, 3});

    const Vector3 points[] = {{1, 2, 3}, {-0.37f, 14.2f, 0.001f}, {250, -80, 6}};
    // From local to world the walk starts at the leaf: each level scales the point, turns it, then
    // adds its position, and hands the result to its parent.
    for (const Vector3& point : points) {
        Vector3 expected = point;
        for (const Transform* t = leaf->transform(); t; t = t->parent())
            expected = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), expected);
        EXPECT_EQ(leaf->transform()->TransformPoint(point), expected);
        Vector3 local = point;
        std::vector<const Transform*> down;
        // World to local runs the other way, from the root down to the leaf, so each parent is
        // inserted at the front of the list.
        for (const Transform* t = leaf->transform(); t; t = t->parent()) down.insert(down.begin(), t);
        for (const Transform* t : down)
            local = engine::InversePlacement::Level(Quaternion::Inverse(t->localRotation()), t->localPosition(),
                                                    t->localScale(), local);
        EXPECT_EQ(leaf->transform()->InverseTransformPoint(point), local);
    }
}

// The composed map is taken once and applied to many points: it must land where the walk up the
// tree lands, through turns, uneven and negative scales, and a flattened axis (which maps to 0).
TEST_F(EngineTest, AComposedWorldToLocalMapLandsWhereTheWalkUpTheTreeDoes) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({100, -20, 5});
    root->transform()->SetLocalEulerAngles({10, 40, -25});
    // A scale this small makes world offsets up to a hundred times larger in local units, so
    // rounding errors grow with them.
    root->transform()->SetLocalScale({0.01f, 0.02f, 0.01f});
    GameObject* middle = Child("Middle", root);
    middle->transform()->SetLocalPosition({300, 120, 0});
    middle->transform()->SetLocalEulerAngles({0, 0, 75});
    middle->transform()->SetLocalScale({2, -1.5f, 1});
    GameObject* leaf = Child("Leaf", middle);
    leaf->transform()->SetLocalPosition({-40, 8, 3});
    leaf->transform()->SetLocalEulerAngles({30, 0, 0});
    GameObject* flat = Child("Flat", leaf);
    // A scale of 0 has no inverse, so every point's Y must come out as 0 here rather than as
    // infinity or NaN.
    flat->transform()->SetLocalScale({1, 0, 1});
    const Vector3 points[] = {{0, 0, 0}, {101, -19, 6}, {-3, 250, 40}};
    for (const GameObject* go : {root, middle, leaf, flat}) {
        const engine::InversePlacement map(go->transform());
        for (const Vector3& p : points) {
            const Vector3 walked = go->transform()->InverseTransformPoint(p);
            // The allowed error grows with the size of the result: coordinates that add up to 999
            // may differ by 0.01, while a point at the origin gets only 0.00001.
            const float tolerance = 1e-5f * (1 + std::fabs(walked.x) + std::fabs(walked.y) + std::fabs(walked.z));
            ExpectNearVector(map(p), walked, tolerance);
        }
    }
    EXPECT_EQ(engine::InversePlacement(flat->transform())({7, 8, 9}).y, 0);
    // Without a transform the map leaves points as they are.
    EXPECT_EQ(engine::InversePlacement(nullptr)({7, 8, 9}), Vector3(7, 8, 9));
}

// The shared mapping of a rectangle's plane is worked out again for whatever moves the plane,
// also when only the parent's rectangle changes (the rectangle's own transform stays as it was until
// it is brought in line) and when it is asked again with nothing changed in between.
TEST_F(EngineTest, TheSharedMappingOfARectangleFollowsItsParentsRectangle) {
    GameObject* panel = GameObject::Create("Panel");
    auto* panelRect = panel->AddComponent<RectTransform>();
    panel->transform()->SetPosition({0, 0, 5});
    panel->transform()->SetEulerAngles({0, 30, 0});  // tilted, so that a move along it moves the plane
    GameObject* sheet = Child("Sheet", panel);
    auto* rect = sheet->AddComponent<RectTransform>();
    // Both anchors sit on the panel's upper right corner, so the sheet moves when the panel
    // changes size, without any change to the sheet itself.
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    engine::ScreenMappings* mappings = engine::ScreenMappings::Current();
    ASSERT_NE(mappings, nullptr);
    const Vector2 screen{700, 400};
    // Compares the shared mapping with one built on the spot from the same rectangle and camera.
    // ASSERT_TRUE returns from this lambda only, so after a failure the test itself carries on.
    auto expectFresh = [&](const engine::ScreenMappings::Placement& got, const char* what) {
        Vector3 shared, fresh;
        ASSERT_TRUE(got.toCanvas->WorldPoint(screen, shared)) << what;
        ASSERT_TRUE(engine::ScreenToRectangle(*rect, cam).WorldPoint(screen, fresh)) << what;
        EXPECT_EQ(shared, fresh) << what;
    };
    const engine::ScreenMappings::Placement first = mappings->For(*cam, *rect, cam);
    expectFresh(first, "at the start");
    // An equal version tells a caller that what it derived from the earlier answer still holds, so
    // asking again without a change must not raise it.
    EXPECT_EQ(mappings->For(*cam, *rect, cam).canvasVersion, first.canvasVersion);
    // Read before the panel is resized; the later comparison proves that the sheet really moved,
    // and that the new version is not raised for nothing.
    const Vector3 before = sheet->transform()->position();
    panelRect->SetSizeDelta({300, 260});
    const engine::ScreenMappings::Placement resized = mappings->For(*cam, *rect, cam);
    EXPECT_NE(sheet->transform()->position(), before);
    EXPECT_NE(resized.canvasVersion, first.canvasVersion);
    expectFresh(resized, "after the parent's rectangle grew");
    panel->transform()->SetPosition({0, 0, 8});
    expectFresh(mappings->For(*cam, *rect, cam), "after the parent moved");

    // Asked for another camera in between, or for the same again after its lens or place
    // changed, the answer is the one the camera gives now.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->transform()->SetPosition({1, 0, -12});
    const Vector3 world{1, 2, 6};
    // The two cameras play different parts: seer projects world points to the screen, canvasCam
    // casts screen points onto the rectangle's plane. Both halves of the answer are compared with
    // a fresh calculation.
    auto expectSeenBy = [&](Camera& seer, Camera* canvasCam, const char* what) {
        const engine::ScreenMappings::Placement got = mappings->For(seer, *rect, canvasCam);
        EXPECT_EQ(got.toScreen->WorldToScreenPoint(world), seer.WorldToScreenPoint(world)) << what;
        Vector3 shared, fresh;
        ASSERT_TRUE(got.toCanvas->WorldPoint(screen, shared)) << what;
        ASSERT_TRUE(engine::ScreenToRectangle(*rect, canvasCam).WorldPoint(screen, fresh)) << what;
        EXPECT_EQ(shared, fresh) << what;
    };
    // Each change of the one camera between two asks for the same pair: the camera seen
    // through, the canvas's camera, or both.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the lens widens", [&] { cam->fieldOfView += 5; }},
        {"the camera moves",
         [&] {
             // Moves relative to the present place, so each repeat of this change is a real one;
             // setting a fixed position would change nothing from the second time on.
             cam->transform()->SetPosition(cam->transform()->position() + Vector3{0, 0.5f, 0});
         }},
        {"the viewport narrows", [&] { cam->rect.width *= 0.9f; }},
        {"the screen turns",
         [] { engine::Screen::SetResolution(engine::Screen::height(), engine::Screen::width(), true); }},
    };
    // The changes act on cam, so the pairs put it first in one role, then in the other, then in
    // both.
    const std::pair<Camera*, Camera*> pairs[] = {{cam, other}, {other, cam}, {cam, cam}};
    for (const auto& [what, change] : changes)
        for (const auto& [seer, canvasCam] : pairs) {
            // Asking before the change gives the mappings an answer to keep; without it a stale
            // answer could not show up afterwards. The changes add up over the rounds: the lens
            // widens by 5 degrees for each of the three pairs, 15 in all.
            expectSeenBy(*seer, canvasCam, "before");
            change();
            expectSeenBy(*seer, canvasCam, what);
        }
}

// A rectangle's mapping finds where a screen point's ray meets its plane without casting the ray
// through the plane for each point where all rays run one way: the answer, whether it meets and
// the point's bits, must be what the cast gives, for cameras of each kind, turned or not, planes
// facing the screen, tilted, edge-on and turned away, and points on and off the screen.
TEST_F(EngineTest, ARectanglesMappingMeetsItsPlaneWhereTheScreenRayDoes) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    auto* ortho = GameObject::Create("Ortho")->AddComponent<Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 3.7f;
    ortho->transform()->SetPosition({0.3f, -0.2f, -10});
    auto* turnedOrtho = GameObject::Create("TurnedOrtho")->AddComponent<Camera>();
    turnedOrtho->orthographic = true;
    turnedOrtho->transform()->SetPosition({-2, 7, -4});
    turnedOrtho->transform()->SetEulerAngles({35, -20, 4});
    auto* perspective = GameObject::Create("Perspective")->AddComponent<Camera>();
    perspective->transform()->SetPosition({1, 2, -12});
    perspective->transform()->SetEulerAngles({12, 5, 0});
    // The null entry stands for a rectangle that is mapped without a camera.
    const Camera* cameras[] = {nullptr, ortho, turnedOrtho, perspective};
    const Vector3 turns[] = {{0, 0, 0}, {0, 30, 0}, {-50, 10, 80}, {0, 90, 0}, {0, 180, 0}, {20, 160, 0}};
    const Vector2 points[] = {{0, 0}, {640, 360}, {1279.5f, 3}, {-300, 900}, {17.25f, 611.125f}, {1e5f, -2e4f}};
    // Comparing the raw bits is stricter than comparing floats: 0 and -0 differ here, and a NaN
    // equals a NaN with the same bits.
    auto bits = [](Vector3 v) {
        return std::vector<uint32_t>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                     std::bit_cast<uint32_t>(v.z)};
    };
    int met = 0, missed = 0;
    for (const Vector3& turn : turns) {
        panel->transform()->SetPosition({0.5f, -1.25f, 3});
        panel->transform()->SetEulerAngles(turn);
        // Brings the rectangle in line with its new turn before the plane is taken from its
        // transform; the plane and the mapping must describe the same placement.
        rect->Sync();
        const Transform* t = rect->transform();
        // The plane's normal is the rectangle's own -Z axis after its turn. Turned 90 degrees
        // about Y, it lies along X, at right angles to the rays of the unturned orthographic
        // camera.
        const engine::Plane plane(t->rotation() * Vector3{0, 0, -1}, t->position());
        for (const Camera* cam : cameras) {
            const engine::ScreenToRectangle mapping(*rect, cam);
            for (const Vector2& point : points) {
                const engine::Ray ray = mapping.ScreenRay(point);
                float enter = 0;
                const bool expectMet = plane.Raycast(ray, enter);
                const Vector3 expected = expectMet ? ray.GetPoint(enter) : Vector3{};
                // Starts with values that no case expects, so on a miss WorldPoint has to
                // overwrite them with the default vector to match.
                Vector3 world{9, 9, 9};
                const bool gotMet = mapping.WorldPoint(point, world);
                SCOPED_TRACE(::testing::Message()
                             << "camera " << (cam ? cam->gameObject()->name() : "none") << ", turn " << turn.x << ","
                             << turn.y << "," << turn.z << ", point " << point.x << "," << point.y);
                EXPECT_EQ(gotMet, expectMet);
                EXPECT_EQ(bits(world), bits(expected));
                (expectMet ? met : missed)++;
            }
        }
    }
    // Both outcomes were put to the test.
    EXPECT_GT(met, 0);
    // Guards the loop itself: if a change to the turns or points made every ray meet the plane,
    // the comparison of misses would pass without testing one.
    EXPECT_GT(missed, 0);
}

TEST_F(EngineTest, SetParentRefusesCycles) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = Child("B", a);
    base::SetLogEcho(false);
    // A transform under itself, and then one under its own child, would close a ring, and a walk
    // up through parent() would never reach a null. Both calls must leave the tree as it was.
    b->transform()->SetParent(b->transform());
    a->transform()->SetParent(b->transform());
    base::SetLogEcho(true);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(EngineTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    EXPECT_TRUE(go->activeInHierarchy());
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    // The object's own flag was never changed, so it is active again as soon as no inactive parent
    // stands above it.
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(EngineTest, ComponentsInChildrenAndParents) {
    GameObject* root = GameObject::Create("R");
    GameObject* a = Child("A", root);
    GameObject* b = Child("B", a);
    auto* mb = b->AddComponent<NodeMarker>();
    a->SetActive(false);
    // B is active itself but lies under the inactive A, so the plain search passes it over; the
    // true argument takes inactive objects in.
    EXPECT_EQ(root->GetComponentInChildren<NodeMarker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<NodeMarker>(true), mb);
    EXPECT_EQ(root->GetComponentsInChildren<NodeMarker>(true).size(), 1u);
    auto* mr = root->AddComponent<NodeMarker>();
    // The search upward begins with the object itself: B finds its own marker, while A has none
    // and goes on to the root's.
    EXPECT_EQ(b->GetComponentInParent<NodeMarker>(), mb);
    EXPECT_EQ(a->GetComponentInParent<NodeMarker>(), mr);
    EXPECT_EQ(root->GetComponentInChildren<Transform>(), root->transform());
}

TEST_F(EngineTest, LayersByName) {
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), -1);
    ASSERT_TRUE(engine::LayerMask::Define(8, "Ground"));
    // A mask is 32 bits wide, so layers run from 0 to 31 and 32 has no bit to stand for it.
    EXPECT_FALSE(engine::LayerMask::Define(32, "Bad"));
    GameObject* go = GameObject::Create("G");
    EXPECT_TRUE(go->SetLayerByName("Ground"));
    EXPECT_EQ(go->layer(), 8);
    EXPECT_FALSE(go->SetLayerByName("Nope"));
    EXPECT_EQ(go->layer(), 8);
    // An unknown name adds no bit: 256 for layer 8 and 32 for layer 5 give 288.
    EXPECT_EQ(engine::LayerMask::GetMask({"Ground", "UI", "Nope"}), (1 << 8) | (1 << 5));
    EXPECT_EQ(engine::LayerMask::LayerToName(8), "Ground");
}

TEST(Quaternion, EulerAnglesFollowTheEngineOrder) {
    struct Case {
        Vector3 euler;
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // Z first, then X, then Y.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    // The cases with two angles fix the order. For (90, 90, 0) the X turn takes +Z to -Y, which
    // the Y turn leaves alone; with Y first the result would be +X.
    for (const Case& c : cases) ExpectNearVector(Quaternion::Euler(c.euler) * c.in, c.out);

    const Vector3 angles[] = {{10, 20, 30}, {80, 200, 300}, {350, 5, 175}, {0, 0, 0}};
    for (Vector3 a : angles) {
        Vector3 back = Quaternion::Euler(a).eulerAngles();
        // Two checks, since different angles can describe one rotation: first that the rotation
        // survives, then that the angles themselves come back, such as 350 and not -10.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(a)), 0, 0.05f);
        ExpectNearVector(back, a, 0.01f);
    }
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 0.01f);
}

TEST_F(EngineTest, AComponentIsFoundAsItsOwnTypeOrAnyBaseAndNeverAsAnother) {
    GameObject* go = GameObject::Create("Kinds");
    // Heard is added before Ball, and both are Shapes, so the order of adding decides which one a
    // search for Shape returns first.
    auto* heard = go->AddComponent<Heard>();
    auto* ball = go->AddComponent<Ball>();
    auto* marker = go->AddComponent<NodeMarker>();
    GameObject* other = GameObject::Create("Other");
    auto* round = other->AddComponent<Round>();
    // Asked twice each, and the two objects in turn, so that kept answers are read back too.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(go->GetComponent<Heard>(), heard);
        EXPECT_EQ(go->GetComponent<Shape>(), heard);
        // static_cast moves the pointer to the Listener part, so this fails if the lookup returns
        // the component's address unadjusted.
        EXPECT_EQ(go->GetComponent<Listener>(), static_cast<Listener*>(heard));
        EXPECT_EQ(go->GetComponent<Round>(), ball);
        EXPECT_EQ(go->GetComponent<Ball>(), ball);
        EXPECT_EQ(go->GetComponent<NodeMarker>(), marker);
        EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{heard, ball}));
        EXPECT_EQ(other->GetComponent<Ball>(), nullptr);
        EXPECT_EQ(other->GetComponent<Round>(), round);
        EXPECT_EQ(other->GetComponent<Shape>(), round);
        EXPECT_EQ(other->GetComponent<Heard>(), nullptr);
        EXPECT_EQ(other->GetComponent<engine::RectTransform>(), nullptr);
        EXPECT_EQ(other->GetComponent<Transform>(), other->transform());
    }
    // Writes through the found pointer and reads through the original one, which shows that both
    // reach the same object.
    go->GetComponent<Listener>()->heard = 3;
    EXPECT_EQ(heard->heard, 3);
    // Destroying tells objects from components by the same answers.
    engine::Object::Destroy(heard);
    engine::Object::Destroy(other);
    Tick();
    // With Heard gone the same question must give Ball; an answer kept from the passes above would
    // point at a freed component.
    EXPECT_EQ(go->GetComponent<Shape>(), ball);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
}
