// The daily sign-in on the events panel's tab among the player managers: the day arithmetic, the
// cells of a day, the claim pressed as a finger would with its granted and refused replies, the
// attribution events, and the day change on the game clock at any frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "commerce/panels/SignFixture.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "protocol/meta/tasks.h"
#include "services/AppsFlyerHandle.h"
#include "tests/commerce/CommerceTestNames.h"

namespace signtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

// SentOf takes these tags to count the requests the client has sent, so the tests can tell one
// claim or time request from two.
constexpr int32_t kClaim = SprotoType::SignGetReward::Tag;
constexpr int32_t kNextTime = SprotoType::SignGetTimestamp::Tag;

class SignTabTest : public SignFixture {
protected:
    // Looks a cell up by its day in the cycle, not by its row id, because a repeating player's
    // cells hold rows 29 to 56: Cell(1) then has SignId 29. The events panel must be open, since
    // its cell list is read directly; a day without a cell gives null.
    SignIcon* Cell(int32_t day) {
        auto* panel = kit.ui().GetUI<EventController>(UIPanel::Event);
        for (SignIcon* cell : panel->SignView->SignList)
            if (SignSystem::GetSignDay(cell->SignId) == day) return cell;
        return nullptr;
    }
    // Hands the reply straight to the sign system's handler, as if the server had answered. Only
    // the code is filled in, so a reward granted after it cannot have come from the reply.
    void Reply(int64_t code) {
        SprotoType::SignGetReward::response reply;
        reply.code(code);
        sign->SC_GetReward(reply);
    }
};

// Days 1 to 28 use the row of the same number. Later days cycle through rows 29 to 56, so day 57
// is 57 - 28 = 29 and day 85 is 85 - 56 = 29. With the repeat flag already set, even day 3 lands
// on 3 + 28 = 31.
TEST_F(SignTabTest, DayNumbersMapToTheRowsOfTheirCycle) {
    struct Case {
        int32_t day, row;
        bool repeat;
    };
    for (const Case& c : {Case{1, 1, false},
                          {28, 28, false},
                          {29, 29, true},
                          {56, 56, true},
                          {57, 29, true},
                          {84, 56, true},
                          {85, 29, true}}) {
        SCOPED_TRACE(c.day);
        // GetSignItemId sets this flag but does not clear it for a low day. Without the reset, the
        // true left by day 29 would satisfy the later cases even if they no longer set it.
        sign->IsRepeatSign = false;
        EXPECT_EQ(sign->GetSignItemId(c.day), c.row);
        EXPECT_EQ(sign->IsRepeatSign, c.repeat);
    }
    // Once repeating, it stays so for any later computation.
    EXPECT_EQ(sign->GetSignItemId(3), 31);
}

TEST_F(SignTabTest, OnAnUnclaimedDayTheEarlierDaysAreClaimedItIsClaimableAndTheLaterOnesWait) {
    // False means day 10's reward is not yet claimed; the day-change test loads with true instead.
    LoadOn(10, false);
    OpenEvents();
    ASSERT_TRUE(kit.IsActive("Event/Pages/Sign"));
    for (int32_t day = 1; day <= 28; ++day) {
        SCOPED_TRACE(day);
        SignIcon* cell = Cell(day);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->SignId, day) << "the first cycle's rows";
        // A waiting day shows neither mark: for day 11 both 11 < 10 and 11 == 10 are false.
        EXPECT_EQ(cell->Obj_Get->activeSelf(), day < 10);
        EXPECT_EQ(cell->Obj_Reach->activeSelf(), day == 10);
    }
    EXPECT_EQ(kit.TextOf("Event/Pages/Sign/AlreadySignDay"), "Day 10");
    EXPECT_TRUE(kit.IsActive("Event/Pages/Sign/ButtonSign/TipsRed"));
    // Four rows of seven.
    EXPECT_EQ(kit.Find("Event/Pages/Sign/Row8_14")->transform()->childCount(), 7);
    EXPECT_EQ(kit.Find("Event/Pages/Sign/Row22_28")->transform()->childCount(), 7);
}

TEST_F(SignTabTest, ARepeatingPlayerSeesTheSecondCycleRows) {
    // Day 30 is the second day of the repeating cycle (30 - 28 = 2), which is why the claimable
    // cell below is Cell(2).
    LoadOn(30, false);
    OpenEvents();
    ASSERT_NE(Cell(1), nullptr);
    EXPECT_EQ(Cell(1)->SignId, 29);
    EXPECT_EQ(Cell(28)->SignId, 56);
    EXPECT_TRUE(Cell(2)->Obj_Reach->activeSelf());
}

TEST_F(SignTabTest, AFrameDayShowsItsIconAndAHeroDayItsPortraitWithItsStars) {
    LoadOn(1, false);
    OpenEvents();
    SignIcon* frame = Cell(kFrameDay);
    EXPECT_TRUE(frame->Image_Icon->gameObject()->activeSelf());
    EXPECT_FALSE(frame->HeadImage->gameObject()->activeSelf());
    SignIcon* hero = Cell(kHeroDay);
    EXPECT_TRUE(hero->Image_God->gameObject()->activeSelf());
    EXPECT_FALSE(hero->Image_Icon->gameObject()->activeSelf());
    int32_t stars = 0;
    engine::Transform* row = hero->HeroStarGo->transform()->parent();
    // Each active child adds 1 and each hidden one 0, so the sum is the number of stars shown, not
    // the number of star objects in the row.
    for (int32_t i = 0; i < row->childCount(); ++i) stars += row->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(stars, 5);
    EXPECT_EQ(kit.TextOf("Event/Pages/Sign/Row1_7/SignIcon2/Value"), "102");
}

TEST_F(SignTabTest, TwoPressesSendOneClaimARefusalCanBeRetriedAndOnlyTheLow32BitsGrant) {
    LoadOn(10, false);
    OpenEvents();
    const int32_t crystals = items->GetItemCount(kCrystal);
    ASSERT_TRUE(kit.Click("Event/Pages/Sign/ButtonSign"));
    // The result of this press is left unchecked: whether or not the button accepts it, the count
    // of sent claims must stay at 1.
    kit.Click("Event/Pages/Sign/ButtonSign");
    EXPECT_EQ(SentOf(kClaim), 1u);

    // A code whose low 32 bits are 0 is a refusal.
    Reply(int64_t{1} << 32);
    // The code was 4294967296, which is nonzero at 64 bits, so a test of the full value would have
    // set SignSymbol here.
    EXPECT_FALSE(sign->SignSymbol);
    ASSERT_FALSE(RedTips().empty());
    EXPECT_EQ(RedTips().back(), "Lost");
    EXPECT_EQ(items->GetItemCount(kCrystal), crystals);

    ASSERT_TRUE(kit.Click("Event/Pages/Sign/ButtonSign")) << "the button is back";
    EXPECT_EQ(SentOf(kClaim), 2u);
    Reply(1);
    EXPECT_TRUE(sign->SignSymbol);
    EXPECT_EQ(items->GetItemCount(kCrystal), crystals + 110) << "the row's Number, not the reply's items";
    EXPECT_TRUE(Cell(10)->Obj_Get->activeSelf());
    EXPECT_FALSE(kit.IsActive("Event/Pages/Sign/ButtonSign/TipsRed"));
    kit.Click("Event/Pages/Sign/ButtonSign");
    EXPECT_EQ(SentOf(kClaim), 2u) << "claimed: the button sends nothing";
}

TEST_F(SignTabTest, TheAttributionEventGoesOnlyOnChannels8To11ForDays2And3And7) {
    struct Case {
        ChannelType channel;
        int32_t day;
        bool sent;
    };
    // Each false case breaks one condition only: day 4 fails on a named channel, while channels 1
    // and 12 fail with days 2 and 3, which do send elsewhere.
    for (const Case& c : {Case{ChannelType::Japan_Android, 2, true},
                          {ChannelType::Tavro_Ios, 3, true},
                          {ChannelType::Japan_Ios, 7, true},
                          {ChannelType::Tavro_Android, 4, false},
                          {static_cast<ChannelType>(1), 2, false},
                          {static_cast<ChannelType>(12), 3, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.channel)) + " day " + std::to_string(c.day));
        Setting::ChannelType = c.channel;
        // The recorded events outlive a case. Uncleared, the first case's day 2 event would still
        // be found when channel 1 is tried with day 2.
        AppsFlyerHandle::Instance->events.clear();
        LoadOn(c.day, false);
        Reply(1);
        const std::vector<std::string>& events = AppsFlyerHandle::Instance->events;
        const bool sent =
            std::find(events.begin(), events.end(), "af_daily_login_d" + std::to_string(c.day)) != events.end();
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(SignTabTest, TheDayChangesWhenTheGameClockReachesTheServersTimeAtAnyFrameRate) {
    for (double fps : {15.0, 60.0}) {
        SCOPED_TRACE(fps);
        // Day 10 is loaded as claimed, so the SignSymbol check after the change proves that the
        // new day clears it.
        LoadOn(10, true);
        EventController* panel = OpenEvents();
        ASSERT_EQ(SentOf(kNextTime) > 0, true);
        SprotoType::SignGetTimestamp::response reply;
        reply.ts(GameTime::GameSystemTime() + 60);
        sign->SC_NextSignTime(reply);
        // Opening the panel has already asked for the time, so later checks compare with this
        // count, not with zero.
        const size_t asked = SentOf(kNextTime);
        // Stops 2 seconds short of the 60 set above, after 870 frames at 15 fps or 3480 at 60. A
        // countdown by frames could not hold at both rates.
        kit.StepSeconds(58, 1.0 / fps);
        EXPECT_EQ(sign->CurrentSignId, 10) << "the next day comes with the clock, not with the frames";
        EXPECT_EQ(SentOf(kNextTime), asked);
        // Brings the total to 61 seconds, just past the server's time. The change must then ask
        // once for the following one.
        kit.StepSeconds(3, 1.0 / fps);
        EXPECT_EQ(sign->CurrentSignId, 11);
        EXPECT_FALSE(sign->SignSymbol);
        EXPECT_EQ(SentOf(kNextTime), asked + 1);
        EXPECT_TRUE(Cell(11)->Obj_Reach->activeSelf());
        EXPECT_TRUE(panel->SignView->Button_Sign->interactable());
        // Closed so that the next frame rate starts with a newly opened panel.
        kit.Close(UIPanel::Event);
    }
}

}  // namespace
}  // namespace signtest
