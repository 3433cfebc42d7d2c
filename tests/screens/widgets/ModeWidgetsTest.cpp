// The widgets placed on screens, on the panel kit with the real managers they read: the red dot
// of each mode kind and its 20-frame cadence, the energy bar against its cap with the countdown
// refreshed once a second, and the assistant's wait.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientRoot.h"
#include "core/Common.h"
#include "engine/Time.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "protocol/player/mode_state.h"
#include "pvp/PvpSystem.h"
#include "screens/widgets/ModeWidgets.h"
#include "support/ClientParts.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// The root component only as the energy countdown's holder.
class CountdownRoot : public ClientRoot {
public:
    // These overrides do nothing and RootObject returns null, so the root can live as a plain
    // member of the fixture without a scene object of its own.
    void AddAdsController() override {}
    void RemoveAdsController() override {}
    engine::GameObject* RootObject() override { return nullptr; }

protected:
    void Restart() override {}
};

// An empty controller, enough to give both registered panels a UIController on their root node.
class EnergyPanel : public UIController {};

class ModeWidgets : public pvetest::PveFixture {
protected:
    // The order matters: the config, the root instance and the managers are in place before Rank
    // opens, because the widgets read them. The fight count is set to 0 beforehand too, so the
    // dungeon dot starts dark. The widget pointers are looked up only after the panel is open and
    // one frame has run.
    ModeWidgets()
        : PveFixture([](testsupport::PanelKit& k) {
              k.Register(UIPanel::Rank, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<EnergyPanel>();
                  engine::UINode dot = root.Child("Dot").Pos(-300, 0);
                  TipsRed::Build(dot, TipsRed::TipsType::Dungen);
                  engine::UINode bar = root.Child("Bar").Pos(0, 200);
                  EnergyBar::Build(bar);
                  engine::UINode figure = root.Child("Assistant").Pos(300, 0);
                  Assistant::Build(figure);
              });
              k.Register(UIPanel::WinBuyEnergy, PanelRootKind::AutoSorted,
                         [](engine::UINode& root) { root.Add<EnergyPanel>(); });
          }) {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            // The cap of 60 is what the countdown test relies on; item 9 below is the energy,
            // whose count the bar shows.
            t.Common.emplace_back().PowerMax = 60;
            t.Item.emplace_back().id = 9;
        });
        ClientRoot::Instance = &countdown;
        testsupport::MakeManagers<PvpSystem, DailyInstanceZoneSystem>(*kit.root());
        pvpSystem = PvpSystem::Instance;
        pve->DungenAttackRemain = 0;
        UIManager::Open(UIPanel::Rank);
        kit.Step();
        dot = kit.Find("UIRoot/UIpanel/Rank/Dot")->GetComponent<TipsRed>();
        bar = kit.Find("UIRoot/UIpanel/Rank/Bar")->GetComponent<EnergyBar>();
        figure = kit.Find("UIRoot/UIpanel/Rank/Assistant")->GetComponent<Assistant>();
    }
    // The body runs before the members are destroyed, so the static pointer is cleared while
    // countdown still exists and never outlives it.
    ~ModeWidgets() override { ClientRoot::Instance = nullptr; }

    bool DotShown() const { return dot->RedPointGo->activeSelf(); }
    // Keys and idx count from 1 while the vector counts from 0: {1, 0, 2} becomes 1→1, 2→0, 3→2.
    // An empty vector gives an empty map, not a null pointer.
    static std::shared_ptr<PvpSystem::Grooves> Grooves(const std::vector<int64_t>& states) {
        auto grooves = std::make_shared<PvpSystem::Grooves>();
        for (size_t i = 0; i < states.size(); ++i) {
            auto g = std::make_shared<S::player::PvpChestGroove>();
            g->idx(static_cast<int64_t>(i + 1));
            g->status(states[i]);
            (*grooves)[static_cast<int64_t>(i + 1)] = g;
        }
        return grooves;
    }

    CountdownRoot countdown;
    PvpSystem* pvpSystem = nullptr;
    TipsRed* dot = nullptr;
    EnergyBar* bar = nullptr;
    Assistant* figure = nullptr;
};

TEST_F(ModeWidgets, EachKindLightsTheDotByItsOwnFlag) {
    ASSERT_NE(dot, nullptr);
    using T = TipsRed::TipsType;
    struct Case {
        const char* name;
        T type;
        std::vector<int64_t> grooves;
        int32_t fightsLeft, climbsLeft;
        bool lit;
    };
    // Unlit rows often switch on what another kind reads. "No dungeon fight left" has one climb
    // left, so reading the wrong counter would light the dot. The first two rows differ only in
    // the middle groove, 0 against 2, so that status decides the result. A kind outside the enum
    // is expected to light.
    const Case cases[] = {
        {"grooves won, open, locked", T::Pvp, {1, 0, 2}, 0, 0, true},
        {"grooves won, locked, locked", T::Pvp, {1, 2, 2}, 0, 0, false},
        {"no grooves", T::Pvp, {}, 0, 0, false},
        {"a dungeon fight left", T::Dungen, {}, 1, 0, true},
        {"no dungeon fight left", T::Dungen, {}, 0, 1, false},
        {"a climbing attempt left", T::ClimbingTower, {}, 0, 1, true},
        {"no climbing attempt left", T::ClimbingTower, {}, 1, 0, false},
        {"no monthly card", T::ShopMonthlyCard, {0}, 1, 1, false},
        {"no daily zone", T::DailyEvent, {0}, 1, 1, false},
        {"a kind the game does not have", static_cast<T>(7), {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Every input is rewritten for each row, so no state carries over from the previous one.
        pvpSystem->TreasureBoxDic = Grooves(c.grooves);
        pve->DungenAttackRemain = c.fightsLeft;
        pve->ClimbingTower = std::make_shared<S::player::ClimbingTower>();
        pve->ClimbingTower->count(c.climbsLeft);
        dot->tipsType = c.type;
        // Called directly, so the result doesn't depend on the frame number.
        dot->UpdateRedState();
        EXPECT_EQ(DotShown(), c.lit) << c.name;
    }
    // Without its dot the widget still computes.
    dot->RedPointGo = nullptr;
    dot->tipsType = static_cast<T>(7);
    dot->UpdateRedState();
    EXPECT_TRUE(dot->lit);
}

TEST_F(ModeWidgets, TheDotFollowsAChangeOnlyOnAFrameThatIsAMultipleOfTwenty) {
    ASSERT_NE(dot, nullptr);
    // Just past a recomputing frame.
    while (engine::Time::frameCount() % 20 != 1) kit.Step();
    EXPECT_FALSE(DotShown());
    pve->DungenAttackRemain = 1;
    // From a remainder of 1, 17 frames reach 18 and touch no multiple of twenty; the next 3 pass
    // through 20 and end on 21.
    kit.Step(17);
    EXPECT_FALSE(DotShown());
    kit.Step(3);
    EXPECT_TRUE(DotShown());
}

TEST_F(ModeWidgets, TheEnergyBarShowsTheCountAgainstTheCapAndTheCountdownOnlyBelowIt) {
    ASSERT_NE(bar, nullptr);
    struct Case {
        int32_t energy, cap;
        const char* text;
        float fill;
        bool countdown;
    };
    // Above the cap the fill stays at 1, as with 75/60, while 35/60 fills about 0.583. A cap of 0
    // must not lead to a division: 5/0 is full and 0/0 is empty, and neither is below the cap, so
    // no countdown shows.
    for (const Case& c :
         {Case{75, 60, "75/60", 1.f, false}, Case{60, 60, "60/60", 1.f, false},
          Case{35, 60, "35/60", 35.f / 60.f, true}, Case{5, 0, "5/0", 1.f, false}, Case{0, 0, "0/0", 0.f, false}}) {
        // The cap is written before the count, since it is the count change that triggers the
        // redraw.
        const_cast<table::CommonDefine*>(ResManager::Config->GetCommon())->PowerMax = c.cap;
        // Every change of the energy redraws the bar.
        items->SetItemCount(9, c.energy);
        EXPECT_EQ(bar->EnergyText->text(), c.text);
        EXPECT_FLOAT_EQ(bar->EnergySlider->value(), c.fill) << c.text;
        EXPECT_EQ(bar->TimeText->gameObject()->activeSelf(), c.countdown) << c.text;
    }
    EXPECT_TRUE(kit.Click("UIRoot/UIpanel/Rank/Bar/ButtonBuy"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinBuyEnergy));
}

TEST_F(ModeWidgets, TheCountdownIsTheRegenerationTimeInWholeSecondsOnceASecond) {
    ASSERT_NE(bar, nullptr);
    items->SetItemCount(9, 35);
    // The fraction is dropped, not rounded: 59.9 shows as 59.
    countdown.CdTime = 59.9f;
    // Slightly more than a second, so that a refresh is sure to fall within it.
    kit.StepSeconds(1.1);
    EXPECT_EQ(bar->TimeText->text(), Common::TimeShow(59));
    countdown.CdTime = 30.2f;
    // A single frame is too short for the next refresh, so the old text must remain although
    // CdTime has changed.
    kit.Step();
    EXPECT_EQ(bar->TimeText->text(), Common::TimeShow(59));
    kit.StepSeconds(1.1);
    EXPECT_EQ(bar->TimeText->text(), Common::TimeShow(30));
    // At the cap it is hidden and not recomputed.
    items->SetItemCount(9, 60);
    // A value unlike the 30 on display, so any recomputation during the two seconds would show in
    // the text.
    countdown.CdTime = 10.f;
    kit.StepSeconds(2);
    EXPECT_EQ(bar->TimeText->text(), Common::TimeShow(30));
    EXPECT_FALSE(bar->TimeText->gameObject()->activeSelf());
}

TEST_F(ModeWidgets, EachShowOfTheAssistantWaitsFourToSevenWholeSeconds) {
    ASSERT_NE(figure, nullptr);
    for (int i = 0; i < 20; ++i) {
        // Switching the object off and on counts as a new show and draws a new wait; repeating it
        // samples the range.
        figure->gameObject()->SetActive(false);
        figure->gameObject()->SetActive(true);
        EXPECT_GE(figure->lastWait, 4);
        EXPECT_LE(figure->lastWait, 7);
    }
    EXPECT_TRUE(figure->beckoning);
    // The last show is timed from here, as no frame ran in the loop. With a wait of 5, this stops
    // at 4.7 seconds, still beckoning, and the next 0.6 reaches 5.3, past the end.
    kit.StepSeconds(figure->lastWait - 0.3);
    EXPECT_TRUE(figure->beckoning);
    kit.StepSeconds(0.6);
    EXPECT_FALSE(figure->beckoning);
}

}  // namespace
