// The PvP prepare and pairing panels on the panel kit among the real managers (the sample tables,
// player and configuration script, the PvP manager, the line-up manager): the cards, the monster
// icons of the match map, the countdown and its automatic ready, the ready checks in order and
// what 102 and 203 carry, the ready notices; the pairing panel's sides and loading tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Paths.h"
#include "engine/Web.h"
#include "player/CardSetSystem.h"
#include "player/panels/EditTeam.h"
#include "protocol/battle/battlefield.h"
#include "protocol/battle/pvp_match.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/PvpPairController.h"
#include "pvp/panels/PvpPrepareController.h"
#include "screens/heroes/HeroScreensFixture.h"
#include "support/ClientParts.h"
#include "support/TempFolder.h"
#include "tutorial/GuideManager.h"

namespace {

namespace S = SprotoType;
// The panel shows the entry with this uid on the Player1 card and the other entry on Player2,
// whatever order the battlefield holds them in.
constexpr int64_t kOwn = 4242;  // the fixture's player
constexpr int64_t kOther = 77;

// A base class of its own because bases are built in the order they are listed: the folder must
// exist before HeroScreensFixture runs the set-up lambda that asks for its path. As a plain member
// of the test class it would be created too late. It is also destroyed after the fixture.
struct PrepareFolders {
    testsupport::TempFolder saves;
};

// A nonzero ready stands for a player who had already pressed ready when the battlefield arrived.
// Both players get the same portrait and frame, so the cards are told apart by name and medal.
std::shared_ptr<S::pvp::PvpUserInfo> PrepareUser(int64_t uid, const std::string& name, int64_t medal,
                                                 int64_t ready = 0) {
    auto user = std::make_shared<S::pvp::PvpUserInfo>();
    user->uid(uid);
    user->name(name);
    user->medal(medal);
    user->head_portrait(14001);
    user->head_frame(15001);
    user->ready(ready);
    return user;
}

class PvpPrepareTest : private PrepareFolders, public screenstest::HeroScreensFixture {
protected:
    // The lambda runs while the fixture base is still being built. It sets the paths first, then
    // makes the managers, then registers the panel templates, so that each step finds what it
    // depends on.
    PvpPrepareTest()
        : HeroScreensFixture([this](testsupport::PanelKit& kit) {
              engine::Paths::SetStreamingAssetsPath(SAMPLE_DATA_DIR);
              engine::Paths::SetPersistentDataPath(saves.Path());
              testsupport::MakeManagers<ResManager, SaveManager, GuideManager, PvpSystem>(*kit.root());
              PanelTemplates::Register<PvpPrepareController>();
              PanelTemplates::Register<PvpPairController>();
              PanelTemplates::Register<WinTwoButtonController>();
          }) {
        // A static switch that keeps guides out of these tests; the destructor turns it back.
        Setting::CloseGuide = true;
        pvp = PvpSystem::Instance;
        // Set here, not in the registering lambda: this class's members are initialised after it ran.
        guides = GuideManager::Instance;
        prepare = Panel<PvpPrepareController>();
    }
    // Settings, web state and paths are static and would leak into the next test. This body runs
    // before the base classes are destroyed, so the temp folder still exists while the web layer
    // shuts down.
    ~PvpPrepareTest() override {
        Setting::CloseGuide = false;
        engine::Web::Shutdown();
        engine::Paths::SetStreamingAssetsPath("");
        engine::Paths::SetPersistentDataPath("");
    }

    // Puts the match straight into the PvP system, where the panel looks when it opens, so a test
    // calls this before Open(). With withOwn false the battlefield holds only the rival.
    void Field(int64_t ownReady = 0, bool withOwn = true) {
        auto field = std::make_shared<S::pvp::BattleField>();
        field->bf_id("bf1");
        field->map_id("map3001.Text");
        if (withOwn) field->mutable_user_info()[kOwn] = PrepareUser(kOwn, "me", 420, ownReady);
        field->mutable_user_info()[kOther] = PrepareUser(kOther, "rival", 380);
        pvp->m_battle_field = field;
    }
    // Opens and waits for the map and the line-up. The map file is read off the main thread, later
    // on a busy machine: the wait is in real time, in frames of no game time so that the countdown
    // stands still meanwhile.
    void Open() {
        kit.Open(UIPanel::PvpPrepare);
        kit.Step();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Gives up after ten real seconds without failing, leaving m_map_info null, so a test that
        // depends on the map should check it first.
        while (!prepare->m_map_info && std::chrono::steady_clock::now() < limit) {
            kit.Step(1, 0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One frame of normal length, so that the panel can show what the loaded map brought.
        kit.Step();
    }
    static std::string P(std::string_view path) { return "UIRoot/UIpanel/PvpPrepare/Window/" + std::string(path); }
    // A reference to the panel's live line-up: changes take effect at the next ready check, and a
    // test that wants the old state back has to copy it first.
    EditTeam::TeamData& Team() { return *prepare->m_edit_team->teamData; }
    // Everything sent with this tag since the fixture was built, so the counts in a test add up.
    size_t Count(int32_t tag) { return Sent(tag).size(); }
    // The cast lets a test alter the loaded rows in place, and the panels then read the altered
    // values. Change them before the panel uses them.
    table::Config& Tables() { return const_cast<table::Config&>(*ResManager::Config); }

    GuideManager* guides = nullptr;
    PvpSystem* pvp = nullptr;
    PvpPrepareController* prepare = nullptr;
};

TEST_F(PvpPrepareTest, OpensOnTheBattlefieldWithBothCardsTheMapsMonstersAndTheDefaultLineUp) {
    Field();
    Open();
    ASSERT_TRUE(prepare->m_map_info);
    EXPECT_EQ(kit.TextOf(P("Player1/Name")), "me");
    EXPECT_EQ(kit.TextOf(P("Player1/Medal")), "420");
    EXPECT_EQ(kit.TextOf(P("Player2/Name")), "rival");
    EXPECT_TRUE(kit.IsActive(P("Player1/Wait")));
    EXPECT_FALSE(kit.IsActive(P("Player1/Ready")));
    EXPECT_TRUE(kit.IsActive(P("ButtonFight")));
    EXPECT_FALSE(kit.IsActive(P("ButtonWait")));
    EXPECT_FALSE(kit.IsActive(P("Loading")));
    EXPECT_TRUE(kit.IsActive(P("Time")));
    EXPECT_FALSE(prepare->m_monster_icons.empty());
    EXPECT_TRUE(prepare->m_edit_team->Inited());
    EXPECT_EQ(Team().HeroId, 1001);
    // The server's ready notices mark the card of their uid.
    S::PvpReadyNotify::request ready;
    // The rival's notice comes first, and the own card must stay unmarked until its own uid
    // arrives, which shows that the uid picks the card.
    ready.uid(kOther);
    pvp->SCPvpReadyNotify(ready);
    EXPECT_TRUE(kit.IsActive(P("Player2/Ready")));
    EXPECT_FALSE(kit.IsActive(P("Player1/Ready")));
    ready.uid(kOwn);
    pvp->SCPvpReadyNotify(ready);
    EXPECT_TRUE(kit.IsActive(P("Player1/Ready")));
}

TEST_F(PvpPrepareTest, MonstersSharingAWaveOrAPictureGiveOneIcon) {
    Field();
    Open();
    // Returns a reference into the loaded table, so assigning to it changes what the panel reads.
    // The id must be present, since the search result is dereferenced directly.
    const auto Row = [this](int32_t id) -> table::MonsterDefine& {
        auto& rows = Tables().Monster;
        return *std::find_if(rows.begin(), rows.end(), [id](const table::MonsterDefine& m) { return m.id == id; });
    };
    Row(5002).Icon = Row(5001).Icon;  // 5002 drawn as 5001
    auto map = std::make_shared<MapInfo>();
    // Three waves name five monsters but only three different ids. As 5002 now shares the picture
    // of 5001, two icons remain: 5001 and 5003.
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{5001, 5003}, {5003, 5002}, {5001}}) {
        SheetInfo sheet;
        sheet.MonsterID = ids;
        map->MapEnemyInfos->EnemyInfoList.push_back(sheet);
    }
    // Calls the panel's load callback again with the handmade map. Open() already filled the icons
    // from the real one, so finding exactly two also shows that the earlier set was replaced.
    prepare->OnLoadMapInfo(map, std::make_shared<MapInfo>());
    kit.Step();
    std::vector<std::string> icons;
    // The icons are keyed by picture name and not by monster id, which is what merges different
    // monsters drawn alike.
    for (const auto& [picture, icon] : prepare->m_monster_icons) icons.push_back(picture);
    EXPECT_EQ(icons, (std::vector<std::string>{"Icon_Monster_5001", "Icon_Monster_5003"}));
    EXPECT_EQ(ActiveChildren(P("Monsters")), 2);
}

TEST_F(PvpPrepareTest, TheCountdownShowsZeroForItsLastSecondAndReadiesOnTheFirstFrameBelowZero) {
    Field();
    Open();
    // Frames of an eighth of a second, which the float countdown subtracts exactly.
    prepare->TimeLeft = 0.875f;
    // Shorter than one frame, so the text is refreshed on the next step. By then 0.875 - 0.125 =
    // 0.75 seconds are left, which shows as 0.
    prepare->SecondTime = 0.01f;
    kit.Step(1, 0.125);
    EXPECT_EQ(kit.TextOf(P("Time")), Common::TimeShow(0, false));
    EXPECT_EQ(Count(203), 0u);
    kit.Step(5, 0.125);  // 0.125 s left
    EXPECT_EQ(Count(203), 0u);
    kit.Step(1, 0.125);  // 0 s: not below yet
    EXPECT_EQ(Count(203), 0u);
    // The countdown goes from 0 to -0.125 here. Only a value below zero triggers the ready, which
    // sends the line-up (102) along with it.
    kit.Step(1, 0.125);
    EXPECT_EQ(Count(203), 1u);
    EXPECT_EQ(Count(102), 1u);
    EXPECT_TRUE(prepare->DoOnce);
    EXPECT_TRUE(kit.IsActive(P("ButtonWait")));
    EXPECT_FALSE(kit.IsActive(P("ButtonFight")));
    // The time stays below zero in all these frames, so without the DoOnce mark each of them would
    // send another ready.
    kit.StepSeconds(3);
    EXPECT_EQ(Count(203), 1u) << "the countdown acts once";
}

TEST_F(PvpPrepareTest, TheReadyChecksGoInOrderAndReadySendsTheLineUpThenTheReady) {
    Field();
    Open();
    // The sample's Default line-up leaves its main hero's god-tower slots empty: without them it
    // is a full one.
    EditTeam::TeamData full = Team();
    // The check compares the god towers present with this total, so setting the total to the
    // number present leaves no slot open.
    full.TotalGodTowerCount = static_cast<int32_t>(full.GodTowers.size());
    // A case breaks one thing in a full line-up and names the one answer expected, either a red
    // tip or a dialog.
    struct Case {
        const char* name;
        std::function<void(EditTeam::TeamData&)> change;
        const char* tip;     // red tip, or ""
        const char* dialog;  // the dialog's info, or ""
    };
    const Case cases[] = {
        {"no main hero", [](EditTeam::TeamData& t) { t.HeroId = 0; }, "Battle_NeedMainHero", ""},
        {"an empty tower slot", [](EditTeam::TeamData& t) { t.Towers.pop_back(); }, "", "Battle_NeedTower"},
        {"an empty god-tower slot",
         [](EditTeam::TeamData& t) {
             // One slot and no god tower to fill it, so exactly one is missing, whatever the
             // sample line-up had.
             t.TotalGodTowerCount = 1;
             t.GodTowers.clear();
         },
         "", "Battle_NeedOtherHero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the full line-up again, so that the damage done by the previous
        // one cannot trigger an earlier check.
        Team() = full;
        c.change(Team());
        // Counted before the click, so that a tip left by an earlier case cannot pass for a new
        // one.
        const size_t tips = RedTips().size();
        ASSERT_TRUE(kit.Click(P("ButtonFight")));
        kit.Step();
        // No case may send a ready, and the count is never reset, so the single 203 expected after
        // the loop belongs to the full line-up.
        EXPECT_EQ(Count(203), 0u);
        if (*c.tip) {
            ASSERT_GT(RedTips().size(), tips);
            EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get(c.tip));
        }
        auto* dialog = Panel<WinTwoButtonController>();
        // Checked in both directions: a case with a red tip must not open the dialog either.
        EXPECT_EQ(UIManager::IsOpened(UIPanel::WinTwoButton), *c.dialog != 0);
        if (*c.dialog) {
            // The dialog's arguments hold text keys, while a red tip arrives already localized;
            // hence the plain comparison here and the lookup above.
            EXPECT_EQ(dialog->args.info, c.dialog);
            EXPECT_EQ(dialog->args.ok_text, "Battle_Prepare2");
            EXPECT_EQ(dialog->args.cancel_text, "Battle_Prepare1");
            // Closed without confirming, since OK would ready with the incomplete line-up. The
            // next case needs to start with no dialog open.
            UIManager::Close(UIPanel::WinTwoButton);
            kit.Step();
        }
    }
    Team() = full;
    ASSERT_TRUE(kit.Click(P("ButtonFight")));
    kit.Step();
    ASSERT_EQ(Count(102), 1u);
    ASSERT_EQ(Count(203), 1u);
    // 102 stores the edited line-up as line-up 1, 203 describes it with the main hero first.
    EXPECT_NE(Sent(102)[0].find("id:1;"), std::string::npos) << Sent(102)[0];
    EXPECT_NE(Sent(102)[0].find("1001"), std::string::npos) << Sent(102)[0];
    EXPECT_NE(Sent(203)[0].find("1001"), std::string::npos) << Sent(203)[0];
    EXPECT_NE(Sent(203)[0].find("main:1;"), std::string::npos) << Sent(203)[0];
    // Readying also writes the edited towers into the local default line-up, besides sending them.
    EXPECT_EQ(CardSetSystem::Instance->GetDefaultCardSet()->m_towers, Team().Towers);
    EXPECT_FALSE(kit.IsActive(P("ButtonFight")));
    EXPECT_TRUE(kit.IsActive(P("ButtonWait")));
}

TEST_F(PvpPrepareTest, ADialogConfirmedAfterTheAutomaticReadyReadiesTwice) {
    Field();
    Open();
    // One missing tower is enough to make the ready button ask for confirmation and send nothing
    // yet.
    Team().Towers.pop_back();
    ASSERT_TRUE(kit.Click(P("ButtonFight")));
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    // Lets the countdown run out while the dialog is still open. The automatic ready does not wait
    // for an answer and sends in spite of the missing tower.
    prepare->TimeLeft = 0.01f;
    kit.Step(2);
    EXPECT_EQ(Count(203), 1u);
    // Confirming runs the ready again without looking at whether one was sent, so both messages go
    // out a second time and each count becomes 2.
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
    kit.Step();
    EXPECT_EQ(Count(102), 2u);
    EXPECT_EQ(Count(203), 2u);
}

TEST_F(PvpPrepareTest, AnOwnEntryAlreadyReadyHidesTheButtonYetTheCountdownStillReadies) {
    // The own entry arrives with ready set to 1. That decides which buttons show but does not stop
    // the countdown.
    Field(1);
    Open();
    EXPECT_FALSE(kit.IsActive(P("ButtonFight")));
    // Longer than the full countdown, as the ready must have gone out by the end of it. The tests
    // below wait the same time to show that nothing is sent.
    kit.StepSeconds(6);
    EXPECT_EQ(Count(203), 1u);
}

TEST_F(PvpPrepareTest, TheBackKeyClosesWithoutSendingAndTheCountdownStops) {
    Field();
    Open();
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PvpPrepare));
    // Would be long enough for the automatic ready if the closed panel were still counting.
    kit.StepSeconds(6);
    EXPECT_EQ(Count(102), 0u);
    EXPECT_EQ(Count(203), 0u);
}

TEST_F(PvpPrepareTest, WithoutABattlefieldOrTheOwnEntryNoMapIsReadAndNothingBreaks) {
    pvp->m_battle_field = nullptr;
    // Opened through the kit and not with Open(), which would wait its full ten seconds for a map
    // that is never read here.
    kit.Open(UIPanel::PvpPrepare);
    kit.Step(5);
    EXPECT_FALSE(prepare->m_map_info);
    EXPECT_FALSE(kit.IsActive(P("ButtonFight")));
    UIManager::Close(UIPanel::PvpPrepare);
    // The second case: a battlefield exists, so the rival's card is filled, but without the own
    // entry the map is still not loaded.
    Field(0, false);
    kit.Open(UIPanel::PvpPrepare);
    kit.Step(5);
    EXPECT_FALSE(prepare->m_map_info);
    EXPECT_EQ(kit.TextOf(P("Player2/Name")), "rival");
    // Calls the ready handler directly, whatever the button shows; it must hold back by itself and
    // send nothing.
    prepare->OnclickReady();
    EXPECT_EQ(Count(203), 0u);
}

TEST_F(PvpPrepareTest, TheTutorialShowsNoCountdownAndNeverReadiesByItself) {
    // A nonzero guide id marks the tutorial as running. It is set before Open(), as the panel
    // hides the countdown while opening.
    guides->pvp_guide_id = 1;
    Field();
    Open();
    EXPECT_FALSE(kit.IsActive(P("Time")));
    kit.StepSeconds(6);
    EXPECT_EQ(Count(203), 0u);
    guides->pvp_guide_id = 0;
}

// ---- the pairing panel ---------------------------------------------------------------------------

std::shared_ptr<BattleInfo> Side(const std::string& name, int32_t godTowers, int32_t towers) {
    // One side always has its main hero, level 7 with 3 stars, plus the given numbers of god
    // towers and towers. The panel draws the main hero and the god towers in one icon list, so
    // Side("rival", 9, 12) gives 1 + 9 = 10 hero icons and 12 tower icons.
    auto info = std::make_shared<BattleInfo>();
    info->Playerinfo.name = name;
    info->Playerinfo.medal = 410;
    info->Playerinfo.headId = 14001;
    info->Playerinfo.frameId = 15001;
    info->hero = BattleInfo::Hero(1001, 7, 3, 10011, true);
    for (int32_t i = 0; i < godTowers; ++i) info->godTowers.push_back(BattleInfo::Hero(1002, 5, 2, 10021, false));
    for (int32_t i = 0; i < towers; ++i) info->towerList.push_back(BattleInfo::Tower{101, 1, 1});
    return info;
}

TEST_F(PvpPrepareTest, ThePairingPanelPlacesBothSidesOnTheirAnchorsAndHidesWhatHasNoPlace) {
    // With a single tip to pick from, the panel can only show Battle_Load_Tips1, which makes the
    // text check below predictable.
    Tables().Common[0].TipsNum = 1;
    auto* pair = Panel<PvpPairController>();
    // The order of the arguments decides the places: the own side first, then the opponent.
    kit.Open(UIPanel::PvpPair, {std::any(Side("me", 0, 2)), std::any(Side("rival", 9, 12))});
    kit.Step();
    const std::string root = "UIRoot/SortedPanel/PvpPair/";
    EXPECT_EQ(kit.TextOf(root + "Self/Name"), "me");
    EXPECT_EQ(kit.TextOf(root + "Self/Medal"), "410");
    EXPECT_EQ(kit.TextOf(root + "Tips"), Corvane::UILocalize::Get("Battle_Load_Tips1"));
    // A side without god towers: one hero icon, on anchor 0.
    ASSERT_EQ(pair->SelfHeroIconList.size(), 1u);
    EXPECT_EQ(pair->SelfHeroIconList[0]->transform()->parent(), pair->SelfHeroPos[0]);
    EXPECT_EQ(pair->SelfHeroIconList[0]->StarCount(), 3);
    EXPECT_EQ(kit.TextOf(root + "Self/HeroPos/0/HeroModel(Clone)/Level"), Corvane::UILocalize::Get("Tech_U_level", 7));
    EXPECT_EQ(pair->SelfTowerList.size(), 2u);
    EXPECT_EQ(pair->SelfTowerList[1]->transform()->parent(), pair->SelfTowerPos[1]);
    // More than the anchors: the first ones placed, the rest hidden.
    ASSERT_EQ(pair->OtherHeroIconList.size(), 10u);
    // Of the ten icons, index 4 is shown and index 5 is hidden, so there are five hero anchors on
    // this side. Icons beyond them are still created and stay in the list, only inactive.
    EXPECT_TRUE(pair->OtherHeroIconList[4]->gameObject()->activeSelf());
    EXPECT_FALSE(pair->OtherHeroIconList[5]->gameObject()->activeSelf());
    EXPECT_FALSE(pair->OtherTowerList[11]->gameObject()->activeSelf());
    // Every open rebuilds the sides.
    UIManager::Close(UIPanel::PvpPair);
    // Different numbers from the first opening, so icons left over would show in the counts: the
    // own side now has 1 + 1 = 2 hero icons and the rival no towers.
    kit.Open(UIPanel::PvpPair, {std::any(Side("me", 1, 1)), std::any(Side("rival", 0, 0))});
    kit.Step();
    EXPECT_EQ(pair->SelfHeroIconList.size(), 2u);
    EXPECT_EQ(pair->OtherTowerList.size(), 0u);
    // The list being empty is not enough: the tower placed on this anchor by the first opening
    // must be gone from the screen as well.
    EXPECT_EQ(ActiveChildren(root + "Other/TowerPos/0"), 0);
}

}  // namespace
