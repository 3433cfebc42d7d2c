// The help page on a whole client booted against the local test server: on phones with the
// embedded web view (Android level 21 and up) the game scene's HelpObj makes the hidden help
// canvas once per process, a help button shows the page with its address loaded, the close button
// and the back key hide it; below level 21 there is no canvas and the browser opens the address.
// Without its template the canvas is not made, and that is logged.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/HeadlessClient.h"
#include "base/Log.h"
#include "core/ClientRoot.h"
#include "core/UILocalize.h"
#include "core/ui/ListWidgets.h"
#include "engine/Application.h"
#include "engine/FindObjects.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/WebView.h"
#include "net/login/LoadingStageMachine.h"
#include "screens/help/HelpController.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/PanelKit.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenKit;

constexpr const char* kPageA = "https://help.example.invalid/a";
constexpr const char* kPageB = "https://help.example.invalid/b";

class HelpPageTest : public ::testing::Test {
protected:
    ~HelpPageTest() override { engine::SystemInfo::Current().androidSdkLevel = 30; }

    // Boots at that Android level, with a help button of the key "HelpLink" placed on the main
    // screen as layouts place the generic one.
    void BootAt(int32_t level) {
        engine::SystemInfo::Current().androidSdkLevel = level;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        Link(kPageA);
        engine::UINode topLeft(kit.Find("Main/TopLeft"));
        engine::UINode button = topLeft.Button("ButtonHelp").Size(80, 80).Pos(390, -280);
        button.Add<OpenHelp>()->HelpKey = "HelpLink";
        kit.Step();
    }
    static void Link(const char* address) { Corvane::UILocalize::Instance->texts["HelpLink"] = address; }
    static engine::GameObject* Canvas() { return engine::GameObject::Find("HelpObj/HelpCanvas"); }
    static engine::GameObject* Page() {
        engine::GameObject* canvas = Canvas();
        engine::Transform* page = canvas ? canvas->transform()->Find("Help") : nullptr;
        return page ? page->gameObject() : nullptr;
    }
    // The help canvases made in this process: the holders that have one.
    static size_t Canvases() {
        size_t count = 0;
        for (HelpObj* holder : engine::FindObjectsOfType<HelpObj>(true))
            if (holder->transform()->Find(HelpObj::kCanvasName)) ++count;
        return count;
    }
    static std::string Loaded() { return Page()->GetComponent<HelpController>()->TempView->url(); }

    ScreenKit kit;
};

TEST_F(HelpPageTest, FromLevel21TheHiddenPageShowsTheAddressAndHidesAgainOnCloseAndBack) {
    BootAt(21);
    ASSERT_NE(Canvas(), nullptr);
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->activeSelf()) << "hidden until a help entry opens it";

    const size_t browser = engine::Application::openedUrls().size();
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonHelp"));
    EXPECT_TRUE(Page()->activeSelf());
    EXPECT_EQ(Loaded(), kPageA);
    EXPECT_TRUE(kit.Stack().empty() || kit.Stack().back() == UIPanel::Main) << "no place in the window stack";
    ASSERT_TRUE(kit.Click(*Page()->transform()->Find("ButtonClose")->gameObject()));
    EXPECT_FALSE(Page()->activeSelf());

    Link(kPageB);
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonHelp"));
    EXPECT_TRUE(Page()->activeSelf());
    EXPECT_EQ(Loaded(), kPageB);
    EXPECT_EQ(engine::Application::openedUrls().size(), browser) << "the browser stays shut";

    base::LogCapture log;
    Page()->GetComponent<HelpController>()->OnClickEscape();
    EXPECT_TRUE(log.Contains("!!!!!!!!!!!!!!!!"));
    EXPECT_FALSE(Page()->activeSelf());
    EXPECT_EQ(Loaded(), kPageB) << "the view keeps the last page";
}

TEST_F(HelpPageTest, ARestartInTheSameProcessKeepsTheOneCanvas) {
    BootAt(21);
    engine::GameObject* first = Canvas();
    ASSERT_NE(first, nullptr);
    const int32_t starts = kit.client().Machine().m_startCount;
    ClientRoot::ReloadLevel();
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            kit.client().PressEnterIfShown();
            return kit.client().Machine().m_startCount > starts &&
                   kit.client().Machine().m_current_stage == LoadingStage::Finished;
        },
        30s));
    EXPECT_EQ(Canvas(), first);
    EXPECT_EQ(Canvases(), 1u);
    EXPECT_FALSE(Page()->activeSelf());
}

TEST_F(HelpPageTest, BelowLevel21ThereIsNoCanvasAndTheBrowserOpensTheAddress) {
    BootAt(20);
    EXPECT_EQ(Canvas(), nullptr);
    EXPECT_EQ(Canvases(), 0u);
    const size_t before = engine::Application::openedUrls().size();
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonHelp"));
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), kPageA);
}

TEST(HelpCanvas, WithoutItsTemplateNoCanvasIsMadeAndTheLossIsLogged) {
    testsupport::PanelKit kit;
    // No package index: nothing lists the template.
    engine::Resources::Clear();
    engine::SystemInfo::Current().androidSdkLevel = 21;
    base::LogCapture log;
    HelpObj* holder = HelpObj::PlaceInScene();
    EXPECT_EQ(holder->helpCanvas, nullptr);
    EXPECT_TRUE(log.Contains("HelpCanvas is null"));
    EXPECT_EQ(engine::GameObject::Find("HelpObj/HelpCanvas"), nullptr);
    engine::SystemInfo::Current().androidSdkLevel = 30;
}

}  // namespace
