// The hero list and the hero info screen on the sample tables with the real hero, item and museum
// managers: the argument shapes, the finger's way in and out, feeding experience books, the hero
// manager's calls that reach the open screen only, and the skin view.
#include <gtest/gtest.h>

#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "protocol/meta/items.h"
#include "tests/screens/heroes/HeroScreensFixture.h"

namespace screenstest {
namespace {

// Tests the hero list and the hero info screen from both sides: presses on object paths go in as a
// finger's would, while some steps set the controller's fields or call its methods directly to
// reach states that are awkward to press into. Effects are read from the panel's texts and active
// objects, from the player's model and from the requests left in the kit's sink. The tests write
// hero levels, item counts and the museum level straight into the sample player, so cases sharing
// a test reset those values first.
class InfoHeroTest : public HeroScreensFixture {
protected:
    // Finds the controller by its type, for the fields and calls that have no object path.
    InfoHeroController* Info() { return Panel<InfoHeroController>(); }
    // Makes the held count exact rather than adding to it: the whole stock is used up first, then
    // the wanted number is added. From 1 held, a count of 2 uses 1 and adds 2. A count of zero
    // leaves none, and the guards avoid using or adding zero items.
    void SetHeld(int32_t item, int32_t count) {
        if (Held(item) > 0) items->UseItem(item, Held(item), false);
        if (count > 0) items->AddItem(item, count, false);
    }
    // The assertion returns from this helper only; the calling test goes on after it.
    void SetMuseumLevel(int64_t level) {
        ASSERT_NE(museum->museum, nullptr);
        museum->museum->level(level);
    }
};

// The arguments after the hero id are a battle set-up, a locked flag and an only-close flag. The
// cases vary them to show that each controls something different: locked removes feeding, only
// close removes the arrows, and a set-up removes feeding and replaces the player's own level and
// stars.
TEST_F(InfoHeroTest, EachArgumentShapeShowsItsHeroAndTheScreenClosesByItsButtonAndTheBackKey) {
    const table::GuideDefine* guide = ResManager::Config->GetGuideByid(1);
    ASSERT_NE(guide, nullptr);
    // Points into the config table, which the fixture keeps loaded for the whole test. The
    // argument is a pointer, so the set-up is not copied into the list.
    const table::BattleConfig* setUp = &guide->BattleConfig;
    struct Case {
        std::string name;
        UIObjects args;
        std::string heroName;
        std::string level;
        int32_t stars;
        bool arrows;  // the browsing to the previous and next hero
        bool feeding;
    };
    // A null set-up is passed as a filled argument holding nullptr, which keeps the flags behind
    // it in their positions. The Ranger shows the difference a set-up makes: level 10 and star 3
    // in the player's model, but level 1 and no stars here.
    const std::vector<Case> cases = {
        {"owned", {kStorm}, "Stormcaller", "5", 2, true, true},
        {"locked", {kStorm, std::any(nullptr), true}, "Stormcaller", "5", 2, true, false},
        {"only close", {kStorm, std::any(nullptr), false, true}, "Stormcaller", "5", 2, false, true},
        // The guide's set-up has the Ranger at level 1 without stars: shown as the set-up has it.
        {"a battle set-up", {kRanger, setUp, false, false}, "Ranger", "1", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool byButton : {true, false}) {
            ASSERT_NE(kit.Open(UIPanel::InfoHero, c.args), nullptr);
            kit.Step();
            EXPECT_EQ(kit.Stack().back(), UIPanel::InfoHero);
            EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Name"), c.heroName);
            EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Level"), c.level);
            EXPECT_EQ(ActiveChildren("InfoHero/Window/Info/Stars"), c.stars);
            EXPECT_EQ(kit.IsActive("InfoHero/Window/ButtonLeft"), c.arrows);
            EXPECT_EQ(kit.IsActive("InfoHero/Window/ButtonRight"), c.arrows);
            EXPECT_EQ(kit.IsActive("InfoHero/Window/Info/Layout/ExpBar/ButtonAdd"), c.feeding);
            // The shown hero's feature row only, and one skill cell per shown skill.
            EXPECT_EQ(ActiveChildren("InfoHero/Window/Features"), 1);
            // Also fails when the skills object is not found, as the count is then -1.
            EXPECT_GT(ActiveChildren("InfoHero/Window/Skills"), 0);
            if (byButton) {
                EXPECT_TRUE(kit.Click("InfoHero/Window/ButtonClose"));
            } else {
                kit.BackKey();
            }
            kit.Step();
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::InfoHero)) << (byButton ? "the button" : "the back key");
        }
    }
}

// The info screen opens on top of the list instead of replacing it, so closing it must bring the
// player back to the list.
TEST_F(InfoHeroTest, TheHeroListOpensTheHeroPressedAndTheArrowsBrowseTheHeroes) {
    ASSERT_NE(kit.Open(UIPanel::HeroList), nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("HeroList/Window/Mask/Grid/Hero1002/Name"), "Stormcaller");
    EXPECT_TRUE(kit.Click("HeroList/Window/Mask/Grid/Hero1002"));
    kit.Step();
    // The stack runs from bottom to top, so the last entry is the screen in front.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::HeroList, UIPanel::InfoHero}));
    EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Name"), "Stormcaller");
    // The left arrow goes from 1002 to 1001 and the right one back. The name is read without a
    // step in between, so the press itself must redraw the screen.
    EXPECT_TRUE(kit.Click("InfoHero/Window/ButtonLeft"));
    EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Name"), "Ranger");
    EXPECT_TRUE(kit.Click("InfoHero/Window/ButtonRight"));
    EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Name"), "Stormcaller");
    kit.BackKey();
    kit.Step();
    // One back key closes the front screen only; the list below stays open.
    EXPECT_EQ(kit.Stack(), (std::vector<UIPanel>{UIPanel::HeroList}));
    EXPECT_TRUE(kit.Click("HeroList/Window/ButtonClose"));
    EXPECT_TRUE(kit.Stack().empty());
    ASSERT_NE(kit.Open(UIPanel::HeroList), nullptr);
    kit.BackKey();
    kit.Step();
    EXPECT_TRUE(kit.Stack().empty()) << "the back key closes the list too";
}

// Add feeds a book only if one is chosen, more are held than are pending, and the museum's level
// allows the hero's next level. Otherwise it shows one red tip and leaves the stock and the sink
// untouched.
TEST_F(InfoHeroTest, AddFeedsOneBookWhenMoreAreHeldThanPendingAndTheStarDoesNotHoldTheHeroBack) {
    // The Stormcaller at level 5 needs museum level 2; the sample museum is higher.
    const table::ItemDefine* book = ResManager::Config->GetItemByid(kExpBook);
    ASSERT_NE(book, nullptr);
    struct Case {
        std::string name;
        bool selected;
        int32_t held;
        int32_t pending;
        int64_t museumLevel;
        std::string tip;  // "": one book fed
    };
    // The count must be strictly greater: 2 held with 1 pending feeds, 1 held with 1 pending does
    // not. The second case has books to spare and is refused for the museum alone, at level 1
    // where 2 is needed.
    const std::vector<Case> cases = {
        {"fed", true, 2, 1, 6, ""},
        {"locked by the star", true, 2, 0, 1, "Raise the museum to level 2 to train this hero further."},
        {"as many held as pending", true, 1, 1, 6, "Not enough experience books."},
        {"none held", true, 0, 0, 6, "Not enough experience books."},
        {"no book chosen", false, 2, 0, 6, "Choose an experience book first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves 500 experience on the hero, so level and experience are put back
        // for every case.
        Hero(kStorm).m_level = 5;
        Hero(kStorm).m_exp = 0;
        SetHeld(kExpBook, c.held);
        SetMuseumLevel(c.museumLevel);
        ASSERT_NE(kit.Open(UIPanel::InfoHero, {kStorm}), nullptr);
        // Set after opening, directly on the controller, which allows pairs of choice and pending
        // count that pressing would not easily give.
        Info()->CurrentSelectItemDefine = c.selected ? book : nullptr;
        Info()->PendingBookCount = c.pending;
        // Tips from earlier cases stay in the list, so the checks compare its growth and not its
        // size.
        const size_t tips = RedTips().size();
        // Cleared after the set-up, so that only requests caused by the add call are counted.
        kit.sink().sent.clear();
        Info()->OnClickAdd();
        if (c.tip.empty()) {
            EXPECT_EQ(RedTips().size(), tips);
            EXPECT_EQ(Held(kExpBook), c.held - 1);
            EXPECT_EQ(Sent(SprotoType::UseItemExpBook::Tag),
                      (std::vector<std::string>{"{item_id:1101;count:1;hero_id:1002;}"}));
            EXPECT_EQ(Hero(kStorm).m_exp, 500);
            // One book gives 500 experience and the bar asks for 700, so the hero stays at level 5
            // and the bar shows the partial progress.
            EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Layout/ExpBar/Value"), "500/700");
        } else {
            ASSERT_EQ(RedTips().size(), tips + 1);
            EXPECT_EQ(RedTips().back(), c.tip);
            EXPECT_EQ(Held(kExpBook), c.held);
            EXPECT_TRUE(Sent(SprotoType::UseItemExpBook::Tag).empty());
        }
        UIManager::CloseAll();
        kit.StepSeconds(0.5);
    }

    // The finger's way: the add button shows the books, a book pressed feeds one.
    Hero(kStorm).m_exp = 0;
    // Three books rather than one, so the cell is still there with a count of 2 after one is fed.
    SetHeld(kExpBook, 3);
    SetMuseumLevel(6);
    ASSERT_NE(kit.Open(UIPanel::InfoHero, {kStorm}), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.Click("InfoHero/Window/Info/Layout/ExpBar/ButtonAdd"));
    kit.Step();
    EXPECT_EQ(kit.TextOf("InfoHero/Window/ExpAdd/Window/Grid/Item_item_1101_name/Count"), "3");
    EXPECT_TRUE(kit.Click("InfoHero/Window/ExpAdd/Window/Grid/Item_item_1101_name"));
    EXPECT_EQ(Held(kExpBook), 2);
    EXPECT_EQ(kit.TextOf("InfoHero/Window/ExpAdd/Window/Grid/Item_item_1101_name/Count"), "2");
    EXPECT_EQ(Hero(kStorm).m_exp, 500);
}

// The same level gain is made twice, once with the screen open and once closed. The manager must
// record its marker both times, but only the open screen may be changed by it.
TEST_F(InfoHeroTest, TheHeroManagersCallsReachTheOpenScreenOnlyAndAnUnlistedHeroIsSkipped) {
    // The line-up's hero (the Ranger) from level 5 to 10 by the experience of items: its feature
    // of stage 4 (level 7) is the first it opens.
    auto raise = [&] {
        // Starting again from level 5 lets every call pass level 7, where the stage 4 feature
        // opens. The level-up pop-up is closed afterwards so that it does not stay over the
        // screen.
        Hero(kRanger).m_level = 5;
        Hero(kRanger).m_exp = 0;
        heroes->AddHeroExpByItem(100000, true);
        UIManager::Close(UIPanel::ShowHeroUp);
    };
    ASSERT_NE(kit.Open(UIPanel::InfoHero, {kRanger}), nullptr);
    InfoHeroController* info = Info();
    // The row is fetched while the screen is open and used again after it is closed, since closing
    // hides the panel without destroying its objects.
    HeroFeatureWakeItem* row = info->FeatureWakeItem(kRanger);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->FeatureIcon(4), nullptr);
    EXPECT_FALSE(kit.IsActive("InfoHero/Window/ObjNewFeatureTips"));
    raise();
    EXPECT_EQ(Hero(kRanger).m_level, 10);
    EXPECT_TRUE(kit.IsActive("InfoHero/Window/ObjNewFeatureTips"));
    EXPECT_TRUE(row->FeatureIcon(4)->Obj_RedTips->activeSelf());
    // Stage 3 is not among the features newly opened by this gain, so it gets no marker.
    EXPECT_FALSE(row->FeatureIcon(3)->Obj_RedTips->activeSelf());
    EXPECT_EQ(kit.TextOf("InfoHero/Window/Info/Level"), "10") << "the level change redraws the open screen";

    // Closed, the screen is no view: nothing reaches it.
    UIManager::Close(UIPanel::InfoHero);
    // The first gain left these markers on and closing does not reset them. They are cleared by
    // hand, as is the manager's record, so whatever is on afterwards comes from the second gain.
    info->Obj_NewFeatureTips->SetActive(false);
    row->FeatureIcon(4)->Obj_RedTips->SetActive(false);
    heroes->HeroRedTipsDic.clear();
    raise();
    EXPECT_EQ(Hero(kRanger).m_level, 10);
    EXPECT_FALSE(info->Obj_NewFeatureTips->activeSelf());
    EXPECT_FALSE(row->FeatureIcon(4)->Obj_RedTips->activeSelf());
    EXPECT_TRUE(heroes->HeroRedTipsDic[kRanger]) << "the manager still keeps the hero's marker";

    // Ids the lists have no entry for are logged and skipped.
    base::LogCapture log;
    // The return value tells whether an icon was marked. A missing row and a missing stage are
    // logged with different messages.
    EXPECT_FALSE(info->ShowFeatureRedPoint(5000, 1));
    EXPECT_TRUE(log.Contains("hero 5000 has no row in the hero screen's feature list"));
    // Returns nothing to check; the point is that an unknown hero does not break the call.
    info->HideWakeRedPoints(5000);
    EXPECT_FALSE(info->ShowFeatureRedPoint(kRanger, 9));
    EXPECT_TRUE(log.Contains("hero 1001 has no feature icon of stage 9"));
    EXPECT_FALSE(info->ShowFeatureRedPoint(kRanger, 0));
}

// Follows one skin, 10012, from locked and for sale, through the purchase request and its arrival
// as an item, to being looked at. The initial skin 10011 serves as the owned one beside it.
TEST_F(InfoHeroTest, TheSkinViewShowsTheHerosSkinsPutsOnAnOwnedOneAndOffersOneForSale) {
    ASSERT_NE(kit.Open(UIPanel::InfoHero, {kRanger}), nullptr);
    kit.Step();
    const std::string grid = "InfoHero/Window/SkinView/Grid/";
    EXPECT_TRUE(kit.IsActive(grid + "Skin_10011"));
    EXPECT_TRUE(kit.IsActive(grid + "Skin_10012"));
    EXPECT_FALSE(kit.IsActive(grid + "Skin_10021")) << "another hero's skin";
    EXPECT_FALSE(kit.IsActive(grid + "Skin_10011/Lock")) << "the initial skin is owned";
    EXPECT_TRUE(kit.IsActive(grid + "Skin_10012/Lock"));

    kit.sink().sent.clear();
    EXPECT_TRUE(kit.Click(grid + "Skin_10011"));
    // Pressing an owned skin puts it on at once, without a further button, so the request names
    // both the skin and the hero.
    EXPECT_EQ(Sent(SprotoType::ChangeHeroSkin::Tag), (std::vector<std::string>{"{skinid:10011;heroid:1001;}"}));
    EXPECT_FALSE(kit.IsActive("InfoHero/Window/SkinView/ButtonGet"));

    EXPECT_TRUE(kit.Click(grid + "Skin_10012"));
    // The press on a skin that is not owned only offers it; the purchase request is sent by the
    // second press, on the button.
    EXPECT_TRUE(kit.IsActive("InfoHero/Window/SkinView/ButtonGet"));
    EXPECT_TRUE(kit.Click("InfoHero/Window/SkinView/ButtonGet"));
    EXPECT_EQ(Sent(SprotoType::BuyHeroSkin::Tag), (std::vector<std::string>{"{skinid:10012;}"}));
    // The offer goes away as soon as the request is sent, although the skin has not been received
    // yet.
    EXPECT_FALSE(kit.IsActive("InfoHero/Window/SkinView/ButtonGet"));

    // A skin received while the view watches: announced, then waiting to be looked at, which the
    // manager asks the view.
    items->AddItem(kFrostSkin, 1, false);
    // The announcement needs a step to come up. The item added is 10012, while the pop-up is about
    // its skin, 100192.
    kit.Step();
    EXPECT_EQ(kit.Stack().back(), UIPanel::ShowNewHeroSkin);
    EXPECT_TRUE(kit.Click("ShowNewHeroSkin/ButtonOk"));
    kit.Step();
    // Closing the announcement does not count as looking at the skin: its marker stays until the
    // cell itself is pressed, which also clears the pending state.
    EXPECT_TRUE(Info()->HasPendingSkinTips());
    EXPECT_TRUE(kit.IsActive(grid + "Skin_10012/RedTips"));
    EXPECT_FALSE(kit.IsActive(grid + "Skin_10012/Lock"));
    EXPECT_TRUE(kit.Click(grid + "Skin_10012"));
    EXPECT_FALSE(Info()->HasPendingSkinTips());
}

}  // namespace
}  // namespace screenstest
