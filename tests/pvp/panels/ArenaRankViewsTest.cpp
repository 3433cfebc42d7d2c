// The arena panel's rank and replay views on the panel kit among the real managers, filled through
// the PvP manager's view of the panel as its replies fill them: the rank rows' texts, podium
// pictures and names, the own entry and the friends row, the last-season list, the replay entries
// with their sides, medalCount, line-ups and gaps in the tables, the profile button's overlay, and the
// views filled while the panel is closed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "config/Config.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/UILocalize.h"
#include "core/ui/UIManager.h"
#include "protocol/meta/social.h"
#include "protocol/player/social.h"
#include "pvp/panels/ArenaFixture.h"
#include "pvp/panels/PvpBattleLog.h"
#include "pvp/panels/PvpMapRank.h"

namespace {

namespace S = SprotoType;
using Entries = PvpArenaView::RankEntries;

// The rank sits on the entry, while uid, name and medals sit on the nested player. Rows made with
// the defaults share the name "P" and uid 1, so tests that need to tell rows apart pass a name or
// check the rank.
std::shared_ptr<S::pvp::PvpCountryRank> Entry(int64_t rank, const std::string& name = "P", int64_t uid = 1,
                                              int64_t medalCount = 100) {
    auto player = std::make_shared<S::player::BasicPlayer>();
    player->uid(uid);
    player->name(name);
    player->medal(medalCount);
    auto entry = std::make_shared<S::pvp::PvpCountryRank>();
    entry->rank(rank);
    entry->player(player);
    return entry;
}

// Base of both groups of tests in this file. The constructor has already opened the panel and
// shown the rank view, so a test starts with one board request (215) sent and has to count from
// there.
class ArenaRankViews : public arenatest::ArenaFixture {
protected:
    ArenaRankViews() {
        Open();
        view = pvp->ArenaView();
        // As every rank reply does first: the rank view shown (here without an own entry).
        view->UpdateSelfInfo(nullptr);
    }
    // What a row shows: its name, its place text (or "-" while the text is off) and its picture
    // (or "-" while the picture is off).
    static std::string Shown(const PvpMapRank& row) {
        // The three parts are the object's name, the place and the picture, split by single
        // spaces: place 7 reads "PvpMapRank07 7 -" and place 2 reads "PvpMapRank02 - top2". Text
        // and picture are switched separately, so both can show at once, as in "PvpMapRank57 1
        // top1".
        std::string out = row.gameObject()->name() + " ";
        out += row.Text_Rank->enabled() ? row.Text_Rank->text() : "-";
        out += " ";
        out += row.Image_Rank->enabled() ? row.Image_Rank->spriteName() : "-";
        return out;
    }
    // The manager's view of the panel, not owned here. It is the same object as `arena`, and it is
    // still the one the manager hands out after the panel closes.
    PvpArenaView* view = nullptr;
};

TEST_F(ArenaRankViews, EveryOpenAsksForTheCountryBoard) {
    // The one request comes from the fixture's own Open, made before the test body runs.
    ASSERT_EQ(Sent(215).size(), 1u);
    EXPECT_EQ(Sent(215)[0], "{uid:" + std::to_string(Player().m_player_id) + ";page:1;page_count:100;}");
    UIManager::Close(UIPanel::Pvp);
    Open();
    // The count runs over the whole test: one from the fixture's open and one from the reopening.
    EXPECT_EQ(Sent(215).size(), 2u);
}

TEST_F(ArenaRankViews, RankRowsShowThePlaceItsBucketOrThePodiumPictureUnderTheirName) {
    struct Case {
        int64_t rank;
        const char* shown;
    };
    // The cases sit on both sides of each bucket edge. Places 4 to 100 show their number, 101 to
    // 200 show "100+", 201 to 500 "200+", 501 to 1000 "500+", and from 1001 on "1000+"; so 200
    // still reads "100+" and 201 is the first "200+". Anything below 4, zero and negatives
    // included, takes the picture path. The object's name pads the place to two digits and keeps
    // all 64 bits.
    const std::vector<Case> cases = {
        {1, "PvpMapRank01 - top1"},
        {2, "PvpMapRank02 - top2"},
        {3, "PvpMapRank03 - top3"},
        {7, "PvpMapRank07 7 -"},
        {100, "PvpMapRank100 100 -"},
        {101, "PvpMapRank101 100+ -"},
        {200, "PvpMapRank200 100+ -"},
        {201, "PvpMapRank201 200+ -"},
        {500, "PvpMapRank500 200+ -"},
        {501, "PvpMapRank501 500+ -"},
        {1000, "PvpMapRank1000 500+ -"},
        {1001, "PvpMapRank1001 1000+ -"},
        {123, "PvpMapRank123 100+ -"},
        {0, "PvpMapRank00 - top0"},
        {-1, "PvpMapRank-1 - top-1"},
        // Read as 32 bits, 2^32 + 2 is place 2's picture.
        {(int64_t{1} << 32) + 2, "PvpMapRank4294967298 - top2"},
    };
    Entries entries;
    for (const Case& c : cases) entries.push_back(Entry(c.rank));
    view->InitRank(entries);
    ASSERT_EQ(arena->RankList.size(), cases.size());
    // Rows keep the order of the reply and are not sorted by place, so row i answers to case i;
    // place 123 comes after 1001 here and stays there.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Shown(*arena->RankList[i]), cases[i].shown) << cases[i].rank;
}

TEST_F(ArenaRankViews, ThePodiumRowsTakeRanksOneToThreeAndAListWithoutThemLeavesThem) {
    // Place 2 comes before place 1 on purpose: the podium row is picked by the entry's rank, not
    // by its position in the list. The podium entries also get ordinary rows, hence four rows and
    // not one.
    view->InitRank({Entry(2, "Bea"), Entry(1, "Al"), Entry(3, "Cy"), Entry(4, "Di")});
    EXPECT_EQ(arena->RankList.size(), 4u);
    EXPECT_EQ(arena->Rank1->PlayerName->text(), "Al");
    EXPECT_EQ(arena->Rank2->PlayerName->text(), "Bea");
    EXPECT_TRUE(arena->Rank3->gameObject()->activeSelf());
    // A filled row takes the name of its place, the podium rows too.
    EXPECT_EQ(arena->Rank3->gameObject()->name(), "PvpMapRank03");
    // No entry here has rank 1, 2 or 3, so nothing writes to the podium rows, while the list
    // itself is rebuilt from scratch.
    view->InitRank({Entry(4, "Ed"), Entry(5, "Fo")});
    EXPECT_EQ(arena->RankList.size(), 2u);
    EXPECT_EQ(ActiveChildren(P("RankView/Country/List")), 2) << "the earlier rows are gone";
    EXPECT_EQ(arena->Rank1->PlayerName->text(), "Al") << "left as it was";
    EXPECT_EQ(arena->Rank3->PlayerName->text(), "Cy");
}

TEST_F(ArenaRankViews, TheOwnEntryShowsPlaceAndMedalsAndNoEntryLeavesThem) {
    struct Case {
        std::shared_ptr<S::pvp::PvpCountryRank> self;
        std::string place;
        std::string medalCount;
    };
    const std::string unranked = Corvane::UILocalize::Get("UI_Dont_Rank");
    // The order of the cases matters. The first has rank 0, which shows the unranked text instead
    // of a number; the last passes null and expects the 42 and 650 which the case before it left
    // on the labels.
    for (const Case& c : {Case{Entry(0, "Me", 4242, 640), unranked, "640"},
                          Case{Entry(42, "Me", 4242, 650), "42", "650"}, Case{nullptr, "42", "650"}}) {
        SCOPED_TRACE(c.place);
        // Closes the view before each round, so that the check below can only pass if
        // UpdateSelfInfo itself shows it again.
        arena->OnClickCloseRank();
        view->UpdateSelfInfo(c.self);
        EXPECT_TRUE(kit.IsActive(P("RankView"))) << "every reply shows the view again";
        EXPECT_EQ(kit.TextOf(P("RankView/SelfRank")), c.place);
        EXPECT_EQ(kit.TextOf(P("Window/SelfRank")), c.place);
        EXPECT_EQ(kit.TextOf(P("RankView/SelfMedal")), c.medalCount);
    }
}

TEST_F(ArenaRankViews, TheOwnFriendsRowIsFirstWhileTheFriendsListIsEmptyThenFollowsTheReplies) {
    view->UpdateSelfInfo(Entry(57, "Me", 4242));
    // The row is first filled from the country entry, which gives it the name for 57 and turns the
    // text on; then place 1 is written over both text and picture. That is why the name and the
    // place disagree while no friends are listed.
    EXPECT_EQ(Shown(*arena->FriendSelf), "PvpMapRank57 1 top1") << "only the player: first place";
    // The friends reply: its list, then the player's entry among the friends.
    view->InitFriendRank({Entry(1, "Pal", 7), Entry(2, "Me", 4242)});
    // With two friends listed the first-place override no longer applies, so the entry's own rank
    // counts: 2 turns the text off and the picture on.
    view->UpdateSelfInfo(Entry(2, "Me", 4242));
    EXPECT_EQ(arena->RankFriendList.size(), 2u);
    EXPECT_EQ(Shown(*arena->FriendSelf), "PvpMapRank02 - top2");
    // The next country reply: the country place until the friends reply again.
    view->UpdateSelfInfo(Entry(57, "Me", 4242));
    EXPECT_EQ(Shown(*arena->FriendSelf), "PvpMapRank57 57 -");
    // An empty reply must remove the old rows and not just be ignored.
    view->InitFriendRank({});
    EXPECT_TRUE(arena->RankFriendList.empty());
    EXPECT_EQ(ActiveChildren(P("RankView/Friends/List")), 0);
}

TEST_F(ArenaRankViews, AnEmptyLastSeasonListEmptiesItsView) {
    view->InitSeasonRank({Entry(1, "Old"), Entry(2, "Older")});
    EXPECT_EQ(ActiveChildren(P("LastSeasonView/List")), 2);
    view->InitSeasonRank({});
    EXPECT_TRUE(arena->RankLastSeasonList.empty());
    EXPECT_EQ(ActiveChildren(P("LastSeasonView/List")), 0);
    EXPECT_TRUE(arena->RankList.empty()) << "the country list is not touched";
}

TEST_F(ArenaRankViews, TheProfileButtonVisitsBehindTheOverlayWhichAReplyWithoutThePlayerLowers) {
    // The uid's low 32 bits.
    view->InitRank({Entry(9, "Far", (int64_t{1} << 32) + 77)});
    ASSERT_EQ(arena->RankList.size(), 1u);
    EXPECT_EQ(arena->RankList[0]->PlayerId, 77);
    ASSERT_TRUE(kit.Click(*arena->RankList[0]->ButtonPlayerInfo->gameObject()));
    ASSERT_EQ(Sent(127).size(), 1u);
    EXPECT_EQ(Sent(127)[0], "{77;}");
    EXPECT_TRUE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
    // The response has no player set. It must still lower the overlay, or the overlay raised by
    // the click would stay up.
    S::GetPlayerInfo::response without;
    players->SCGetPlayerInfo(without);
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
}

TEST_F(ArenaRankViews, AnAbsentOrEmptyReplayListShowsTheTipAndNoEntries) {
    auto field = std::make_shared<S::pvp::BattleField>();
    field->bf_id("b1");
    // The manager: the tip exactly when the list is empty, then the list.
    view->ShowNoneReplayInfoTip(false);
    // The same battle is passed twice, and it has an id but no basic data and no users. Each
    // element still makes its own entry: duplicates are not merged and the gaps do not drop it.
    view->InitReplayList({field, field});
    EXPECT_EQ(arena->PvpReplayList.size(), 2u);
    EXPECT_FALSE(kit.IsActive(P("ReplayView/NoneTip")));
    // Hides the view first, so the check that it is active proves that an empty reply brings it up
    // as well.
    arena->OnClickCloseReplay();
    view->ShowNoneReplayInfoTip(true);
    view->InitReplayList({});
    EXPECT_TRUE(kit.IsActive(P("ReplayView")));
    EXPECT_TRUE(kit.IsActive(P("ReplayView/NoneTip")));
    EXPECT_TRUE(arena->PvpReplayList.empty());
    EXPECT_EQ(ActiveChildren(P("ReplayView/List")), 0);
}

// ---- the replay entries -----------------------------------------------------------------------

class ReplayEntries : public ArenaRankViews {
protected:
    // Takes its sample rows from the real tables instead of fixed ids, so the tests follow the
    // tables' content. The skin and tech pointers stay null if no row fits, so a test that uses
    // them has to check them first.
    ReplayEntries() {
        const table::Config& config = Tables();
        hero = &config.Hero.at(0);
        god = &config.Hero.at(1);
        for (const auto& skinRow : config.HeroSkin)
            if (skinRow.ItemId != 0) {
                skin = &skinRow;
                break;
            }
        for (const auto& tech : config.Tech)
            if (tech.TechActionType == table::TechActionType::UpgradeTowerLevel &&
                config.GetBaseTowerByType(tech.TowerType) != 0) {
                levelTech = &tech;
                break;
            }
    }
    std::shared_ptr<S::pvp::PvpUserInfo> User(int64_t uid, int64_t medal, int64_t change) {
        auto user = std::make_shared<S::pvp::PvpUserInfo>();
        user->uid(uid);
        user->name("U" + std::to_string(uid));
        user->medal(medal);
        user->medal_change(change);
        return user;
    }
    static std::shared_ptr<S::rep::Hero> Hero(int64_t id, int64_t level, int64_t star, int64_t skinId) {
        auto h = std::make_shared<S::rep::Hero>();
        h->id(id);
        h->level(level);
        h->star(star);
        h->skin(skinId);
        return h;
    }
    static std::shared_ptr<S::rep::Tech> Tech(int64_t type, int64_t level) {
        auto t = std::make_shared<S::rep::Tech>();
        t->type(type);
        t->level(level);
        return t;
    }
    // A battle of the other player (uid 7, first in map order) against the player.
    std::shared_ptr<S::pvp::BattleField> Field(int64_t winner, std::shared_ptr<S::pvp::PvpUserInfo> own,
                                               int64_t endTs = 0) {
        auto field = std::make_shared<S::pvp::BattleField>();
        field->bf_id("bf-" + std::to_string(winner));
        auto basic = std::make_shared<S::pvp::BattleBasic>();
        basic->winner(winner);
        basic->end_ts(endTs);
        field->battle_basic(basic);
        field->mutable_user_info()[7] = User(7, 900, 12);
        field->mutable_user_info()[Own()] = std::move(own);
        return field;
    }
    int64_t Own() { return Player().m_player_id; }
    // Fills the replay list with this one battle and returns its entry. Each call replaces the
    // list, so a reference from an earlier call must not be used after the next one.
    PvpBattleLog& Only(const std::shared_ptr<S::pvp::BattleField>& field) {
        view->InitReplayList({field});
        return *arena->PvpReplayList.at(0);
    }
    // A missing image gives "(none)" and an image without a sprite gives "", so a check against ""
    // also proves that the image exists.
    static std::string Picture(engine::Image* image) { return image ? image->spriteName() : "(none)"; }
    // Counts the active objects under the model's parent. The model itself is a child there too,
    // so the result equals the number of copies only while the model is inactive; with no copies
    // made it is 0.
    static int32_t Made(engine::GameObject* model) {
        int32_t n = 0;
        engine::Transform* parent = model->transform()->parent();
        for (int32_t i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->gameObject()->activeSelf();
        return n;
    }

    // These four point into the config tables and are not owned. `hero` and `god` are different
    // rows, so their icons are looked up separately.
    const table::HeroDefine* hero = nullptr;
    const table::HeroDefine* god = nullptr;
    const table::HeroSkinDefine* skin = nullptr;
    const table::TechDefine* levelTech = nullptr;
};

TEST_F(ReplayEntries, TheMarkFollowsTheWinnerADrawIsALossAndTheMedalsCarryTheChange) {
    struct Case {
        int64_t winner;  // 0 a draw, -1 the opponent, 1 the player
        int64_t change;
        bool win;
        const char* medalCount;
    };
    // The medal text joins the total and the change: a negative change brings its own minus, and
    // zero or more gets a plus, so 1200 with 0 reads "1200+0". The separate change text is the
    // bare number, 15 without a sign.
    for (const Case& c : {Case{1, 15, true, "1200+15"}, Case{-1, -15, false, "1200-15"}, Case{0, 0, false, "1200+0"}}) {
        SCOPED_TRACE(c.medalCount);
        // Turns the case's marker into the winner's uid: 1 becomes the player's id, -1 becomes 7,
        // and 0 stays 0, which matches neither side.
        const int64_t winner = c.winner == 1 ? Own() : c.winner == -1 ? 7 : 0;
        PvpBattleLog& entry = Only(Field(winner, User(Own(), 1200, c.change)));
        EXPECT_EQ(entry.Obj_Win->activeSelf(), c.win);
        EXPECT_EQ(entry.Obj_Lose->activeSelf(), !c.win);
        EXPECT_EQ(entry.Text_MedalChange->text(), std::to_string(c.change));
        // The own side is the first whatever the map's order; the other player the second.
        EXPECT_EQ(entry.Text_Name1->text(), "U" + std::to_string(Own()));
        EXPECT_EQ(entry.Text_Medal1->text(), c.medalCount);
        EXPECT_EQ(entry.Text_Name2->text(), "U7");
        EXPECT_EQ(entry.Text_Medal2->text(), "900+12");
        EXPECT_EQ(entry.ReplayInfo, "bf-" + std::to_string(winner));
    }
}

TEST_F(ReplayEntries, TheTimeSinceTheEndIsClampedIntoThirtyTwoBits) {
    const int64_t now = GameTime::GameSystemTime();
    struct Case {
        int64_t endTs;
        int32_t shown;
    };
    // An end 125 before now shows 125, and an end in the future shows 0 rather than a negative
    // time. With the smallest 64-bit end, a plain now - end would overflow; the result has to stop
    // at the largest 32-bit value.
    for (const Case& c : {Case{now - 125, 125}, Case{now + 500, 0},
                          Case{std::numeric_limits<int64_t>::min(), std::numeric_limits<int32_t>::max()},
                          Case{std::numeric_limits<int64_t>::max(), 0}}) {
        SCOPED_TRACE(c.endTs);
        PvpBattleLog& entry = Only(Field(0, User(Own(), 1, 0), c.endTs));
        EXPECT_EQ(entry.Text_StartTime->text(), Common::TimeShow(c.shown));
    }
}

TEST_F(ReplayEntries, TheLineUpShowsTheFirstHeroItsStarsTheGodTowersAndTheTowerCellsTheLaterTechWins) {
    ASSERT_TRUE(skin && levelTech) << "the sample tables hold a skin and a level tech";
    auto own = User(Own(), 1, 0);
    // The first hero fills the main portrait, the second is a god with a table row, and the third
    // has an id without a row, so one reply covers a found and an unfound god tower.
    own->mutable_heros() = {Hero(hero->id, 12, 3, skin->ItemId), Hero(god->id, 4, 1, 0), Hero(999999, 2, 0, 0)};
    own->mutable_towers() = {levelTech->TowerType, 987654};  // the second type has no base row
    // The unknown tech stands between two of the same type, so skipping it must not end the pass:
    // the level 5 after it still has to reach the tower's cell.
    own->mutable_techs() = {Tech(levelTech->TechType, 3), Tech(987654, 9), Tech(levelTech->TechType, 5)};
    own->head_portrait(999999);  // no item row
    PvpBattleLog& entry = Only(Field(0, own));
    EXPECT_EQ(entry.Text_HeroLevel1->text(), "12");
    EXPECT_EQ(Picture(entry.Image_Hero1.get()), hero->Icon);
    EXPECT_EQ(Picture(entry.HeroSkinImage1.get()), skin->Picture);
    // The expected sprite is worked out from the same hero values through the game's own quality
    // rule, so the test does not fix a picture name that a table change could alter.
    const std::string quality =
        BattleInfo::Hero(hero->id, 12, 3, skin->ItemId, true, &Tables()).GetHeroQuality(Tables());
    EXPECT_EQ(Picture(entry.Image_Quality1.get()), quality);
    EXPECT_EQ(Picture(entry.Image_QualityIn1.get()), quality);
    EXPECT_EQ(Picture(entry.Image_Player1Head.get()), "") << "a head without a row";
    // One copy per star: the first hero has 3.
    EXPECT_EQ(Made(entry.Obj_Player1WakeClone.get()), 3);
    EXPECT_EQ(Made(entry.HeroModelIcon1->gameObject()), 2) << "every hero after the first";
    std::vector<std::string> gods;
    engine::Transform* godParent = entry.HeroModelIcon1->transform()->parent();
    // Walks the copies in child order, which is the order of the heroes after the first. The
    // inactive model is passed over, and so is any child without the icon component.
    for (int32_t i = 0; i < godParent->childCount(); ++i)
        if (auto* icon = godParent->GetChild(i)->gameObject()->GetComponent<BattleHeroIcon>();
            icon && icon->gameObject()->activeSelf())
            gods.push_back(icon->Icon->spriteName());
    EXPECT_EQ(gods, (std::vector<std::string>{god->Icon, ""})) << "a god tower without a row: no picture";
    ASSERT_EQ(Made(entry.ModelIcon1->gameObject()), 1) << "a tower type without a base row gets no cell";
    engine::Transform* towers = entry.ModelIcon1->transform()->parent();
    BattleUnitIcon* cell = nullptr;
    // Keeps the last active child, which is unambiguous because the assertion above allows exactly
    // one.
    for (int32_t i = 0; i < towers->childCount(); ++i)
        if (towers->GetChild(i)->gameObject()->activeSelf())
            cell = towers->GetChild(i)->gameObject()->GetComponent<BattleUnitIcon>();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Text_Level->text(), "5") << "the later tech of the type; the unknown tech skipped";
    EXPECT_EQ(cell->Image_Monster->spriteName(),
              Tables().GetTowerByid(Tables().GetBaseTowerByType(levelTech->TowerType))->Icon);
}

TEST_F(ReplayEntries, AnEntryWithoutHeroesOrWithUnknownRowsShowsNoHero) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<S::rep::Hero>> heros;
        const char* level;
    };
    // A null hero counts as no hero, so even the level is empty. An unknown id is still a hero:
    // its level 6 comes from the message and is shown, while the pictures need a table row and
    // stay blank.
    for (const Case& c : {Case{"no heroes", {}, ""}, Case{"a null hero", {nullptr}, ""},
                          Case{"unknown hero and skin", {Hero(999999, 6, 2, 888888)}, "6"}}) {
        SCOPED_TRACE(c.name);
        auto own = User(Own(), 1, 0);
        own->mutable_heros() = c.heros;
        PvpBattleLog& entry = Only(Field(0, own));
        EXPECT_EQ(entry.Text_HeroLevel1->text(), c.level);
        EXPECT_EQ(Picture(entry.Image_Hero1.get()), "");
        EXPECT_EQ(Picture(entry.HeroSkinImage1.get()), "");
        EXPECT_EQ(Made(entry.HeroModelIcon1->gameObject()), 0);
        // Quality and stars are checked only where there is no hero at all, since the unknown one
        // still carries a level and 2 stars of its own.
        if (c.heros.empty() || !c.heros[0]) {
            EXPECT_EQ(Picture(entry.Image_Quality1.get()), "");
            EXPECT_EQ(Made(entry.Obj_Player1WakeClone.get()), 0);
        }
    }
}

TEST_F(ReplayEntries, TheReplayButtonClosesTheReplayView) {
    PvpBattleLog& entry = Only(Field(0, User(Own(), 1, 0)));
    // Filling the list has shown the view already. Asserting that here makes sure the later check
    // sees the click's effect and not a view that was never up.
    ASSERT_TRUE(kit.IsActive(P("ReplayView")));
    ASSERT_TRUE(kit.Click(*entry.Button_Replay->gameObject()));
    EXPECT_FALSE(kit.IsActive(P("ReplayView")));
}

// ---- with the panel closed ----------------------------------------------------------------------

TEST_F(ReplayEntries, RepliesWithThePanelClosedFillItsViewsShownAtTheNextOpen) {
    UIManager::Close(UIPanel::Pvp);
    kit.Step();
    ASSERT_EQ(pvp->ArenaView(), arena) << "the closed panel still takes the replies";
    // Fetches the view again through the manager's instance, the way a reply reaches the panel,
    // and fills it without opening anything.
    PvpArenaView* closed = PvpSystem::Instance->ArenaView();
    closed->UpdateSelfInfo(Entry(0, "Me", Own(), 777));
    closed->InitRank({Entry(1, "Al"), Entry(14, "Ny")});
    closed->InitSeasonRank({Entry(3, "Old")});
    closed->ShowNoneReplayInfoTip(false);
    closed->InitReplayList({Field(Own(), User(Own(), 1300, 20))});
    Open();
    EXPECT_EQ(kit.TextOf(P("RankView/SelfRank")), Corvane::UILocalize::Get("UI_Dont_Rank"));
    EXPECT_EQ(kit.TextOf(P("RankView/SelfMedal")), "777");
    // Both entries get a list row although rank 1 also fills the podium, so index 1 is the row for
    // place 14.
    ASSERT_EQ(arena->RankList.size(), 2u);
    EXPECT_EQ(Shown(*arena->RankList[1]), "PvpMapRank14 14 -");
    EXPECT_EQ(arena->RankList[1]->PlayerName->text(), "Ny");
    EXPECT_EQ(arena->Rank1->PlayerName->text(), "Al");
    // Place 0 took the picture path first: the "1" stays behind the rank-1 picture.
    EXPECT_EQ(Shown(*arena->FriendSelf), "PvpMapRank00 - top1");
    ASSERT_EQ(arena->RankLastSeasonList.size(), 1u);
    arena->OnClickMore();  // the last-season view
    EXPECT_EQ(arena->RankLastSeasonList[0]->PlayerName->text(), "Old");
    ASSERT_EQ(arena->PvpReplayList.size(), 1u);
    // The view was shown while the panel was closed, and the reopening must not hide it again.
    EXPECT_TRUE(kit.IsActive(P("ReplayView")));
    EXPECT_TRUE(arena->PvpReplayList[0]->Obj_Win->activeSelf());
    EXPECT_EQ(arena->PvpReplayList[0]->Text_Medal1->text(), "1300+20");
}

}  // namespace
