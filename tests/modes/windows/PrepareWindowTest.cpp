// The prepare window of a campaign level and its sweep result window on a whole client booted
// against the local test server with the sample player (level 101 has four difficulties, the
// first one won; the sample record's 101 has won up to difficulty 3 on the server's side). The
// window is driven by presses, the sweep reply comes from the server, the reveal runs on the
// manual clock.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/sim/setup/BattleInfo.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/panels/ChestController.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/PveSystem.h"
#include "modes/windows/PveController.h"
#include "modes/windows/PvePrepareController.h"
#include "museum/MuseumSystem.h"
#include "museum/panels/MuseumPopups.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/campaign.h"
#include "services/ChannelSdks.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"
#include "support/screens/ScreenKit.h"

namespace {

namespace S = SprotoType;
using testsupport::ScreenKit;

constexpr const char* kPrepareWindow = "UIRoot/UIpanel/PvePrepare/Window";
// The sweep result lies beside the prepare window inside the same panel and is no panel of its
// own, so the tests look at its visibility with Shown instead of asking UIManager::IsOpened.
constexpr const char* kResult = "UIRoot/UIpanel/PvePrepare/SweepWindow";

// The loaded tables are const for the client. The casts let a test change a row in place, and the
// window then reads the changed value because it works on the same rows.
table::Config& PrepareTables() { return const_cast<table::Config&>(*ResManager::Config); }
table::CommonDefine& CommonRow() { return const_cast<table::CommonDefine&>(*ResManager::Config->GetCommon()); }
// The id must exist, as the result is dereferenced without a check. The returned address is that
// of the row itself, so it can be compared with the window's CheckPointDef.
table::CheckPointDefine& CheckPointRow(int32_t id) {
    return const_cast<table::CheckPointDefine&>(*PrepareTables().GetCheckPointByid(id));
}

std::string Localized(const std::string& key) { return Corvane::UILocalize::Get(key); }

// Boots a whole client for each test and offers short ways to open a level, press its buttons and
// read tips, rewards and the requests that reached the server.
class PrepareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The guide is switched off before the boot. The setting is static and would outlive the
        // test, so TearDown turns it back.
        Setting::CloseGuide = true;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        // The systems are picked up only after the boot has succeeded.
        pve = PveSystem::Instance;
        items = ItemSystem::Instance;
    }
    void TearDown() override { Setting::CloseGuide = false; }

    // The argument is the level, such as 101, not a check point id such as 1011. The step after
    // the opening lets the panel settle before it is read.
    PvePrepareController* OpenLevel(int32_t level) {
        kit.Open(UIPanel::PvePrepare, UIObjects{std::any(level)});
        kit.Step();
        return UIManager::Instance->GetUI<PvePrepareController>(UIPanel::PvePrepare);
    }
    // Collects the red texts in the order of the tip list and skips empty entries. Tips of earlier
    // cases can still be in it, so a test that expects silence compares the count before and
    // after.
    std::vector<std::string> RedTips() const {
        std::vector<std::string> out;
        auto* tips = UIManager::Instance->Tips->GetComponent<TipsController>();
        for (const auto& line : tips->m_list_tips)
            if (line) out.push_back(line->m_text_red->text());
        return out;
    }
    std::string LastTip() const {
        const auto tips = RedTips();
        return tips.empty() ? "" : tips.back();
    }
    // Visibility includes the parents: an active object under a hidden window is not shown. A path
    // that leads to no object also gives false.
    bool Shown(const std::string& path) {
        engine::GameObject* go = kit.Find(path);
        return go && go->activeInHierarchy();
    }
    // The shown reward icons as (id, count).
    static std::vector<ItemModel> ShownRewards(const PvePrepareController& window) {
        std::vector<ItemModel> out;
        // Icons that are switched off stay in the window's list, so only the active ones count as
        // rewards, in the window's order.
        for (const ItemIcon* icon : window.RewardIcons())
            if (icon->gameObject()->activeSelf()) out.emplace_back(icon->m_item_id, icon->m_item_count);
        return out;
    }
    // The filter accepts every player, so this is the first one the server holds, or 0 when it has
    // none.
    int64_t Uid() const {
        const auto uids = kit.game().FindPlayers([](int64_t, const S::player::Player&) { return true; });
        return uids.empty() ? 0 : uids.front();
    }
    // A tap on the first difficulty (the one the sample player has won on 101).
    void ChooseFirst() { EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Difficults/Difficult_1")); }
    // Changes the client's count only; no request goes to the server.
    void SetEnergy(int32_t n) { items->SetItemCount(static_cast<int32_t>(ItemId::Energy), n); }
    // Whether the server holds a daily point of 1 of each kind given.
    bool HasDailyPoints(const std::vector<int32_t>& kinds) const {
        // Looks through all the task updates sent since the boot, so a point sent by an earlier
        // case still counts. Every kind has to be there; an empty list of kinds gives true.
        const auto daily = testsupport::DailyPointsSent(kit.RequestsOf(SprotoType::UpdateDailyTask::Tag));
        for (int32_t kind : kinds)
            if (std::find(daily.begin(), daily.end(), testsupport::DailyPoint(kind, 1)) == daily.end()) return false;
        return true;
    }

    // Mutable, because const helpers such as Uid and HasDailyPoints need the kit's non-const
    // calls.
    mutable ScreenKit kit;
    PveSystem* pve = nullptr;
    ItemSystem* items = nullptr;
};

// ---- the difficulties and their locks -------------------------------------------------------------

TEST_F(PrepareWindow, OnlyTheDifficultiesThePreviousOneOpensAreOfferedAndTheLockExplainsWhy) {
    struct Case {
        const char* name;
        std::vector<int64_t> stars;  // the passed check points
        int32_t slot;                // the lock pressed
        std::string tip;
    };
    // Check points 1011, 1014, 1015 and 1016 are the four difficulties of level 101, while 1013
    // belongs to level 103. A star at 1013 therefore moves the campaign forward but opens nothing
    // on 101 by itself.
    const std::vector<Case> cases = {
        // The campaign is far enough (103), but the level's first difficulty is not passed.
        {"first difficulty not passed", {1013}, 1, Localized("Pve_Pass_2")},
        // 1011 passed, but the campaign's last passed level (101) is below PVEUnlock[0] (103).
        {"difficulty 2 under PVEUnlock", {1011}, 1, Localized("UI_UnlockDifficulty1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boot and the case before have left stars behind; each case must start from its own
        // list alone.
        pve->PveStars.clear();
        for (int64_t id : c.stars) pve->PveStars[id] = 3;
        PvePrepareController* window = OpenLevel(101);
        ASSERT_NE(window, nullptr);
        const auto slots = window->PveDifficultItems();
        ASSERT_EQ(slots.size(), 4u);
        EXPECT_TRUE(slots[0]->Toggle->isOn()) << "the only selectable slot";
        // The addresses are compared, so the window must hold the table's own row and not an equal
        // one.
        EXPECT_EQ(window->CheckPointDef, &CheckPointRow(1011));
        EXPECT_FALSE(Shown(std::string(kPrepareWindow) + "/Difficults/Lock_1"));
        for (int32_t k = 2; k <= 4; ++k)
            EXPECT_TRUE(Shown(std::string(kPrepareWindow) + "/Difficults/Lock_" + std::to_string(k)));
        // Slots count from 0 and the objects' names from 1: slot 1 is difficulty 2, and its lock
        // is Lock_2.
        EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Difficults/Lock_" + std::to_string(c.slot + 1)));
        EXPECT_EQ(LastTip(), c.tip);
        // Without the close the next case would not open the window anew with its own stars.
        UIManager::Close(UIPanel::PvePrepare);
        kit.Step();
    }
}

TEST_F(PrepareWindow, TheHighestSelectableDifficultyIsChosenAndAPressOnAnotherRedrawsItsRewards) {
    pve->PveStars.clear();
    // The greatest passed id (1015) is of level 101: the campaign's last passed level.
    for (int64_t id : {1011, 1013, 1014, 1015}) pve->PveStars[id] = 3;
    // Entry 0 is for difficulty 2, entry 1 for difficulty 3 and entry 2 for difficulty 4. The last
    // passed level is 101, and reaching the required level exactly is enough, so all the slots
    // open.
    CommonRow().PVEUnlock = {101, 101, 101};
    PvePrepareController* window = OpenLevel(101);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CheckPointDef, &CheckPointRow(1016)) << "every slot open: the last";
    // Difficulty 2 was passed over by the automatic choice. The press has to move both the chosen
    // row and the toggle, as only one slot may be on at a time.
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Difficults/Difficult_2"));
    EXPECT_EQ(window->CheckPointDef, &CheckPointRow(1014));
    EXPECT_TRUE(window->PveDifficultItems()[1]->Toggle->isOn());
    EXPECT_FALSE(window->PveDifficultItems()[3]->Toggle->isOn());
}

TEST_F(PrepareWindow, APVEUnlockListTooShortForTheDifficultyKeepsItLocked) {
    pve->PveStars.clear();
    // Difficulty 2 is passed, which would open difficulty 3, and 1014 makes 101 the last passed
    // level. Only the missing second entry of PVEUnlock is left to keep slot 2 locked.
    for (int64_t id : {1011, 1013, 1014}) pve->PveStars[id] = 3;
    CommonRow().PVEUnlock = {101};  // nothing for difficulties 3 and 4
    PvePrepareController* window = OpenLevel(101);
    ASSERT_NE(window, nullptr);
    const auto slots = window->PveDifficultItems();
    EXPECT_FALSE(slots[1]->locked);
    EXPECT_TRUE(slots[2]->lockedByDifficult);
    // The choice falls on the highest slot that can be selected, which is difficulty 2 here.
    EXPECT_EQ(window->CheckPointDef, &CheckPointRow(1014));
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Difficults/Lock_3"));
    // The number in the tip's key is one below the difficulty: Lock_3 gives 2, as Lock_2 gives 1.
    EXPECT_EQ(LastTip(), Localized("UI_UnlockDifficulty2"));
}

// ---- costs and rewards ------------------------------------------------------------------------------

TEST_F(PrepareWindow, RewardsCostsAndTheGemStoneCap) {
    CheckPointRow(1011).Reward_repeat = 10;
    CommonRow().PveFullHpRewardRate = 0.7f;  // 10 x 0.7 is 7 in single precision, 6 when widened first
    // Branch texts: a pair, a pair with a text that is no number, an odd last text.
    CheckPointRow(1011).Brach_reward = {"201", "3", "6,1,10", "4", "202"};
    struct Case {
        const char* name;
        int32_t level;
        bool atCap;
        std::vector<ItemModel> rewards;
        bool costShown;
    };
    // The five branch texts leave one reward: 201 with count 3. The pair that starts with "6,1,10"
    // is dropped because that text is no number, and 202 is dropped because it has no count. Item
    // 5 is the gem stone, the only reward that the cap hides.
    const std::vector<Case> cases = {
        {"passed: repeat then branch", 101, false, {{5, 7}, {201, 3}}, true},
        {"passed at the cap: gem stones hidden", 101, true, {{201, 3}}, true},
        {"not passed: first-clear rewards", 104, false, {{5, 300}, {1, 10}}, true},
        {"not passed at the cap", 104, true, {{1, 10}}, true},
        // Level 1: floor(20 x 0.7) = 14 gem stones, and no energy cost.
        {"no energy cost", 1, false, {{5, 14}}, false},
    };
    pve->PveStars.clear();
    // Level 101 is passed through 1011 and level 1 through 11, while 104 stays open and so shows
    // its first-clear rewards. The star at 1013 carries the campaign to 103.
    for (int64_t id : {1011, 1013, 11}) pve->PveStars[id] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A total of a million is over the daily cap, and 0 is under it.
        pve->GetGemToday = c.atCap ? 1000000 : 0;
        PvePrepareController* window = OpenLevel(c.level);
        ASSERT_NE(window, nullptr);
        // Difficulty 2 of 101 is open and chosen; its won difficulty 1 is the one looked at.
        if (c.level == 101) ChooseFirst();
        EXPECT_EQ(ShownRewards(*window), c.rewards);
        EXPECT_EQ(Shown(std::string(kPrepareWindow) + "/LootMax"), c.atCap);
        EXPECT_EQ(Shown(std::string(kPrepareWindow) + "/Hor/ButtonFight/Cost"), c.costShown);
        // Where the level costs nothing the cost object is hidden, so its text is not looked at.
        if (c.costShown) {
            EXPECT_EQ(window->Text_CostEnergy->text(),
                      Corvane::UILocalize::Get("UI_EnergyUse", window->CheckPointDef->UsePower));
        }
        EXPECT_EQ(Shown(std::string(kPrepareWindow) + "/Hor/ButtonSweep"), c.level != 104) << "sweep only once passed";
        UIManager::Close(UIPanel::PvePrepare);
        kit.Step();
    }
}

// ---- start ------------------------------------------------------------------------------------------

TEST_F(PrepareWindow, StartOpensTheLevelWindowOfTheChosenCheckPointWhenAllowed) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t energy;
        std::vector<int64_t> stars;
        int32_t opened;  // pveId of the level window, 0: none
        std::string tip;
    };
    // The second case has energy 4, too little for the chosen check point, and is refused with a
    // tip. The last case presses fight on a locked slot: nothing opens, and no tip is given
    // either.
    const std::vector<Case> cases = {
        // Level 103 passed: difficulty 2 of 101 is open and chosen.
        {"enough energy", 101, 40, {1011, 1013}, 1014, ""},
        {"too little energy", 101, 4, {1011, 1013}, 0, "UI_LiverNotEnough"},
        {"no cost, no energy", 1, 0, {11}, 11, ""},
        // Level 103 has only a difficulty-2 slot, locked while the campaign is below 103.
        {"locked slot", 103, 40, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pve->PveStars.clear();
        for (int64_t id : c.stars) pve->PveStars[id] = 3;
        SetEnergy(c.energy);
        // The tips add up over the cases, so silence means that this count has not grown, not that
        // the list is empty.
        const size_t tips = RedTips().size();
        ASSERT_NE(OpenLevel(c.level), nullptr);
        EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonFight"));
        kit.Step();
        EXPECT_EQ(UIManager::IsOpened(UIPanel::Pve), c.opened != 0);
        if (c.opened) {
            auto* level = UIManager::Instance->GetUI<PveController>(UIPanel::Pve);
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->args.checkPoint, c.opened);
            EXPECT_EQ(level->args.type, table::BattleType::Pve);
            // The level window has to be closed again, or the next case would find it open
            // whatever its own press did.
            UIManager::Close(UIPanel::Pve);
        }
        if (c.tip.empty())
            EXPECT_EQ(RedTips().size(), tips);
        else
            EXPECT_EQ(LastTip(), Localized(c.tip));
        UIManager::Close(UIPanel::PvePrepare);
        kit.Step();
    }
}

// ---- the unfinished battle ----------------------------------------------------------------------------

// The sample player left check point 1013 unfinished (the server's log, seed 20231115): the first
// fight after the start-up offers it; taking it loads that battle from the log, giving it up sends
// the campaign's end as a loss and goes on to the level window.
TEST(PrepareWindowUnfinished, TheFirstFightOffersTheUnfinishedBattleToResumeOrGiveUp) {
    // Uses its own kit and not the fixture, because the fixture boots in SetUp and would leave no
    // moment to ask for the unfinished battle. Each answer gets a freshly booted client, as the
    // first one uses the offer up.
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resumed" : "given up");
        Setting::CloseGuide = true;
        ScreenKit kit;
        // Has to be set before the boot.
        kit.keepUnfinishedBattle = true;
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        PlayerModel* player = PlayerSystem::Instance->m_player.get();
        ASSERT_TRUE(player && player->m_unfinish_log);
        ASSERT_EQ(player->m_unfinish_pve_id, 1013);
        PveSystem::Instance->PveStars[1011] = 3;
        // Enough energy for the fight, so that only the offer can hold back the level window.
        ItemSystem::Instance->SetItemCount(static_cast<int32_t>(ItemId::Energy), 40);
        kit.Open(UIPanel::PvePrepare, UIObjects{std::any(101)});
        kit.Step();
        EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonFight"));
        kit.Step();
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pve)) << "the level window waits for the answer";
        if (resume) {
            ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
            ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleLoad); }));
            const std::shared_ptr<BattleInfo> info = BattleSystem::Instance->BattleInfo;
            ASSERT_TRUE(info);
            // The seed and the map have to be those of the logged battle, which shows that it was
            // loaded and that no new battle of level 101 was started.
            EXPECT_EQ(info->RandomSeed, 20231115);
            EXPECT_EQ(info->MapID, "map1012.Text");
            // Taking the battle clears the id, and no end is reported because the battle goes on.
            EXPECT_EQ(player->m_unfinish_pve_id, 0);
            EXPECT_TRUE(kit.RequestsOf(S::PveBattleEnd::Tag).empty());
        } else {
            ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonCancel"));
            // The request needs some steps to reach the server, so the test waits for it before it
            // reads the text.
            ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(S::PveBattleEnd::Tag).empty(); }));
            const std::string end = kit.RequestsOf(S::PveBattleEnd::Tag).front().text;
            // The end names the abandoned check point 1013, not the one chosen in the window.
            EXPECT_NE(end.find("pve_id:1013;"), std::string::npos) << end;
            EXPECT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Pve); }));
            EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleLoad));
        }
        // No fixture runs here, so the test turns the setting back itself.
        Setting::CloseGuide = false;
    }
}

// ---- sweep against the server -------------------------------------------------------------------

TEST_F(PrepareWindow, ASweepOfAWonDifficultyIsRevealedCreditedAndCountedInBothTaskLists) {
    // The battle pass record comes from the server some time after the boot. The point list must
    // be empty at the start, since it is later compared as a whole.
    ASSERT_TRUE(kit.StepUntil([] { return BattlePassSystem::Instance->Record() != nullptr; }));
    ASSERT_TRUE(testsupport::PassPoints(*BattlePassSystem::Instance).empty());
    SetEnergy(40);
    const int32_t gems = items->GetItemCount(ItemId::GemStone);
    ASSERT_NE(MuseumSystem::Instance->museum, nullptr);
    const int64_t museumExp = MuseumSystem::Instance->museum->exp();
    const int64_t museumLevel = MuseumSystem::Instance->Level();
    ASSERT_NE(OpenLevel(101), nullptr);
    EXPECT_FALSE(Shown(kResult));
    // The window chooses the highest difficulty that can be selected, so the won one has to be
    // picked by hand before the sweep.
    ChooseFirst();
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonSweep"));
    // Number 165 is the sweep request.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.RequestsOf(165).size() == 1; }));
    const std::string sent = kit.RequestsOf(165)[0].text;
    // The request names the level and the difficulty, not the check point id. The second field is
    // searched for in the protocol's own spelling.
    EXPECT_NE(sent.find("pve_level:101;"), std::string::npos) << sent;
    EXPECT_NE(sent.find("diffculty_level:1;"), std::string::npos) << sent;
    ASSERT_TRUE(kit.StepUntil([&] { return Shown(kResult); }));
    EXPECT_EQ(items->GetItemCount(ItemId::Energy), 35) << "UsePower 5 taken";
    // A gain can show as more experience or, when a level is completed, as a new level, so a
    // change in either one is accepted.
    EXPECT_TRUE(MuseumSystem::Instance->museum->exp() != museumExp || MuseumSystem::Instance->Level() != museumLevel)
        << "the spent energy's museum experience";
    EXPECT_FALSE(Shown(std::string(kResult) + "/ButtonClose")) << "hidden while revealing";
    kit.StepSeconds(0.5);
    ASSERT_TRUE(kit.StepUntil([&] { return Shown(std::string(kResult) + "/ButtonClose"); }));
    // The gem stones are compared only after the close button is back, because the items are
    // credited at the end of the reveal.
    EXPECT_EQ(items->GetItemCount(ItemId::GemStone), gems + 50) << "the served 50 gem stones";
    // The battle pass's: joined and won, but difficulty 1 counts no difficulty task.
    EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance),
              (std::vector<std::string>{"daily 4: 1", "daily 8: 1"}));
    // The daily task list's points reach the server.
    ASSERT_TRUE(kit.StepUntil([&] { return HasDailyPoints({4, 8}); }));
    // Read only after the points 4 and 8 have arrived, so the missing kind 5 is not merely a
    // matter of looking too early.
    const auto daily = testsupport::DailyPointsSent(kit.RequestsOf(SprotoType::UpdateDailyTask::Tag));
    EXPECT_EQ(std::count(daily.begin(), daily.end(), testsupport::DailyPoint(5, 1)), 0)
        << "difficulty 1 counts no difficulty task";
    // The close button hides the result.
    EXPECT_TRUE(kit.Click(std::string(kResult) + "/ButtonClose"));
    EXPECT_FALSE(Shown(kResult));
}

TEST_F(PrepareWindow, ADifficultyTheServerHasNotSeenWonShowsErrorAndNoResult) {
    // Takes the star away in the server's record after the client has loaded its own. The client
    // still offers the sweep, and the refusal has to come from the server's reply.
    ASSERT_TRUE(kit.game().EditPlayer(Uid(), [](S::player::Player& p) {
        for (auto& [level, point] : p.mutable_basic().mutable_check_points())
            if (level == 101 && point) point->star(0);
    }));
    SetEnergy(40);
    ASSERT_NE(OpenLevel(101), nullptr);
    ChooseFirst();
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonSweep"));
    ASSERT_TRUE(kit.StepUntil([&] { return LastTip() == Localized("error"); }));
    // A few more steps give a late result window the chance to appear before its absence is
    // checked.
    kit.Step(5);
    EXPECT_FALSE(Shown(kResult));
    // A refused sweep must cost nothing.
    EXPECT_EQ(items->GetItemCount(ItemId::Energy), 40);
}

TEST_F(PrepareWindow, SweepingWithOneSweepsEnergyLeftOffersAnAffordableLookingSweepAgainThatRefuses) {
    // Exactly the cost of one sweep, so the first one succeeds and leaves 0.
    SetEnergy(5);
    ASSERT_NE(OpenLevel(101), nullptr);
    ChooseFirst();
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonSweep"));
    ASSERT_TRUE(kit.StepUntil([&] { return Shown(std::string(kResult) + "/ButtonSweep"); }));
    auto* result = UIManager::Instance->GetUI<PvePrepareController>(UIPanel::PvePrepare)->sweepWindow.get();
    // The button keeps its normal look although the energy is already gone. The refusal comes only
    // with the press, from the check for enough energy.
    EXPECT_EQ(result->SweepImage->material, nullptr) << "not greyed";
    EXPECT_EQ(items->GetItemCount(ItemId::Energy), 0);
    EXPECT_TRUE(kit.Click(std::string(kResult) + "/ButtonSweep"));
    EXPECT_EQ(LastTip(), Localized("UI_LiverNotEnough"));
    // Still only the first request: the second sweep was stopped in the client.
    EXPECT_EQ(kit.RequestsOf(165).size(), 1u);
}

TEST_F(PrepareWindow, SweepWaitsForTheOpeningCheckPoint) {
    // Without 1013 the sweep is not open yet. Level 101 itself stays won, so the button is there
    // and can be pressed.
    pve->PveStars.erase(1013);
    SetEnergy(40);
    ASSERT_NE(OpenLevel(101), nullptr);
    ChooseFirst();
    EXPECT_TRUE(kit.Click(std::string(kPrepareWindow) + "/Hor/ButtonSweep"));
    EXPECT_EQ(LastTip(), Localized("UI_PveSweepAway"));
    // Leaves time for a request to go out, so that the empty list means none was sent.
    kit.Step(3);
    EXPECT_TRUE(kit.RequestsOf(165).empty());
}

TEST_F(PrepareWindow, TheDifficultyTaskPointsFollowTheSweptDifficulty) {
    struct Case {
        int32_t difficult;
        std::vector<int32_t> kinds;
    };
    // Difficulty d adds the kinds d + 3 and d + 7: 2 gives 5 and 9, and 4 gives 7 and 11. The
    // kinds 4 and 8 are counted for every difficulty.
    const std::vector<Case> cases = {{2, {5, 9}}, {3, {6, 10}}, {4, {7, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficult);
        // A new battle pass for each case lets its points be compared as a whole list.
        testsupport::GiveBattlePass(*BattlePassSystem::Instance, PrepareTables());
        PvePrepareController* window = OpenLevel(101);
        ASSERT_NE(window, nullptr);
        // Sets the row by hand and then hands the window a successful reply, which goes round the
        // locks and the server. The points must follow the row that is chosen when the reply
        // arrives.
        window->CheckPointDef = PrepareTables().GetCheckPointDefine(101, c.difficult);
        S::PveBattleSweep::response reply;
        reply.code(0);
        window->OnSweepDone(reply);
        const std::vector<std::string> pass = {"daily 4: 1", "daily " + std::to_string(c.kinds[0]) + ": 1",
                                               "daily 8: 1", "daily " + std::to_string(c.kinds[1]) + ": 1"};
        EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance), pass);
        // Only the pair of this difficulty is looked for. The requests of earlier cases are still
        // in the list, and 4 and 8 would be found there at once; no two cases share a pair.
        EXPECT_TRUE(kit.StepUntil([&] { return HasDailyPoints(c.kinds); }));
        UIManager::Close(UIPanel::PvePrepare);
        kit.Step();
    }
}

// ---- the reveal -------------------------------------------------------------------------------------

class SweepReveal : public PrepareWindow {
protected:
    void SetUp() override {
        // The base has to run first, since it boots the client that the window is opened on.
        PrepareWindow::SetUp();
        PvePrepareController* window = OpenLevel(101);
        ASSERT_NE(window, nullptr);
        // The prepare window owns the result window; the pointer is good only as long as that
        // panel lives.
        result = window->sweepWindow.get();
        ASSERT_NE(result, nullptr);
    }
    // Builds the items in the form of a server reply, so that OnSweepDone can be called without a
    // request.
    static SweepWindow::ItemRecords Items(const std::vector<ItemModel>& list) {
        SweepWindow::ItemRecords out;
        for (const ItemModel& m : list) {
            auto i = std::make_shared<S::player::Item>();
            i->id(m.m_id);
            i->count(m.m_count);
            out.push_back(i);
        }
        return out;
    }
    int32_t ShownIcons() const {
        int32_t n = 0;
        engine::Transform* cells = result->Container->transform();
        // Counts the cells by their own active flag, since a cell can exist and be switched off.
        for (int32_t i = 0; i < cells->childCount(); ++i) n += cells->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    bool ButtonsShown() const { return result->CloseButton->gameObject()->activeSelf(); }

    SweepWindow* result = nullptr;
};

TEST_F(SweepReveal, NoEnergySpendsNothingAndPaysNoMuseumExperience) {
    SetEnergy(12);
    const int32_t cards = items->GetItemCount(ItemId::MuseumExpCard);
    ASSERT_NE(MuseumSystem::Instance->museum, nullptr);
    const int64_t exp = MuseumSystem::Instance->museum->exp();
    // The arguments are the energy spent, the cost shown for another sweep, the chests, the items,
    // the call for sweeping again and whether that sweep looks affordable. With 0 spent, neither
    // the energy nor the museum may change, although the cost shown is 5.
    result->OnSweepDone(0, 5, {}, {}, nullptr, true);
    EXPECT_EQ(items->GetItemCount(ItemId::Energy), 12);
    EXPECT_EQ(items->GetItemCount(ItemId::MuseumExpCard), cards);
    EXPECT_EQ(MuseumSystem::Instance->museum->exp(), exp);
    EXPECT_TRUE(ButtonsShown()) << "nothing to reveal: the buttons at once";
    EXPECT_EQ(result->EneryCostText->text(), Corvane::UILocalize::Get("UI_EnergyUse", 5));
}

TEST_F(SweepReveal, AGreyedSweepAgainStillAsksTheHost) {
    // The grey look does not switch the button off. The press still reaches the host's callback,
    // and the host decides whether to refuse.
    int32_t asked = 0;
    result->OnSweepDone(
        0, 5, {}, {}, [&] { ++asked; }, false);
    EXPECT_NE(result->SweepImage->material, nullptr) << "greyed";
    ASSERT_TRUE(ButtonsShown());
    EXPECT_TRUE(kit.Click(std::string(kResult) + "/ButtonSweep"));
    EXPECT_EQ(asked, 1);
}

TEST_F(SweepReveal, ItemsAreRevealedEveryFifthOfASecondCreditedAndTheButtonsWaitForQueuedPopUps) {
    const int32_t coins = items->GetItemCount(ItemId::Stardust);
    // A pop-up queued and held open: the buttons wait for the queue to empty.
    UIManager::Instance->AddTipsPanel(UIPanel::WinOneButton, {std::any(std::string("held"))});
    kit.Step();
    // Item 2 is the stardust whose count was noted above; its 10 must arrive once.
    result->OnSweepDone(0, 0, {}, Items({{2, 10}, {1, 3}, {201, 1}}), nullptr, true);
    // At 0.01 s, 0.15 s, 0.25 s and 0.45 s.
    kit.Step(1, 0.01);
    EXPECT_EQ(ShownIcons(), 1);
    // The first icon comes with the first step and the others 0.2 s apart. At 0.15 s the second is
    // not due yet, at 0.25 s it is there, and at 0.45 s so is the third.
    kit.StepSeconds(0.14, 0.01);
    EXPECT_EQ(ShownIcons(), 1);
    kit.StepSeconds(0.1, 0.01);
    EXPECT_EQ(ShownIcons(), 2);
    kit.StepSeconds(0.2, 0.01);
    EXPECT_EQ(ShownIcons(), 3);
    EXPECT_FALSE(ButtonsShown());
    // This reaches 0.75 s, past the last icon, so the credit has been made while the buttons are
    // still held back.
    kit.StepSeconds(0.3, 0.01);
    EXPECT_EQ(items->GetItemCount(ItemId::Stardust), coins + 10) << "credited after the icons";
    kit.StepSeconds(2.0);
    EXPECT_FALSE(ButtonsShown()) << "the pop-up is still open";
    UIManager::Close(UIPanel::WinOneButton);
    // The buttons do not return at the moment of the close; the reveal needs some time to see that
    // the queue is empty.
    kit.StepSeconds(1.1);
    EXPECT_TRUE(UIManager::Instance->m_tips_panels.empty());
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(SweepReveal, ChestsOpenTheChestScreenWithoutWaitingAndTheButtonsFollowItsCallback) {
    auto chest = std::make_shared<S::player::Chest>();
    chest->id(502);
    chest->items(Items({{2, 5}}));
    // The same kind of held pop-up as in the item test. It keeps the buttons back there, but it
    // must not keep the chest screen from opening.
    UIManager::Instance->AddTipsPanel(UIPanel::WinOneButton, {std::any(std::string("held"))});
    result->OnSweepDone(0, 0, {chest}, {}, nullptr, true);
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Chest); }, std::chrono::seconds(2)));
    EXPECT_FALSE(ButtonsShown());
    auto* screen = UIManager::Instance->GetUI<ChestController>(UIPanel::Chest);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->args.callback);
    // Calls the callback directly instead of playing the chest screen through. The buttons have to
    // be back when the call returns, with no further step.
    screen->args.callback();
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(SweepReveal, AMuseumLevelRiseFromTheSweepsExperienceOpensTheLevelUpPanel) {
    ASSERT_NE(MuseumSystem::Instance->museum, nullptr);
    const int32_t before = static_cast<int32_t>(MuseumSystem::Instance->Level());
    // Makes each spent energy worth so much experience that a sweep costing 5 is sure to raise the
    // museum's level.
    CommonRow().UsePowerExp = 100000;
    SetEnergy(40);
    result->OnSweepDone(5, 5, {}, {}, nullptr, true);
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::MuseumUp); }, std::chrono::seconds(2)));
    const int32_t after = static_cast<int32_t>(MuseumSystem::Instance->Level());
    ASSERT_GT(after, before);
    auto* up = UIManager::Instance->GetUI<MuseumUpgradeController>(UIPanel::MuseumUp);
    // The panel gets the level from before the sweep and the one after it, even if several levels
    // were gained at once.
    EXPECT_EQ(up->args.from, before);
    EXPECT_EQ(up->args.to, after);

    // A hidden window (the daily zones hold another) stays quiet when the level rises elsewhere.
    UIManager::Close(UIPanel::MuseumUp);
    result->gameObject()->SetActive(false);
    kit.Step();
    // Puts the level back so that the cards added next raise it once more, this time without a
    // sweep.
    MuseumSystem::Instance->museum->level(before);
    items->AddItem(static_cast<int32_t>(ItemId::MuseumExpCard), 500000, false);
    kit.Step(3);
    // Shows that the level did rise, so the closed panel is due to the hidden window and not to a
    // missing gain.
    ASSERT_GT(static_cast<int32_t>(MuseumSystem::Instance->Level()), before);
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::MuseumUp));
}

TEST_F(SweepReveal, DestroyingTheWindowMidRevealStopsTheRoutine) {
    const int32_t coins = items->GetItemCount(ItemId::Stardust);
    result->OnSweepDone(0, 0, {}, Items({{2, 10}, {1, 3}}), nullptr, true);
    // One step starts the routine; the items are credited only after their icons, so nothing has
    // been added yet.
    kit.Step(1, 0.01);
    // The result covers the window: its close cannot stop the reveal.
    EXPECT_FALSE(kit.Click(std::string(kPrepareWindow) + "/ButtonClose"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PvePrepare));
    // Destroys the result alone, while the panel around it stays open.
    engine::Object::Destroy(result->gameObject());
    // Far longer than two icons and their credit would take, so a routine that was still running
    // would have added the stardust by now.
    kit.StepSeconds(2.0);
    EXPECT_EQ(items->GetItemCount(ItemId::Stardust), coins) << "never credited";
}

}  // namespace
