// The rank panel on the panel kit among the managers it reaches: its tabs and the pages they show,
// what each page asks for when shown, the PvP page from a rank reply, the chapter tabs, the jump
// buttons behind their mode gates, and the leader widget.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "engine/Transform.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveRules.h"
#include "pvp/panels/ArenaInfoIcon.h"
#include "pvp/panels/RankController.h"
#include "pvp/panels/RankFixture.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/RankTop.h"
#include "support/ui/RecordingPanel.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace ranktest;
using Recorder = testsupport::RecordingPanel;

// The chapters' endless check points stand in the table out of level order (10103, 10101,
// 10102); every mode opens with level 101 (check point 1011, one crystal step); arenas from 100
// and 500 medals; ladder brackets 1-1 and 2-10.
std::unique_ptr<table::Config> RankPanelTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        // Taken in table order, the first chapter tab would get level 10103. The chapter test
        // expects 10101 there, so it passes only if the page sorts by level.
        for (auto [id, level, difficult] :
             {std::tuple{1011, 101, 1}, {11031, 10103, 0}, {11011, 10101, 0}, {11021, 10102, 0}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
            if (id == 1011) row.Crystal_reward = {"3,1,20"};
        }
        // The three modes share one gate: a star entry for check point 1011 passes level 101 and
        // opens them together.
        for (auto type : {table::BattleType::Pvp, table::BattleType::EndlessLadder, table::BattleType::Dungen}) {
            table::GamePlayEnterDefine& enter = t.GamePlayEnter.emplace_back();
            enter.BattleType = type;
            enter.PveCondition = 101;
        }
        // The floors give the ranges 100~499 and 500+. A player with 600 medals is in arena 2, and
        // one with 50 is in none.
        for (auto [id, medals] : {std::pair{1, 100}, {2, 500}}) {
            table::ArenaDefine& arena = t.Arena.emplace_back();
            arena.id = id;
            arena.Level = id;
            arena.LimitMedalNumber = medals;
            arena.Name = "arena_" + std::to_string(id);
            arena.Des = "arena_des";
            arena.ArenaIcon = "Icon_Arena_" + std::to_string(id);
            // The numbers go in pairs that start with an item id, so arena 1 gives one reward and
            // arena 2 gives two, items 1 and 5.
            arena.WeekReward = id == 1 ? std::vector<int32_t>{1, 50} : std::vector<int32_t>{1, 80, 5, 3};
        }
        t.Common.emplace_back();
        // Items 1 and 5 are the rewards used in these tables. The other two are the portrait and
        // frame that the fixture's Player sets.
        for (int32_t id : {1, 5, 14001, 15001}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.Icon = "icon_" + std::to_string(id);
        }
        // RankMax is the best place and so the smaller number: row 2 runs from RankMax 2 to
        // RankMin 10. Level -1 is the level the ladder's replies carry.
        for (auto [id, best, worst] : {std::tuple{1, 1, 1}, {2, 2, 10}}) {
            table::EndLessRewardDefine& row = t.EndLessReward.emplace_back();
            row.id = id;
            row.Type = 6;
            row.Level = -1;
            row.RankMax = best;
            row.RankMin = worst;
            row.Reward = {1, 10 * id};
        }
    });
}

// Puts three leader widgets on a plain host panel, so that their requests can be counted apart
// from those of the rank pages. At x -400, 0 and 400 and 300 wide, they do not overlap.
void Leaders(engine::UINode& root) {
    root.Add<Recorder>();
    int32_t x = -400;
    for (auto [name, type] : {std::pair{"Pvp", 4}, {"Ladder", 6}, {"Dungen", 7}}) {
        engine::UINode top = root.Child(name).Size(300, 120).Pos(static_cast<float>(x), 0);
        RankTop::Build(top, type);
        x += 400;
    }
}

// Opens the real rank panel, while the windows its jumps lead to are recorders. A test can then
// read the arguments a jump passed without building those windows.
class RankPanel : public RankKit {
protected:
    RankPanel()
        : RankKit([](testsupport::PanelKit& k) {
              k.Register(UIPanel::Rank, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<RankController>();
                  RankController::Build(root);
              });
              for (UIPanel p : {UIPanel::Pvp, UIPanel::PrepareLadder, UIPanel::Pve, UIPanel::PveBranch})
                  k.Register(p, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<Recorder>(); });
              k.Register(UIPanel::Help, PanelRootKind::AutoSorted, Leaders);
          }) {
        // The base constructor has already loaded the panels by now. The tables and texts must be
        // in place before the first Open, since the pages fill their tabs, cards and rewards from
        // them.
        ResManager::Config = RankPanelTables();
        kit.SetTexts({{"UI_Dont_Rank", "Unranked"},
                      {"ChapterNumber", "Chapter {0}"},
                      {"Rank_Open_Tips_Trial", "Trial {0} closed"},
                      {"Rank_Open_Tips_Endless", "Ladder closed"},
                      {"Rank_Open_Tips_PVP", "Arena closed"},
                      {"arena_1", "Wood"},
                      {"arena_2", "Stone"},
                      {"arena_des", "Arena {0}"},
                      {"UI_Ranking_1", "No. {0}"},
                      {"UI_Ranking_2", "{0}-{1}"}});
    }
    // Two frames pass before the caller looks, so tests can check pages and count requests
    // straight after this call.
    void Open(UIObjects args = {}) {
        kit.Open(UIPanel::Rank, std::move(args));
        kit.Step(2);
    }
    bool PageShown(const std::string& name) { return kit.IsActive("Rank/Pages/" + name); }
    // Fits just the panels registered with a Recorder; the rank panel itself has a RankController.
    Recorder* Window(UIPanel p) const { return UIManager::Instance->GetUI<Recorder>(p); }
    // The player's own row, uid 7 like the account's, travels apart from the list and is not
    // counted in `rows`. Listed medals fall with the place: 999 for "Arena1", 998 for "Arena2". An
    // `ownPlace` of 0 means unranked.
    void PvpReply(int64_t ownPlace, int64_t medals, int32_t rows) {
        S::PvpRank::response r;
        r.current_season_timeleft(3'600);
        auto self = std::make_shared<S::pvp::PvpCountryRank>();
        self->rank(ownPlace);
        self->player(Player(7, "Me", medals));
        r.self_rankinfo(self);
        std::vector<std::shared_ptr<S::pvp::PvpCountryRank>> all;
        for (int32_t i = 1; i <= rows; ++i) {
            auto row = std::make_shared<S::pvp::PvpCountryRank>();
            row->rank(i);
            row->player(Player(100 + i, "Arena" + std::to_string(i), 1000 - i));
            all.push_back(row);
        }
        r.all_rankinfo(all);
        pvp->SCPvpRank(r);
    }
    // Counts the children whose own flag is on, so hidden spares are left out and a hidden parent
    // does not change the result. The path must exist, as the found object is used unchecked.
    int ShownChildren(const std::string& path) {
        engine::Transform* parent = kit.Find(path)->transform();
        int n = 0;
        for (int32_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(RankPanel, TheFirstArgumentChoosesTheTabAndNoneChoosesPvp) {
    Open();
    EXPECT_TRUE(PageShown("Pvp"));
    EXPECT_FALSE(PageShown("EndlessLadder"));
    EXPECT_EQ(Sent(215).size(), 1u);
    kit.Close(UIPanel::Rank);
    Open({std::any(int32_t{1})});  // as the main screen opens it
    EXPECT_TRUE(PageShown("EndlessLadder"));
    EXPECT_FALSE(PageShown("Pvp"));
    // Sent is not cleared when the panel closes, so this count covers both opens so far.
    EXPECT_EQ(Sent(156).size(), 2u) << "the page's request and its leader widget's one";
    kit.Close(UIPanel::Rank);
    // The tab may come as the enum or, as above, as a plain int32.
    Open({std::any(RankToggle::Dungen)});
    EXPECT_TRUE(PageShown("Dungen"));
    EXPECT_FALSE(PageShown("EndlessLadder"));
}

TEST_F(RankPanel, ATypedOpenChoosesItsTabAndAValueThatNamesNoTabIsRefused) {
    ASSERT_NE(UIManager::Open(RankArgs{.tab = RankToggle::Endless}), nullptr);
    kit.Step(2);
    EXPECT_TRUE(PageShown("Endless"));
    EXPECT_FALSE(PageShown("Pvp"));
    kit.Close(UIPanel::Rank);
    // 4 and -1 are numbers without a tab, and the string has the wrong type even though its text
    // is a tab's name.
    for (const std::any& value : {std::any(int32_t{4}), std::any(int32_t{-1}), std::any(std::string("Dungen"))}) {
        SCOPED_TRACE(value.type().name());
        EXPECT_EQ(UIManager::Open(UIPanel::Rank, {value}), nullptr);
        // The extra frame would also catch a panel that opened late despite the null result.
        kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rank));
    }
}

TEST_F(RankPanel, TheLadderAsksAtEveryShowTheDungeonAndPvpUntilTheirFirstReply) {
    Open({std::any(RankToggle::EndlessLader)});
    ASSERT_TRUE(kit.Click("Rank/Tabs/Dungen"));
    kit.Step();
    EXPECT_TRUE(PageShown("Dungen"));
    EXPECT_EQ(Sent(187).size(), 2u) << "the page's request and its leader widget's one";
    // Three rows of three make the board complete, with the player at place 2. This reply is what
    // stops the page from asking at its next show.
    DungenReply(DungenRows(1, 3), 3, 1, 2);
    kit.Step();
    ASSERT_TRUE(kit.Click("Rank/Tabs/EndlessLader"));
    kit.Step();
    ASSERT_TRUE(kit.Click("Rank/Tabs/Dungen"));
    kit.Step();
    EXPECT_EQ(Sent(187).size(), 2u) << "two dungeon shows after a reply: the page's one request (and the leader's)";
    // The count is one request at the first show, one at the return to the tab and one from the
    // leader widget.
    EXPECT_EQ(Sent(156).size(), 3u) << "two ladder shows: two requests (and the leader's one)";
    EXPECT_EQ(kit.TextOf("Rank/Pages/Dungen/Rank"), "2");
    ASSERT_TRUE(kit.Click("Rank/Tabs/Pvp"));
    kit.Step();
    EXPECT_EQ(Sent(215).size(), 1u);
    PvpReply(3, 600, 5);
    // Leaving and coming back shows the PvP page a second time. If it asked again, the count below
    // would be 2.
    ASSERT_TRUE(kit.Click("Rank/Tabs/Dungen"));
    ASSERT_TRUE(kit.Click("Rank/Tabs/Pvp"));
    kit.Step();
    EXPECT_EQ(Sent(215).size(), 1u) << "the PvP page keeps the list it has";
}

TEST_F(RankPanel, TheLadderPageShowsItsRowsItsPlaceAndItsBracket) {
    Open({std::any(RankToggle::EndlessLader)});
    // One entry per ladder bracket in the tables, shown before any reply has come.
    EXPECT_EQ(ShownChildren("Rank/Pages/EndlessLadder/AllRewards"), 2);
    // An empty board must show the Nobody sign, and the filled reply that follows must take it
    // away again.
    BranchReply(-1, {}, 0);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Rank/Pages/EndlessLadder/Nobody"));
    EXPECT_EQ(kit.TextOf("Rank/Pages/EndlessLadder/Rank"), "Unranked");
    // Place 4 lies between 2 and 10, so the second bracket applies, and its single reward is the
    // one entry expected below.
    BranchReply(-1, BranchRows(1, 6), 6, 1, 4);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Rank/Pages/EndlessLadder/Nobody"));
    EXPECT_EQ(kit.TextOf("Rank/Pages/EndlessLadder/Rank"), "4");
    EXPECT_FALSE(kit.IsActive("Rank/Pages/EndlessLadder/NoRewards"));
    EXPECT_EQ(ShownChildren("Rank/Pages/EndlessLadder/Rewards"), 1) << "the 2-10 bracket";
    auto* list = kit.Find("Rank/Pages/EndlessLadder/List")->GetComponent<engine::RecycleListView>();
    // All 6 of 6 rows are held, so the count has no extra row for loading more.
    EXPECT_EQ(list->ItemTotalCount(), 6);
}

TEST_F(RankPanel, ThePvpPageShowsThePlaceTheListTheWeeklyRewardAndTheStage) {
    Open();
    EXPECT_EQ(ShownChildren("Rank/Pages/Pvp/Arenas"), 2) << "one card per arena";
    // The cards are the arena screens' grade cards, each with its own row's medal range.
    std::vector<std::string> ranges;
    engine::Transform* arenas = kit.Find("Rank/Pages/Pvp/Arenas")->transform();
    for (int32_t i = 0; i < arenas->childCount(); ++i)
        if (auto* card = arenas->GetChild(i)->gameObject()->GetComponent<ArenaInfoIcon>();
            card && card->gameObject()->activeSelf())
            ranges.push_back(card->LimitMedal->text());
    // An arena's upper end is the next arena's floor less one, 500 - 1 = 499. The last arena has
    // no next one and stays open.
    EXPECT_EQ(ranges, (std::vector<std::string>{"100~499", "500+"}));
    // No place but 600 medals: the rank text and the arena are worked out separately, so an
    // unranked player still gets the weekly reward and the stage.
    PvpReply(0, 600, 5);
    kit.Step();
    EXPECT_EQ(kit.TextOf("Rank/Pages/Pvp/MyRank"), "Unranked");
    EXPECT_EQ(kit.TextOf("Rank/Pages/Pvp/MyMedal"), "600");
    auto* list = kit.Find("Rank/Pages/Pvp/List")->GetComponent<engine::RecycleListView>();
    EXPECT_EQ(list->ItemTotalCount(), 5);
    EXPECT_EQ(list->GetShownItemByItemIndex(0)->gameObject()->GetComponent<PvpMapRank>()->PlayerName->text(), "Arena1");
    EXPECT_FALSE(kit.IsActive("Rank/Pages/Pvp/NoReward"));
    EXPECT_EQ(ShownChildren("Rank/Pages/Pvp/MyRewards"), 2) << "the 500-medal arena's two rewards";
    EXPECT_EQ(kit.TextOf("Rank/Pages/Pvp/Stage/Name"), "Stone");
    EXPECT_EQ(kit.TextOf("Rank/Pages/Pvp/Stage/Text"), "Arena 2");
    EXPECT_FALSE(kit.TextOf("Rank/Pages/Pvp/SeasonTime").empty());

    PvpReply(9, 50, 5);  // under every arena's floor
    // There is no step after the reply, so the page has to update while the reply is being
    // handled. The place still shows, and the two rewards from the reply before must be gone.
    EXPECT_EQ(kit.TextOf("Rank/Pages/Pvp/MyRank"), "9");
    EXPECT_TRUE(kit.IsActive("Rank/Pages/Pvp/NoReward"));
    EXPECT_EQ(ShownChildren("Rank/Pages/Pvp/MyRewards"), 0);
    EXPECT_FALSE(kit.IsActive("Rank/Pages/Pvp/Stage")) << "no grade: the stage is hidden";
}

TEST_F(RankPanel, TheThirdChapterTabAsksForTheThirdSmallestLevel) {
    Open({std::any(RankToggle::Endless)});
    const std::string chapters = "Rank/Pages/Endless/Chapters";
    engine::Transform* tabs = kit.Find(chapters)->transform();
    ASSERT_EQ(ShownChildren(chapters), 3);
    EXPECT_EQ(tabs->GetChild(2)->Find("Label")->gameObject()->GetComponent<engine::Text>()->text(), "Chapter 3");
    ASSERT_FALSE(Sent(156).empty());
    // The semicolon after the page number matters, as "page:1" alone would also match page 10.
    EXPECT_NE(Sent(156).back().find("pve_level:10101;page:1;"), std::string::npos) << "the first chapter at first";
    ASSERT_TRUE(kit.Click(*tabs->GetChild(2)->gameObject()));
    kit.Step();
    // Child 2 is the third tab. Its level, 10103, has the first of the chapter rows in the table.
    EXPECT_NE(Sent(156).back().find("pve_level:10103;page:1;"), std::string::npos) << Sent(156).back();
    ASSERT_TRUE(kit.Click(*tabs->GetChild(1)->gameObject()));
    kit.Step();
    EXPECT_NE(Sent(156).back().find("pve_level:10102;page:1;"), std::string::npos) << Sent(156).back();
    auto* list = kit.Find("Rank/Pages/Endless/List")->GetComponent<engine::RecycleListView>();
    // The second chapter, 10102, is selected now, so this stands for a late answer to an earlier
    // tab. Taking it in would show one chapter's players under another.
    BranchReply(10101, BranchRows(1, 4), 4);
    kit.Step();
    RankEndless* page = kit.Find("Rank/Pages/Endless")->GetComponent<RankEndless>();
    EXPECT_EQ(page->rankEndlessSourceMrg->GetTotalItemCount(), 0) << "another chapter's reply is not this one's";
    // The level matches this time, so even an empty reply counts and brings up the Nobody sign.
    BranchReply(10102, {}, 0);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("Rank/Pages/Endless/Nobody"));
    BranchReply(10102, BranchRows(1, 3), 3, 1, 2);
    kit.Step();
    EXPECT_FALSE(kit.IsActive("Rank/Pages/Endless/Nobody"));
    EXPECT_EQ(list->ItemTotalCount(), 3);
    EXPECT_EQ(kit.TextOf("Rank/Pages/Endless/Rank"), "2");
}

TEST_F(RankPanel, TheJumpsOpenTheirModeOnlyPastItsGate) {
    Open({std::any(RankToggle::EndlessLader)});
    ASSERT_TRUE(kit.Click("Rank/Pages/EndlessLadder/Jump"));
    // A refused jump must do two things: show the mode's tip and leave the rank panel open.
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"Ladder closed"}));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Rank));
    // Check point 1011 belongs to level 101, the PveCondition of the modes, so this one entry
    // opens both the ladder and the dungeon.
    pve->PveStars.insert({1011, 3});
    ASSERT_TRUE(kit.Click("Rank/Pages/EndlessLadder/Jump"));
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rank));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PrepareLadder));

    Open({std::any(RankToggle::Dungen)});
    ASSERT_TRUE(kit.Click("Rank/Pages/Dungen/Jump"));
    kit.Step();
    // An ASSERT, because the next line indexes the first open and must not run on an empty list.
    ASSERT_EQ(Window(UIPanel::Pve)->opens.size(), 1u);
    EXPECT_EQ(testsupport::OpenedArgs<PveArgs>(Window(UIPanel::Pve)->opens[0]).type, table::BattleType::Dungen);

    // The chapter's jump waits for every crystal step of its campaign level (10101 -> 101).
    Open({std::any(RankToggle::Endless)});
    ASSERT_TRUE(kit.Click("Rank/Pages/Endless/Jump"));
    // The ladder's tip was shown earlier in this test, so the newest one is read.
    EXPECT_EQ(RedTips().back(), "Trial 1 closed");
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Rank));
    // Row 1011 has a single crystal reward, so bit 1 completes the level.
    pve->PveCrystal[1011].AddTag(modes::CrystalBit(1));
    ASSERT_TRUE(kit.Click("Rank/Pages/Endless/Jump"));
    kit.Step();
    ASSERT_EQ(Window(UIPanel::PveBranch)->opens.size(), 1u);
    // The window gets the check point id 11011, not its level 10101. The cast needs an exact
    // int32_t and throws on another type.
    EXPECT_EQ(std::any_cast<int32_t>(Window(UIPanel::PveBranch)->opens[0].at(0)), 11011);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Rank));
}

TEST_F(RankPanel, TheLeaderWidgetAsksOnceAndHidesWithoutRows) {
    kit.Open(UIPanel::Help);
    kit.Step();
    EXPECT_EQ(Sent(215).size(), 1u);
    EXPECT_EQ(Sent(156).size(), 1u);
    EXPECT_EQ(Sent(187).size(), 1u);
    // No reply has come yet, so there is no leader to show.
    EXPECT_FALSE(kit.IsActive("Help/Pvp/View"));
    // The player has place 1 here, yet the view stays hidden: it depends on the list's rows, not
    // on the player's own row.
    PvpReply(1, 100, 0);
    EXPECT_FALSE(kit.IsActive("Help/Pvp/View")) << "an empty list hides the view";
    PvpReply(1, 100, 2);
    EXPECT_TRUE(kit.IsActive("Help/Pvp/View"));
    EXPECT_EQ(kit.TextOf("Help/Pvp/View/Name"), "Arena1");
    // The same rule for the ladder: no rows hides the view, and the next reply's first row, "P1",
    // names the leader.
    BranchReply(-1, {}, 0);
    EXPECT_FALSE(kit.IsActive("Help/Ladder/View"));
    BranchReply(-1, BranchRows(1, 2), 2);
    EXPECT_EQ(kit.TextOf("Help/Ladder/View/Name"), "P1");
    DungenReply(DungenRows(1, 20), 25);
    // The second page starts at place 21. A widget that read just the newest reply would show
    // "D21" instead of "D1".
    DungenReply(DungenRows(21, 25), 25, 2);
    EXPECT_EQ(kit.TextOf("Help/Dungen/View/Name"), "D1") << "the merged record's leader after a later page";
    kit.Close(UIPanel::Help);
    // Opening the host panel again shows the same widgets a second time, and the counts must stay
    // at one.
    kit.Open(UIPanel::Help);
    kit.Step();
    EXPECT_EQ(Sent(215).size(), 1u) << "once per widget";
    EXPECT_EQ(Sent(187).size(), 1u);
}

}  // namespace
