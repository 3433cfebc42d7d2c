// The announcement pop-ups of the hero, tower and rune screens on the sample tables: what each
// shows for each argument shape, their button and the back key, refused shapes, the pop-up queue,
// the new hero taken, and the shares.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "protocol/meta/social.h"
#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

class HeroPopupsTest : public HeroScreensFixture {};

TEST_F(HeroPopupsTest, EachPopUpShowsWhatItsArgumentsNameAndClosesOnItsButtonAndTheBackKey) {
    // One opening and what must be visible after it. The trailing members have defaults, so a row
    // stops at the last thing it checks. An empty name means the name is not checked, not that it
    // must be empty.
    struct Case {
        UIPanel panel;
        UIObjects args;
        std::string icon;
        std::string name;
        // A text of the pop-up and what it shows ("" path: none); a star row and its star count.
        std::string textPath = "";
        std::string text = "";
        // -1 skips the star check, while 0 would demand an empty row. ActiveChildren gives -1 for
        // a path it cannot find, so a missing star row fails a case that expects 3.
        int32_t stars = -1;
    };
    // The arguments are positional and the expected values show which one is displayed: {kStorm,
    // 4, 5} must put 5, the level after, in LevelAfter. The star hero id 1301 resolves to hero
    // 1001 with 3 stars. For a skin, Name is the skin's name and HeroName its hero's.
    const std::vector<Case> cases = {
        {UIPanel::ShowHeroUp, {kStorm, 4, 5}, "Icon_Hero_1002", "Stormcaller", "LevelAfter", "5"},
        {UIPanel::ShowHeroWake, {kRanger}, "Icon_Hero_1001", "Ranger", "", "", 3},
        {UIPanel::ShowNewHero, {kRangerStar3, 1, true}, "Icon_Hero_1001", "Ranger", "", "", 3},
        {UIPanel::StardustExchange, {}, "Icon_Item_2", "Stardust", "Count", "300"},
        {UIPanel::ShowNewHeroSkin, {kFrostSkinId}, "Skin_100192", "Frostwarden", "HeroName", "Ranger"},
        {UIPanel::ShowNewHeroSkin, {kFrostSkinId, 40}, "Skin_100192", "Frostwarden", "Converted", "40"},
        {UIPanel::SkinExchange, {10112, 60}, "Icon_Item_10112", "", "Amount", "60"},
        {UIPanel::ShowNewTower, {501}, "Icon_Tech_501", "Shrine"},
        {UIPanel::ShowTowerUp, {101, 3}, "Icon_Tech_101", "", "Level", "3"},
        {UIPanel::ShowWeaponUp, {3011, 2}, "Icon_Tech_3011", "", "Level", "2"},
        {UIPanel::ShowNewRune, {kRune}, "Icon_Rune_1601020", "Rune of Thrift"},
        {UIPanel::ShowRuneUp, {kRune, 4}, "Icon_Rune_1601020", "Rune of Thrift", "Level", "4"},
    };
    for (const Case& c : cases) {
        const std::string panel(UIPanelName(c.panel));
        SCOPED_TRACE(panel + " with " + std::to_string(c.args.size()) + " arguments");
        // Each case is opened twice, once for each way of closing, so the second round also shows
        // that the panel can be opened again after the first.
        for (bool byButton : {true, false}) {
            // An assertion rather than an expectation, because the icon lookup below dereferences
            // what it finds.
            ASSERT_NE(kit.Open(c.panel, c.args), nullptr);
            kit.Step();
            EXPECT_EQ(kit.Stack().back(), c.panel);
            EXPECT_EQ(kit.Find(panel + "/Icon")->GetComponent<engine::Image>()->spriteName(), c.icon);
            if (!c.name.empty()) {
                EXPECT_EQ(kit.TextOf(panel + "/Name"), c.name);
            }
            if (!c.textPath.empty()) {
                // Visibility is checked apart from the text, since a hidden label can still hold a
                // string.
                EXPECT_TRUE(kit.IsActive(panel + "/" + c.textPath));
                EXPECT_EQ(kit.TextOf(panel + "/" + c.textPath), c.text);
            }
            if (c.stars >= 0) {
                EXPECT_EQ(ActiveChildren(panel + "/Stars"), c.stars);
            }
            if (byButton) {
                EXPECT_TRUE(kit.Click(panel + "/ButtonOk"));
            } else {
                kit.BackKey();
            }
            kit.Step();
            EXPECT_FALSE(UIManager::IsOpened(c.panel)) << (byButton ? "the button" : "the back key");
            // The stardust exchange the new hero opens for an owned hero below its last star.
            if (UIManager::IsOpened(UIPanel::StardustExchange) && c.panel != UIPanel::StardustExchange)
                UIManager::Close(UIPanel::StardustExchange);
        }
    }
    // Without the converted amount the skin pop-up shows none.
    kit.Open(UIPanel::ShowNewHeroSkin, {kFrostSkinId});
    // The case that converted into 40 has already run in this test, so a label left active from it
    // would show up here.
    EXPECT_FALSE(kit.IsActive("ShowNewHeroSkin/Converted"));
}

// Separates two failures: an argument list of the wrong shape never opens the panel, whereas a
// well-formed list with an unknown id opens it blank, so the player can still dismiss it.
TEST_F(HeroPopupsTest, AnyOtherShapeIsRefusedAndLoggedAndARowThatIsMissingShowsNothingButCloses) {
    base::LogCapture log;
    // Covers too few arguments, too many, and the right number with a wrong type, such as the
    // string "2" where the level is a number. The panels that take no arguments refuse an extra
    // one as well.
    const std::vector<std::pair<UIPanel, UIObjects>> wrong = {
        {UIPanel::ShowTowerUp, {101}},
        {UIPanel::ShowWeaponUp, {3011, std::string("2")}},
        {UIPanel::ShowNewRune, {std::string("1601020")}},
        {UIPanel::ShowNewHeroSkin, {}},
        {UIPanel::ShowHeroUp, {kStorm, 4, 5, 6}},
        {UIPanel::ShowNewHero, {kRangerStar3, 1}},
        {UIPanel::StardustExchange, {1}},
        {UIPanel::SkinExchange, {10112}},
        {UIPanel::HeroList, {1}},
        {UIPanel::InfoHero, {}},
        {UIPanel::InfoHero, {std::string("1001")}},
        {UIPanel::InfoHero, {kRanger, std::string("no set-up")}},
    };
    for (const auto& [panel, args] : wrong) {
        SCOPED_TRACE(std::string(UIPanelName(panel)));
        EXPECT_EQ(kit.Open(panel, args), nullptr);
        EXPECT_FALSE(UIManager::IsOpened(panel));
        EXPECT_TRUE(log.Contains(std::string(UIPanelName(panel)) + " does not open"));
    }
    // Refusals must leave no trace on the stack either, or a later back key would act on a panel
    // that is not shown.
    EXPECT_TRUE(kit.Stack().empty());

    // The shapes are accepted here; only the ids 99, 999 and 7 have no row in the sample tables.
    for (auto [panel, args] : std::vector<std::pair<UIPanel, UIObjects>>{
             {UIPanel::ShowNewRune, {99}}, {UIPanel::ShowTowerUp, {999, 2}}, {UIPanel::ShowNewHeroSkin, {7}}}) {
        const std::string name(UIPanelName(panel));
        SCOPED_TRACE(name);
        // The message looked for below does not include the panel's name, so each round starts
        // from an empty capture to be sure the line is its own.
        log.Clear();
        ASSERT_NE(kit.Open(panel, args), nullptr);
        EXPECT_EQ(kit.Find(name + "/Icon")->GetComponent<engine::Image>()->spriteName(), "");
        EXPECT_EQ(kit.TextOf(name + "/Name"), "");
        EXPECT_TRUE(log.Contains("has no row"));
        EXPECT_TRUE(kit.Click(name + "/ButtonOk"));
        EXPECT_FALSE(UIManager::IsOpened(panel));
    }
}

// Both pop-ups are queued before any time passes. The queue is worked off while the kit steps, and
// an open pop-up holds back the next one.
TEST_F(HeroPopupsTest, QueuedPopUpsShowInOrderEachAfterTheOneBeforeCloses) {
    kit.ui().AddTipsPanel(UIPanel::ShowTowerUp, {101, 3});
    kit.ui().AddTipsPanel(UIPanel::ShowNewRune, {std::any(kRune)});
    kit.StepSeconds(0.3);
    // The rune pop-up was queued too and had the same 0.3 seconds, yet only the tower's is on the
    // stack.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowTowerUp}));
    EXPECT_EQ(kit.TextOf("ShowTowerUp/Level"), "3");
    EXPECT_TRUE(kit.Click("ShowTowerUp/ButtonOk"));
    kit.StepSeconds(0.3);
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::ShowNewRune}));
    EXPECT_EQ(kit.TextOf("ShowNewRune/Name"), "Rune of Thrift");
    // The first pop-up was closed by its button and this one by the back key; both ways let the
    // queue go on.
    kit.BackKey();
    kit.StepSeconds(0.3);
    EXPECT_TRUE(kit.Stack().empty());
    // An empty stack alone would not prove that the entries were consumed, so the queue itself is
    // checked as well.
    EXPECT_TRUE(kit.ui().m_tips_panels.empty());
}

// Pressing the button is what takes the hero. The pop-up is given the same star hero in both
// cases, so the only thing that decides about the exchange is the star of the Ranger the player
// already owns.
TEST_F(HeroPopupsTest, TakingANewHeroCreditsItsPiecesAndAnOwnedHeroBelowItsLastStarSeesTheStardustExchangeFirst) {
    // The Ranger at star 3 takes 10 + 20 + 40 = 70 of its pieces.
    ASSERT_EQ(ResManager::Config->HeroPieceCount(kRanger, 3), 70);
    struct Case {
        int32_t star;  // the Ranger's before the take
        int32_t count;
        bool exchange;
    };
    // From star 3, below the last star 5, two heroes credit 2 * 70 = 140 pieces and the exchange
    // opens. At star 5 one hero credits 70 and no exchange follows.
    for (const Case& c : {Case{3, 2, true}, Case{5, 1, false}}) {
        SCOPED_TRACE("star " + std::to_string(c.star));
        Hero(kRanger).m_star = c.star;
        base::LogCapture log;
        ASSERT_NE(kit.Open(UIPanel::ShowNewHero, {kRangerStar3, c.count, true}), nullptr);
        ASSERT_TRUE(kit.Click("ShowNewHero/ButtonOk"));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::ShowNewHero));
        EXPECT_EQ(UIManager::IsOpened(UIPanel::StardustExchange), c.exchange);
        EXPECT_TRUE(log.Contains("id = 201  count = " + std::to_string(c.count * 70)));
        // Closes the exchange the first case opened; left open, it would make the second case's
        // check for no exchange fail.
        UIManager::CloseAll();
        kit.StepSeconds(0.5);
    }
    // The pieces went on through the hero manager: the Ranger paid 80 of its 160 for star 4.
    EXPECT_EQ(Hero(kRanger).m_star, 5);
}

// The texts are replaced with ones holding characters that have a meaning in a link: "a&b c#d"
// must arrive as a%26b%20c%23d, or the & would start a new parameter and the # a fragment. The
// name is put into the title before escaping, so "Meet {0}" becomes Meet%20Ranger.
TEST_F(HeroPopupsTest, SharesLinkTheEscapedTextsAndReportASuccessfulShareOnly) {
    LoadSampleTexts({{"share_1_desc", "a&b c#d"},
                     {"share_1_title", "Meet {0}"},
                     {"share_2_desc", "a&b c#d"},
                     {"share_2_title", "New {0}"}});
    // The outcome is only the start of a log line; the test appends True or False to it.
    struct Case {
        UIPanel panel;
        UIObjects args;
        std::string dialog;  // the share-link dialog's line
        std::string report;  // the ShareGame request
        std::string outcome;
    };
    // The skin pop-up is opened with skin 100192 but shares its hero: the picture, the title and
    // the reported id all use 1001. The tower uses the second pair of texts and its own id 501.
    const std::vector<Case> cases = {
        {UIPanel::ShowNewHero,
         {kRangerStar3, 1, true},
         "Facebook.ShareLink(https://example.invalid/share1001.png&des=a%26b%20c%23d&title=Meet%20Ranger, "
         "测试英雄Title, "
         "测试英雄content, https://example.invalid/share.png1001.png)",
         "{type:1;id:1001;}",
         "分享武器返回结果"},
        {UIPanel::ShowNewHeroSkin,
         {kFrostSkinId},
         "Facebook.ShareLink(https://example.invalid/share1001.png&des=a%26b%20c%23d&title=Meet%20Ranger, 皮肤Title, "
         "皮肤content, https://example.invalid/share.png1001.png)",
         "{type:10;id:1001;}",
         "分享新皮肤返回结果"},
        {UIPanel::ShowNewTower,
         {501},
         "Facebook.ShareLink(https://example.invalid/tower/501.png&des=a%26b%20c%23d&title=New%20Shrine, "
         "测试新塔Title, "
         "测试新塔Info, https://example.invalid/tower/501.png)",
         "{type:2;id:501;}",
         "分享武器返回结果"},
    };
    for (const Case& c : cases) {
        const std::string panel(UIPanelName(c.panel));
        SCOPED_TRACE(panel);
        trace.Clear();
        kit.sink().sent.clear();
        // A capture for each case is needed because the hero and the tower log the same outcome
        // text.
        base::LogCapture log;
        // A dialog that does not answer: the press opens it and nothing is reported.
        facebook.answerShares = false;
        ASSERT_NE(kit.Open(c.panel, c.args), nullptr);
        ASSERT_TRUE(kit.Click(panel + "/ButtonShare"));
        // Compares the whole trace, so a second dialog or any other recorded call would fail too.
        EXPECT_EQ(trace.Lines(), (std::vector<std::string>{c.dialog}));
        EXPECT_TRUE(Sent(SprotoType::ShareGame::Tag).empty());
        // The dialog's answers.
        facebook.answerShares = true;
        // The answer is set before the press, because the dialog takes it when it is opened.
        facebook.AnswerShare(testsupport::FacebookDouble::Cancelled());
        ASSERT_TRUE(kit.Click(panel + "/ButtonShare"));
        // The outcome is handled as queued main-thread work, which is run here before the log and
        // the requests are read.
        engine::MainThreadQueue::RunPending();
        EXPECT_TRUE(log.Contains(c.outcome + "False"));
        EXPECT_TRUE(Sent(SprotoType::ShareGame::Tag).empty());
        facebook.AnswerShare(testsupport::FacebookDouble::Raw(""));
        ASSERT_TRUE(kit.Click(panel + "/ButtonShare"));
        engine::MainThreadQueue::RunPending();
        EXPECT_TRUE(log.Contains(c.outcome + "True"));
        // Exactly one report after three presses: the unanswered and the cancelled share added
        // none.
        EXPECT_EQ(Sent(SprotoType::ShareGame::Tag), (std::vector<std::string>{c.report}));
        EXPECT_TRUE(UIManager::IsOpened(c.panel)) << "sharing leaves the pop-up open";
        UIManager::CloseAll();
    }
}

}  // namespace
}  // namespace screenstest
