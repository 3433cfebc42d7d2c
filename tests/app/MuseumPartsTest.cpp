// The museum's parts that other screens reach, on a client booted against the local test server
// with the sample player: a statue unlocked anywhere is announced by the statue pop-up, and the
// main screen's museum button lights its red point for a statue that waits to be placed where the
// current museum map has its place, with the silver store far from full.
#include <gtest/gtest.h>

#include <string>

#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "museum/MuseumSystem.h"
#include "protocol/player/mode_state.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(MuseumParts, AStatueUnlockedIsAnnouncedByTheStatuePopUp) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_FALSE(UIManager::IsOpened(UIPanel::StatueGet));
    // Statue 10002 (type 2) is neither placed nor waiting in the sample.
    ASSERT_TRUE(MuseumSystem::Instance->UnlockStatue(10002));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::StatueGet); }));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.TextOf("StatueGet/Desc").empty(); }));
    EXPECT_EQ(kit.Find("StatueGet/Image")->GetComponent<engine::Image>()->spriteName(), "statueIcon_1");
}

TEST(MuseumParts, TheMainScreensMuseumButtonLightsForAWaitingStatueWithAPlaceOnTheMap) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    MuseumSystem& museum = *MuseumSystem::Instance;
    // An empty silver store: only the waiting statue can light the point.
    museum.museum->collect_time(GameTime::GameSystemTime());
    ASSERT_LT(museum.CollectSilver(GameTime::GameSystemTime(), true), museum.GetSilverCapacity());
    // The sample's statue 10005 (type 5) waits; type 5 has places on every sample museum map.
    ASSERT_TRUE(museum.museum->unlock_statues().contains(5));
    const std::string dot = "Main/BottomLeft/ButtonMuseum/New";
    EXPECT_TRUE(kit.StepUntil([&] { return kit.IsActive(dot); })) << "lit once the map's statue places are read";

    museum.museum->mutable_unlock_statues().clear();
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.IsActive(dot); })) << "no statue waits";
}

}  // namespace
