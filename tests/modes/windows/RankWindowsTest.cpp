// The crystal and branch windows, the rank rows and the dungeon rank row on the panel kit, with the
// PvE mode manager among the managers they reach, tapped and read as a finger would.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PvePanelArgs.h"
#include "modes/PveRules.h"
#include "modes/PveSystem.h"
#include "modes/PveViews.h"
#include "modes/dungeon/DungenRank.h"
#include "modes/windows/PveBranchController.h"
#include "modes/windows/PveCrystalController.h"
#include "modes/windows/RankRowParts.h"
#include "modes/windows/RankRows.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/meta/social.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/RankSources.h"
#include "pvp/panels/RankUnit.h"
#include "support/ClientParts.h"
#include "support/ui/PanelKit.h"
#include "support/ui/RecordingPanel.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"
#include "tests/modes/windows/WindowTestNames.h"

namespace {

namespace S = SprotoType;

using windowtest::LevelWindow;

// A battle screen that reports itself open, running and not PvP, so a replay tapped on a dungeon
// row takes the inside-a-battle path. Counting the CleanBattle calls lets the test tell a replay
// that was refused (0) from one that was asked for (1).
struct Screen : BattleScreenView {
    int cleaned = 0;
    bool IsOpen() const override { return true; }
    bool BattleRunning() const override { return true; }
    bool IsPvp() const override { return false; }
    void OnClickOption() override {}
    void CleanBattle(bool) override { ++cleaned; }
};

// Only the wave matters here: the reward icons compare their own wave with what SelfWaveNum
// returns to decide whether to show the reached mark. The other overrides do nothing, as the
// interface demands them.
struct Ladder : PveLadderView {
    int32_t wave = 0;
    void SplashRankReward() override {}
    void SplashRank() override {}
    void LoadBranchIcon(int32_t) override {}
    int32_t SelfWaveNum() const override { return wave; }
};

// Level 103: the crystal check point 1031 with two steps (3 and 6 stars); its branch level 10103
// (11031, wave rewards at 5, 10 and 20); the branch level 10104 (11041) without wave rewards; the
// ladder row 10000 (level -1, difficulty 7). Items 14001 (head) and 15001 (frame); hero 1001 with
// skin item 100192.
std::unique_ptr<table::Config> RankTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, level, difficult] : {std::tuple{1011, 101, 1},
                                            {1021, 102, 1},
                                            {1031, 103, 5},
                                            {11031, 10103, 0},
                                            {11041, 10104, 0},
                                            {10000, -1, 7}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
            row.Name = "Branch_Name";
            // The leading number of each entry is its threshold, in stars for the crystal steps
            // and in waves for the branch rewards: "6,1,40,5,100" is the step that the window
            // later labels "4/6 stars". Row 11041 is left without rewards for the empty-bar case.
            if (id == 1031) row.Crystal_reward = {"3,1,20", "6,1,40,5,100"};
            if (id == 11031) row.Brach_reward = {"5,1,10", "10,1,20", "20,5,30"};
        }
        t.Common.emplace_back();
        // The icon name is built from the id, so a sprite name read back in a test shows which
        // item was looked up: 14001 gives "icon_14001". RankedPlayer uses 14001 and 15001, and an
        // id added there needs a row here too.
        for (int32_t id : {1, 5, 14001, 15001, 100192}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.Icon = "icon_" + std::to_string(id);
        }
        for (int32_t id : {1001, 1002}) {
            table::HeroDefine& hero = t.Hero.emplace_back();
            hero.id = id;
            hero.Icon = "hero_" + std::to_string(id);
        }
        // The tower row and the tech row below meet on tower type 101. A recorded tower 10101
        // together with a recorded tech of type 11 therefore draws one "tower_101" cell, while
        // tech type 77 has no row and draws nothing.
        table::TowerDefine& tower = t.Tower.emplace_back();
        tower.id = 10101;
        tower.TowerType = 101;
        tower.Level = 1;
        tower.Icon = "tower_101";
        table::TechDefine& tech = t.Tech.emplace_back();
        tech.TechType = 11;
        tech.TowerType = 101;
        tech.TechActionType = table::TechActionType::UpgradeTowerLevel;
        table::HeroSkinDefine& skin = t.HeroSkin.emplace_back();
        skin.id = 1;
        skin.HeroId = 1001;
        skin.ItemId = 100192;
        skin.Picture = "skin_picture";
        // Id 1 covers the single rank 1 and id 2 the ranks 4 to 10, which gives the reward icon
        // both of its captions: the single-place text and the range text.
        for (auto [id, min, max] : {std::tuple{1, 1, 1}, {2, 4, 10}}) {
            table::EndLessRewardDefine& reward = t.EndLessReward.emplace_back();
            reward.id = id;
            reward.RankMin = min;
            reward.RankMax = max;
            reward.Reward = {1, 50, 5, 10};
        }
    });
}

// Builds a fresh recorded battle with one hero whose skin is in the tables. The version decides
// whether a replay may play: Setting::RepVersion() passes, other text leads to the tip. With
// withMain false the hero is still listed but not flagged as main, which is the case where rows
// hide their hero pictures. Callers may change the returned log freely, as no two rows share one.
std::shared_ptr<S::battle::BattleLog> Log(std::string version, bool withMain = true) {
    auto log = std::make_shared<S::battle::BattleLog>();
    log->log_id("log-1");
    log->version(std::move(version));
    auto hero = std::make_shared<S::rep::Hero>();
    hero->id(1001);
    hero->level(5);
    hero->star(2);
    hero->main(withMain ? 1 : 0);
    hero->skin(100192);
    log->heros({hero});
    return log;
}

// Fills just what the rows draw of a player. The uid also matters: 7 is the signed-in account of
// the fixture, so a row with that uid counts as the player's own.
std::shared_ptr<S::player::BasicPlayer> RankedPlayer(int64_t uid, std::string name) {
    auto p = std::make_shared<S::player::BasicPlayer>();
    p->uid(uid);
    p->name(std::move(name));
    p->head_portrait(14001);
    p->head_frame(15001);
    return p;
}

// Wave and score fall as the rank number grows (rank 1 has wave 29 and score 999, rank 2 has 28
// and 998), so the rows stay consistent with their order. The log carries the current version, so
// a replay works unless a test swaps the log.
std::shared_ptr<S::pvp::PveBranchRank> BranchRow(int64_t rank, int64_t uid, std::string name) {
    auto row = std::make_shared<S::pvp::PveBranchRank>();
    row->rank(rank);
    row->player(RankedPlayer(uid, std::move(name)));
    row->wave(30 - rank);
    row->score(1000 - rank);
    row->battle_log(Log(Setting::RepVersion()));
    return row;
}

// Puts the panels under test, the managers they call and a signed-in player on one panel kit. No
// server answers: requests pile up in the kit's sink, where Sent counts them, and replies are
// handed straight to the managers' handlers by the tests. Each test gets a new fixture, but the
// tables, settings and log echo are global and are put back by the destructor.
class RankWindows : public ::testing::Test {
protected:
    RankWindows() {
        base::SetLogEcho(false);
        ResManager::Config = RankTables();
        kit.Register(UIPanel::PveBranch, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<PveBranchController>();
            PveBranchController::Build(root);
        });
        kit.Register(UIPanel::PveCrystal, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<PveCrystalController>();
            PveCrystalController::Build(root);
        });
        kit.Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<WinTwoButtonController>();
            WinTwoButtonController::Build(root);
        });
        // The level window is replaced by one that records the arguments of each opening, so tests
        // can check what the fight button passes on without drawing the real window.
        kit.Register(UIPanel::Pve, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<LevelWindow>(); });
        // A host for the rows, as the rank screens hold them.
        kit.Register(UIPanel::Rank, PanelRootKind::AutoSorted, [](engine::UINode& root) {
            root.Add<LevelWindow>();
            // Each child holds one kind of row and is reached later as "Rank/" plus its name. The
            // name is copied into a std::string because comparing two const char* with == would
            // compare addresses, not text.
            for (const char* name : {"Run", "Row", "Range", "Wave", "Dungeon", "Section"}) {
                engine::UINode node = root.Child(name);
                const std::string n = name;
                if (n == "Run") PveRank::Build(node);
                if (n == "Row") PveBranchRank::Build(node);
                if (n == "Range") EndLessRewardIcon::Build(node);
                if (n == "Wave") EndLessRankRewardIcon::Build(node);
                if (n == "Dungeon") DungenRank::Build(node);
                if (n == "Section") PveBranch::Build(node);
            }
            // The list needs a template for the rows and one for the load-more line. The row
            // template starts at the collapsed height; an expanded row has to grow its own cell to
            // DungenRank::ExpandHeight.
            engine::UINode list = root.List("DungeonList").Size(780, 800);
            engine::UINode clone = list.ListTemplate("Clone", DungenRank::Height);
            DungenRank::Build(clone);
            list.ListTemplate("Load", 100).Add<LoadMoreTips>();
        });
        kit.LoadPanels();
        kit.SetTexts({{"UI_StarGift", "{0}/{1} stars"},
                      {"UI_EndTime", "{0} min left"},
                      {"Time_Ago", "{0} ago"},
                      {"M", "m"},
                      {"S", "s"},
                      {"H", "h"},
                      {"UI_Ranking_1", "No. {0}"},
                      {"UI_Ranking_2", "{0}-{1}"},
                      {"Battle_Error_Version_Video", "Old replay"},
                      {"Pve_Endless_PrizeWave", "Wave {0} prize"},
                      {"Pve_Endless_Wave", "Wave {0}"},
                      {"Branch_Name", "The Branch"}});
        tipsController = testsupport::MakeTipsBar(kit);

        engine::GameObject* root = kit.root();
        // The managers must exist before their Instance pointers are read below, since the fixture
        // keeps those pointers for the whole test.
        testsupport::MakeManagers<AccountSystem, PveSystem, PvpSystem, ItemSystem, BattleSystem>(*root);
        players = PlayerSystem::Instance;
        pve = PveSystem::Instance;
        accounts = AccountSystem::Instance;
        // This id defines the player's own rows: a season rank row with uid 7 shows the replay
        // button, while uids 8 and 9 do not.
        accounts->m_user_id = 7;
        players->m_player = std::make_unique<PlayerModel>();
        record = std::make_shared<S::player::Player>();
        record->personal(std::make_shared<S::player::Personal>());
        // The player model and the fixture share this record, so a season written later through
        // SetSeasonEnd is what the windows read, without setting the player again.
        players->m_player->playerData = record;
        // A fixed clock makes times left and times ago exact; tests place season ends and run
        // times relative to it.
        GameTime::SetGameSystemTime(1'000'000);
    }
    // This body runs before the members are destroyed, so the tables are already released while
    // the kit still holds its panels. Tearing down a panel must therefore not look anything up in
    // the configuration.
    ~RankWindows() override {
        Setting::ResetDefaults();
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }
    // Replaces all stars by count entries of one star each under distinct keys, so the total is
    // exactly count: SetStars(4) reads as "4/6 stars" on the second step.
    void SetStars(int32_t count) {
        pve->PveStars.clear();
        for (int32_t i = 0; i < count; ++i) pve->PveStars.insert({5000 + i, 1});
    }
    // Overwrites the season stored under key 2, so a second call moves the end instead of adding
    // another season. The end is an absolute game time in seconds, not a duration.
    void SetSeasonEnd(int64_t end) {
        auto season = std::make_shared<S::player::Season>();
        season->type(2);
        season->end_time(end);
        record->personal()->mutable_seasons()[2] = season;
    }
    // Delivers a ranking page directly to the handler, as if the server had answered. The total
    // equals the number of rows passed, so the page is the whole ranking and the list has no
    // further rows to fetch. The size has to be read before the rows are moved into the response.
    void Reply(int32_t level, std::vector<std::shared_ptr<S::pvp::PveBranchRank>> rows, int64_t page = 1) {
        S::GetPveBranchRank::response r;
        r.pve_level(level);
        r.page(page);
        r.rank_num(static_cast<int64_t>(rows.size()));
        r.rank_player(std::move(rows));
        pve->SCGetPveBranchRank(r);
    }
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    // Counts messages with this tag since the fixture was built and is never reset, so the
    // expectations in a test are running totals, not the number sent since the last check.
    size_t Sent(int32_t tag) const {
        size_t n = 0;
        for (const auto& s : kit.sink().sent) n += s.tag == tag;
        return n;
    }
    // Opens the host panel on first use only and steps once so the row is live; later calls return
    // components of the same open panel. The name has to be one of the children registered on the
    // Rank panel, because the lookup result is used without a null check.
    template <class T>
    T* Row(const std::string& name) {
        if (!UIManager::IsOpened(UIPanel::Rank)) {
            kit.Open(UIPanel::Rank);
            kit.Step();
        }
        return kit.Find("Rank/" + name)->GetComponent<T>();
    }
    PveBranchController* Branch() const { return UIManager::Instance->GetUI<PveBranchController>(UIPanel::PveBranch); }

    mutable testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    PlayerSystem* players = nullptr;
    PveSystem* pve = nullptr;
    AccountSystem* accounts = nullptr;
    std::shared_ptr<S::player::Player> record;
};

// ---- the crystal window ----

TEST_F(RankWindows, TheCrystalWindowShowsOneBarPerStepAndGreysTheStepsOutOfReach) {
    // Four stars lie between the two thresholds of 3 and 6, so one window shows both a step that
    // can be claimed and one that cannot.
    SetStars(4);
    ASSERT_NE(kit.Open(UIPanel::PveCrystal, {std::any(int32_t{103})}), nullptr);
    kit.Step();
    EXPECT_TRUE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_1"));
    EXPECT_TRUE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_2"));
    EXPECT_FALSE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_3"));
    EXPECT_EQ(kit.TextOf("PveCrystal/Window/Bars/PveCrystal_2/Star"), "4/6 stars");
    // Step 2 needs 6 stars: grey, and a tap does nothing.
    EXPECT_FALSE(
        kit.Find("PveCrystal/Window/Bars/PveCrystal_2/ButtonGet")->GetComponent<engine::Button>()->IsInteractable());
    kit.Click("PveCrystal/Window/Bars/PveCrystal_2/ButtonGet");
    EXPECT_FALSE(pve->HasReceivedCrystal(1031, 2));
    EXPECT_EQ(Sent(175), 0u);
    // Step 1 is received; the window stays open and the button goes.
    ASSERT_TRUE(kit.Click("PveCrystal/Window/Bars/PveCrystal_1/ButtonGet"));
    // No reply has been delivered, so the step is marked as received by the tap itself, together
    // with sending the request. The grey step above did neither.
    EXPECT_TRUE(pve->HasReceivedCrystal(1031, 1));
    EXPECT_EQ(Sent(175), 1u);
    EXPECT_FALSE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_1/ButtonGet"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PveCrystal));

    // Opened again, the received step shows no button.
    int32_t redrawn = 0;
    // Subscribed only after the claim, so the level seen here comes from closing the window and
    // not from receiving the step.
    pve->on_pve_changed.Add([&](int32_t level) { redrawn = level; });
    kit.Close(UIPanel::PveCrystal);
    EXPECT_EQ(redrawn, 103) << "closing redraws the level on the map";
    kit.Open(UIPanel::PveCrystal, {std::any(int32_t{103})});
    kit.Step();
    EXPECT_FALSE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_1/ButtonGet"));
    EXPECT_TRUE(kit.IsActive("PveCrystal/Window/Bars/PveCrystal_2/ButtonGet"));
}

TEST_F(RankWindows, ReceivingTheLastStepGivesWayToTheBranchWindowOfTheLevelPlusTenThousand) {
    SetStars(6);
    // Step 1 is marked beforehand, which leaves step 2 as the last open one. Claiming it must
    // close this window and open the branch window for 103 + 10000 = 10103; in the previous test a
    // step remained, so the window stayed.
    pve->PveCrystal[1031].AddTag(modes::CrystalBit(1));
    kit.Open(UIPanel::PveCrystal, {std::any(int32_t{103})});
    kit.Step();
    ASSERT_TRUE(kit.Click("PveCrystal/Window/Bars/PveCrystal_2/ButtonGet"));
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PveCrystal));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::PveBranch));
    EXPECT_EQ(Branch()->m_pve_id, 10103);
    EXPECT_EQ(Branch()->m_pve_level, 10103);
    EXPECT_EQ(Sent(156), 1u) << "the branch window asks for page 1";
}

// ---- the branch window ----

TEST_F(RankWindows, TheWaveBarPlacesEachRewardAtItsShareOfTheLargestWave) {
    // The icons are placed when the window opens, before any reply. The largest wave, 20, is the
    // full length of the bar, so wave 5 sits at 5/20 = 0.25 and wave 10 at 0.5 between the left
    // and right markers. With no wave reached, each icon shows its not-yet-received state.
    kit.Open(UIPanel::PveBranch, {std::any(int32_t{10103})});
    kit.Step();
    PveBranchController* window = Branch();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_slider_wave_reward->value(), 0.f);
    const float left = window->m_tf_slider_l->transform()->localPosition().x;
    const float right = window->m_tf_slider_r->transform()->localPosition().x;
    ASSERT_EQ(window->m_wave_rewards.size(), 3u);
    for (auto [wave, share] : {std::pair{5, 0.25f}, {10, 0.5f}, {20, 1.f}}) {
        PveBranchRewardIcon* icon = window->m_wave_rewards.at(wave);
        EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, left + (right - left) * share) << wave;
        EXPECT_TRUE(icon->m_obj_unget->gameObject()->activeSelf()) << wave;
        EXPECT_FALSE(icon->m_obj_get->gameObject()->activeSelf()) << wave;
    }
    EXPECT_EQ(window->m_wave_rewards.at(20)->m_text_reward_name->text(), "Wave 20 prize");
    EXPECT_EQ(kit.TextOf("PveBranch/Name"), "The Branch");

    // A level without wave rewards: an empty bar and no icons.
    kit.Close(UIPanel::PveBranch);
    kit.Open(UIPanel::PveBranch, {std::any(int32_t{10104})});
    kit.Step();
    // The same controller is used again after the reopening, so this also checks that the three
    // icons of level 10103 were dropped and not carried over to a level without rewards.
    EXPECT_EQ(window->m_slider_wave_reward->value(), 0.f);
    EXPECT_TRUE(window->m_wave_rewards.empty());
}

TEST_F(RankWindows, TheTopPlayerAndTheListComeWithTheReplyForTheWindowsLevel) {
    kit.Open(UIPanel::PveBranch, {std::any(int32_t{10103})});
    kit.Step();
    // A reply for another level leaves the window alone, though it takes the single callback:
    // the window hears of its level after it asked again.
    Reply(10104, {BranchRow(1, 8, "Elsewhere")});
    EXPECT_EQ(kit.TextOf("PveBranch/Top/Name"), "");
    kit.Close(UIPanel::PveBranch);
    kit.Open(UIPanel::PveBranch, {std::any(int32_t{10103})});
    kit.Step();
    // The rows come in reverse order on purpose: the top player must be picked by rank 1, not by
    // being first in the reply.
    Reply(10103, {BranchRow(2, 9, "Second"), BranchRow(1, 8, "First")});
    kit.Step();
    EXPECT_EQ(kit.TextOf("PveBranch/Top/Name"), "First");
    EXPECT_EQ(Branch()->TopPlayerFaceIcon->spriteName(), "icon_14001");
    EXPECT_EQ(Branch()->TopPlayerFaceFrame->spriteName(), "icon_15001");
    // The list asked for its first page; that page arrives with two rows.
    EXPECT_EQ(Sent(156), 3u);
    Reply(10103, {BranchRow(2, 9, "Second"), BranchRow(1, 8, "First")});
    kit.Step();
    EXPECT_FALSE(kit.IsActive("PveBranch/NoRecords"));
    EXPECT_EQ(Branch()->rankEndlessSourceMrg->GetTotalItemCount(), 2);

    // An empty season shows the no-records marker.
    pve->ClearRank(10103);
    Reply(10103, {});
    kit.Step();
    EXPECT_TRUE(kit.IsActive("PveBranch/NoRecords"));
}

TEST_F(RankWindows, TheFightAsksUnderTwoMinutesLeftAndOpensTheLevelWindowOtherwise) {
    auto* level = UIManager::Instance->GetUI<LevelWindow>(UIPanel::Pve);
    ASSERT_NE(level, nullptr);
    // The limit is strict: 119 seconds left brings up the question, shown as 119 / 60 = 1 whole
    // minute, while 120 seconds, tried further down, opens the level window at once. Until OK is
    // tapped, the level window must not have opened.
    SetSeasonEnd(GameTime::GameSystemTime() + 119);
    kit.Open(UIPanel::PveBranch, {std::any(int32_t{10103})});
    kit.Step();
    ASSERT_TRUE(kit.Click("PveBranch/ButtonFight"));
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "1 min left");
    EXPECT_TRUE(level->opens.empty());
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonOK"));
    kit.Step();
    ASSERT_EQ(level->opens.size(), 1u);

    SetSeasonEnd(GameTime::GameSystemTime() + 120);
    kit.Close(UIPanel::Pve);
    ASSERT_TRUE(kit.Click("PveBranch/ButtonFight"));
    kit.Step();
    ASSERT_EQ(level->opens.size(), 2u);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // The fight is passed on by the branch level 10103, not by the check point row's id 11031, and
    // as an endless battle.
    const auto opened = testsupport::OpenedArgs<PveArgs>(level->opens.back());
    EXPECT_EQ(opened.type, table::BattleType::Endless);
    EXPECT_EQ(opened.checkPoint, 10103);
}

TEST_F(RankWindows, TheLevelWindowsSectionDrawsTheGlobalListAndNeverAsksFriendsForAnUnboundAccount) {
    PveBranch* section = Row<PveBranch>("Section");
    section->Init(10103);
    kit.Step();
    EXPECT_EQ(Sent(156), 1u);
    EXPECT_EQ(Sent(162), 0u) << "not bound to a platform account";
    EXPECT_TRUE(section->m_toggle_global->isOn());
    Reply(10103, {BranchRow(1, 8, "First"), BranchRow(2, 9, "Second")});
    kit.Step();
    // The section keeps its row objects in m_rows and hides them when a list has nothing to show,
    // which is why row 0 can still be read after the switch to the friends' list.
    ASSERT_EQ(section->m_rows.size(), 2u);
    EXPECT_EQ(section->m_rows[1]->m_text_name->text(), "Second");
    EXPECT_FALSE(section->m_obj_no_rep->gameObject()->activeSelf());
    // The friends' list has nothing for an unbound account: no rows, the marker.
    section->m_toggle_friends->SetIsOn(true);
    EXPECT_FALSE(section->m_rows[0]->gameObject()->activeSelf());
    EXPECT_TRUE(section->m_obj_no_rep->gameObject()->activeSelf());
    EXPECT_EQ(Sent(162), 0u);
    // Cached now: a second Init asks for nothing.
    section->Init(10103);
    EXPECT_EQ(Sent(156), 1u);
}

// ---- rows ----

TEST_F(RankWindows, ARecordedRunShowsHowLongAgoItWasPlayedAndItsHero) {
    PveRank* row = Row<PveRank>("Run");
    const int64_t now = GameTime::GameSystemTime();
    struct Case {
        int64_t ts;
        const char* text;
    };
    // 90 seconds round down to one minute, and a run dated in the future counts as 0 seconds.
    // INT64_MIN is capped at 2147483647 seconds: 24855 days take 2147472000, and the remaining
    // 11647 seconds are 3 whole hours, hence "24855D03h".
    for (const Case& c : {Case{now - 90, "1m ago"}, Case{now - 30, "30s ago"}, Case{now + 5, "0s ago"},
                          Case{INT64_MIN, "24855D03h ago"}, Case{INT64_MAX, "0s ago"}}) {
        auto run = std::make_shared<S::pvp::PveRank>();
        run->ts(c.ts);
        run->player(RankedPlayer(9, "Runner"));
        run->battle_log(Log(Setting::RepVersion()));
        row->InitIcon(run, 1, nullptr);
        EXPECT_EQ(row->m_text_login_time->text(), c.text) << c.ts;
    }
    EXPECT_EQ(row->ImageHeroSkin->spriteName(), "skin_picture");
    EXPECT_EQ(row->ImageHead->spriteName(), "icon_14001");
    // The gap between these two extremes does not fit in 64 bits, so a plain subtraction would
    // overflow before the cap could apply.
    EXPECT_EQ(rankrow::AgoText(INT64_MAX, INT64_MIN), "24855D03h ago") << "clamped to INT32_MAX, never cut";

    // The host hears of a selection only when the toggle turns on.
    int selected = 0;
    // Binding the same run again with a callback replaces the null one of the loop above. Turning
    // the toggle off must stay silent, so on and off together count as one selection.
    row->InitIcon(row->m_rank, 1, [&](PveRank*) { ++selected; });
    row->ShowDetailToggle->SetIsOn(true);
    row->ShowDetailToggle->SetIsOn(false);
    EXPECT_EQ(selected, 1);

    // A run without a main hero hides the hero's pictures and draws the rest.
    auto plain = std::make_shared<S::pvp::PveRank>();
    plain->player(RankedPlayer(9, "No Hero"));
    plain->battle_log(Log(Setting::RepVersion(), false));
    row->InitIcon(plain, 1, nullptr);
    EXPECT_FALSE(row->ImageHeroSkin->gameObject()->activeSelf());
    EXPECT_FALSE(row->heroQualityImage->gameObject()->activeSelf());
    EXPECT_EQ(row->m_text_name->text(), "No Hero");
}

TEST_F(RankWindows, SeasonRankRowsShowBadgesForTheTopThreeAndAReplayOnlyOnTheOwnRow) {
    PveBranchRank* row = Row<PveBranchRank>("Row");
    struct Case {
        int64_t place, uid;
        const char* badge;
        const char* number;
        bool replay;
    };
    // The uid alone decides the replay button: place 2 has it because uid 7 is the signed-in
    // account. An empty badge string stands for no badge, and then the place is written as a
    // number instead.
    for (const Case& c : {Case{1, 8, "top1", "", false}, Case{2, 7, "top2", "", true}, Case{3, 9, "top3", "", false},
                          Case{4, 9, "", "4", false}}) {
        row->InitIcon(BranchRow(c.place, c.uid, "Someone"), 2);
        EXPECT_EQ(row->m_image_top->gameObject()->activeSelf(), *c.badge != 0) << c.place;
        if (*c.badge) {
            EXPECT_EQ(row->m_image_top->spriteName(), c.badge);
        }
        EXPECT_EQ(row->m_text_rank->text(), c.number) << c.place;
        EXPECT_EQ(row->m_button_rep->gameObject()->activeSelf(), c.replay) << c.place;
    }
    // The recorded line-up: the main hero's icon and level, a god tower, then a tower per
    // level-raising tech of a recorded tower's type (an id the tables lack left out, a tech
    // without a row skipped).
    auto lineUp = BranchRow(6, 9, "Builder");
    auto god = std::make_shared<S::rep::Hero>();
    god->id(1002);
    god->level(3);
    lineUp->battle_log()->mutable_heros().push_back(god);
    lineUp->battle_log()->towers({10101, 99999});
    for (auto [type, level] : {std::pair{11, 4}, std::pair{77, 2}}) {
        auto tech = std::make_shared<S::rep::Tech>();
        tech->type(type);
        tech->level(level);
        lineUp->battle_log()->mutable_techs().push_back(tech);
    }
    row->InitIcon(lineUp, 2);
    EXPECT_EQ(row->m_icon_hero->spriteName(), "hero_1001");
    EXPECT_EQ(row->m_text_hero_level->text(), "5");
    std::vector<std::string> units;
    // The cells are siblings of the rankUnit template, under the same parent. The loop has to skip
    // the template itself and the inactive cells, or they would be counted as part of the line-up.
    const engine::Transform* lineUpRoot = row->rankUnit->transform()->parent();
    for (int32_t i = 0; i < lineUpRoot->childCount(); ++i) {
        engine::Transform* child = lineUpRoot->GetChild(i);
        auto* unit = child->gameObject()->GetComponent<RankUnit>();
        if (unit == row->rankUnit.get() || !child->gameObject()->activeSelf()) continue;
        units.push_back(unit->heroGo->activeSelf() ? unit->heroIconImage->spriteName()
                                                   : unit->towerIconImage->spriteName());
    }
    // Heroes come before towers. The main hero is absent because it has its own icon and level
    // text on the row, checked just above.
    EXPECT_EQ(units, (std::vector<std::string>{"hero_1002", "tower_101"}));
    const auto shownUnits = [&] {
        int32_t n = 0;
        for (int32_t i = 0; i < lineUpRoot->childCount(); ++i)
            n += lineUpRoot->GetChild(i)->gameObject()->activeSelf() &&
                 lineUpRoot->GetChild(i)->gameObject() != row->rankUnit->gameObject();
        return n;
    };
    // A run without a main hero shows no line-up, its other heroes and towers included.
    auto noMain = BranchRow(6, 9, "Builder");
    noMain->battle_log(Log(Setting::RepVersion(), false));
    noMain->battle_log()->mutable_heros().push_back(god);
    noMain->battle_log()->towers({10101});
    row->InitIcon(noMain, 2);
    kit.Step();  // the earlier cells go at the frame's end
    EXPECT_EQ(shownUnits(), 0);

    // The own row's replay of another version shows the tip and asks nothing.
    auto old = BranchRow(5, 7, "Me");
    // The uid is 7, so the button is the player's own and only the version stands in the way:
    // first the tip with nothing sent, then, with a current log, exactly one request.
    old->battle_log(Log("not-this-version"));
    row->InitIcon(old, 2);
    row->OnclickReplay();
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Old replay"});
    EXPECT_EQ(Sent(117), 0u);
    row->InitIcon(BranchRow(5, 7, "Me"), 2);
    row->OnclickReplay();
    EXPECT_EQ(Sent(117), 1u);
}

TEST_F(RankWindows, RewardIconsNameTheirRangeAndMarkTheWavesTheLadderReached) {
    EndLessRewardIcon* reward = Row<EndLessRewardIcon>("Range");
    // Reward 2 spans ranks 4 to 10, and the caption puts the upper bound first; reward 1 has equal
    // bounds and uses the single-place text.
    reward->Init(2);
    EXPECT_EQ(reward->Text_Name->text(), "10-4");
    reward->Init(1);
    EXPECT_EQ(reward->Text_Name->text(), "No. 1");

    Ladder ladder;
    ladder.wave = 12;
    pve->m_ladder_view.Set(&ladder);
    EndLessRankRewardIcon* wave = Row<EndLessRankRewardIcon>("Wave");
    // Reaching the exact wave counts: with the ladder at 12, the icons for 12 and 5 are marked and
    // the one for 13 is not. Wave 5 comes last, so the caption checked after the loop is its own.
    for (auto [at, reached] : {std::pair{12, true}, {13, false}, {5, true}}) {
        wave->Init(1, 30, at);
        EXPECT_EQ(wave->Obj_Reach->gameObject()->activeSelf(), reached) << at;
    }
    EXPECT_EQ(wave->Text_Wave->text(), "Wave 5");
    // The manager holds a plain pointer to a local object, so it must be cleared before the ladder
    // goes out of scope.
    pve->m_ladder_view.Set(nullptr);
}

TEST_F(RankWindows, DungeonRowsShowTheirPlaceAndReplayOnlyTheirOwnVersion) {
    DungenRank* row = Row<DungenRank>("Dungeon");
    auto record = std::make_shared<S::pvp::DungenRank>();
    record->player(RankedPlayer(9, "Delver"));
    record->wave(12);
    record->score(340);
    record->battle_log(Log("not-this-version"));
    // The place is passed in beside the record, so one record can be drawn at different places.
    // Places 1 to 3 show a badge and hide the number, place 4 the reverse. This local record also
    // hides the fixture's member of the same name.
    for (int32_t place : {1, 2, 3, 4}) {
        row->InitIcon(record, 7, place, nullptr);
        const bool badge = place < 4;
        EXPECT_EQ(row->RankIcon->gameObject()->activeSelf(), badge) << place;
        EXPECT_EQ(row->RankText->gameObject()->activeSelf(), !badge) << place;
        if (badge) {
            EXPECT_EQ(row->RankIcon->spriteName(), "top" + std::to_string(place));
        }
    }
    EXPECT_EQ(row->RankText->text(), "4");
    EXPECT_EQ(row->m_wave_text->text(), "12");
    Screen battle;
    row->InitIcon(record, 7, 4, &battle);
    row->OnclickReplay();
    EXPECT_EQ(RedTips(), std::vector<std::string>{"Old replay"});
    EXPECT_EQ(Sent(117), 0u);
    EXPECT_EQ(battle.cleaned, 0) << "nothing is torn down for a replay that cannot play";
    // Inside a battle, the running one is cleaned up before the log is asked for.
    record->battle_log(Log(Setting::RepVersion()));
    row->OnclickReplay();
    EXPECT_EQ(battle.cleaned, 1);
    EXPECT_EQ(Sent(117), 1u);
}

TEST_F(RankWindows, AnExpandedDungeonRowStaysExpandedWhenScrolledOutAndBack) {
    auto* recycle = Row<engine::RecycleListView>("DungeonList");
    S::GetDungenRank::response page;
    page.page(1);
    page.rank_num(20);
    std::vector<std::shared_ptr<S::pvp::DungenRank>> rows;
    for (int i = 0; i < 20; ++i) {
        auto r = std::make_shared<S::pvp::DungenRank>();
        r->player(RankedPlayer(100 + i, "P" + std::to_string(i)));
        r->battle_log(Log(Setting::RepVersion()));
        rows.push_back(r);
    }
    page.rank(rows);
    RankDungenSourceMgr source;
    LoopListView view;
    // The view is attached to its source before the page is delivered, so the arriving rows reach
    // a list that is already listening. All 20 rows come in this one page.
    view.Init(recycle, &source);
    pve->SCGetDungenRank(page);
    kit.Step();
    engine::ListItem* fifth = recycle->GetShownItemByItemIndex(4);
    ASSERT_NE(fifth, nullptr);
    fifth->gameObject()->GetComponent<DungenRank>()->ExpandToggle->SetIsOn(true);
    // The expanded state is kept in the source's data, not in the cell. Cells are reused while
    // scrolling, so a state held only by the widget would be lost or turn up on another row.
    EXPECT_TRUE(source.m_datas[4].IsExpand);
    recycle->MovePanelToItemIndex(19);
    kit.Step();
    EXPECT_EQ(recycle->GetShownItemByItemIndex(4), nullptr) << "scrolled out";
    recycle->MovePanelToItemIndex(0);
    kit.Step();
    fifth = recycle->GetShownItemByItemIndex(4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(fifth->gameObject()->GetComponent<DungenRank>()->ExpandToggle->isOn());
    // The toggle alone is not enough: the rebuilt cell must also take the expanded height again,
    // or the rows below would overlap it.
    EXPECT_FLOAT_EQ(fifth->CachedRectTransform()->rect().height, DungenRank::ExpandHeight);
    EXPECT_FALSE(source.m_datas[5].IsExpand);
}

}  // namespace

// The profile request raises the waiting overlay, and it is the arrival of the reply that takes it
// down, not its content. The response here is default-built and carries no player; if the handler
// returned early on that, the overlay would stay up.
TEST_F(RankWindows, ARowsProfileButtonWaitsBehindTheOverlayUntilAnyReplyEvenOneWithoutThePlayer) {
    PveBranchRank* row = Row<PveBranchRank>("Row");
    row->InitIcon(BranchRow(4, 9, "Someone"), 2);
    row->OnclickIcon();
    EXPECT_EQ(Sent(127), 1u);
    EXPECT_TRUE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
    players->SCGetPlayerInfo(S::GetPlayerInfo::response{});
    EXPECT_FALSE(kit.IsActive("UIRoot/SortedPanel/Waiting"));
}
