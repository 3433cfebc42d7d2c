// The main screen on a whole client booted against the local test server: the start-up opens it
// over the campaign map, waits for its chapter markers and finishes with it open; its buttons
// open their panels as a finger presses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/view/render/RtsCamera.h"
#include "commerce/SignSystem.h"
#include "commerce/panels/EventController.h"
#include "commerce/panels/NoticePages.h"
#include "core/SaveManager.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modes/PveSystem.h"
#include "player/ItemSystem.h"
#include "screens/main/MainController.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

TEST(MainScreenServer, TheStartUpEndsOnTheMainScreenWithItsMarkersBuiltAndItsButtonsOpenTheirPanels) {
    // Declared before the kit, so the capture already runs during the boot and outlives the kit's
    // teardown.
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
    // Ten frames give a repeated report time to reach the request list. The first report stays
    // listed, so the expected count is 1 and not 0.
    kit.Step(10);
    EXPECT_EQ(kit.RequestsOf(1427).size(), 1u) << "a second open sends no second report";

    ASSERT_TRUE(kit.Click("Main/BottomRight/ButtonHeroList"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::HeroList); }));
    UIManager::Close(UIPanel::HeroList);
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonMail"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Mail); }));
    // The capture spans the boot and both button presses, so an error line from any of those steps
    // fails the test and prints its text.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, base::LogLevel::Error) << line.text;
}

TEST(MainScreenServer, TheEventDotFollowsTheSignInAndNewNoticesWhenTheEventsPanelIsLeft) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* events = UIManager::Instance->GetUI<EventController>(UIPanel::Event);
    ASSERT_NE(events, nullptr);
    struct Case {
        bool signedIn;
        bool noticeNew;
        bool dot;
    };
    // The dot is expected when the player has not signed in or a notice is new. Round two lights
    // it by the notice alone, round three by the missing sign-in alone.
    for (const Case& c : std::vector<Case>{{true, false, false}, {true, true, true}, {false, false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.signedIn ? "signed in" : "not signed in")
                                        << (c.noticeNew ? ", a new notice" : ""));
        ASSERT_TRUE(kit.Click("Main/TopRight/ButtonEvent"));
        ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Event); }));
        // The back() call below needs at least one notice, so a page is made when the list is
        // empty.
        if (events->NoticeList.empty()) {
            ASSERT_NE(events->MakeNoticePage(990001), nullptr);
        }
        // Both inputs are set while the events panel is open, so leaving the panel is what has to
        // carry them to the main screen's dot.
        SignSystem::Instance->SignSymbol = c.signedIn;
        // The mark lit in round two would otherwise still be on in round three and hide whether
        // the missing sign-in lights the dot by itself.
        for (NoticeItem* item : events->NoticeList)
            if (item && item->Obj_New) item->Obj_New->SetActive(false);
        if (c.noticeNew) events->NoticeList.back()->Obj_New->SetActive(true);
        ASSERT_TRUE(kit.Click("Event/ButtonBack"));
        kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Event));
        EXPECT_EQ(kit.IsActive("Main/TopRight/ButtonEvent/New"), c.dot);
    }
}

TEST(MainScreenServer, TheShopHidesTheFunctionTipsWhileOpenAndItsCloseRefreshesTheChestDot) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // With both key counts at zero, the reopen below works the chest dot out afresh. It has to be
    // off first, or its lighting after the shop closes would prove nothing.
    ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::Key), 0);
    ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::HeroKey), 0);
    UIManager::Close(UIPanel::Main);
    kit.Open(UIPanel::Main);
    kit.Step();
    ASSERT_FALSE(kit.IsActive("Main/BottomRight/ButtonChest/New"));
    ASSERT_TRUE(kit.IsActive("Main/TipsFunction"));
    ASSERT_TRUE(kit.Click("Main/BottomRight/ButtonShop"));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Shop); }));
    EXPECT_FALSE(kit.IsActive("Main/TipsFunction"));
    // A key arrives while the shop is open (at a frame the every-20th-frame refresh skips).
    ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::Key), 1);
    while (engine::Time::frameCount() % 20 != 5) kit.Step();
    // The frame count now leaves 5 when divided by 20, for example 125, and the next multiple,
    // 140, is 15 frames away. No step is requested between this press and the checks, so the dot
    // must come from the close itself.
    ASSERT_TRUE(kit.Click("Shop/CloseButton"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Shop));
    EXPECT_TRUE(kit.IsActive("Main/BottomRight/ButtonChest/New"));
    EXPECT_TRUE(kit.IsActive("Main/TipsFunction"));
}

TEST(MainScreenServer, TheFunctionTipsClimbButtonOpensTheClimbingTowerOnceItIsOpen) {
    // The player file is named explicitly here, because the climb button opens its panel only for
    // an account that has got far enough.
    ScreenKit kit(ScreenKit::Guides::Closed, 1, "data/sample/player/arena-106.json");
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_TRUE(kit.Click("Main/TipsFunction/ButtonClimb"));
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::PrepareClimb); }));
}

TEST(MainScreenServer, OpenedWithNoMapCameraTheFadeInLeavesNoOverlayInTheWayOfTheScreensButtons) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Instance->GetUI<MainController>(UIPanel::Main);
    ASSERT_TRUE(main && main->Image_Black);
    // As the return from a PvP battle finds it: the campaign map hidden, its camera not known.
    UIManager::Close(UIPanel::Main);
    PveSystem::Instance->SetMapVisible(false);
    main->PveRtsCamera = nullptr;
    // The effect is stored while the screen is closed and runs at the next open. Capturing the raw
    // pointer works because closing the panel keeps its object.
    main->ShowOpenEffect = [main] { main->FadeIn(); };
    kit.Open(UIPanel::Main);
    kit.Step();
    // Confirms that the open did not find the camera again; otherwise the checks below would
    // follow the ordinary fade.
    EXPECT_EQ(main->PveRtsCamera.Get(), nullptr);
    // Both values matter: a fully transparent image still takes presses while its raycastTarget is
    // on.
    EXPECT_FALSE(main->Image_Black->raycastTarget);
    EXPECT_FLOAT_EQ(main->Image_Black->color.a, 0);
    ASSERT_TRUE(kit.Click("Main/BottomRight/ButtonHeroList")) << "the press reaches the button";
    EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::HeroList); }));
}

// Gives null when the object is missing or has no RectTransform. Callers assert on the result,
// except for the last use, whose path the loop has already found.
engine::RectTransform* RectAt(const char* path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

TEST(MainScreenServer, TheFirstOpenFadesInOverTheMapAndANotchedScreenGetsItsInsets) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    auto* main = UIManager::Instance->GetUI<MainController>(UIPanel::Main);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Image_Black, nullptr);
    ASSERT_NE(main->PveRtsCamera.Get(), nullptr) << "the map camera";
    // Leaves the start-up's own fade time to finish, so the overlay and the camera distance are
    // read at their end values.
    kit.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(main->Image_Black->color.a, 0);
    EXPECT_FALSE(main->Image_Black->raycastTarget);
    EXPECT_NEAR(main->PveRtsCamera->Distance, MainController::kFadeToDistance, 0.01);

    // A second open fades in only when an effect was stored for it.
    UIManager::Close(UIPanel::Main);
    kit.Open(UIPanel::Main);
    kit.Step();
    EXPECT_FLOAT_EQ(main->Image_Black->color.a, 0);
    UIManager::Close(UIPanel::Main);
    main->ShowOpenEffect = [main] { main->FadeIn(); };
    // Set while the main screen is closed, so that the next open applies the insets. The same open
    // also runs the stored fade.
    SaveManager::Instance->m_device.IsFringe = true;
    kit.Open(UIPanel::Main);
    kit.Step();
    EXPECT_FLOAT_EQ(main->Image_Black->color.a, 1);
    EXPECT_TRUE(main->Image_Black->raycastTarget) << "blocks touches until the overlay starts to clear";
    EXPECT_NEAR(main->PveRtsCamera->Distance, MainController::kFadeFromDistance, 0.01);
    // The open uses the effect up, so a later open does not fade again until another one is
    // stored.
    EXPECT_FALSE(main->ShowOpenEffect);
    // Half a second in, presses already pass through although the overlay is still partly visible.
    kit.StepSeconds(0.5);
    EXPECT_FALSE(main->Image_Black->raycastTarget);
    EXPECT_GT(main->Image_Black->color.a, 0);

    // The notch: the panels and the guide layer 90 units in from both sides, the guide's backdrop
    // 300 beyond them.
    for (const char* path : {"UIRoot/UIpanel", "UIRoot/Guide"}) {
        SCOPED_TRACE(path);
        engine::RectTransform* rect = RectAt(path);
        ASSERT_NE(rect, nullptr);
        // The offsets count from the anchors: +90 moves the left edge right and -90 moves the
        // right edge left, so both go inward.
        EXPECT_EQ(rect->offsetMin(), engine::Vector2(90, 0));
        EXPECT_EQ(rect->offsetMax(), engine::Vector2(-90, 0));
    }
    engine::RectTransform* backdrop = RectAt("UIRoot/Guide/BlackGround");
    ASSERT_NE(backdrop, nullptr);
    // The backdrop is a child of the guide layer, which is itself 90 in. Its left edge therefore
    // ends 300 - 90 = 210 units beyond where the layer's edge would be without the notch.
    EXPECT_EQ(backdrop->offsetMin(), engine::Vector2(-300, 0));
    EXPECT_EQ(backdrop->offsetMax(), engine::Vector2(300, 0));
    // The flag sits in the shared save manager. Clearing it and opening again also shows that the
    // insets are taken back, not just left unapplied.
    SaveManager::Instance->m_device.IsFringe = false;
    UIManager::Close(UIPanel::Main);
    kit.Open(UIPanel::Main);
    kit.Step();
    EXPECT_EQ(RectAt("UIRoot/UIpanel")->offsetMin(), engine::Vector2(0, 0));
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
