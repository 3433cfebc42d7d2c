// The battle camera on a bare engine: its box with the margin a finger may overshoot and the
// return on lift, the box shrunk by the visible ground, the pinch about a fixed ground point, the
// twist's threshold, the height above the terrain, the pace in real time whatever the time scale,
// and following until the target is reached.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/render/RtsCamera.h"
#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Gestures.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

class RtsCameraTest : public EngineTest {
protected:
    RtsCameraTest() {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        camera = go->AddComponent<engine::Camera>();
        rts = go->AddComponent<RtsCamera>();
        rts->DrivesCamera = true;
        rts->Smoothing = false;
        rts->MinDistance = 10;
        rts->MaxDistance = 60;
        rts->Distance = 30;
        rts->MinTilt = 10;
        rts->MaxTilt = 90;
        rts->Tilt = 90;
        rts->MinRotaion = -45;
        rts->MaxRotation = 45;
        rts->MinBounds = {0, 0, 0};
        rts->MaxBounds = {20, 0, 20};
        rts->BoundMargin = 5;
        rts->BoundsWithEdge = false;
        rts->LookAt = {10, 0, 10};
        Tick(0.05);
    }
    // The ground point seen at a screen point.
    engine::Vector3 GroundAt(engine::Vector2 screen) const {
        return rts->GetIntersectionPoint(camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0)));
    }
    void Swipe(engine::Vector2 delta, int times) {
        engine::Gesture g;
        g.position = {640, 360};
        g.deltaPosition = delta;
        rts->On_SwipeStart(g);
        for (int i = 0; i < times; ++i) {
            rts->On_Swipe(g);
            Tick(0.05);
        }
    }

    engine::Camera* camera = nullptr;
    RtsCamera* rts = nullptr;
};

// The controller's own defaults, which a user that sets only some fields (the campaign map) keeps.
TEST(RtsCameraDefaults, MarginFiveTheVisibleGroundsShrinkAndRotationPaceEight) {
    const RtsCamera fresh;
    EXPECT_EQ(fresh.BoundMargin, 5);
    EXPECT_TRUE(fresh.BoundsWithEdge);
    EXPECT_EQ(fresh.RotationDampening, 8);
}

TEST_F(RtsCameraTest, ASwipePastTheBoundsStopsAtTheMarginAndTheLiftBringsThePointBackInside) {
    // Looking straight down: the ground follows the finger, so a finger moving left carries the
    // point right (+x).
    Swipe({-200, 0}, 1);
    EXPECT_GT(rts->LookAt.x, 10.5f);
    Swipe({-400, 0}, 30);
    EXPECT_FLOAT_EQ(rts->LookAt.x, 25) << "the bounds plus the margin";
    EXPECT_FLOAT_EQ(rts->ShownLookAt().x, 25);
    rts->On_SwipeEnd(engine::Gesture{});
    EXPECT_FLOAT_EQ(rts->LookAt.x, 20);
    // With smoothing the shown point glides back inside.
    Swipe({0, -400}, 30);
    EXPECT_FLOAT_EQ(rts->LookAt.z, 25);
    rts->Smoothing = true;
    rts->On_SwipeEnd(engine::Gesture{});
    Tick(0.05);
    EXPECT_GT(rts->ShownLookAt().z, 20.1f);
    for (int i = 0; i < 100; ++i) Tick(0.05);
    EXPECT_NEAR(rts->ShownLookAt().z, 20, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().z, 20, 1e-3f);
}

TEST_F(RtsCameraTest, TheVisibleGroundShrinksTheBoxAndAViewWiderThanTheBoxStillHoldsThePoint) {
    rts->BoundsWithEdge = true;
    rts->MaxBounds = {40, 0, 20};
    rts->Distance = 10;
    Tick(0.05);
    const engine::Vector3 edge = rts->EdgeBounds();
    // Half the view at distance 10 straight down: 10·tan 30° high, times the aspect wide.
    EXPECT_NEAR(edge.z, 10 * std::tan(30 * 3.14159265f / 180), 1e-2f);
    EXPECT_NEAR(edge.x, edge.z * camera->aspect(), 1e-2f);
    EXPECT_NEAR(rts->minBounds().x, edge.x, 1e-4f);
    EXPECT_NEAR(rts->maxBounds().z, 20 - edge.z, 1e-4f);
    Swipe({-400, 0}, 30);
    EXPECT_NEAR(rts->LookAt.x, 40 - edge.x + 5, 1e-3f);
    rts->On_SwipeEnd(engine::Gesture{});
    EXPECT_NEAR(rts->LookAt.x, 40 - edge.x, 1e-3f);

    // Zoomed out the view is wider than the box: its edges cross, and the point stays between them.
    rts->Distance = 60;
    Tick(0.05);
    ASSERT_GT(rts->minBounds().x, rts->maxBounds().x);
    for (const engine::Vector2 delta : {engine::Vector2{-400, 0}, engine::Vector2{400, 0}}) {
        Swipe(delta, 20);
        rts->On_SwipeEnd(engine::Gesture{});
        EXPECT_GE(rts->LookAt.x, rts->maxBounds().x - 1e-3f);
        EXPECT_LE(rts->LookAt.x, rts->minBounds().x + 1e-3f);
    }
}

TEST_F(RtsCameraTest, APinchKeepsTheGroundBetweenTheFingersInPlaceAndTheDistanceInItsLimits) {
    rts->Tilt = 50;
    rts->Rotation = 20;
    Tick(0.05);
    const engine::Vector2 fingers{900, 200};
    for (const float change : {40.0f, -40.0f, 5000.0f, -5000.0f}) {
        SCOPED_TRACE(change);
        const engine::Vector3 before = GroundAt(fingers);
        engine::Gesture g;
        g.position = fingers;
        g.deltaPinch = change;
        const float distance = rts->Distance;
        rts->On_Pinch(g);
        EXPECT_FALSE(rts->Smoothing) << "restored as it was";
        Tick(0.05);
        const engine::Vector3 after = GroundAt(fingers);
        EXPECT_GE(rts->Distance, rts->MinDistance);
        EXPECT_LE(rts->Distance, rts->MaxDistance);
        if (std::fabs(change) < 100) {
            EXPECT_NEAR(rts->Distance, distance - change * rts->ZoomSpeed * 0.05f, 1e-3f);
            EXPECT_NEAR(after.x, before.x, 1e-2f);
            EXPECT_NEAR(after.z, before.z, 1e-2f);
        }
    }
    EXPECT_FLOAT_EQ(rts->Distance, rts->MaxDistance);
}

TEST_F(RtsCameraTest, TwistsBelowFourTenthsOfADegreeAreIgnoredAndLargerOnesTurnByTheRealFrameTime) {
    Tick(0.05);
    struct Case {
        float angle;
        float turn;
    };
    for (const Case c : {Case{0.3f, 0}, Case{-0.3f, 0}, Case{0.5f, 0.5f * 200 * 0.05f}, Case{-0.5f, -5}}) {
        rts->Rotation = 0;
        engine::Gesture g;
        g.twistAngle = c.angle;
        rts->On_Twist(g);
        EXPECT_NEAR(rts->Rotation, c.turn, 1e-4f) << c.angle;
    }
    rts->Rotation = 40;
    engine::Gesture far;
    far.twistAngle = 3;
    rts->On_Twist(far);
    Tick(0.05);
    EXPECT_FLOAT_EQ(rts->Rotation, rts->MaxRotation);
}

TEST_F(RtsCameraTest, TheCameraStaysAUnitAboveTheTerrainAtItsOwnPosition) {
    // Low over the ground: the camera sits about 30 units behind the point, 5 up.
    rts->Tilt = 10;
    rts->MinTilt = 10;
    auto high = [](float, float z) { return z < 0 ? 20.0f : 0.0f; };
    rts->GetTerrainHeight = high;
    Tick(0.05);
    EXPECT_FLOAT_EQ(rts->LookAt.y, 0) << "the point follows the terrain under it";
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 21);

    // The same from a downward ray against the map's colliders.
    rts->GetTerrainHeight = nullptr;
    rts->TerrainHeightViaPhysics = true;
    rts->MaxBounds.y = 50;
    engine::GameObject* hill = engine::GameObject::Create("Hill");
    hill->transform()->SetPosition({10, 6, -20});
    hill->AddComponent<engine::BoxCollider>()->size = {100, 12, 20};
    Tick(0.05);
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 13);
    rts->TerrainHeightViaPhysics = false;
    Tick(0.05);
    EXPECT_NEAR(camera->transform()->position().y, 30 * std::sin(10 * 3.14159265f / 180), 1e-3f);
}

TEST_F(RtsCameraTest, SmoothingRunsAtTheSamePaceWhetherTheBattleIsPausedOrAtEightTimesSpeed) {
    std::vector<float> paces;
    for (const float scale : {1.0f, 0.0f, 8.0f}) {
        rts->Smoothing = false;
        rts->Distance = 30;
        rts->LookAt = {10, 0, 10};
        Tick(0.05);
        rts->Smoothing = true;
        engine::Time::SetTimeScale(scale);
        rts->Distance = 50;
        rts->LookAt = {15, 0, 10};
        for (int i = 0; i < 5; ++i) Tick(0.05);
        paces.push_back(rts->ShownDistance());
        // Five real frames of a quarter of the way each (0.05 s × dampening 5).
        EXPECT_NEAR(rts->ShownLookAt().x, 15 - 5 * std::pow(0.75f, 5), 1e-3f) << scale;
        engine::Time::SetTimeScale(1);
    }
    EXPECT_NEAR(paces[0], 50 - 20 * std::pow(0.75f, 5), 1e-3f);
    EXPECT_FLOAT_EQ(paces[1], paces[0]);
    EXPECT_FLOAT_EQ(paces[2], paces[0]);
}

TEST_F(RtsCameraTest, FollowingCarriesTheViewToTheTargetAndReleasesItOnceReached) {
    engine::GameObject* boss = engine::GameObject::Create("Boss");
    boss->transform()->SetPosition({18, 0, 4});
    std::vector<engine::Transform*> began, ended;
    rts->OnBeginFollow = [&](engine::Transform* t) { began.push_back(t); };
    rts->OnEndFollow = [&](engine::Transform* t) { ended.push_back(t); };
    rts->Smoothing = true;
    rts->Follow(boss);
    EXPECT_TRUE(rts->IsFollowing());
    EXPECT_EQ(began, std::vector<engine::Transform*>{boss->transform()});
    Tick(0.05);
    EXPECT_EQ(rts->LookAt, boss->transform()->position());
    // A swipe does not pull the view off the target while it follows.
    Swipe({-300, 0}, 1);
    EXPECT_EQ(rts->LookAt, boss->transform()->position());
    int frames = 0;
    while (rts->IsFollowing() && frames < 200) {
        Tick(0.05);
        ++frames;
    }
    EXPECT_FALSE(rts->IsFollowing());
    EXPECT_EQ(ended, std::vector<engine::Transform*>{boss->transform()});
    EXPECT_LT(engine::Vector3::Distance(rts->ShownLookAt(), boss->transform()->position()), 0.5f);
    // Released: the player pans again.
    Swipe({-300, 0}, 1);
    EXPECT_GT(rts->LookAt.x, 18.5f);
    // A jump ends a follow at once; a followed object that goes away ends nothing badly.
    rts->Follow(boss->transform(), true);
    rts->JumpTo(engine::Vector3(2, 0, 2));
    EXPECT_FALSE(rts->IsFollowing());
    rts->Follow(boss);
    engine::Object::DestroyImmediate(boss);
    Tick(0.05);
    EXPECT_FALSE(rts->IsFollowing());
}

}  // namespace

// The camera holds its pose even while the pose it works out stays the same: whatever else set
// the camera or a transform above it meanwhile, the next frame puts it back.
TEST_F(RtsCameraTest, AStillCameraTakesItsPoseBackFromWhateverMovedItOrAParent) {
    engine::Transform* t = camera->transform();
    Tick(0.05);
    const engine::Vector3 position = t->position();
    const engine::Quaternion rotation = t->rotation();
    const auto expectPose = [&](const char* after) {
        EXPECT_NEAR(engine::Vector3::Distance(t->position(), position), 0, 1e-4f) << after;
        EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(t->rotation(), rotation)), 1, 1e-5f) << after;
    };
    t->SetPosition(position + engine::Vector3(5, 1, 0));
    Tick(0.05);
    expectPose("its own position set");
    t->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Tick(0.05);
    expectPose("its own rotation set");

    engine::GameObject* rig = engine::GameObject::Create("Rig");
    t->SetParent(rig->transform());
    Tick(0.05);
    expectPose("put under a parent");
    rig->transform()->SetPosition({3, 2, 1});
    rig->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 10));
    Tick(0.05);
    expectPose("the parent moved and turned");
}
