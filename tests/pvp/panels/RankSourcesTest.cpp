// The paged rank sources behind a recycling list pulled by a finger, and the season footer with its
// reward brackets, over the PvE manager's caches filled as the network would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/Common.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/ListWidgets.h"
#include "engine/Transform.h"
#include "modes/windows/RankRows.h"
#include "pvp/panels/RankFixture.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/SeasonRewards.h"
#include "support/ui/RecordingPanel.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace ranktest;

// The pull tests rest on this geometry: the view is 20 rows high and a page is 20 rows, so a list
// holding only page 1 has nothing left to scroll, and a drag from rest counts in full towards the
// loading row below.
constexpr float kRow = PveBranchRank::Height;  // the dungeon's rows are as high
constexpr float kView = 20 * kRow;             // page 1 fills the view exactly

// Brackets 1-1, 2-3, 4-10 and 11-50 of the ladder (6) and the dungeon (7); chapter (2) brackets of
// levels 10101 and 10102.
std::unique_ptr<table::Config> RankSourceTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        t.Common.emplace_back();
        for (int32_t id : {1, 5, 14001, 15001}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.Icon = "icon_" + std::to_string(id);
        }
        // The ids run on across both loops: 1 to 4 for type 6, 5 to 8 for type 7, then 9, 10 and
        // 11 for the chapter rows. The bracket test checks ids 9 and 11, so a row added earlier
        // shifts its numbers.
        int32_t id = 0;
        for (int32_t type : {6, 7})
            for (auto [best, worst] : {std::pair{1, 1}, {2, 3}, {4, 10}, {11, 50}}) {
                table::EndLessRewardDefine& row = t.EndLessReward.emplace_back();
                row.id = ++id;
                row.Type = type;
                row.Level = -1;
                // RankMax is the best place, so the smaller number, and RankMin the worst: the
                // 4-10 bracket has RankMax 4 and RankMin 10.
                row.RankMax = best;
                row.RankMin = worst;
                // Item id and count alternate. The division drops the fraction, so item 1 comes
                // 100, 50, 25 and 9 times for the brackets starting at 1, 2, 4 and 11, which tells
                // from the count alone which bracket was shown.
                row.Reward = {1, 100 / best, 5, 10};
            }
        // Level 10101 stands on both sides of 10102, so a lookup by level has to pass over a
        // foreign row and go on instead of stopping at the first mismatch.
        for (int32_t level : {10101, 10102, 10101}) {
            table::EndLessRewardDefine& row = t.EndLessReward.emplace_back();
            row.id = ++id;
            row.Type = 2;
            row.Level = level;
            row.RankMax = 1;
            row.RankMin = 3;
            row.Reward = {1, 7};
        }
    });
}

void Host(engine::UINode& root) {
    root.Add<testsupport::RecordingPanel>();
    for (const char* name : {"Ladder", "Dungen"}) {
        // The centres lie 600 units apart and each list is 400 wide, which leaves a gap of 200, so
        // a finger pulling one list does not touch the other.
        engine::UINode list = root.List(name).Size(400, kView).Pos(std::string(name) == "Ladder" ? -300 : 300, 0);
        engine::UINode clone = list.ListTemplate("Clone", kRow);
        if (std::string(name) == "Ladder")
            PveBranchRank::Build(clone);
        else
            DungenRank::Build(clone);
        // The loading row is 100 high, the distance a pull must cover before the next page is
        // asked for. Changing it moves the limit that the 99 and 100 unit pulls test.
        list.ListTemplate("Load", 100).Add<LoadMoreTips>();
    }
    // Away from the lists, which the finger presses.
    engine::UINode footer = root.Child("Footer").Size(780, 60).Pos(0, 3000);
    SeasonRewards::Build(footer, true);
}

// Each test makes its own source, ties it to one of the two lists with a LoopListView where it
// needs one, and plays the server by handing replies to the PvE manager. What the source asked for
// is read back from the sent requests, tag 156 for ladder and chapter, tag 187 for the dungeon.
class RankSources : public RankKit {
protected:
    RankSources()
        : RankKit([](testsupport::PanelKit& k) { k.Register(UIPanel::Pvp, PanelRootKind::AutoSorted, Host); }) {
        // The tables are in place before the panel opens, so everything built or filled from then
        // on finds these brackets and items.
        ResManager::Config = RankSourceTables();
        kit.Open(UIPanel::Pvp);
        kit.Step();
    }
    // The name must be one that Host placed, "Ladder" or "Dungen": the result of the search is
    // dereferenced unchecked.
    engine::RecycleListView& List(const char* name) {
        return *kit.Find(std::string("Pvp/") + name)->GetComponent<engine::RecycleListView>();
    }
    // The pages of a tag asked for, in order.
    std::vector<int> Pages(int32_t tag) const {
        std::vector<int> pages;
        for (const std::string& text : Sent(tag)) {
            // "page:" cannot match inside "page_count:", where an underscore follows the word, and
            // stoi stops at the first character that is no digit: "page:3;page_count:20;" gives 3.
            // A request without the field yields -1, so it still shows up in the comparison.
            const size_t at = text.find("page:");
            pages.push_back(at == std::string::npos ? -1 : std::stoi(text.substr(at + 5)));
        }
        return pages;
    }
    SeasonRewards& Footer() { return *kit.Find("Pvp/Footer")->GetComponent<SeasonRewards>(); }
};

TEST_F(RankSources, AListOfNoRankedRowsShowsNoRowsAndNoLoadingRow) {
    // Level -1 selects the ladder, a level such as 10101 a chapter. The source is declared before
    // the view, so it is destroyed after the view that was given its address.
    RankEndlessSourceMrg source(-1);
    LoopListView view;
    view.Init(&List("Ladder"), &source);
    view.InitRank();
    EXPECT_EQ(Pages(156), (std::vector<int>{1}));
    // Five rows arrive with a total of 0, and the total decides: the source counts none of them.
    BranchReply(-1, BranchRows(1, 5), 0);
    kit.Step();
    EXPECT_EQ(source.GetTotalItemCount(), 0);
    EXPECT_EQ(List("Ladder").ItemTotalCount(), 0);
    EXPECT_EQ(List("Ladder").ShownItemCount(), 0);
}

TEST_F(RankSources, AWholeListAsksForNothingWhenPulled) {
    RankEndlessSourceMrg source(-1);
    LoopListView view;
    view.Init(&List("Ladder"), &source);
    view.InitRank();
    // Rows held and total are both 20, so no further page exists; the pull of 300 units, three
    // times the needed distance, must leave page 1 as the only request.
    BranchReply(-1, BranchRows(1, 20), 20);
    kit.Step();
    EXPECT_EQ(List("Ladder").ItemTotalCount(), 20) << "no loading row";
    Pull(List("Ladder"), 300);
    EXPECT_EQ(Pages(156), (std::vector<int>{1}));
}

TEST_F(RankSources, APullOfAHundredUnitsAsksForTheNextPageOnceAndItsRowsFollow) {
    RankEndlessSourceMrg source(-1);
    LoopListView view;
    view.Init(&List("Ladder"), &source);
    view.InitRank();
    BranchReply(-1, BranchRows(1, 20), 35);
    kit.Step();
    ASSERT_EQ(List("Ladder").ItemTotalCount(), 21) << "20 rows and the loading row";

    // The view holds the 20 rows exactly: at rest the last row's bottom is the view's.
    auto rest = [&] {
        // Every measured pull starts from the top again, so the 99 units of the first cannot add
        // to the 100 of the second. A failed ASSERT in here leaves only the lambda; the test
        // itself goes on.
        List("Ladder").MovePanelToItemIndex(0);
        kit.Step(2);
        ASSERT_NE(List("Ladder").GetShownItemByItemIndex(19), nullptr) << "the last row is in the view";
    };
    rest();
    Pull(List("Ladder"), 99);
    EXPECT_EQ(Pages(156), (std::vector<int>{1})) << "99 units are short of the loading row";
    rest();
    Pull(List("Ladder"), 100);
    EXPECT_EQ(Pages(156), (std::vector<int>{1, 2}));
    // This pull follows without a return to rest, because only the unanswered request for page 2
    // matters: however far the finger goes, page 2 must not be asked for twice.
    Pull(List("Ladder"), 300);
    EXPECT_EQ(Pages(156), (std::vector<int>{1, 2})) << "no second request while one is on its way";

    // Page 2 brings the remaining 15 rows, 20 + 15 = 35, so the count equals the total and the
    // loading row goes away.
    BranchReply(-1, BranchRows(21, 35), 35, 2);
    kit.Step();
    EXPECT_EQ(source.GetTotalItemCount(), 35);
    EXPECT_EQ(List("Ladder").ItemTotalCount(), 35) << "no loading row once every row is held";
}

TEST_F(RankSources, AChapterSourceListensOnlyToItsOwnLevel) {
    RankEndlessSourceMrg chapter(10101);
    RankEndlessSourceMrg ladder(-1);
    int chapterChanges = 0, ladderChanges = 0;
    // No view is attached here: the sources hear the replies by themselves. The handles are
    // declared after the counters that the callbacks capture by reference, and so are destroyed
    // before them.
    auto a = chapter.onDataChanged.Subscribe([&] { ++chapterChanges; });
    auto b = ladder.onDataChanged.Subscribe([&] { ++ladderChanges; });
    BranchReply(-1, BranchRows(1, 3), 3);
    // A reply for another chapter has the same kind as the one awaited and differs only in its
    // level. Neither source may take it, which is why ladderChanges stays at 1 below.
    BranchReply(10102, BranchRows(1, 4), 4);
    EXPECT_EQ(chapterChanges, 0);
    EXPECT_EQ(chapter.maxCount, 0);
    EXPECT_EQ(chapter.GetTotalItemCount(), 0);
    EXPECT_EQ(ladderChanges, 1);
    EXPECT_EQ(ladder.maxCount, 3);
    BranchReply(10101, BranchRows(1, 6), 6);
    EXPECT_EQ(chapterChanges, 1);
    EXPECT_EQ(chapter.maxCount, 6);
    EXPECT_EQ(ladderChanges, 1) << "the ladder ignores the chapter's reply";
    EXPECT_EQ(chapter.battleType, 2);
    EXPECT_EQ(ladder.battleType, 6);
    chapter.PullData(3);
    EXPECT_NE(Sent(156).back().find("pve_level:10101;page:3;page_count:20;"), std::string::npos) << Sent(156).back();
}

TEST_F(RankSources, ADungeonSeasonPushEmptiesTheDungeonListUntilNewRowsCome) {
    RankDungenSourceMgr source;
    LoopListView view;
    view.Init(&List("Dungen"), &source);
    view.InitRank();
    EXPECT_NE(Sent(187).back().find("page:1;page_count:20;"), std::string::npos) << Sent(187).back();
    DungenReply(DungenRows(1, 12), 12, 1, 4);
    EXPECT_EQ(source.GetTotalItemCount(), 12);
    EXPECT_EQ(source.maxCount, 12);
    S::NoticeBranchSeasonUpdate::request push;
    push.type(7);
    push.update_season(2);
    push.end_time(2'000'000);
    // The push goes straight to the manager's handler, and the list must be empty on return,
    // before any frame has run. The reply that follows then gives 2 rows and not 12 + 2.
    pve->SCNoticeBranchSeasonUpdate(push);
    EXPECT_EQ(source.GetTotalItemCount(), 0);
    kit.Step();
    DungenReply(DungenRows(1, 2), 2);
    EXPECT_EQ(source.GetTotalItemCount(), 2);
}

// The states were 100; a list of 130 rows pulls pages 1 to 7, the states grow with it and an
// expanded row past the first hundred stays expanded.
TEST_F(RankSources, ALongListPullsEveryPageAndKeepsTheStateOfItsLateRows) {
    RankDungenSourceMgr source;
    LoopListView view;
    engine::RecycleListView& list = List("Dungen");
    view.Init(&list, &source);
    view.InitRank();
    for (int page = 1; page <= 7; ++page) {
        ASSERT_EQ(Pages(187).size(), static_cast<size_t>(page));
        ASSERT_EQ(Pages(187).back(), page);
        // Page 1 covers places 1 to 20 and page 7 starts at 121; there min(130, 140) cuts the
        // reply to its last 10 rows.
        const int from = (page - 1) * 20 + 1;
        DungenReply(DungenRows(from, std::min(130, page * 20)), 130, page);
        kit.Step();
        if (page == 7) break;
        // The last row held has to be in view first, otherwise the pull would only scroll through
        // rows already loaded and never reach the loading row.
        list.MovePanelToItemIndex(source.GetTotalItemCount() - 1);
        kit.Step();
        Pull(list, 200);
    }
    EXPECT_EQ(source.GetTotalItemCount(), 130);
    EXPECT_EQ(list.ItemTotalCount(), 130);
    EXPECT_EQ(source.m_datas.size(), 130u) << "a state per row held";
    // Indices start at 0 and places at 1, so index 104 is the row named "D105".
    list.MovePanelToItemIndex(104);
    kit.Step();
    engine::ListItem* row = list.GetShownItemByItemIndex(104);
    ASSERT_NE(row, nullptr);
    row->gameObject()->GetComponent<DungenRank>()->ExpandToggle->SetIsOn(true);
    EXPECT_TRUE(source.m_datas[104].IsExpand);
    // The view is 20 rows high, so going to the top takes row 104 out of it and its object can
    // serve other rows. The toggle found afterwards must have been set from m_datas, and the row
    // pointer has to be fetched anew.
    list.MovePanelToItemIndex(0);
    kit.Step();
    list.MovePanelToItemIndex(104);
    kit.Step();
    row = list.GetShownItemByItemIndex(104);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->gameObject()->GetComponent<DungenRank>()->ExpandToggle->isOn());
    EXPECT_EQ(row->gameObject()->GetComponent<DungenRank>()->m_rank->player()->name(), "D105");
}

// ---- the season footer ----

TEST_F(RankSources, APlaceFindsTheFirstBracketReachingIt) {
    const auto rows = SeasonRewards::GetAllRewards(6, 12345);
    ASSERT_EQ(rows.size(), 4u) << "the ladder's brackets whatever the level";
    struct Case {
        int32_t place;
        int32_t best;  // the bracket's RankMax; 0: none
    };
    // Place 0 means unranked and needs its own check: comparing only with the worst place of a
    // bracket would put it into 1-1. Place 3 falls into 2-3, so best is 2, and 60 lies past the
    // last bracket's 50.
    for (Case c : {Case{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 4}, {10, 4}, {11, 11}, {50, 11}, {60, 0}}) {
        const table::EndLessRewardDefine* found = SeasonRewards::GetRewardsDef(rows, c.place);
        EXPECT_EQ(found ? found->RankMax : 0, c.best) << "place " << c.place;
    }
    EXPECT_EQ(SeasonRewards::GetAllRewards(7, 10101).size(), 4u);
    const auto chapter = SeasonRewards::GetAllRewards(2, 10101);
    ASSERT_EQ(chapter.size(), 2u) << "a chapter lists only its level's brackets";
    EXPECT_EQ(chapter[0]->id, 9);
    EXPECT_EQ(chapter[1]->id, 11);
}

TEST_F(RankSources, TheFooterShowsTheTimeLeftThePlaceAndItsBracketsItems) {
    // The fixture's clock stands at 1,000,000, so this end leaves 3,725. Place 5 falls into the
    // 4-10 bracket.
    SetSeasonEnd(6, 1'000'000 + 3'725);
    SeasonRewards& footer = Footer();
    footer.Init(6, 5, -1);
    EXPECT_EQ(kit.TextOf("Pvp/Footer/EndTime"), Common::TimeShow(3'725));
    EXPECT_EQ(kit.TextOf("Pvp/Footer/Rank"), "5");
    EXPECT_FALSE(kit.IsActive("Pvp/Footer/NoRewards"));
    ASSERT_TRUE(kit.IsActive("Pvp/Footer/Rewards"));
    engine::Transform* items = kit.Find("Pvp/Footer/Rewards")->transform();
    int shown = 0;
    // Only active children count, since the holder may also keep hidden ones.
    for (int32_t i = 0; i < items->childCount(); ++i) shown += items->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(shown, 2) << "the 4-10 bracket's two items";
    EXPECT_EQ(items->GetChild(0)->gameObject()->GetComponent<ItemIcon>()->m_item_count, 25);

    footer.Init(6, 0, -1);
    EXPECT_EQ(kit.TextOf("Pvp/Footer/Rank"), "Unranked");
    EXPECT_TRUE(kit.IsActive("Pvp/Footer/NoRewards"));
    EXPECT_FALSE(kit.IsActive("Pvp/Footer/Rewards"));
    footer.Init(6, 60, -1);
    EXPECT_TRUE(kit.IsActive("Pvp/Footer/NoRewards"));

    // A past season and a missing one both show no time left.
    SetSeasonEnd(6, 999'000);
    footer.Init(6, 1, -1);
    EXPECT_EQ(kit.TextOf("Pvp/Footer/EndTime"), Common::TimeShow(0));
    footer.Init(7, 1, -1);
    EXPECT_EQ(kit.TextOf("Pvp/Footer/EndTime"), Common::TimeShow(0));
}

TEST_F(RankSources, TheBracketListFollowsItsTemplateOneCopyPerBracket) {
    SeasonRewards& footer = Footer();
    engine::Transform* all = kit.Find("Pvp/Footer/AllRewards")->transform();
    auto shown = [&] {
        std::vector<std::string> names;
        for (int32_t i = 0; i < all->childCount(); ++i)
            if (all->GetChild(i)->gameObject()->activeSelf())
                names.push_back(all->GetChild(i)->gameObject()->GetComponent<EndLessRewardIcon>()->Text_Name->text());
        return names;
    };
    footer.InitAllRewards(7, -1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"No. 1", "2-3", "4-10", "11-50"}));
    EXPECT_EQ(all->GetChild(0)->gameObject()->name(), "Range");
    EXPECT_FALSE(all->GetChild(0)->gameObject()->activeSelf()) << "the template stays first and hidden";
    // Going from four brackets to one shows that copies left from the earlier call do not stay
    // visible. A bracket of one place reads "No. 1", a wider one "best-worst".
    footer.InitAllRewards(2, 10102);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1-3"}));
}

}  // namespace
