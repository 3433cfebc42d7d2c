// The outside-services test panel on a canvas of the test's own, its buttons pressed as a finger
// would, over the scripted social network SDK and the scripted ad SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/UITest.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "services/ChannelSdks.h"
#include "services/ads/ADController.h"
#include "support/FacebookDouble.h"
#include "support/ui/PanelKit.h"
#include "tests/services/ads/AdSdkDouble.h"

namespace {

using testsupport::FacebookDouble;
using Lines = std::vector<std::string>;

// Members are destroyed in reverse order, so the installed service goes before the double it
// refers to. The log capture is declared last but still starts before the constructor body, so it
// also sees lines written while the panel is set up.
class SdkPanelTest : public ::testing::Test {
protected:
    SdkPanelTest() {
        devscenes::RegisterDeveloperScenes();
        engine::UINode canvas = engine::MakeCanvas("SdkPanel");
        panel = dynamic_cast<UITest*>(engine::ComponentRegistry::Add(*canvas.gameObject(), "UITest"));
        float y = 300;
        // The first entry spells out std::pair and so fixes the element type for the bare braces
        // after it. These six operations get a button; a test has to call the others directly.
        for (auto [name, op] : {std::pair{"initGooglePlay", &UITest::initGooglePlay},
                                {"initFaceBook", &UITest::initFaceBook},
                                {"facebookLogin", &UITest::facebookLogin},
                                {"facebookLogout", &UITest::facebookLogout},
                                {"initAD", &UITest::initAD},
                                {"showAD", &UITest::showAD}}) {
            // Steps of 80 from 300 down to -100 leave 20 units between buttons 60 high, so a press
            // at one button's middle cannot land on another.
            engine::UINode button = canvas.Button(name).Size(300, 60).Pos(0, y);
            // The member pointer is copied into the listener because the loop variable ends with
            // its round, long before a click.
            button.Get<engine::Button>()->onClick.AddListener([this, op = op] { (panel->*op)(); });
            y -= 80;
        }
        kit.Step();
        GameAnalytics::Reset();
    }
    // The result callback and the analytics state are reached without an object and would outlive
    // this test; clearing them keeps a later test from calling into a destroyed panel.
    ~SdkPanelTest() override {
        ADController::adResultCallBack() = {};
        GameAnalytics::Reset();
    }
    // Takes the name of a button made in the constructor. A failed assertion here ends this
    // helper, not the test that called it. The step afterwards lets the click's work run.
    void Press(const std::string& button) {
        ASSERT_TRUE(kit.Click(*engine::GameObject::Find("SdkPanel")->transform()->Find(button)->gameObject()))
            << button;
        kit.Step();
    }
    // The panel's own lines (those it and the bridges write for it).
    Lines Said(const std::vector<std::string>& starts) const {
        Lines out;
        // Lines come out in log order. One that matches two of the given starts would be listed
        // twice, so the starts should not overlap.
        for (const auto& line : log.Lines())
            for (const auto& start : starts)
                if (line.text.starts_with(start)) out.push_back(line.text);
        return out;
    }

    testsupport::PanelKit kit;
    FacebookDouble facebook;
    SdkService<facebook::FacebookSdk>::Install useFacebook{facebook};
    adstest::AdSdkDouble ads;
    UITest* panel = nullptr;
    base::LogCapture log;
};

TEST_F(SdkPanelTest, ARewardVideoNotReadyIsSaidAndALaterRewardEventStillReachesThePanelsCallback) {
    Press("initAD");
    EXPECT_EQ(ads.starts.size(), 1u);
    log.Clear();
    Press("showAD");
    // The hub's own "ad not ready!" goes to the client log, with its other lines.
    EXPECT_EQ(Said({"ad "}), (Lines{"ad isReady = False"}));
    EXPECT_TRUE(ads.shown.empty());
    // No video has been shown at this point, yet the callback the panel left in place still
    // answers: a reward given says True, an abandoned one False.
    ads.Raise(ads::AdEvent::RewardGiven);
    ads.Raise(ads::AdEvent::RewardAbandon);
    EXPECT_EQ(Said({"ad play"}), (Lines{"ad play result = True", "ad play result = False"}));

    // With a video ready it is shown under the panel's id.
    ads.ready = true;
    log.Clear();
    Press("showAD");
    EXPECT_EQ(Said({"ad "}), (Lines{"ad isReady = True"}));
    // Exactly one entry, since the first press showed nothing.
    EXPECT_EQ(ads.shown, (std::vector<std::string>{UITest::kRewardAdId}));
}

TEST_F(SdkPanelTest, OnlyAnAnsweredLogInSaysTheUserId) {
    Press("initFaceBook");
    EXPECT_TRUE(facebook.initialised);
    struct Case {
        const char* name;
        facebook::Result answer;
        Lines said;
    };
    // A cancelled or failed log-in must say nothing, while an answered one says a single line.
    const Case cases[] = {
        {"cancelled", FacebookDouble::Cancelled(), {}},
        {"failed", FacebookDouble::Failed("denied"), {}},
        {"no raw text", FacebookDouble::Raw(""), {"fb id = "}},
        {"a user", FacebookDouble::Raw(R"({"user_id":"u-9"})"), {"fb id = u-9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is judged by its own lines, so those of the previous case are dropped first.
        log.Clear();
        // The answer has to be scripted before the press, which starts the log-in.
        facebook.AnswerLogIn(c.answer);
        Press("facebookLogin");
        kit.Step();
        EXPECT_EQ(Said({"fb id"}), c.said);
    }
    // Gives the double a token, so that the log-out has something to clear.
    facebook.SignIn("u-9", "token");
    Press("facebookLogout");
    EXPECT_FALSE(facebook.token);
}

TEST_F(SdkPanelTest, TheAnalyticsStartIsSaidAndTheEmptyOperationsSayAndChangeNothing) {
    Press("initGooglePlay");
    EXPECT_TRUE(GameAnalytics::Initialized());
    EXPECT_TRUE(log.Contains(UITest::kAnalyticsStartLine));
    // Drops the start line, so that the empty log demanded below speaks for the directly called
    // operations alone.
    log.Clear();
    for (auto op :
         {&UITest::gpLogin, &UITest::initIAP, &UITest::buyItem, &UITest::getProductsInfo, &UITest::confirmBuyProduct,
          &UITest::facebookUser, &UITest::facebookFriend, &UITest::showLeaderBoards, &UITest::showAchievements,
          &UITest::unlockAchievements, &UITest::submitLeaderboardScore, &UITest::enterGame, &UITest::steam})
        (panel->*op)();
    kit.Step();
    EXPECT_TRUE(log.Lines().empty());
    // These last three also show that starting the analytics did not set off the social network or
    // the ads.
    EXPECT_FALSE(facebook.initialised);
    EXPECT_TRUE(ads.starts.empty());
    EXPECT_EQ(ads.polls, 0);
}

}  // namespace
