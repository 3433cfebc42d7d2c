// The projectile flight test: the parabola's set-up and the flight itself frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Fix64.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/TestFly.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/ui/PanelKit.h"

namespace {

// Sets up one flight from source to target. The kit is the first member, so the engine is there
// before the constructor creates objects in it and goes last.
struct Flight {
    testsupport::PanelKit kit;
    TestFly* fly = nullptr;
    engine::Transform* bullet = nullptr;

    Flight(engine::Vector3 from, engine::Vector3 to, float angle, float speed) {
        devscenes::RegisterDeveloperScenes();
        auto* src = engine::GameObject::Create("Source");
        auto* dst = engine::GameObject::Create("Target");
        src->transform()->SetLocalPosition(from);
        dst->transform()->SetLocalPosition(to);
        bullet = engine::GameObject::Create("Bullet")->transform();
        engine::GameObject* host = engine::GameObject::Create("Fly");
        // The component is added to an inactive object and gets its fields while that sleeps.
        // Switched on too early, it would compute the flight without source, target or speed.
        host->SetActive(false);
        fly = dynamic_cast<TestFly*>(engine::ComponentRegistry::Add(*host, "TestFly"));
        fly->source = src->transform();
        fly->target = dst->transform();
        fly->BulletTr = bullet;
        fly->angle = angle;
        fly->Speed = speed;
        host->SetActive(true);
        // After this step the flight is set up and the bullet has flown its first frame, so tests
        // may read the computed fields straight away.
        kit.Step();
    }
};

TEST(TestFlyFlight, AtOneHeightTheParabolaReturnsToItWithGFromTheLaunchSpeed) {
    Flight f({0, 1, 0}, {6, 1, 8}, 40.0f, 5.0f);
    ASSERT_NE(f.fly, nullptr);
    // The way is (6, 0, 8), 10 long, and at speed 5 takes 2 seconds. The level speed is that way
    // divided by the time: 6 / 2 = 3 and 8 / 2 = 4.
    EXPECT_FLOAT_EQ(f.fly->t1, 2.0f);
    EXPECT_FLOAT_EQ(f.fly->spd.x, 3.0f);
    EXPECT_FLOAT_EQ(f.fly->spd.z, 4.0f);
    // The slope carries the fixed-point tangent, not the float one.
    const float slope = static_cast<float>(Fix64::Tan(Fix64(40.0f * 0.017453292f)));
    EXPECT_FLOAT_EQ(f.fly->spd.y, 5.0f * slope);
    // Height gained is spd.y * t + g * t * t / 2, which is zero again at t1 when g = -2 * spd.y /
    // t1. Here spd.y is about 4.195 (5 times the tangent of 40 degrees), so with t1 = 2 g is about
    // -4.195.
    EXPECT_FLOAT_EQ(f.fly->g, -2.0f * f.fly->spd.y / f.fly->t1);
    EXPECT_GT(f.bullet->position().y, 1.0f) << "it rises first";
}

TEST(TestFlyFlight, AngleZeroFliesAStraightLine) {
    // The way (3, 0, 4) is 5 long, so it takes one second at speed 5. The tangent of 0 is 0, which
    // leaves neither upward speed nor gravity.
    Flight f({0, 1, 0}, {3, 1, 4}, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(f.fly->spd.y, 0.0f);
    EXPECT_FLOAT_EQ(f.fly->g, 0.0f);
    for (int i = 0; i < 10; ++i) {
        f.kit.Step();
        const engine::Vector3 p = f.bullet->position();
        EXPECT_FLOAT_EQ(p.y, 1.0f);
        // On the line x / z is 3 / 4. Multiplied out to 4x = 3z, the check also holds at the
        // start, where z is 0 and a division would fail.
        EXPECT_NEAR(p.x * 4.0f, p.z * 3.0f, 1e-4f) << "on the line from source to target";
    }
}

TEST(TestFlyFlight, AFlightThatCannotBeComputedMovesNothing) {
    struct Case {
        engine::Vector3 from, to;
        float angle, speed;
    };
    // The first row has no distance to fly, the second no speed and the third a negative one. A
    // flight time of distance / speed would be 0, not finite or below 0, and no usable gravity
    // follows from it.
    for (const Case& c : std::vector<Case>{
             {{1, 1, 1}, {1, 1, 1}, 40, 5}, {{0, 0, 0}, {3, 0, 4}, 40, 0}, {{0, 0, 0}, {3, 0, 4}, 40, -1}}) {
        Flight f(c.from, c.to, c.angle, c.speed);
        // Moved away only after the constructor's first step, so any later frame that still wrote
        // a position would show. Exact comparison is right, as an untouched 7 stays exactly 7.
        f.bullet->SetPosition({7, 7, 7});
        f.kit.Step(5);
        const engine::Vector3 p = f.bullet->position();
        EXPECT_TRUE(p.x == 7 && p.y == 7 && p.z == 7) << c.angle << " " << c.speed;
    }
}

}  // namespace
