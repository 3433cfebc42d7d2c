// The main screen on a whole client booted against the local test server: the start-up opens it
// over the campaign map, waits for its chapter markers and finishes with it open; its buttons
// open their panels as a finger presses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "core/ui/UIManager.h"
#include "screens/main/MainController.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(MainScreenServer, TheStartUpEndsOnTheMainScreenWithItsMarkersBuiltAndItsButtonsOpenTheirPanels) {
    base::LogCapture log;
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Main));
    auto* main = UIManager::Instance->GetUI<MainController>(UIPanel::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->LoadedIcon());
    EXPECT_FALSE(main->m_unlock_biglevels.empty());
    // The external address, once, from the test's web side.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(1427).empty(); }));
    EXPECT_NE(kit.RequestsOf(1427).front().text.find("127.0.0.1"), std::string::npos);
    UIManager::Close(UIPanel::Main);
    kit.Open(UIPanel::Main);
    kit.Step(10);
    EXPECT_EQ(kit.RequestsOf(1427).size(), 1u) << "a second open sends no second report";

    ASSERT_TRUE(kit.Click("Main/BottomRight/ButtonHeroList"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::HeroList); }));
    UIManager::Close(UIPanel::HeroList);
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonMail"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Mail); }));
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, base::LogLevel::Error) << line.text;
}

}  // namespace

namespace {

TEST(MainScreenAddress, OnlyOneTrimmedAddressIsTakenFromTheServicesAnswer) {
    struct Case {
        std::string body;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"203.0.113.7\n", "203.0.113.7"},
        {"  2001:db8::1 \r\n", "2001:db8::1"},
        {"<html><body>203.0.113.7</body></html>", ""},
        {"203.0.113.7 203.0.113.8", ""},
        {"", ""},
        {"999.1.1.1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MainController::AddressOf(c.body), c.sent) << c.body;
}

}  // namespace
