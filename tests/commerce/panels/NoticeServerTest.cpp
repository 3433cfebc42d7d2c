// The notices on a whole client booted against the local test server with the sample player: the
// events panel holds the served notice and sale pages with their pictures from the web side, a
// tip pushed by the server shows in the warning bar for its time, the cumulative event's end
// shows the score tab, and a sale purchase pressed as a finger would credits at once and agrees
// with the server after a reload, a sold-out one refused by the server while the local change
// stands until then.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commerce/panels/EventController.h"
#include "commerce/panels/NoticePages.h"
#include "core/GameTime.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"
#include "support/screens/ScreenKit.h"
#include "tests/commerce/CommerceTestNames.h"

namespace {

using testsupport::ScreenKit;

using commercetest::kCrystal;
using commercetest::kStardust;

// Runs the real client and the local server side by side in one ScreenKit, acts on the client
// through its panels or through server pushes, then compares the client's state with what the
// server keeps. A test boots the kit first, because the helpers reach through the system
// singletons and the loaded player without null checks. Purchases are judged on both sides: item
// counts and page data on the client, the account's notices and items on the server. A reload then
// brings the server's figures back to the client, so a leftover local change would show as a
// difference.
class NoticeServerTest : public ::testing::Test {
protected:
    NoticeServerTest() {}
    // Opens the panel and waits for one more GameNotice answer than is already recorded. Counting
    // first matters on a second opening: with one answer held, the wait is for two, so the old
    // answer cannot end it. The check is an EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    EventController* OpenEvents() {
        kit.Open(UIPanel::Event);
        auto* panel = UIManager::Instance->GetUI<EventController>(UIPanel::Event);
        const size_t answered = kit.AnswersOf(SprotoType::GameNotice::Tag).size();
        EXPECT_TRUE(kit.StepUntilAnswered(SprotoType::GameNotice::Tag, answered + 1));
        kit.Step(2);
        return panel;
    }
    // The load counts as finished once m_player holds a different object. The old pointer is kept
    // just for that comparison and is not dereferenced, since the model may be gone by then.
    bool Reload() {
        const PlayerModel* before = PlayerSystem::Instance->m_player.get();
        PlayerSystem::Instance->LoadPlayer();
        return kit.StepUntil([&] { return PlayerSystem::Instance->m_player.get() != before; });
    }
    int64_t Uid() const { return PlayerSystem::Instance->m_player->m_player_id; }
    // The offer as the server keeps it for the account.
    int64_t BoughtOnServer(int64_t noticeId, int64_t offerId) {
        // A null offer is passed over. The -1 at the end means that the notice or offer was not
        // found, which keeps it apart from an offer bought 0 times.
        for (const auto& notice : kit.game().NoticesOf(Uid()))
            if (notice.notice_id() == noticeId)
                for (const auto& offer : notice.notice_sell())
                    if (offer && offer->id() == offerId) return offer->bought_times();
        return -1;
    }
    int64_t HeldOnServer(int64_t item) {
        const auto player = kit.game().PlayerOf(Uid());
        // A missing account gives -1, while an account without the item gives 0, so a failed
        // lookup cannot pass for an empty bag.
        if (!player || !player->basic()) return -1;
        auto it = player->basic()->items().find(item);
        return it == player->basic()->items().end() || !it->second ? 0 : it->second->count();
    }
    ScreenKit kit;
};

TEST_F(NoticeServerTest, TheServedNoticesBecomePagesWithTheirPictures) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    EventController* panel = OpenEvents();
    ASSERT_EQ(panel->NoticeList.size(), 1u);
    ASSERT_EQ(panel->NoticeSellList.size(), 1u);
    EXPECT_TRUE(panel->Toggle_Sign->gameObject()->activeSelf());
    NoticeItem* page = panel->NoticeList[0];
    // The pictures are waited for separately, since the notice answer alone does not mean that
    // both textures have arrived.
    ASSERT_TRUE(kit.StepUntil([&] { return page->Texture_Big && page->Texture_Small; }));
    EXPECT_EQ(page->Image_Small->texture, page->Texture_Small);
    ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
    kit.Step(2);
    EXPECT_TRUE(page->Image_Big->gameObject()->activeInHierarchy());
    EXPECT_EQ(page->Image_Big->texture, page->Texture_Big);
    ASSERT_EQ(page->RewardList.size(), 1u);
    EXPECT_EQ(page->RewardList[0]->Text_Progress->text(), "1/3");
}

TEST_F(NoticeServerTest, APushedTipShowsFromItsStartToItsEnd) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    // Read once, so the tip's start and end and the later checks share one base even while the
    // clock moves on.
    const int64_t now = GameTime::GameSystemTime();
    auto tip = std::make_shared<SprotoType::player::Tips>();
    tip->tip_content("Maintenance soon");
    // The two seconds of lead leave room for the push to arrive and be checked as held but not yet
    // shown.
    tip->StartTime(now + 2);
    tip->EndTime(now + 5);
    SprotoType::GameTipsNotify::request push;
    push.tips({tip});
    // The push goes to the sessions of this account, looked up by player id.
    for (const std::string& sid : kit.game().SessionsOf(Uid()))
        kit.game().Push(sid, SprotoType::GameTipsNotify::Tag, &push);
    ASSERT_TRUE(kit.StepUntil([] { return NoticeSystem::Instance->tipList.Held().size() == 1; }));
    // Held but not due: receiving the tip must not open the bar by itself.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Warning));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Warning); }));
    // The bound is strict: in whole seconds the bar is first seen open at now + 3 or later, and by
    // the same rule at the end it is seen closed at now + 6 or later.
    EXPECT_GT(GameTime::GameSystemTime(), now + 2);
    EXPECT_EQ(kit.TextOf("Warning/Bar/Content"), "Maintenance soon");
    ASSERT_TRUE(kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::Warning); }));
    EXPECT_GT(GameTime::GameSystemTime(), now + 5);
}

TEST_F(NoticeServerTest, TheCumulativeEventsEndShowsTheScoreTab) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    EventController* panel = OpenEvents();
    // Zero stands for an end time not yet set, so the wait ends when the cumulative event's data
    // has reached the notice system. The step after it gives the panel a frame to react.
    ASSERT_TRUE(kit.StepUntil([] { return NoticeSystem::Instance->EndTime != 0; }));
    kit.Step();
    EXPECT_GT(NoticeSystem::Instance->EndTime, GameTime::GameSystemTime());
    EXPECT_TRUE(panel->Toggle_Score->gameObject()->activeSelf());
}

TEST_F(NoticeServerTest, ASalePurchaseCreditsAtOnceAndAgreesWithTheServerAfterAReload) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    EventController* panel = OpenEvents();
    NoticeSellItem* sale = panel->NoticeSellList.at(0);
    ASSERT_TRUE(kit.Click(*sale->ToggleSelf->gameObject()));
    kit.Step(2);
    ItemSystem& items = *ItemSystem::Instance;
    const int32_t crystals = items.GetItemCount(kCrystal), stardust = items.GetItemCount(kStardust);
    // The first offer: 100 stardust for 100 crystals, twice.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Taken before the press, so that the wait in this round is for this purchase's answer and
        // not an earlier one.
        const size_t answered = kit.AnswersOf(SprotoType::BuyNoticeSell::Tag).size();
        ASSERT_TRUE(kit.Click(*panel->SellItemList.at(0)->gameObject()->transform()->Find("ButtonBuy")->gameObject()));
        if (!UIManager::IsOpened(UIPanel::ShopInfo2)) break;
        ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
        ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::BuyNoticeSell::Tag, answered + 1));
        kit.Step(2);
    }
    // Two purchases at 100 crystals each make 200 spent, and 2 x 100 stardust gained.
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals - 200);
    EXPECT_EQ(items.GetItemCount(kStardust), stardust + 200);
    EXPECT_EQ(BoughtOnServer(103, 1), 2);
    EXPECT_EQ(HeldOnServer(kCrystal), crystals - 200);

    ASSERT_TRUE(Reload());
    // After the reload the client is compared with the server's own count instead of a computed
    // one, so both sides must hold the same number.
    EXPECT_EQ(items.GetItemCount(kCrystal), HeldOnServer(kCrystal));
    EXPECT_EQ(items.GetItemCount(kStardust), HeldOnServer(kStardust));
    OpenEvents();
    // The page taken before the reload is read again here, so the test relies on the panel keeping
    // that page object and giving it the newly served notice.
    EXPECT_EQ(sale->NoticeInfo->notice_sell().at(0)->bought_times(), 2);
}

TEST_F(NoticeServerTest, ASoldOutOfferIsRefusedAndTheLocalPurchaseUndoneSoTheReloadAgrees) {
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    EventController* panel = OpenEvents();
    // The client still sees buys left; the server has the offer sold out meanwhile.
    kit.game().EditNoticesOf(kit.game().SessionsOf(Uid()).at(0), [](auto&, auto& notices) {
        for (auto& notice : notices)
            for (auto& offer : notice.mutable_notice_sell())
                if (offer && offer->id() == 1) {
                    // The offer is a shared pointer, so it is copied before the change; other
                    // holders of the old object keep their values.
                    offer = std::make_shared<SprotoType::notice::NoticeSell>(*offer);
                    // Bought times equal to the allowed times leaves nothing to buy, whatever the
                    // limit in the sample data is.
                    offer->bought_times(offer->sell_times());
                }
    });
    ItemSystem& items = *ItemSystem::Instance;
    const int32_t crystals = items.GetItemCount(kCrystal);
    NoticeSellItem* sale = panel->NoticeSellList.at(0);
    ASSERT_TRUE(kit.Click(*sale->ToggleSelf->gameObject()));
    kit.Step(2);
    ASSERT_TRUE(kit.Click(*panel->SellItemList.at(0)->gameObject()->transform()->Find("ButtonBuy")->gameObject()));
    ASSERT_TRUE(kit.Click("ShopInfo2/ButtonBuy"));
    // One answer is enough to wait for, as this test has made no earlier purchase.
    ASSERT_TRUE(kit.StepUntilAnswered(SprotoType::BuyNoticeSell::Tag, 1));
    EXPECT_NE(kit.AnswersOf(SprotoType::BuyNoticeSell::Tag).back().text.find("code:1;"), std::string::npos);
    kit.Step(2);
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals) << "the price given back on the refusal";
    // The server took nothing for the refused purchase, so the reload below must bring back the
    // same count.
    EXPECT_EQ(HeldOnServer(kCrystal), crystals);
    ASSERT_TRUE(Reload());
    EXPECT_EQ(items.GetItemCount(kCrystal), crystals);
}

}  // namespace
