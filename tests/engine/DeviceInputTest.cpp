/*
 * Drives the gyroscope and touch input by hand and checks what game code reads back; touches
 * change only when Tick runs a frame, gyroscope values at once.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Input.h"
#include "engine/Touch.h"

using namespace engine;

TEST_F(EngineTest, GyroscopeReadsGravityOnlyWhileOn) {
    EXPECT_TRUE(Gyroscope::supported());
    EXPECT_FALSE(Gyroscope::enabled());
    Gyroscope::SetGravity({0.2f, -0.9f, 0});
    EXPECT_EQ(Gyroscope::gravity(), (Vector3{0, 0, 0}));
    Gyroscope::SetEnabled(true);
    // The value set while the sensor was off was kept, and shows as soon as it is on.
    EXPECT_EQ(Gyroscope::gravity(), (Vector3{0.2f, -0.9f, 0}));
    Gyroscope::SetSupported(false);
    EXPECT_FALSE(Gyroscope::enabled());
    EXPECT_EQ(Gyroscope::gravity(), (Vector3{0, 0, 0}));
}

TEST_F(EngineTest, TouchesKeepTheirLatestPositionsInTheOrderTheyWentDown) {
    Touches::Down({10, 10}, 3);
    Touches::Down({50, 50}, 1);
    EXPECT_EQ(Touches::touchCount(), 0);  // handed out with the next frame
    Tick();
    ASSERT_EQ(Touches::touchCount(), 2);
    // Finger 3 went down first, so it comes before finger 1.
    EXPECT_EQ(Touches::GetTouch(0).fingerId, 3);
    Touches::Move({20, 30}, 3);
    Tick();
    EXPECT_EQ(Touches::GetTouch(0).position, (Vector2{20, 30}));
    Touches::Up({20, 30}, 3);
    Tick();
    EXPECT_EQ(Touches::touchCount(), 1);
    EXPECT_EQ(Touches::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Touches::GetTouch(0).position, (Vector2{50, 50}));
    // An index past the last touch gives a touch with finger id 0.
    EXPECT_EQ(Touches::GetTouch(5).fingerId, 0);
    Touches::Up({50, 50}, 1);
    Tick();
}
