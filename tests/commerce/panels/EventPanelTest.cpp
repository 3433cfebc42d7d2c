// The events panel among the player managers on the panel test kit: the tab shown on opening
// (the argument, the first tab, the tab left), the sort order of the tabs, the score tab against
// the cumulative event's end, the gift-package hand-off on leaving, the cumulative tiers, the
// gift-code page's empty code, and the first-purchase bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commerce/PaymentSystem.h"
#include "commerce/panels/FirstRecharge.h"
#include "commerce/panels/GiftsItem.h"
#include "commerce/panels/SignFixture.h"
#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"
#include "tests/commerce/CommerceTestNames.h"

namespace signtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

class EventPanelTest : public SignFixture {
protected:
    EventPanelTest() {
        // The stub gives the hand-off a package panel to open, and it has to be registered before
        // LoadPanels.
        kit.Register(UIPanel::Package, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<PackageStub>(); });
        kit.LoadPanels();
        LoadOn(3, true);
    }
    // Also works while the panel is closed; the cases read the toggle remembered on leaving this
    // way.
    EventController* Panel() { return kit.ui().GetUI<EventController>(UIPanel::Event); }
    // The notice reply's tabs: sign-in, exchange and score, with these sort ids.
    EventController* OpenWithTabs(UIObjects args = {}, int32_t signSort = 2, int32_t exchangeSort = 1,
                                  int32_t scoreSort = 1) {
        kit.Open(UIPanel::Event, std::move(args));
        EventController* panel = Panel();
        // Two orders are at work here. The order of these calls decides which tab is shown when no
        // argument is given, the sign-in tab. The sort ids decide the places in the row: exchange
        // (1), score (1), sign-in (2).
        panel->ShowFixedTab(3, signSort);
        panel->ShowFixedTab(5, exchangeSort);
        panel->ShowFixedTab(6, scoreSort);
        // Has to follow the three calls above, since it arranges the tabs entered so far.
        panel->InitSortDic();
        kit.Step();
        return panel;
    }
    // One tier as the server sends it: the score to reach, whether its reward was already taken,
    // and the awards as pairs of item id and count.
    static std::shared_ptr<SprotoType::notice::CumulativePayInfo> Tier(
        int64_t target, bool got, std::vector<std::pair<int64_t, int64_t>> awards) {
        auto tier = std::make_shared<SprotoType::notice::CumulativePayInfo>();
        tier->target_score(target);
        tier->already_get(got);
        for (auto [id, count] : awards) {
            auto item = std::make_shared<SprotoType::player::Item>();
            item->id(id);
            item->count(count);
            tier->mutable_awards().push_back(item);
        }
        return tier;
    }
};

TEST_F(EventPanelTest, EqualSortValuesKeepTheirOrderAndTheTabLeftWinsOverTheArgument) {
    EventController* panel = OpenWithTabs();
    // Exchange (1) and score (1) in the order entered, then sign-in (2).
    const int32_t exchange = kit.SiblingIndex("Event/Tabs/Exchange");
    EXPECT_LT(exchange, kit.SiblingIndex("Event/Tabs/Score"));
    EXPECT_LT(kit.SiblingIndex("Event/Tabs/Score"), kit.SiblingIndex("Event/Tabs/Sign"));
    EXPECT_TRUE(panel->Toggle_Sign->isOn()) << "no argument: the first tab entered";
    EXPECT_TRUE(kit.IsActive("Event/Pages/Sign"));
    EXPECT_FALSE(kit.IsActive("Event/Pages/Exchange"));

    ASSERT_TRUE(kit.Click("Event/Tabs/Exchange"));
    EXPECT_TRUE(kit.IsActive("Event/Pages/Exchange"));
    ASSERT_TRUE(kit.Click("Event/ButtonBack"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Event));
    // Leaving stores the toggle that was on, and the next opening goes by it.
    EXPECT_EQ(panel->Toggle_Leave, panel->Toggle_Exchange.get());

    // The tabs are not entered again: they stay with the panel from the first opening, and sorting
    // them is enough. The argument asks for sign-in on purpose, against the exchange tab that was
    // left.
    kit.Open(UIPanel::Event, {panel->Toggle_Sign.get()});
    panel->InitSortDic();
    kit.Step();
    EXPECT_TRUE(panel->Toggle_Exchange->isOn()) << "the tab left, not the argument";
    EXPECT_FALSE(panel->Toggle_Sign->isOn());
}

TEST_F(EventPanelTest, TheScoreTabHidesWhenTheEndPassesAndReturnsWhenAReplyMovesIt) {
    NoticeSystem::Instance->EndTime = GameTime::GameSystemTime() + 3;
    OpenWithTabs();
    EXPECT_TRUE(kit.IsActive("Event/Tabs/Score"));
    // Five seconds against an end three seconds away puts the clock clearly past it, with the
    // panel open all the time.
    kit.StepSeconds(5);
    EXPECT_FALSE(kit.IsActive("Event/Tabs/Score"));
    // The end is moved in the notice system and the panel is not told. One step brings the tab
    // back, so it was hidden and not removed.
    NoticeSystem::Instance->EndTime = GameTime::GameSystemTime() + 100;
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Event/Tabs/Score"));
}

TEST_F(EventPanelTest, LeavingTheSignInTabWithPackagesOnOfferOpensThePackagesOnlyOnce) {
    // One entry, even an empty one, counts as a package on offer.
    players->m_player->IntroduceGiftList.emplace_back();
    // Opened without a tab and left: no hand-off.
    OpenWithTabs();
    // The sign-in tab is the one left here as well, but it came up by default. The hand-off needs
    // an opening that named the tab.
    ASSERT_TRUE(kit.Click("Event/ButtonBack"));
    kit.StepSeconds(1);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Package));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        kit.Open(UIPanel::Event, {Panel()->Toggle_Sign.get()});
        kit.Step();
        ASSERT_TRUE(kit.Click("Event/ButtonBack"));
        kit.StepSeconds(1);
        // Round 0 hands over to the packages; round 1 repeats the same steps and must not.
        EXPECT_EQ(UIManager::IsOpened(UIPanel::Package), round == 0);
        // Closed between the rounds, or round 1 would find the panel still open from round 0.
        kit.Close(UIPanel::Package);
        kit.Step();
    }
    EXPECT_TRUE(Panel()->OnceSymbol);
}

TEST_F(EventPanelTest, AReplyWithFewerTiersLeavesTheSurplusIconsAsTheyWere) {
    EventController* panel = OpenWithTabs();
    kit.SetTexts({{"UI_Cumulative_Title", "Reach {0}"}, {"UI_Cumulative_My", "Mine {0}"}});
    const int32_t end = GameTime::GameSystemTime() + 3600;
    // At a score of 150 the first tier is reached and taken, while the second needs 300 and has
    // two awards. The entries of CumulativeDic are keyed by the tier's place in the reply, from 0.
    panel->UpdateCumulativeInfo(end, 150,
                                {Tier(100, true, {{kCrystal, 5}}), Tier(300, false, {{kGem, 9}, {kCrystal, 1}})});
    CumulativeController& page = *panel->CumulativeView;
    ASSERT_EQ(page.CumulativeDic.size(), 2u);
    EXPECT_EQ(page.CumulativeDic.at(1)->Text_Title->text(), "Reach 300");
    EXPECT_EQ(page.CumulativeDic.at(1)->Text_Progress->text(), "150/300");
    EXPECT_EQ(page.CumulativeDic.at(1)->IconList.size(), 2u);
    EXPECT_TRUE(page.CumulativeDic.at(0)->Obj_Status->activeSelf());
    EXPECT_EQ(page.Text_Score->text(), "Mine 150");

    // This reply has one tier, so entry 0 alone is redrawn. The progress is not capped at the
    // target and reads 400/100, while entry 1 keeps the old score, 150/300, and does not become
    // 400/300.
    panel->UpdateCumulativeInfo(end, 400, {Tier(100, true, {{kCrystal, 5}})});
    EXPECT_EQ(page.CumulativeDic.size(), 2u);
    EXPECT_EQ(page.CumulativeDic.at(0)->Text_Progress->text(), "400/100");
    EXPECT_EQ(page.CumulativeDic.at(1)->Text_Progress->text(), "150/300") << "left with its old content";
    EXPECT_TRUE(page.CumulativeDic.at(1)->gameObject()->activeSelf());
}

TEST_F(EventPanelTest, AnEmptyGiftCodeShowsItsTipAndSendsNothing) {
    OpenWithTabs();
    kit.SetTexts({{"Cdkey_Tips", "Enter a code"}});
    ASSERT_TRUE(kit.Click("Event/Tabs/Exchange"));
    ASSERT_TRUE(kit.IsActive("Event/Pages/Exchange"));
    // The input is still empty: the press is answered with the tip, and no request leaves the
    // client.
    ASSERT_TRUE(kit.Click("Event/Pages/Exchange/ButtonExchange"));
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), "Enter a code");
    EXPECT_EQ(SentOf(SprotoType::ExchangeCode::Tag), 0u);
    // The blank inside the code is deliberate: the text has to reach the server as typed, neither
    // cut nor joined.
    kit.Type("Event/Pages/Exchange/KeyInput", "AB C");
    ASSERT_TRUE(kit.Click("Event/Pages/Exchange/ButtonExchange"));
    ASSERT_EQ(SentOf(SprotoType::ExchangeCode::Tag), 1u);
    EXPECT_NE(sink.sent.back().text.find("cdkey:AB C;"), std::string::npos) << sink.sent.back().text;
    EXPECT_NE(sink.sent.back().text.find("uid:4242;"), std::string::npos) << sink.sent.back().text;
}

}  // namespace
}  // namespace signtest
