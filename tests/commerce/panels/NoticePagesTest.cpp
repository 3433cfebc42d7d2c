// The notice manager and the events panel's server pages among the player managers on the panel
// test kit: the tabs and pages the notice reply makes and refills, the pictures fetched from a
// local web side, the timed warning tips, the cumulative event's end, the countdowns, the jumps,
// the activity rows and the sale page's currency bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "commerce/panels/NoticePages.h"
#include "commerce/panels/SignFixture.h"
#include "core/GameTime.h"
#include "core/XUtility.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/AndroidBridge.h"
#include "engine/GameObject.h"
#include "engine/SystemInfo.h"
#include "protocol/meta/notice.h"
#include "protocol/meta/shop.h"
#include "server/TestWebServer.h"
#include "support/StepUntil.h"
#include "support/ui/TipsLine.h"
#include "tests/commerce/CommerceTestNames.h"

namespace signtest {
namespace {

// The crystal id of the fixture's tables, named as the other panel tests of the program name it.
using commercetest::kCrystal;

using NoticePtr = std::shared_ptr<SprotoType::notice::NoticeInfo>;

// Makes a notice that the tests then adjust. As they use it, type 3 brings the sign-in tab, type 4
// a notice page and type 7 a sale page; -1 means no end time, and a jump of -1 no jump button.
NoticePtr Notice(int64_t id, int64_t type, int64_t end = -1, int64_t sort = 1) {
    auto notice = std::make_shared<SprotoType::notice::NoticeInfo>();
    notice->notice_id(id);
    notice->notice_type(type);
    notice->notice_endTime(end);
    notice->notice_sortid(sort);
    notice->notice_title("Title " + std::to_string(id));
    notice->notice_content("Content");
    notice->notice_button("Go");
    notice->notice_jumpId(-1);
    return notice;
}

// Start and end are in seconds of the game clock. A tip shows once the clock is past its start and
// up to and including its end: 10 to 20 shows from 11 through 20.
std::shared_ptr<SprotoType::player::Tips> Tip(const std::string& text, int64_t start, int64_t end) {
    auto tip = std::make_shared<SprotoType::player::Tips>();
    tip->tip_content(text);
    tip->StartTime(start);
    tip->EndTime(end);
    return tip;
}

// The events panel together with the panels its pages lead to. Replies go straight to the notice
// handlers, with no server between.
class NoticePagesTest : public SignFixture {
protected:
    NoticePagesTest() {
        // Templates and panels have to be registered before LoadPanels, which brings them in.
        PanelTemplates::Register<WarningController>();
        // The jump to the package is only checked for having opened the panel, so a stub is
        // enough.
        kit.Register(UIPanel::Package, PanelRootKind::AutoSorted,
                     [](engine::UINode& root) { root.Add<PackageStub>(); });
        kit.LoadPanels();
        LoadOn(3, true);
        // Gives the text keys short values of their own, which the tests then look for: "Done" on
        // a finished activity row, the other two as red tips.
        kit.SetTexts({{"UI_Complete", "Done"}, {"DailyWar_Lock", "Zones locked"}, {"FailOpenQQ", "No group"}});
    }
    NoticeSystem& notices() { return *NoticeSystem::Instance; }
    // Opens the panel only when it is closed, since a jump may have put another in its place.
    // Tests that jump fetch the pointer again through here.
    EventController* Events() {
        if (!UIManager::IsOpened(UIPanel::Event)) kit.Open(UIPanel::Event);
        kit.Step();
        return kit.ui().GetUI<EventController>(UIPanel::Event);
    }
    // Calls the handler as an arriving reply would, then runs one frame so that the pages are made
    // or refilled before a test looks at them.
    void Reply(std::vector<NoticePtr> list) {
        SprotoType::GameNotice::response body;
        body.notice_infoes(std::move(list));
        notices().OnSCNoticeInfo(body);
        kit.Step();
    }
    // Frames on real time until the condition holds or 10 s have passed (the fetches answer on
    // their own thread, later on a busy machine).
    bool StepUntil(const std::function<bool()>& done) {
        // A condition that already holds costs no frame. Running out of time returns false and
        // does not fail by itself, so callers wrap the call in an expectation.
        return done() || testsupport::StepUntil([&] { kit.Step(); }, done, std::chrono::seconds(10));
    }
    // Sets the game clock to the second and steps one frame.
    void At(int64_t now) {
        // The clock is a 32-bit count of seconds; the latest time used here, 1'800'000'000, still
        // fits below 2'147'483'647.
        GameTime::SetGameSystemTime(static_cast<int32_t>(now));
        kit.Step();
    }
    // Counts the parents too: a page that is active itself but lies under a hidden one is not
    // shown. Null counts as not shown.
    static bool Shown(engine::GameObject* object) { return object && object->activeInHierarchy(); }
};

// Follows one page through two replies: its mark goes on being chosen again, and the second reply
// refills the same page.
TEST_F(NoticePagesTest, FixedTabsStayAndANoticePageIsMadeOnceThenRefilledWithoutAMark) {
    EventController* panel = Events();
    // Two notices but one page: the notice of type 3 only turns on the sign-in tab.
    Reply({Notice(1, 3), Notice(2, 4, -1, 2)});
    EXPECT_TRUE(notices().ShowSignToggle);
    ASSERT_EQ(panel->NoticeList.size(), 1u);
    NoticeItem* page = panel->NoticeList[0];
    EXPECT_TRUE(Shown(page->Obj_New)) << "a new page is marked";
    // The page binds its tab when it first wakes: the mark goes at the next time it is chosen.
    ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
    kit.Step();
    EXPECT_TRUE(Shown(page->Obj_New));
    // Another tab is chosen in between, so that the next press is a real change of tab and reaches
    // the page, which is bound by now.
    ASSERT_TRUE(kit.Click("Event/Tabs/Sign"));
    kit.Step();
    ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
    kit.Step();
    EXPECT_FALSE(Shown(page->Obj_New));
    EXPECT_TRUE(Shown(page->gameObject()));

    auto again = Notice(2, 4, -1, 2);
    again->notice_title("Renamed");
    // This reply leaves out the type 3 notice, which is what shows that the sign-in flag is kept.
    Reply({again});
    EXPECT_EQ(panel->NoticeList.size(), 1u) << "one page per notice id";
    EXPECT_FALSE(Shown(page->Obj_New)) << "a refill brings no mark";
    // Read through the pointer taken before the second reply: the page was refilled in place and
    // not made anew.
    EXPECT_EQ(page->Text_Title->text(), "Renamed");
    EXPECT_TRUE(panel->Toggle_Sign->gameObject()->activeSelf()) << "the sign-in tab stays for the process";
    EXPECT_TRUE(notices().ShowSignToggle);
}

// Sale pages are made only while the panel has none. The first reply makes the page for id 7; the
// second finds that page and passes over id 8.
TEST_F(NoticePagesTest, SalePagesComeFromTheFirstReplyThatFindsNone) {
    EventController* panel = Events();
    Reply({Notice(7, 7)});
    ASSERT_EQ(panel->NoticeSellList.size(), 1u);
    Reply({Notice(7, 7), Notice(8, 7)});
    EXPECT_EQ(panel->NoticeSellList.size(), 1u) << "a later new sale id gets no page";
}

// Checks each case twice over: by the requests the web side counts and by the textures the page
// ends up with.
TEST_F(NoticePagesTest, PicturesComeOnlyOverHttpWithASize) {
    auto web = server::TestWebServer::Start({});
    ASSERT_TRUE(web.Ok()) << web.Error();
    const std::string base = (*web)->BaseUrl() + "/notice/pictures/";
    struct Case {
        const char* name;
        std::string big, small;
        bool bigShown, smallShown;
        // Counts requests and not pictures: a missing or empty picture is still asked for, so a
        // case can have 2 fetches and show nothing.
        size_t fetches;
    } cases[] = {
        {"a PNG and its tab picture", base + "banner.png", base + "tab.png", true, true, 2},
        {"a zero-size picture", base + "empty.png", "", false, false, 1},
        {"a missing picture", base + "missing.png", base + "empty.png", false, false, 2},
        {"no big address: not even the small one", "", base + "tab.png", false, false, 0},
        {"a file address", "file:///etc/hostname", "", false, false, 0},
    };
    EventController* panel = Events();
    // Every case gets a new id and so a new page, which cannot carry a picture over from the case
    // before.
    int64_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The web side's count runs on over all cases, so each one measures from here.
        const size_t before = (*web)->http().RequestCount();
        auto notice = Notice(++id, 4);
        notice->notice_imgURLBig(c.big);
        notice->notice_imgURLSmall(c.small);
        Reply({notice});
        auto* page = static_cast<NoticeItem*>(panel->FindNoticePage(id));
        ASSERT_NE(page, nullptr);
        // Waits for at least the expected number, which is met at once when that is 0. The exact
        // count is checked further down, after time for surplus requests.
        EXPECT_TRUE(StepUntil([&] { return (*web)->http().RequestCount() >= before + c.fetches; }));
        // Waited for only when a picture is due. With none expected, both textures are null from
        // the start and the wait would prove nothing.
        if (c.bigShown || c.smallShown) {
            EXPECT_TRUE(StepUntil([&] {
                return (page->Texture_Big != nullptr) == c.bigShown && (page->Texture_Small != nullptr) == c.smallShown;
            }));
        }
        // Time for any further answer to arrive and be handed over.
        for (int i = 0; i < 40; ++i) {
            // 40 rounds of a frame and 5 ms make at least 200 ms of real time. Frames alone would
            // not do, because the fetches run on their own thread.
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ((*web)->http().RequestCount() - before, c.fetches);
        EXPECT_EQ(page->Texture_Big != nullptr, c.bigShown);
        EXPECT_EQ(page->Texture_Small != nullptr, c.smallShown);
        // Draws the page again from the textures it now holds, so the big image's visibility is
        // read after a refresh.
        page->UpdateNotice();
        EXPECT_EQ(page->Image_Big->gameObject()->activeSelf(), c.bigShown);
    }
}

// Moves the clock by hand over tips with overlapping times, and checks both edges of a tip's span.
TEST_F(NoticePagesTest, TheLatestRunningTipShowsAndOneExpiredTipGoesPerFrame) {
    const int64_t now = GameTime::GameSystemTime() + 100;
    At(now);
    SprotoType::GameTipsNotify::request push;
    // Both tips are running at this moment. B started at now - 5, later than A at now - 10, so B
    // is the one shown.
    push.tips({Tip("A", now - 10, now + 50), Tip("B", now - 5, now + 1)});
    notices().SCGameTipsNotify(push);
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Warning));
    auto* warning = kit.ui().GetUI<WarningController>(UIPanel::Warning);
    EXPECT_EQ(warning->ContentText->text(), "B");
    At(now + 2);  // B is past its end: removed this frame
    EXPECT_EQ(notices().tipList.Held().size(), 1u);
    // The same second again, for a second frame: the first removed B, and only this one has to
    // show A.
    At(now + 2);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Warning));
    EXPECT_EQ(warning->ContentText->text(), "A");
    EXPECT_EQ(notices().tipList.Held().size(), 1u);

    // A push without tips keeps them; one tip starting now waits, one ending now still shows.
    notices().SCGameTipsNotify(SprotoType::GameTipsNotify::request());
    EXPECT_EQ(notices().tipList.Held().size(), 1u);
    // Tips in a push replace those held. A would run until now + 50, yet no warning is open at now
    // + 10 and the count stays at 1.
    push.tips({Tip("Later", now + 10, now + 20)});
    notices().SCGameTipsNotify(push);
    // Closed by hand, so that a warning seen open later was opened by the new tip.
    kit.Close(UIPanel::Warning);
    kit.Step();
    At(now + 10);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Warning)) << "a start equal to now is not past";
    At(now + 11);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Warning));
    At(now + 20);
    EXPECT_EQ(notices().tipList.Held().size(), 1u) << "an end equal to now still shows";
}

// What counts is whether the reply has the row list at all, not how many rows are in it.
TEST_F(NoticePagesTest, ACumulativeReplyWithoutRowsLeavesTheEnd) {
    // A value neither reply carries, so an end left alone can be told from one written.
    notices().EndTime = 77;
    SprotoType::GetCumulativePayInfo::response empty;
    empty.end_time(1'700'000'000);
    notices().SCGetCumulativeInfo(empty);
    EXPECT_EQ(notices().EndTime, 77);
    SprotoType::GetCumulativePayInfo::response rows;
    rows.end_time(1'700'000'000);
    // Sets the list, though it is empty; this alone makes the handler take the end time.
    rows.info({});
    notices().SCGetCumulativeInfo(rows);
    EXPECT_EQ(notices().EndTime, 1'700'000'000);
}

// Compares a page that ends after 50 seconds with one that has no end, moving the clock to one
// second before the end and then onto it.
TEST_F(NoticePagesTest, CountdownsShowTheSecondsLeftAndHideThePageAtItsEnd) {
    EventController* panel = Events();
    At(1'700'000'000);
    Reply({Notice(1, 4, 1'700'000'050), Notice(2, 4, -1, 2)});
    NoticeItem* ending = panel->NoticeList[0];
    NoticeItem* forever = panel->NoticeList[1];
    // Each page counts down once it has woken and been filled again (the next reply).
    ASSERT_TRUE(kit.Click(*ending->ToggleSelf->gameObject()));
    kit.Step();
    Reply({Notice(1, 4, 1'700'000'050), Notice(2, 4, -1, 2)});
    // One second before the end at 1'700'000'050, so the text must be the one for 1 second.
    At(1'700'000'049);
    EXPECT_EQ(ending->EndTime, 1'700'000'050) << "whole seconds, not a float's 128 s steps";
    EXPECT_EQ(ending->Text_Time->text(), Common::TimeShow(1, false));
    EXPECT_TRUE(Shown(ending->gameObject()));
    At(1'700'000'050);
    EXPECT_FALSE(Shown(ending->gameObject())) << "hidden at its end second";

    ASSERT_TRUE(kit.Click(*forever->ToggleSelf->gameObject()));
    kit.Step();
    // A reply chooses the first tab again.
    Reply({Notice(2, 4, -1, 2)});
    ASSERT_TRUE(kit.Click(*forever->ToggleSelf->gameObject()));
    // A hundred million seconds later, which would end any page that took its -1 for a time.
    At(1'800'000'000);
    EXPECT_TRUE(Shown(forever->gameObject())) << "no end: never hidden";
    EXPECT_FALSE(Shown(forever->Text_Time->gameObject()));
}

// The phone's bridge as the chat-group join reaches it: the keys it was asked with, and its answer.
struct GroupBridge : engine::AndroidBridge {
    // The answer given to every static bool call, whichever class and method it names.
    bool joins = true;
    std::vector<std::string> keys;
    void CallActivity(std::string_view, const std::vector<std::string>&) override {}
    bool CallStaticBool(std::string_view className, std::string_view method,
                        const std::vector<std::string>& args) override {
        // Only the exact group call with an argument leaves a key, so an empty list means the join
        // was never asked for.
        if (className == "com.corvane.lib.ShareUtil" && method == "joinQQGroup" && !args.empty())
            keys.push_back(args[0]);
        return joins;
    }
    int32_t CallStaticIntWithActivity(std::string_view, std::string_view) override { return 0; }
};

// First a page without a jump, then one new page per case whose button is pressed; each case
// compares the panels, the red tips, the bridge calls and the log.
TEST_F(NoticePagesTest, JumpsActOnlyWhenTheyCan) {
    EventController* panel = Events();
    auto none = Notice(1, 4);
    Reply({none});
    ASSERT_EQ(panel->NoticeList.size(), 1u);
    ASSERT_TRUE(kit.Click(*panel->NoticeList[0]->ToggleSelf->gameObject()));
    kit.Step(2);
    // Reads the button's own flag, so a page that is merely hidden could not pass for a page
    // without a button.
    EXPECT_FALSE(panel->NoticeList[0]->Button_Jump->gameObject()->activeSelf()) << "jump -1: no button";

    GroupBridge bridge;
    engine::SystemInfo::Current().android = &bridge;
    using engine::RuntimePlatform;
    // No panel in "opened" means the events panel stays. A null red tip demands that none appears,
    // while a null log text just leaves out that check.
    struct Case {
        const char* name;
        int64_t jump;
        bool gift;  // the player has an introduction gift
        RuntimePlatform platform;
        bool joins;
        std::optional<UIPanel> opened;  // in place of the events panel
        const char* redTip;
        std::vector<std::string> asked;  // the group keys the bridge was asked with
        const char* logged;
    };
    // The jump 6 cases part on platform and answer. Android asks the bridge with its own key and
    // shows "No group" only when refused; the iPhone logs its own key, never reaches the bridge
    // and shows the tip.
    const Case cases[] = {
        {"jump 2, check point 205 not passed",
         2,
         false,
         RuntimePlatform::Android,
         true,
         std::nullopt,
         "Zones locked",
         {},
         nullptr},
        {"jump 3 without an introduction gift",
         3,
         false,
         RuntimePlatform::Android,
         true,
         std::nullopt,
         nullptr,
         {},
         nullptr},
        {"jump 3 with an introduction gift",
         3,
         true,
         RuntimePlatform::Android,
         true,
         UIPanel::Package,
         nullptr,
         {},
         nullptr},
        {"jump 5 with an empty link only logs",
         5,
         false,
         RuntimePlatform::Android,
         true,
         std::nullopt,
         nullptr,
         {},
         "沒有配置链接"},
        {"jump 6 on Android, joined",
         6,
         false,
         RuntimePlatform::Android,
         true,
         std::nullopt,
         nullptr,
         {"and-key"},
         "50001 and-key"},
        {"jump 6 on Android, refused",
         6,
         false,
         RuntimePlatform::Android,
         false,
         std::nullopt,
         "No group",
         {"and-key"},
         "50001 and-key"},
        {"jump 6 on an iPhone",
         6,
         false,
         RuntimePlatform::IPhonePlayer,
         true,
         std::nullopt,
         "No group",
         {},
         "50001 ios-key"},
    };
    int64_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, or the gift from the jump 3 case would stay for those after it.
        players->m_player->IntroduceGiftList.clear();
        if (c.gift) players->m_player->IntroduceGiftList.emplace_back();
        engine::SystemInfo::Current().platform = c.platform;
        bridge.joins = c.joins;
        bridge.keys.clear();
        // A case that opened the package left the events panel closed, so it is opened and fetched
        // anew.
        panel = Events();
        auto notice = Notice(++id, 4);
        notice->notice_jumpId(c.jump);
        // The group number and both keys are set on every notice, whatever its jump, so the jump
        // id and the platform alone decide whether they are used.
        notice->notice_qqnum("50001");
        notice->notice_qq_andkey("and-key");
        notice->notice_qq_ioskey("ios-key");
        Reply({notice});
        auto* page = static_cast<NoticeItem*>(panel->FindNoticePage(id));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
        kit.Step(2);
        ASSERT_TRUE(page->Button_Jump->gameObject()->activeInHierarchy());
        // Tips made in earlier cases are still counted, so only the growth from here belongs to
        // this press.
        const size_t tips = testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made).size();
        // Starts just before the press, so lines logged while the page was made cannot satisfy the
        // checks.
        base::LogCapture log;
        ASSERT_TRUE(kit.Click(*page->Button_Jump->gameObject()));
        kit.Step();

        // The jump is logged even when it is then refused or has nothing to open.
        EXPECT_TRUE(log.Contains("跳转到界面ID：" + std::to_string(c.jump)));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(UIManager::IsOpened(UIPanel::Event), !c.opened);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::DailyEvent));
        EXPECT_EQ(UIManager::IsOpened(UIPanel::Package), c.opened == UIPanel::Package);
        const auto red = testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
        // Fatal, because the next check reads the last tip and needs one to be there.
        ASSERT_EQ(red.size() - tips, c.redTip ? 1u : 0u);
        if (c.redTip) {
            EXPECT_EQ(red.back(), c.redTip);
        }
        EXPECT_EQ(bridge.keys, c.asked);
        // The opened panel is put away so that the next case does not find it still open.
        if (c.opened) kit.Close(*c.opened);
    }
    engine::SystemInfo::Current().android = nullptr;
    players->m_player->IntroduceGiftList.clear();
}

// Two rows on either side of the limit: 10 of 10 reads "Done", 9 of 10 shows the numbers.
TEST_F(NoticePagesTest, ActivityRowsShowProgressOrCompletion) {
    EventController* panel = Events();
    auto notice = Notice(1, 4);
    for (auto [cur, target] : {std::pair{10, 10}, std::pair{9, 10}}) {
        auto activity = std::make_shared<SprotoType::notice::ActivityInfo>();
        activity->cur_progress(cur);
        activity->target_progress(target);
        // A text key and not the text itself: the row has to look it up and show "Crystal".
        activity->description("item_1_name");
        auto gift = std::make_shared<SprotoType::player::Item>();
        gift->id(kCrystal);
        gift->count(5);
        activity->mutable_gifts().push_back(gift);
        notice->mutable_activity_info().push_back(activity);
    }
    Reply({notice});
    NoticeItem* page = panel->NoticeList[0];
    ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
    kit.Step();
    ASSERT_EQ(page->RewardList.size(), 2u);
    EXPECT_EQ(page->RewardList[0]->Text_Progress->text(), "Done");
    EXPECT_EQ(page->RewardList[1]->Text_Progress->text(), "9/10");
    EXPECT_EQ(page->RewardList[1]->Text_Info->text(), "Crystal");
    EXPECT_EQ(page->RewardList[1]->IconList.size(), 1u);
}

// Three offers priced in gem, crystal and gem give two icons, gem first: a repeated currency adds
// none, and the order is that of first appearance.
TEST_F(NoticePagesTest, TheCurrencyBarHoldsEachPriceCurrencyOnceInOrderAndFollowsTheItems) {
    EventController* panel = Events();
    auto sale = Notice(9, 7);
    // The item sold is a gem in every offer and only the cost type varies, so a crystal in the bar
    // can only come from a price.
    auto offer = [](int64_t id, int64_t cost) {
        auto o = std::make_shared<SprotoType::notice::NoticeSell>();
        o->id(id);
        o->item_id(kGem);
        o->item_count(1);
        o->cost_type(cost);
        o->item_price(10);
        o->sell_times(3);
        return o;
    };
    sale->notice_sell({offer(1, kGem), offer(2, kCrystal), offer(3, kGem)});
    Reply({sale});
    NoticeSellItem* page = panel->NoticeSellList.at(0);
    ASSERT_TRUE(kit.Click(*page->ToggleSelf->gameObject()));
    kit.Step();
    // The bar is the parent of the page's ResIcon. Its children are read in order and inactive
    // ones skipped, as they are not on screen.
    engine::Transform* bar = page->ResIcon->transform()->parent();
    std::vector<ItemIcon*> shown;
    for (int32_t k = 0; k < bar->childCount(); ++k)
        if (bar->GetChild(k)->gameObject()->activeSelf())
            shown.push_back(bar->GetChild(k)->gameObject()->GetComponent<ItemIcon>());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->m_item_id, kGem);
    EXPECT_EQ(shown[1]->m_item_id, kCrystal);
    // No frame is stepped before the next check, so the icon has to follow the item change itself
    // and not a later refresh.
    items->AddItem(kCrystal, 7, false);
    EXPECT_EQ(shown[1]->m_item_count, items->GetItemCount(kCrystal));
    // Currencies are merged but offers are not: all three keep their own cell.
    EXPECT_EQ(panel->SellItemList.size(), 3u) << "the offers are the panel's cells";
}

// The notice handlers before the events panel's object is placed: no view to fill.
class NoticesWithoutPanelTest : public SignFixture {
protected:
    // False leaves the events panel out of the fixture; the test registers and loads it itself
    // halfway through.
    NoticesWithoutPanelTest() : SignFixture(false) { LoadOn(3, true); }
};

// Runs the three reply handlers with no panel to draw on, then brings the panel in and checks
// which parts of those replies last: the flags and the end time do, the pages do not.
TEST_F(NoticesWithoutPanelTest, TheHandlersKeepTheFlagsAndTheEndWhichThePanelShowsOnceItIsThere) {
    ASSERT_FALSE(kit.ui().IsRegistered(UIPanel::Event));
    NoticeSystem& notices = *NoticeSystem::Instance;
    const int64_t now = GameTime::GameSystemTime();
    SprotoType::GameNotice::response body;
    // Mixes tab types with page types, so that the handler meets both while there is nothing to
    // fill.
    body.notice_infoes({Notice(1, 3, -1, 4), Notice(2, 4), Notice(3, 6, -1, 5), Notice(7, 7)});
    notices.OnSCNoticeInfo(body);
    SprotoType::GetCumulativePayInfo::response cumulative;
    // Ten minutes ahead, so that the event is still running when the panel appears.
    cumulative.end_time(now + 600);
    cumulative.info({});
    notices.SCGetCumulativeInfo(cumulative);
    SprotoType::BuyNoticeSell::response bought;
    // The reply to a sale purchase also carries a notice to refill, here for a page that does not
    // exist.
    bought.notice_info(Notice(7, 7));
    notices.OnSCBuyNoticeSell(bought);
    kit.Step();
    EXPECT_TRUE(notices.ShowSignToggle);
    EXPECT_TRUE(notices.ShowScore);
    // Nothing in the reply turns this one on, which shows that the flags are set one by one and
    // not all together.
    EXPECT_FALSE(notices.ShowExchange);
    EXPECT_EQ(notices.EndTime, now + 600);

    // The panel arrives: it holds no page of those replies, and the next reply, naming neither
    // type, shows the flagged tabs; the score tab shows while the event runs.
    PanelTemplates::Register<EventController>();
    kit.LoadPanels();
    ASSERT_TRUE(kit.ui().IsRegistered(UIPanel::Event));
    kit.Open(UIPanel::Event);
    kit.Step();
    auto* panel = kit.ui().GetUI<EventController>(UIPanel::Event);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->NoticeList.empty());
    EXPECT_TRUE(panel->NoticeSellList.empty());
    // Only a type 4 notice this time, so the tabs shown below can come only from the flags kept
    // since the first reply.
    body.notice_infoes({Notice(2, 4)});
    notices.OnSCNoticeInfo(body);
    kit.Step();
    EXPECT_EQ(panel->NoticeList.size(), 1u);
    EXPECT_TRUE(panel->NoticeSellList.empty()) << "the sale notice is not in this reply";
    EXPECT_TRUE(panel->Toggle_Sign->gameObject()->activeSelf());
    EXPECT_TRUE(panel->Toggle_Score->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Toggle_Exchange->gameObject()->activeSelf());
}

}  // namespace
}  // namespace signtest
