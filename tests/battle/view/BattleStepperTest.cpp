// The shown battle's stepper: loaded sides run only once the battle screen has put the stepper
// component on the battle root, engine frames of any length step the facade's own stepper to the
// same states as stepping the facade frame by frame, and the battle's end switches it off with
// the views left in place.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/run/BattleRun.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/BattleStepper.h"

namespace {

TEST(BattleStepper, OnlyTheScreensStepperRunsTheLoadedSidesWhateverTheEngineFramesLast) {
    testsupport::BattleScreenKit kit;
    auto info = kit.Setup("campaign-1011");
    ASSERT_TRUE(kit.Load(info));
    Battle& own = kit.Own();
    // The sides were made and the screen opened within one step of the load: no frame ran yet.
    EXPECT_EQ(own.Frame(), 0);
    auto* stepper = kit.Scene().RootGo->GetComponent<BattleStepper>();
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->Stepper(), &kit.Scene().Run->Stepper());
    EXPECT_EQ(kit.Screen().stepper, stepper);

    // A twin of the side stepped by the facade, frame by frame.
    BattleRun::SideSetup setup;
    setup.Info = kit.Setup("campaign-1011");
    setup.Map = kit.Scene().OwnMap;
    auto twin = BattleRun::Make(*kit.config, setup);
    ASSERT_TRUE(twin.Ok()) << twin.Error();

    const double lengths[] = {0.016, 0.25, 0.04, 0.5, 0.1, 0.033, 0.2, 0.07};
    for (int round = 0; round < 6; ++round)
        for (double seconds : lengths) {
            kit.panels.Step(1, seconds);
            while ((*twin)->Frame() < own.Frame()) (*twin)->Step();
            ASSERT_EQ((*twin)->StateHash(), own.StateHash()) << "at frame " << own.Frame();
        }
    EXPECT_GT(own.Frame(), 30);

    // The end switches the stepper off: no further frame, the scene stays.
    own.GameResult(1);
    const int32_t ended = own.Frame();
    EXPECT_FALSE(kit.Scene().Run->Stepper().enabled);
    kit.panels.StepSeconds(1.0);
    EXPECT_EQ(own.Frame(), ended);
    EXPECT_NE(kit.Scene().RootGo->transform()->Find("Map"), nullptr);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Battle));

    // Without its component nothing runs the sides.
    kit.Scene().Run->Stepper().enabled = true;
    engine::Object::DestroyImmediate(stepper);
    kit.panels.StepSeconds(1.0);
    EXPECT_EQ(own.Frame(), ended);
}

}  // namespace
