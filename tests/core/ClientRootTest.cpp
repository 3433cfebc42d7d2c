// What core/ keeps of the application root: the first scene's render size, and the scene-switch
// curtain.
#include <gtest/gtest.h>

#include <memory>

#include "core/ClientRoot.h"
#include "core/ui/SwitchSceneController.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

// Checks the size rule for the first scene and the curtain's callbacks, two parts that share no
// state. A width above the quality's limit is cut to that limit and the height follows as height *
// limit / width, rounded down: 1080 * 1080 / 2400 gives 486.
TEST(RenderSizeTest, ByQualityInIntegerDivision) {
    EXPECT_EQ(RenderSizeForQuality(3, 2400, 1080), (RenderSize{1920, 864}));
    EXPECT_EQ(RenderSizeForQuality(3, 1920, 1080), (RenderSize{1920, 1080}));
    EXPECT_EQ(RenderSizeForQuality(3, 1280, 720), (RenderSize{1280, 720}));
    EXPECT_EQ(RenderSizeForQuality(2, 2400, 1080), (RenderSize{1080, 486}));
    EXPECT_EQ(RenderSizeForQuality(1, 2340, 1080), (RenderSize{720, 332}));
    // A zero width is not above a limit, so nothing is divided by it.
    EXPECT_EQ(RenderSizeForQuality(0, 0, 0), (RenderSize{0, 0}));
}

TEST(SwitchSceneControllerTest, CallbacksRunOnceAndTheCurtainHidesAfterPlayingOut) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng(clock);
    engine::GameObject* curtain = engine::GameObject::Create("SwitchScene");
    // Hidden first, so that the active state seen below can come from PlayIn() alone.
    curtain->SetActive(false);
    auto* control = curtain->AddComponent<SwitchSceneController>();
    int in = 0, out = 0;
    control->PlayIn([&] { ++in; });
    EXPECT_TRUE(curtain->activeSelf());
    control->OnFinishIn();
    control->OnFinishIn();
    EXPECT_EQ(in, 1);
    control->PlayOut([&] { ++out; });
    control->OnFinishOut();
    control->OnFinishOut();
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(curtain->activeSelf());
}

}  // namespace
