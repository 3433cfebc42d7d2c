// The main screen on the sample tables and the real managers: every routing button and what it
// asks the panel manager for, the hidden switch, the energy block, the gift-pack countdown, the
// free advert mark, the back key, the ladder marks, and the markers over the campaign map.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commerce/BattlePassSystem.h"
#include "commerce/ShopToggle.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/DialogArgs.h"
#include "core/ui/PanelLinks.h"
#include "engine/Application.h"
#include "engine/Touch.h"
#include "modes/PveSystem.h"
#include "protocol/meta/energy.h"
#include "pvp/PvpPanelArgs.h"
#include "screens/main/MainController.h"
#include "screens/main/MainMapMarkers.h"
#include "services/sdk/SdkTrace.h"
#include "support/ui/RecordingPanel.h"
#include "tests/screens/heroes/HeroScreensFixture.h"
#include "tests/services/ads/AdSdkDouble.h"
#include "tests/services/channel/AggregatorDouble.h"

namespace screenstest {
namespace {

// A panel that only records that it was asked for, and its first argument when it is a number.
struct AskedPanel {
    // Equality compares the panel and the argument, so the three buttons that lead to the shop are
    // told apart by their pages 5, 2 and 0.
    UIPanel panel;
    std::optional<int32_t> arg;
    bool operator==(const AskedPanel&) const = default;
};
// One log serves all recording panels and outlives each test, so the fixture empties it on the way
// in and on the way out.
std::vector<AskedPanel>& AskedLog() {
    static std::vector<AskedPanel> log;
    return log;
}
// Takes the place of the real panels behind the buttons. Accepting any arguments lets the open go
// through, so a test sees what was asked without the real panel's needs.
class RecordingPanel : public UIController {
public:
    // Shared by all recording panels and overwritten by each ask, so a test must take what it
    // needs before another panel is opened.
    static UIObjects& LastArgs() {
        static UIObjects args;
        return args;
    }
    UIPanel panel = UIPanel::Main;
    bool TakeArgs(const UIObjects& objs, std::string&) override {
        // Stays empty both when no argument came and when the first one has a type not tried
        // below.
        std::optional<int32_t> arg;
        if (!objs.empty()) {
            // The pointer form of any_cast gives null on a mismatch instead of throwing. It
            // matches the exact type only, so an enum page is not found as int32_t and each enum
            // needs its own attempt.
            if (const auto* n = std::any_cast<int32_t>(&objs.front()))
                arg = *n;
            else if (const auto* page = std::any_cast<ShopToggle>(&objs.front()))
                arg = static_cast<int32_t>(*page);
            else if (const auto* tab = std::any_cast<RankToggle>(&objs.front()))
                arg = static_cast<int32_t>(*tab);
        }
        AskedLog().push_back({panel, arg});
        LastArgs() = objs;
        return true;
    }
};

// The battle pass panel: also counts what the main screen's open prepares on it.
class RecordingPassPanel : public RecordingPanel, public BattlePassPanelView {
public:
    // Counts the calls that arrive through the BattlePassPanelView interface, which is separate
    // from the asks that TakeArgs logs.
    int prepared = 0;
    void InitData() override { ++prepared; }
    OffersView<&BattlePassSystem::m_panelView> m_offersPass{this};
};

// The panels the routing buttons reach.
const std::vector<UIPanel> kRouted = {UIPanel::InfoPlayer,  UIPanel::Setting,    UIPanel::Mail,  UIPanel::Task,
                                      UIPanel::Shop,        UIPanel::WinBuyCoin, UIPanel::Tech,  UIPanel::HeroList,
                                      UIPanel::Pokedex,     UIPanel::Museum,     UIPanel::Event, UIPanel::WinBuyEnergy,
                                      UIPanel::BattlePass,  UIPanel::Package,    UIPanel::Rank,  UIPanel::RuneWeapon,
                                      UIPanel::WinTwoButton};

// Puts the real main screen and campaign manager on the hero screens' fixture, while the panels
// its buttons lead to are recorders. Tests set the managers' state, open the screen with Main()
// and read the shown objects or the log.
class MainScreenTest : public HeroScreensFixture {
protected:
    MainScreenTest()
        : HeroScreensFixture([](testsupport::PanelKit& panels) {
              panels.root()->AddComponent<PveSystem>();
              PanelTemplates::Register<MainController>();
              // The factory captures the panel id by value, because it can run after the loop
              // variable is gone.
              for (UIPanel p : kRouted)
                  panels.Register(p, PanelRootKind::AutoSorted, [p](engine::UINode& root) {
                      // The battle pass gets the counting variant, which the preparation test
                      // later reaches with a dynamic_cast.
                      if (p == UIPanel::BattlePass)
                          root.Add<RecordingPassPanel>()->panel = p;
                      else
                          root.Add<RecordingPanel>()->panel = p;
                  });
          }) {
        // Fetched here and not in the callback: the member's own initialiser runs after the base
        // constructor and would set the pointer back to null.
        pve = kit.root()->GetComponent<PveSystem>();
        AskedLog().clear();
    }
    // The settings are static and would carry over into the next test, so they are put back even
    // when an assertion ends a test early.
    ~MainScreenTest() override {
        Setting::CanOpenAI = false;
        Setting::IsAIStart = false;
        Setting::ChannelType = ChannelType::Tavro_Android;
        AskedLog().clear();
    }
    // Calling this while the screen is already open runs its open work again. Tests rely on that
    // to make the screen read state they have just changed. The single frame lets the open settle.
    MainController* Main() {
        auto* main = static_cast<MainController*>(kit.Open(UIPanel::Main));
        kit.Step();
        return main;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
    const table::CommonDefine& Common() const { return *ResManager::Config->GetCommon(); }

    bool Traced(const std::string& line) const {
        const auto lines = trace.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    PveSystem* pve = nullptr;
    SdkTrace trace;
};

TEST_F(MainScreenTest, EveryRoutingButtonAsksForItsPanelAndArgument) {
    struct Case {
        std::string path;
        AskedPanel asked;
    };
    // The museum row has to stay last: its button leaves the main screen closed, and the check
    // after the loop reads that state. For the other rows Main() at the top of the loop brings the
    // screen back.
    const std::vector<Case> cases = {
        {"TopLeft/ButtonPlayer", {UIPanel::InfoPlayer, {}}},
        {"TopLeft/ButtonSet", {UIPanel::Setting, {}}},
        {"TopLeft/ButtonMail", {UIPanel::Mail, {}}},
        {"TopLeft/ButtonTask", {UIPanel::Task, {}}},
        {"TopLeft/ButtonTask1", {UIPanel::Task, {}}},
        {"TopRight/LootBar/Crystal/ButtonAdd", {UIPanel::Shop, 5}},
        {"TopRight/LootBar/Coin/ButtonAdd", {UIPanel::WinBuyCoin, {}}},
        {"BottomRight/ButtonTech", {UIPanel::Tech, {}}},
        {"BottomRight/ButtonHeroList", {UIPanel::HeroList, {}}},
        {"BottomRight/ButtonPokedex", {UIPanel::Pokedex, {}}},
        {"BottomRight/ButtonShop", {UIPanel::Shop, 2}},
        {"BottomRight/ButtonChest", {UIPanel::Shop, 0}},
        {"TopRight/ButtonEvent", {UIPanel::Event, {}}},
        {"TopRight/LootBar/Energy/ButtonAdd", {UIPanel::WinBuyEnergy, {}}},
        {"TopRight/LootBar/Energy/TipsCollect", {UIPanel::WinBuyEnergy, {}}},
        {"TopRight/ButtonBattlePass", {UIPanel::BattlePass, {}}},
        {"BottomLeft/ButtonRank", {UIPanel::Rank, 1}},
        {"BottomRight/ButtonArtifact", {UIPanel::RuneWeapon, {}}},
        {"TopRight/ButtonPackage", {UIPanel::Package, {}}},
        {"BottomLeft/ButtonMuseum", {UIPanel::Museum, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Main();
        // The gift-pack button shows only with a gift pack; pressed here as the layout has it.
        kit.Find("Main/TopRight/ButtonPackage")->SetActive(true);
        // Emptied after the open and right before the press, so that the log holds only what this
        // button asks for.
        AskedLog().clear();
        ASSERT_TRUE(kit.Click("Main/" + c.path));
        kit.Step();
        // Guards the front() below and also fails when one press asks for two panels.
        ASSERT_EQ(AskedLog().size(), 1u);
        EXPECT_EQ(AskedLog().front(), c.asked);
        // Closes the recorder so that it does not cover the main screen's buttons in the next
        // round.
        UIManager::Close(c.asked.panel);
        kit.Step();
    }
    // The museum's button leaves the main screen.
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Main));
    // The advert view opens and closes in place.
    Main();
    ASSERT_TRUE(kit.Click("Main/BottomLeft/ButtonGift"));
    EXPECT_TRUE(kit.IsActive("Main/AdsView"));
    ASSERT_TRUE(kit.Click("Main/AdsView/ButtonClose"));
    EXPECT_FALSE(kit.IsActive("Main/AdsView"));
}

TEST_F(MainScreenTest, TenTapsWithinFiveSecondsSetTheRunSwitchOnlyWhenTheBuildAllowsIt) {
    struct Case {
        bool allowed;
        std::vector<int32_t> seconds;  // game-clock second of each tap
        bool set;
    };
    const int32_t t0 = 1714571107;
    // Ten taps from second 0 to second 5 span exactly five seconds, which still counts.
    const std::vector<int32_t> five = {0, 0, 1, 1, 2, 2, 3, 4, 5, 5};
    // The same count with the last tap at 6 spans six seconds, one too many.
    const std::vector<int32_t> six = {0, 0, 1, 1, 2, 2, 3, 4, 5, 6};
    // The eleventh drops the first: 0 then ten taps from 1 to 6.
    const std::vector<int32_t> eleven = {0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 6};
    // In the third case the tenth tap comes at 6 while the oldest kept is at 0, so nothing is set
    // yet. The eleventh pushes out that 0, the oldest becomes 1, and 6 - 1 = 5 sets the switch.
    const std::vector<Case> cases = {
        {true, five, true}, {true, six, false}, {true, eleven, true}, {false, five, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.seconds) + (c.allowed ? "" : " not allowed"));
        Setting::CanOpenAI = c.allowed;
        Setting::IsAIStart = false;
        MainController* main = Main();
        // The list lives on the panel object, which the rounds share. All rounds use the same
        // seconds, so taps left from the last one would fall inside the new window.
        main->_click_times.clear();
        for (int32_t s : c.seconds) {
            // The clock is set before the press because the tap is stamped with the game time;
            // several taps may share one second.
            GameTime::SetGameSystemTime(t0 + s);
            ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonAI"));
        }
        EXPECT_EQ(Setting::IsAIStart, c.set);
        // At most kAiTaps times are kept, even after eleven presses. When the build does not allow
        // the switch, taps are not recorded at all.
        EXPECT_EQ(main->_click_times.size(), c.allowed ? MainController::kAiTaps : 0u);
    }
    // The last round leaves the clock at t0 + 5, so it is returned to the base second.
    GameTime::SetGameSystemTime(t0);
}

TEST_F(MainScreenTest, TheEnergyBlockFillsTheSliderAtOrAboveTheMaximumAndCountsDownBelowIt) {
    const int32_t max = Common().PowerMax;
    ASSERT_GT(max, 0);
    struct Case {
        int32_t energy;
        float slider;
        bool countdown;
    };
    // Above the maximum the text shows the real count, such as 45/30, while the slider stays at 1.
    // Only the half-full case has something to count down to.
    for (const Case& c : std::vector<Case>{{max, 1.0f, false}, {max + max / 2, 1.0f, false}, {max / 2, 0.5f, true}}) {
        SCOPED_TRACE(c.energy);
        items->SetItemCount(static_cast<int32_t>(ItemId::Energy), c.energy);
        MainController* main = Main();
        EXPECT_EQ(kit.TextOf("Main/TopRight/LootBar/Energy/Count"),
                  std::to_string(c.energy) + "/" + std::to_string(max));
        // The tolerance absorbs the integer division in max / 2: with a maximum of 31, 15/31 is
        // about 0.484 and not 0.5.
        EXPECT_NEAR(main->Slider_Energy->value(), c.slider, 0.02);
        EXPECT_EQ(kit.IsActive("Main/TopRight/LootBar/Energy/Time"), c.countdown);
    }
}

// The server's word on the energy (its regeneration reply) reaches the shown count at once.
TEST_F(MainScreenTest, TheServersEnergyCountShowsOnTheMainScreen) {
    const int32_t max = Common().PowerMax;
    ASSERT_GT(max, 4);
    items->SetItemCount(static_cast<int32_t>(ItemId::Energy), max / 2);
    Main();
    ASSERT_EQ(kit.TextOf("Main/TopRight/LootBar/Energy/Count"), std::to_string(max / 2) + "/" + std::to_string(max));
    // The reply is handed straight to the player system and the screen is not opened again, so the
    // text must follow the change itself. With a maximum of 30 it goes from 15/30 to 12/30.
    players->SCRegenEnergy(SprotoType::RegenEnergy::response({.count = max / 2 - 3}));
    kit.Step();
    EXPECT_EQ(kit.TextOf("Main/TopRight/LootBar/Energy/Count"),
              std::to_string(max / 2 - 3) + "/" + std::to_string(max));
}

TEST_F(MainScreenTest, TheGiftPackCountdownHidesBeyondThreeDaysAndAtZero) {
    const int32_t now = GameTime::GameSystemTime();
    struct Case {
        int32_t left;
        bool shownAtOpen;
    };
    // The offers' rows outlive the offers, which stay in the player's list after the test's loop.
    static table::ShopDefine packs[2];
    // Gives each case its own row, since a gift holds only a pointer to its row and reusing one
    // would change the earlier offer too.
    int32_t n = 0;
    // Three days are 259200 seconds, so 259300 lies 100 seconds beyond the limit, while 5 is well
    // inside it.
    for (const Case& c : std::vector<Case>{{259300, false}, {5, true}}) {
        SCOPED_TRACE(c.left);
        table::ShopDefine& pack = packs[n++];
        pack.during_time = c.left;
        PlayerModel::IntroduceGift gift;
        gift.packDef = &pack;
        gift.create_ts = now;
        Player().IntroduceGiftList = {gift};
        // Run after the list is replaced and before the open, so that the screen sees the new
        // offer in the filtered state.
        Player().FilterIntroduceGift();
        Main();
        EXPECT_EQ(kit.IsActive("Main/TopRight/ButtonPackage/Time"), c.shownAtOpen);
        if (!c.shownAtOpen) continue;
        const std::string first = kit.TextOf("Main/TopRight/ButtonPackage/Time");
        kit.StepSeconds(2.0);
        EXPECT_NE(kit.TextOf("Main/TopRight/ButtonPackage/Time"), first) << "counts down every frame";
        // Together with the two seconds above this makes six, past the five the pack had left, so
        // the countdown has reached zero and is hidden.
        kit.StepSeconds(4.0);
        EXPECT_FALSE(kit.IsActive("Main/TopRight/ButtonPackage/Time"));
    }
}

TEST_F(MainScreenTest, TheFreeAdvertMarkWaitsForAReadyVideoUnlessTheRewardIsImmediate) {
    // With immediate rewards the mark does not depend on a ready video, so the cases below would
    // not apply.
    if (Common().ADGetRewardImmediately == 1) GTEST_SKIP() << "the sample rewards at once";
    struct Case {
        int32_t startOffset;  // the advert's start from now
        bool ready;
        bool free;
    };
    // Lives across all rounds; only its ready flag changes between them.
    adstest::AdSdkDouble sdk;
    // The mark needs both conditions: a start time already past and a video that is ready. The
    // first case lacks the video, the last starts ten minutes from now.
    for (const Case& c : std::vector<Case>{{-10, false, false}, {-10, true, true}, {600, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.startOffset << (c.ready ? " ready" : " not ready"));
        sdk.ready = c.ready;
        Player().m_ads_start_time = GameTime::GameSystemTime() + c.startOffset;
        Main();
        kit.StepSeconds(1.5);
        EXPECT_EQ(kit.IsActive("Main/BottomLeft/ButtonGift/Free"), c.free);
    }
}

TEST_F(MainScreenTest, OnlyOneFingerIsHeardWhileTheMainScreenIsOpen) {
    Main();
    // A finger resting on the map while a second one presses the settings button.
    engine::Touches::Down({5, 5}, 0);
    kit.Step();
    ASSERT_TRUE(kit.Find("Main/TopLeft/ButtonSet"));
    const engine::Vector2 at = kit.ScreenCenter(*kit.Find("Main/TopLeft/ButtonSet"));
    engine::Touches::Down(at, 1);
    kit.Step();
    engine::Touches::Up(at, 1);
    kit.Step();
    EXPECT_TRUE(AskedLog().empty());
    // The resting finger is lifted before the screen closes, because touches are global state and
    // would reach later tests.
    engine::Touches::Up({5, 5}, 0);
    kit.Step();
    UIManager::Close(UIPanel::Main);
    EXPECT_TRUE(engine::Touches::multiTouchEnabled()) << "back on once the main screen closes";
}

TEST_F(MainScreenTest, TheOpenPreparesTheBattlePassPanelOnlyWhenThePassHasRewards) {
    const auto& rows = ResManager::Config->BattlePassReward;
    ASSERT_FALSE(rows.empty());
    // Gives null if the registered factory attached some other controller, which the next
    // assertion catches.
    auto* panel = dynamic_cast<RecordingPassPanel*>(UIManager::Instance->GetUI(UIPanel::BattlePass));
    ASSERT_NE(panel, nullptr);
    BattlePassSystem::Instance->m_battle_pass = nullptr;
    Main();
    EXPECT_EQ(panel->prepared, 0);
    auto pass = std::make_shared<SprotoType::player::BattlePass>();
    // Taking the round from the first reward row guarantees that the pass has rewards in the
    // loaded tables.
    pass->reward_round(rows.front().Round);
    BattlePassSystem::Instance->m_battle_pass = pass;
    // The second open raises the count from 0 to 1, so preparation happens once for this open and
    // the open without a pass added nothing.
    Main();
    EXPECT_EQ(panel->prepared, 1);
    BattlePassSystem::Instance->m_battle_pass = nullptr;
}

TEST_F(MainScreenTest, TheBackKeyAsksToQuitOrLeavesItToTheAggregatorsOwnDialog) {
    Main();
    kit.BackKey();
    kit.Step();
    ASSERT_EQ(AskedLog().size(), 1u);
    EXPECT_EQ(AskedLog().front().panel, UIPanel::WinTwoButton);
    // The dialog's OK quits.
    const auto quit = testsupport::OpenedArgs<WinTwoButtonArgs>(RecordingPanel::LastArgs());
    EXPECT_EQ(quit.info, "Common_Tips_Quit");
    ASSERT_TRUE(static_cast<bool>(quit.ok));
    // Copied out because the next dialog overwrites LastArgs. It is called only at the end, so
    // that the aggregator's part can first be shown to request no quit.
    const std::function<void()> ok = quit.ok;
    UIManager::Close(UIPanel::WinTwoButton);
    AskedLog().clear();

    // Changed while the main screen stays open: the channel is looked at when the back key is
    // pressed, not when the screen opens.
    Setting::ChannelType = ChannelType::Kelpra_Android;
    {
        // The aggregator's answer decides: without a dialog of its own the quit dialog opens, and
        // its OK is the aggregator's exit; with one, the back key goes straight to that dialog.
        channeltest::AggregatorDouble aggregator;
        kit.BackKey();
        kit.Step();
        ASSERT_EQ(AskedLog().size(), 1u);
        const auto sdkQuit = testsupport::OpenedArgs<WinTwoButtonArgs>(RecordingPanel::LastArgs());
        ASSERT_TRUE(static_cast<bool>(sdkQuit.ok));
        sdkQuit.ok();
        // Exactly one call shows that the key press itself did not exit and that only the dialog's
        // OK did.
        EXPECT_EQ(aggregator.calls, std::vector<std::string>{"Exit"});
        UIManager::Close(UIPanel::WinTwoButton);
        AskedLog().clear();
        // Cleared so that the comparison below counts the next key press alone.
        aggregator.calls.clear();

        aggregator.exitDialog = true;
        kit.BackKey();
        kit.Step();
        EXPECT_TRUE(AskedLog().empty());
        EXPECT_EQ(aggregator.calls, std::vector<std::string>{"Exit"});
    }

    // Neither aggregator path asked the application to quit, so the request below can come only
    // from the first dialog's OK.
    EXPECT_FALSE(engine::Application::quitRequested());
    ok();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainScreenTest, TheMuseumBlockShowsTheExperienceTowardTheNextLevelOrTheTopLevelText) {
    struct Case {
        int64_t level;
        int64_t exp;
        std::string text;
        float max;
        float value;
    };
    museum->museum = std::make_shared<SprotoType::player::Museum>();
    MainController* main = Main();
    // At level 2 the slider runs to the 700 needed for the next level. At the top level there is
    // no next need, so it runs from 0 to 1 and stands full.
    for (const Case& c : std::vector<Case>{{2, 30, "30/700", 700, 30}, {5, 0, "", 1, 1}}) {
        SCOPED_TRACE(c.level);
        museum->museum->level(c.level);
        museum->museum->exp(c.exp);
        // The event alone must refresh the block, as the screen is not opened again between the
        // cases.
        museum->onExpChanged.Raise();
        EXPECT_EQ(kit.TextOf("Main/TopLeft/ButtonPlayer/Level"), std::to_string(c.level));
        const std::string expected = c.text.empty() ? Corvane::UILocalize::Get("UI_Museum_Level_Max") : c.text;
        EXPECT_EQ(kit.TextOf("Main/TopLeft/ButtonPlayer/Exp"), expected);
        EXPECT_FLOAT_EQ(main->expSlider->minValue(), 0);
        EXPECT_FLOAT_EQ(main->expSlider->maxValue(), c.max);
        EXPECT_FLOAT_EQ(main->expSlider->value(), c.value);
    }
}

TEST_F(MainScreenTest, TheBattlePassDotShowsAPaidClaimOrAFreeOneWhileThePassRuns) {
    struct Case {
        const char* what;
        int64_t type;         // the position's claims
        int64_t resetOffset;  // the pass's reset time from now
        bool dot;
    };
    const int64_t now = GameTime::GameSystemTime();
    // Type 2 lights the dot before and after the reset time, type 1 only before it, and type 3 not
    // even while the pass runs.
    const std::vector<Case> cases = {
        {"paid, running", 2, 3600, true}, {"free, running", 1, 3600, true},  {"free, ended", 1, -3600, false},
        {"paid, ended", 2, -3600, true},  {"both, running", 3, 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pass = std::make_shared<SprotoType::player::BattlePass>();
        pass->reset_time(now + c.resetOffset);
        auto position = std::make_shared<SprotoType::player::BattlePass::Position>();
        position->id(1);
        position->type(c.type);
        // The map key repeats the position's id.
        pass->mutable_reward_position()[1] = position;
        BattlePassSystem::Instance->m_battle_pass = pass;
        Main();
        EXPECT_EQ(kit.IsActive("Main/TopRight/ButtonBattlePass/New"), c.dot);
        // The highlight depends on the reset time alone, whatever the position's type is.
        EXPECT_EQ(kit.IsActive("Main/TopRight/ButtonBattlePass/ImageHigh"), c.resetOffset > 0);
    }
    // The record belongs to the shared system and would otherwise light the dot in a later test.
    BattlePassSystem::Instance->m_battle_pass = nullptr;
}

TEST_F(MainScreenTest, TheHeroTechAndRuneManagersSetTheirButtonsDots) {
    const table::Config& config = *ResManager::Config;
    const table::HeroDefine* hero = nullptr;
    const table::HeroFeatureDefine* feature = nullptr;
    // The condition also assigns hero, and feature is set only when that row was found. A non-null
    // feature therefore means hero can be dereferenced below.
    for (const auto& [id, features] : config._feature_hero)
        if (!features.empty() && features.front() && (hero = config.GetHeroByid(id))) {
            feature = features.front();
            break;
        }
    ASSERT_NE(feature, nullptr) << "a hero with a feature in the sample";
    Main();
    ASSERT_FALSE(kit.IsActive("Main/BottomRight/ButtonHeroList/New"));
    // The two levels sit on either side of the trigger: for a feature at level 10 the hero goes
    // from 9 to 10.
    heroes->CheckShowRedTips(feature->TriggerLevel - 1, feature->TriggerLevel, *hero);
    EXPECT_TRUE(kit.IsActive("Main/BottomRight/ButtonHeroList/New")) << "a hero reached a new feature";

    // Lit by hand first, so that finding it off proves the manager cleared it.
    kit.Find("Main/BottomRight/ButtonArtifact/New")->SetActive(true);
    runes->UpdateTipsRed();
    EXPECT_FALSE(kit.IsActive("Main/BottomRight/ButtonArtifact/New")) << "no rune weapon can be improved";

    const bool upgrade = techs->m_tech_upgrade;
    // Set to the opposite of the current flag, so a call that leaves the button alone is noticed
    // while the flag stays the same. The check reads the flag again because the call may change
    // it.
    kit.Find("Main/BottomRight/ButtonTech/New")->SetActive(!upgrade);
    techs->OnMuseumLevelChanged();
    EXPECT_EQ(kit.IsActive("Main/BottomRight/ButtonTech/New"), techs->m_tech_upgrade);
}

TEST_F(MainScreenTest, TheLadderMarksShowUntilTheFirstLadderRecord) {
    MainController* main = Main();
    engine::GameObject* mark = kit.Find("Main/BottomRight/ButtonArtifactGuide");
    main->LadderNewObjList = {mark};
    // The ladder's record is kept under key -1. Erasing a key that is absent does nothing, so this
    // works for any starting player.
    Player().m_check_points.erase(-1);
    Main();
    EXPECT_TRUE(Shown(mark));
    // A default record is enough, because the marks depend on its presence and not on its
    // contents.
    Player().m_check_points[-1] = CheckPointModel{};
    Main();
    EXPECT_FALSE(Shown(mark));
}

}  // namespace
}  // namespace screenstest
