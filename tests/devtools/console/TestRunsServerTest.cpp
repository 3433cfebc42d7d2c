// The map run on a whole client booted against the local test server with the sample player: the
// sample maps of the package folder, played one after another by the automatic player at speed
// 32; the server hears no battle request of any kind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/ui/UIManager.h"
#include "devtools/console/GMSystem.h"
#include "engine/Time.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(TestRunsServer, TwoSampleMapsArePlayedOneAfterTheOtherAndNoBattleRequestIsSent) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_NE(GMSystem::Instance, nullptr);
    base::LogCapture log;
    const size_t before = kit.RequestsOf().size();
    GMSystem::Instance->AutoTest(0);
    const std::string first = "AutoTest " + GMSystem::Instance->mapNameList.at(0) + " 0";
    const std::string second = "AutoTest " + GMSystem::Instance->mapNameList.at(1) + " 1";
    EXPECT_TRUE(log.Contains(first));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle); }, std::chrono::seconds(20)));
    ASSERT_TRUE(kit.StepUntil([] { return engine::Time::timeScale() == 32.0f; }, std::chrono::seconds(10)));
    ASSERT_TRUE(kit.StepUntil([&] { return log.Contains(second); }, std::chrono::seconds(120)));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle); }, std::chrono::seconds(20)));
    std::vector<int> battleTags;
    const auto requests = kit.RequestsOf();
    for (size_t i = before; i < requests.size(); ++i) {
        const int tag = requests[i].tag;
        if ((tag >= 150 && tag <= 184) || tag == 207 || tag == 221) battleTags.push_back(tag);
    }
    EXPECT_TRUE(battleTags.empty());
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Main));
    engine::Time::SetTimeScale(1);
}

}  // namespace
