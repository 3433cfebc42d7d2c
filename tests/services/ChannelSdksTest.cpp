// The analytics reports of the start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "services/DataAnalytics.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"

namespace {

TEST(DataAnalyticsTest, ReportsOfTheStartUp) {
    testsupport::TempFolder folder;
    engine::Paths::SetPersistentDataPath(folder.Path());
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* go = engine::GameObject::Create("GameApp");
    testsupport::MakeManagers<SaveManager, DataAnalytics>(*go);
    auto* saves = SaveManager::Instance;
    auto* analytics = DataAnalytics::Instance;
    // The stage is padded to two digits and the step printed with two decimals, so 5 and 0.5f give
    // Loading:05_0.50.
    analytics->LoadingPass(5, 0.5f);
    analytics->LoadingPass(12, 1.0f);
    // A new account: no time in the account-time save yet.
    analytics->NewAccoutStatistic(LoadingStage::LoadPlayer, "ok");
    saves->settingData.Time = 1700000000;
    // With a time in the settings the account no longer counts as new: this EnterGame report adds
    // nothing, and the expected list ends with the LoadPlayer one.
    analytics->NewAccoutStatistic(LoadingStage::EnterGame, "ok");
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"Loading:05_0.50", "Loading:12_1.00", "newAccountLoadPlayer:ok"}));
    // The path is static and outlasts the test, so it must not keep pointing at this test's
    // folder.
    engine::Paths::SetPersistentDataPath("");
}

}  // namespace
