// The card dungeon's page and card drag on a loaded sample dungeon battle, played with a finger:
// the hand and its draw, the delete mode, the tech offer and its pause, and the drags of every
// card kind, whose only way into the battle is the input they record.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/run/BattleRun.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/DungenCard.h"
#include "battle/skills/HandCard.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/BattleFxView.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "modes/dungeon/BattleDungen.h"
#include "modes/dungeon/DragDungenCardState.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::BattleScreenKit;
using testsupport::InputHashCheck;

// The live battle, the hash checks and the headless replay are all set up from this one sample, so
// they start from the same battle.
constexpr const char* kSetup = "dungeon-2011";
// The sample's cards: 1 Tower (type 201), 2 TowerLevel (style 2), 3 HeroLevel, 5 MovePoint,
// 6 Skill, 7 GodTower.
constexpr int32_t kTowerCard = 1;
// These constants are card row ids, not styles or tower types. What a card acts on stands in its
// row, for example the tower style in Args1 of this one.
constexpr int32_t kTowerLevelCard = 2;
constexpr int32_t kHeroLevelCard = 3;
constexpr int32_t kSkillCard = 6;
// A tower id, not a card id. This tower has the type that kTowerCard builds and the style that
// kTowerLevelCard raises, so both kinds of drag can be tried on it.
constexpr int32_t kArcher = 20101;

// The tables a test plays with: which cards the pool deals, how many at a draw, the hand's limit.
struct Deal {
    // Rows may be dealt repeatedly, because Load lifts their use limit. A list with one row and a
    // pick of 2 therefore gives a hand of two cards of that row, told apart by their CardId.
    std::vector<int32_t> cards;
    int32_t pick = 3;
    // A draw stops at this size: with a pick of 4 and a limit of 6, the first draw deals 4 cards,
    // the second 2 and the third none.
    int32_t max = 5;
};

// Owns one dungeon battle with its screen and gives the tests short ways to reach it. Load must
// have returned true before the other helpers are used, since they follow the input, camera and
// battle pointers without checking them.
struct DungenKit {
    BattleScreenKit kit;
    BattleInput* input = nullptr;
    engine::GameObject* ground = nullptr;
    // The set-up change given to Load is kept so that a test can hand the same change to
    // InputHashCheck.
    std::function<void(BattleInfo&)> adjust;

    // The ground is created last in Load, so it is still null when loading failed early or was
    // never called. It is removed at once, so that its collider does not catch the rays of a later
    // test.
    ~DungenKit() {
        if (ground) engine::Object::DestroyImmediate(ground);
    }

    // Loads the sample dungeon dealing `deal`, with the camera straight down over the map and a
    // ground collider under every screen point, then steps until the first draw reached the hand.
    bool Load(const Deal& deal, const std::function<void(BattleInfo&)>& more = {},
              const std::function<void(table::Config&)>& tables = {}) {
        // The getters return const rows, so the casts below edit the kit's own tables in place.
        // This has to happen before Setup and Load, because the first draw already deals from
        // these rows.
        auto& config = *kit.config;
        auto& row = const_cast<table::DungeonsDefine&>(*config.GetDungeons());
        row.Cards = deal.cards;
        row.PickCardNum = deal.pick;
        row.MaxCardNum = deal.max;
        // Dealt from the start and as often as asked.
        for (const table::DungeonsCardDefine& card : config.DungeonsCard) {
            auto& c = const_cast<table::DungeonsCardDefine&>(card);
            c.WaveLimit = 0;
            c.UseCount = 0;
        }
        // With the wave limit at 0 a test can ask the deck for a tech offer in the first frames
        // instead of playing up to a later wave.
        for (const table::DungeonsTechDefine& row : config.DungeonsTech)
            const_cast<table::DungeonsTechDefine&>(row).WaveLimit = 0;
        // The markers of the tower card drag, in the widget pool of a dungeon battle.
        for (const char* marker : {"TipsTowerGradeUp", "TipsTowerGradeNope"})
            engine::Resources::Add(std::string("Battle/") + marker,
                                   std::make_shared<engine::PrefabAsset>(marker, engine::GameObject::Create(marker)));
        // The test's own edits come after the defaults above and so win over them, and before the
        // two calls below, which then work on the final rows.
        if (tables) tables(config);
        config.LoadTowerTypeLevel();
        config.PresetTargetArgs();
        adjust = more;
        auto info = kit.Setup(kSetup);
        if (more) more(*info);
        if (!kit.Load(info)) return false;
        input = kit.Scene().RootGo->GetComponent<BattleInput>();
        if (!input || !input->Fsm() || !input->gameCamera) return false;
        input->gameCamera->gameObject()->GetOrAddComponent<Highlight>();
        Look(testsupport::MapCentre(*Own().Map->Logical()->mapInfo));
        ground = engine::GameObject::Create("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 0.01 thick around height 0, so a ray down from the camera hits it at about
        // 0.005, close to the plane that ScreenOf projects from. A screen point made from a map
        // position therefore leads back to nearly the same position.
        ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3(400, 0.01f, 400);
        return true;
    }
    void Look(engine::Vector3 at) { testsupport::PinCameraOver(*input, at); }
    // Engine frames until the predicate holds (at most `seconds` of them).
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        // The limit is counted in steps of 0.05 seconds, so the default of 10 allows about 200
        // frames. The predicate is asked before each step, so a condition that already holds costs
        // no frame.
        for (double t = 0; t < seconds; t += 0.05) {
            if (done()) return true;
            kit.panels.Step();
        }
        // The last step may be the one that fulfils the condition, so it is asked once more before
        // giving up.
        return done();
    }
    // Both conditions are needed. Before the first draw nothing is being drawn either, but the
    // icon list is still empty; during the animation the cards are not yet settled in the hand.
    bool HandShown(size_t n) {
        return StepUntil([&] { return !Page().Drawing() && Page().cardIconList.size() == n; });
    }

    Battle& Own() { return kit.Own(); }
    BattleDungen& Page() { return *kit.Screen().BattleDungen; }
    IDungenCard& Deck() { return *Own().DungenCard; }
    // The state object belongs to the input's state machine, so its fields can still be read after
    // the drag has ended. Several tests look at them then.
    DragDungenCardState& Drag() {
        return *input->Fsm()->GetState<DragDungenCardState>(static_cast<int32_t>(InputState::DragDungenCard));
    }
    DungenCardIcon* IconOf(int32_t row) {
        for (DungenCardIcon* icon : Page().cardIconList)
            if (icon->HandCard && icon->HandCard->CardDef().id == row) return icon;
        return nullptr;
    }
    // Collects the inputs filed under their frames and then those of CurInput, which have not been
    // filed yet. Appending the pending ones last makes back() the newest input. Towers that a test
    // records by hand are in here too, so such tests compare with a count taken before the drag.
    std::vector<BattleRecord::Input> Recorded() {
        std::vector<BattleRecord::Input> all;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        for (const auto& [frame, inputs] : record.Inputs) all.insert(all.end(), inputs.begin(), inputs.end());
        if (record.CurInput) all.insert(all.end(), record.CurInput->begin(), record.CurInput->end());
        return all;
    }
    // Map positions lie on the world's x and z axes at height 0: cell 33, 7 is the world point 33,
    // 0, 7.
    engine::Vector2 ScreenOf(float x, float y) const {
        const engine::Vector3 p = input->gameCamera->WorldToScreenPoint(engine::Vector3(x, 0, y));
        return {p.x, p.y};
    }
    // The region is hidden outside a drag, so it is switched on for the measurement and then put
    // back as it was. Leaving it on would spoil the tests that expect it hidden.
    engine::Vector2 RegionCentre() {
        engine::GameObject* region = Page().CancelRegion->gameObject();
        const bool shown = region->activeSelf();
        region->SetActive(true);
        const engine::Vector2 at = kit.panels.ScreenCenter(*region);
        region->SetActive(shown);
        return at;
    }
    // A finger from the card to the point and up.
    void DragCardTo(const engine::GameObject& card, engine::Vector2 to, int32_t steps = 4,
                    const std::function<void()>& beforeRelease = {}) {
        // beforeRelease runs with the finger still down at the target. It is the place to read
        // markers that disappear once the finger is lifted.
        testsupport::DragFinger(kit.panels, kit.panels.ScreenCenter(card), to, steps, beforeRelease);
    }
    std::vector<std::string> RedTips() { return testsupport::RedTipsOf(*kit.tips, testsupport::TipLines::Made); }
};

// A unit's view, so that the selection effect has something to mark.
struct ShownUnit {
    // Lends the unit a view for the test and gives the old one back on destruction. It holds a
    // reference to the unit, so it must be declared after the kit that owns the battle; locals are
    // destroyed in reverse order, which ends it first.
    explicit ShownUnit(Unit& unit) : unit(unit), before(unit.View) {
        view = engine::GameObject::Create("Model")->AddComponent<UnitViewComponent>();
        view->unit = &unit;
        unit.View = view;
    }
    ~ShownUnit() { unit.View = before; }
    // A view without a highlight counts as unmarked, so this may be asked before anything was ever
    // selected.
    bool Marked() { return view->highlight() && view->highlight()->Has(view->highlighter()); }
    Unit& unit;
    UnitView* before;
    UnitViewComponent* view = nullptr;
};

// ---- the page --------------------------------------------------------------------------------

TEST(DungenPage, TheDrawnCardsFlyToTheHandWhichCountsItsCardsAndPricesThemAgainstTheGold) {
    DungenKit k;
    // Card 7 costs 100, card 3 a price above the start gold.
    ASSERT_TRUE(k.Load({{kHeroLevelCard, 7}, 4, 6}, {}, [](table::Config& config) {
        const_cast<table::DungeonsCardDefine&>(*config.GetDungeonsCardByid(kHeroLevelCard)).Cost = 5000;
    }));
    BattleDungen& page = k.Page();
    EXPECT_FALSE(page.HandCardGo->activeSelf());
    // The first draw: the four cards stand enlarged where drawn cards appear, then fly to the hand.
    ASSERT_TRUE(k.StepUntil([&] { return page.Drawing(); }));
    EXPECT_TRUE(page.DrawCardGo->activeSelf());
    EXPECT_FLOAT_EQ(page.DrawCardGo->transform()->localScale().x, 1.4f);
    ASSERT_TRUE(k.HandShown(4));
    EXPECT_FALSE(page.DrawCardGo->activeSelf());
    EXPECT_EQ(page.CardCountText->text(), "4/6");
    EXPECT_EQ(k.Deck().HandCards().size(), 4u);

    for (DungenCardIcon* icon : page.cardIconList) {
        // The pool holds just rows 3 and 7, so a card that is not the dear one is the god tower
        // card. The star row and god icon checks below rely on that.
        const bool dear = icon->HandCard->CardDef().id == kHeroLevelCard;
        SCOPED_TRACE(icon->HandCard->CardDef().id);
        EXPECT_EQ(icon->CanvasGroup->alpha, dear ? 0.5f : 1.0f);
        EXPECT_EQ(icon->CostText->color, dear ? engine::Color(1, 0, 0, 1) : engine::Color::white());
        EXPECT_EQ(icon->CostText->text(), std::to_string(icon->HandCard->GetCost()));
        // The god tower card shows the set-up god tower's one star; other cards no star row.
        EXPECT_EQ(icon->WakeStarGo->transform()->parent()->gameObject()->activeSelf(), !dear);
        EXPECT_EQ(icon->GodIcon->gameObject()->activeSelf(), !dear);
    }
    // As soon as the gold reaches the price the card shows normally.
    k.Own().Gold(Fix64(5000));
    // The gold was changed directly on the battle and no frame runs before the checks, so the page
    // is told about the change here.
    page.GoldChanged(k.Own().Gold());
    for (DungenCardIcon* icon : page.cardIconList) EXPECT_EQ(icon->CanvasGroup->alpha, 1.0f);

    // Two more fit into the hand: a draw deals them; with the hand full a draw deals none and
    // starts no animation.
    k.Deck().DrawCard();
    // The pick is 4, but with 4 of 6 places taken the draw can add no more than 2.
    ASSERT_TRUE(k.HandShown(6));
    EXPECT_EQ(page.CardCountText->text(), "6/6");
    k.Deck().DrawCard();
    EXPECT_FALSE(page.Drawing());
    EXPECT_FALSE(page.DrawCardGo->activeSelf());
}

TEST(DungenPage, ASecondTapOnTheChosenCardReturnsTheInputToNormal) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 2, 5}));
    ASSERT_TRUE(k.HandShown(2));
    InputHashCheck check(k.kit, kSetup);
    BattleDungen& page = k.Page();
    DungenCardIcon* first = page.cardIconList[0];
    DungenCardIcon* second = page.cardIconList[1];
    // The tests in this file wrap a player's action in check.Run under a short label and look at
    // the collected violations at the end, where the report is printed if there are some.
    check.Run("tap", [&] { EXPECT_TRUE(k.kit.panels.Click(*first->gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectDungenCard);
    EXPECT_TRUE(page.DungenCardInfo->gameObject()->activeSelf());
    // Another card is chosen instead.
    check.Run("other", [&] { EXPECT_TRUE(k.kit.panels.Click(*second->gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectDungenCard);
    EXPECT_TRUE(second->Toggle->isOn());
    check.Run("again", [&] { EXPECT_TRUE(k.kit.panels.Click(*second->gameObject())); });
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(page.DungenCardInfo->gameObject()->activeSelf());
    EXPECT_FALSE(second->Toggle->isOn());
    // Choosing a card, changing the choice and dropping it are matters of the screen alone, so
    // none of the three taps may leave an input in the record.
    EXPECT_TRUE(k.Recorded().empty());
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(DungenPage, ADeleteRecordsTheCardAndStepsAPausedBattle) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard, 7}, 3, 5}));
    ASSERT_TRUE(k.HandShown(3));
    InputHashCheck check(k.kit, kSetup);
    BattleDungen& page = k.Page();
    // In a paused battle the frame number does not grow by itself, so a higher number after the
    // click shows that the delete forced a step.
    k.Own().Pause(true);
    EXPECT_FALSE(page.cardIconList[1]->DeleteButton->gameObject()->activeSelf());
    check.Run("delete mode", [&] { EXPECT_TRUE(k.kit.panels.Click(*page.DeleteButton->gameObject())); });
    EXPECT_TRUE(page.deleteState);
    EXPECT_TRUE(page.CancelDeleteButton->gameObject()->activeSelf());
    // The id and the frame are read before the click, because the delete rebuilds the hand.
    // Afterwards index 1 stands for what was the third card.
    const int32_t id = page.cardIconList[1]->HandCard->CardId();
    const int32_t frame = k.Own().Frame();
    check.Run("delete", [&] { EXPECT_TRUE(k.kit.panels.Click(*page.cardIconList[1]->DeleteButton->gameObject())); });
    EXPECT_GT(k.Own().Frame(), frame) << "the forced step runs the paused battle";
    ASSERT_EQ(k.Recorded().size(), 1u);
    EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DeleteDungenCard, {id}}));
    EXPECT_EQ(k.Deck().HandCards().size(), 2u);
    EXPECT_EQ(page.cardIconList.size(), 2u);
    EXPECT_EQ(page.CardCountText->text(), "2/5");
    // The rebuilt hand keeps the delete mode until it is cancelled.
    EXPECT_TRUE(page.cardIconList[0]->DeleteButton->gameObject()->activeSelf());
    // Cancelling leaves the mode without a further input: the delete buttons vanish from the two
    // remaining cards.
    check.Run("cancel", [&] { EXPECT_TRUE(k.kit.panels.Click(*page.CancelDeleteButton->gameObject())); });
    EXPECT_FALSE(page.deleteState);
    EXPECT_FALSE(page.cardIconList[0]->DeleteButton->gameObject()->activeSelf());
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

// The tech offers below come as a wave end would make them: the deck's own DrawTech.
TEST(DungenPage, AChoiceRecordsTheTechAndRestoresTheSpeedThePagePausedAt) {
    DungenKit k;
    // Tech 2 is not listed among the chosen ones.
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}, {}, [](table::Config& config) {
        for (const table::DungeonsTechDefine& row : config.DungeonsTech)
            const_cast<table::DungeonsTechDefine&>(row).Show = row.id != 2;
    }));
    ASSERT_TRUE(k.HandShown(1));
    BattleDungen& page = k.Page();
    struct Case {
        const char* what;
        bool twice;  // a second offer while the bar is open
    };
    // Both cases run in the same battle, one after the other. The record and the chosen techs grow
    // across them, which is why the count is taken anew before each click.
    for (const Case& c : {Case{"one offer", false}, Case{"a second offer while open", true}}) {
        SCOPED_TRACE(c.what);
        // A speed other than the usual 1 shows that the page restores what it found. In the second
        // case the new offer arrives while the scale is already 0; a page that saved the speed
        // again would restore 0 and leave the battle standing still.
        engine::Time::SetTimeScale(2);
        k.Deck().DrawTech();
        if (c.twice) k.Deck().DrawTech();
        ASSERT_TRUE(page.FeatureBar->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the battle waits for the choice";
        // Read after the last draw, since a second offer can replace the first and the click below
        // takes the one on show.
        const std::vector<HandTechCard*> offer = k.Deck().OfferedTechs();
        ASSERT_FALSE(offer.empty());
        // The icons of the offer stand under the same parent as their prefab, so child 0 is the
        // icon of the first offered tech.
        engine::GameObject* first = page.FeaturePrefab->transform()->parent()->GetChild(0)->gameObject();
        EXPECT_EQ(first->GetComponent<DungenFeatureIcon>()->HandTechCard, offer[0]);
        const size_t before = k.Recorded().size();
        EXPECT_TRUE(k.kit.panels.Click(*first));
        EXPECT_EQ(engine::Time::timeScale(), 2.0f);
        EXPECT_FALSE(page.FeatureBar->activeSelf());
        ASSERT_EQ(k.Recorded().size(), before + 1);
        EXPECT_EQ(k.Recorded().back(), (BattleRecord::Input{InputType::ChooseDungenTech, {offer[0]->cardId}}));
        // Applied at the next logic frame; the frame after it is the player's again (the frame an
        // input is filed counts as played back).
        const int32_t filed = k.Own().Frame() + 1;
        // With the click at frame 10, filed is 11 and the wait ends at frame 12. Starting the next
        // case sooner would put its offer into a frame that still counts as played back, where the
        // page does not pause.
        ASSERT_TRUE(k.StepUntil([&] { return k.Own().Frame() > filed; }));
    }
    // The chosen techs: only those shown by their rows, each with its long press.
    std::vector<HandTechCard*> shown;
    // Show was cleared for tech 2 alone, so a chosen tech 2 is in the deck's list but must have no
    // icon in the row.
    for (HandTechCard* t : k.Deck().ChosenTechs())
        if (t->CardDef->Show) shown.push_back(t);
    ASSERT_FALSE(k.Deck().ChosenTechs().empty());
    engine::Transform* row = page.DungenFeatureSmallIconPrefab->transform()->parent();
    int32_t active = 0;
    // The row also holds children that are switched off, so counting the children alone would give
    // too many.
    for (int32_t i = 0; i < row->childCount(); ++i) active += row->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, static_cast<int32_t>(shown.size()));
    if (!shown.empty()) {
        engine::GameObject* icon = row->GetChild(0)->gameObject();
        const engine::Vector2 at = k.kit.panels.ScreenCenter(*icon);
        // The finger stays down for 1.2 seconds without moving, which counts as a long press and
        // opens the description. Lifting it closes the description in the next frame.
        engine::Touches::Down(at);
        k.kit.panels.StepSeconds(1.2);
        EXPECT_TRUE(page.DungenCardInfo->gameObject()->activeSelf());
        EXPECT_EQ(page.DungenCardInfo->NameText->text(), shown[0]->CardDef->Name);
        engine::Touches::Up(at);
        k.kit.panels.Step();
        EXPECT_FALSE(page.DungenCardInfo->gameObject()->activeSelf());
    }
}

TEST(DungenPage, AnOfferDuringAResumesFastForwardNeitherPausesNorLaterRestoresItsSpeed) {
    DungenKit k;
    // The resumed battle catches up to frame 100000 before the player controls it.
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}, [](BattleInfo& info) { info.lastFrameID = 100000; }));
    // While frames remain below lastFrameID the battle plays itself. The test waits for a few
    // frames to have run, so that the offer falls in the middle of the fast-forward.
    ASSERT_TRUE(k.StepUntil([&] { return k.Own().Frame() > 2; }));
    BattleDungen& page = k.Page();
    ASSERT_TRUE(k.Own().BattleInfo->IsAutoPlay());
    engine::Time::SetTimeScale(8);
    k.Deck().DrawTech();
    ASSERT_TRUE(page.FeatureBar->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 8.0f);
    // The fast-forward ends; the player's choice leaves the speed the player now has.
    engine::Time::SetTimeScale(1);
    // The scale is now 1 while the offer came at 8. If the page had stored the speed at the offer,
    // this choice would bring 8 back, which the check after the click would catch.
    engine::GameObject* first = page.FeaturePrefab->transform()->parent()->GetChild(0)->gameObject();
    EXPECT_TRUE(k.kit.panels.Click(*first));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(page.FeatureBar->activeSelf());
}

TEST(DungenPage, InAReplayTheBarOpensWithoutPausingAndTheRecordedChoiceClosesIt) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}, [](BattleInfo& info) {
        info.IsReplay = true;
        // The recorded choice of card 1 is filed at frame 40. The offer it answers is drawn by the
        // test a few frames into the battle, well before that.
        info.BattleRecord->Inputs[40] = {{InputType::ChooseDungenTech, {1}}};
        info.lastFrameID = 100000;
    }));
    // The screen's own effects hand the battle's choice to the page.
    k.Own().Fx = std::make_shared<BattleFxView>();
    ASSERT_TRUE(k.StepUntil([&] { return k.Own().Frame() > 2; }));
    // The offer has to be open before the recorded choice is played, otherwise there would be no
    // bar for it to close.
    ASSERT_LT(k.Own().Frame(), 40);
    k.Deck().DrawTech();
    ASSERT_TRUE(k.Page().FeatureBar->activeSelf());
    // Pausing here would stop the replay before frame 40, and the recorded choice that closes the
    // bar would never come.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(k.StepUntil([&] { return k.Own().Frame() > 40; }, 30));
    EXPECT_FALSE(k.Page().FeatureBar->activeSelf());
    EXPECT_EQ(k.Deck().ChosenTechs().size(), 1u);
}

// ---- the drag --------------------------------------------------------------------------------

TEST(DungenDrag, ALevelCardDroppedOnTheCancelRegionRecordsNothingAndElsewhereItsIdAtZero) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 2, 5}));
    ASSERT_TRUE(k.HandShown(2));
    InputHashCheck check(k.kit, kSetup);
    BattleDungen& page = k.Page();
    // The hero gets a view because the mark of a dragged level card is put on the view, not on the
    // unit.
    ShownUnit hero(*k.Own().Hero);
    DungenCardIcon* card = page.cardIconList[0];
    const int32_t id = card->HandCard->CardId();

    // While dragged the hero is marked, the cancel region shows and the card button is see-through.
    bool seen = false;
    check.Run("cancelled", [&] {
        // The finger is moved by hand here instead of with DragCardTo, because the state has to be
        // read in the middle of the drag. Each touch event gets its own step so that the input
        // sees them one after the other.
        const engine::Vector2 from = k.kit.panels.ScreenCenter(*card->gameObject());
        engine::Touches::Down(from);
        k.kit.panels.Step();
        engine::Touches::Move(engine::Vector2{from.x + 20, from.y + 20});
        k.kit.panels.Step();
        // The conditions are gathered into one flag while the finger is down. The end of the drag
        // undoes all four, as the checks after the release confirm.
        seen = k.input->CurrentState() == InputState::DragDungenCard && hero.Marked() &&
               page.CancelRegion->gameObject()->activeSelf() && card->CanvasGroup->alpha == 0;
        const engine::Vector2 region = k.RegionCentre();
        engine::Touches::Move(region);
        k.kit.panels.Step();
        engine::Touches::Up(region);
        k.kit.panels.Step();
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(k.Recorded().empty());
    EXPECT_EQ(k.Deck().HandCards().size(), 2u);
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(hero.Marked());
    EXPECT_FALSE(page.CancelRegion->gameObject()->activeSelf());
    EXPECT_EQ(card->CanvasGroup->alpha, 1.0f);

    // The pause makes the frame number grow only through a forced step, so the comparison after
    // the drop shows that playing a card steps a paused battle.
    k.Own().Pause(true);
    const int32_t frame = k.Own().Frame();
    check.Run("played", [&] { k.DragCardTo(*card->gameObject(), k.ScreenOf(20, 10)); });
    ASSERT_EQ(k.Recorded().size(), 1u);
    // A level card acts on its target wherever it is dropped, so the two position arguments are 0
    // and the drop point 20, 10 does not appear in the record.
    EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DungenCard, {id, 0, 0}}));
    EXPECT_GT(k.Own().Frame(), frame);
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(DungenDrag, NoDragStartsBelowTheCostNorWhileTheBattlePlaysItself) {
    struct Case {
        const char* what;
        std::function<void(BattleInfo&)> adjust;
        int32_t cost;
        bool needGoldTip;
    };
    // The first case has a price above the gold with the player in control. The second has a price
    // of 10 but a battle that still plays itself. Each drag is thus stopped by one cause.
    for (const Case& c : {Case{"too dear", {}, 5000, true},
                          Case{"fast-forward", [](BattleInfo& info) { info.lastFrameID = 100000; }, 10, false}}) {
        SCOPED_TRACE(c.what);
        DungenKit k;
        ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}, c.adjust, [&](table::Config& config) {
            const_cast<table::DungeonsCardDefine&>(*config.GetDungeonsCardByid(kHeroLevelCard)).Cost = c.cost;
        }));
        ASSERT_TRUE(k.HandShown(1));
        // The state is compared with the one before the drag instead of with Normal, so the check
        // does not depend on which state the input rests in during a fast-forward.
        const InputState before = k.input->CurrentState();
        k.DragCardTo(*k.Page().cardIconList[0]->gameObject(), k.ScreenOf(20, 10));
        EXPECT_EQ(k.input->CurrentState(), before);
        EXPECT_TRUE(k.Recorded().empty());
        const std::vector<std::string> tips = k.RedTips();
        // The tip is checked in both directions: it must appear for the dear card and must be
        // absent when the fast-forward is the cause.
        EXPECT_EQ(std::count(tips.begin(), tips.end(), "Battle_Need_Gold") > 0, c.needGoldTip);
        EXPECT_FALSE(k.Page().CancelRegion->gameObject()->activeSelf());
    }
}

TEST(DungenDrag, ATowerLevelCardMarksExactlyTheBuiltTowersOfItsStyle) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kTowerLevelCard}, 1, 5}));
    ASSERT_TRUE(k.HandShown(1));
    auto& builder = *dynamic_cast<BuildManager*>(k.Own().BuildManager.get());
    k.Own().Pause(true);
    // Enough gold for three towers, so that no building fails for lack of it.
    k.Own().Gold(Fix64(100000));
    // Two towers of style 2 and one of another style, beside those the map stands there.
    const size_t before = builder.towers().size();
    for (const auto& [id, x, y] :
         std::vector<std::tuple<int32_t, int32_t, int32_t>>{{kArcher, 33, 7}, {kArcher, 34, 7}, {30101, 35, 7}}) {
        // The towers are built through the record, as a player's would be, and the forced update
        // carries out each input although the battle is paused.
        k.Own().BattleInfo->BattleRecord->Record(InputType::BuildingTower, {id, x, y});
        k.Own().ForceUpdate();
    }
    ASSERT_EQ(builder.towers().size(), before + 3);
    std::vector<std::unique_ptr<ShownUnit>> views;
    // Towers the map itself stands there get a view too. Without one, a wrong mark on them could
    // not be seen.
    for (Tower* tower : builder.towers()) views.push_back(std::make_unique<ShownUnit>(*tower));
    const int32_t style = k.kit.config->GetDungeonsCardByid(kTowerLevelCard)->Args1;
    DungenCardIcon* card = k.Page().cardIconList[0];
    const engine::Vector2 from = k.kit.panels.ScreenCenter(*card->gameObject());
    engine::Touches::Down(from);
    k.kit.panels.Step();
    engine::Touches::Move(engine::Vector2{from.x + 20, from.y + 20});
    k.kit.panels.Step();
    ASSERT_EQ(k.input->CurrentState(), InputState::DragDungenCard);
    int32_t ofStyle = 0;
    for (const auto& view : views) {
        const auto& tower = dynamic_cast<Tower&>(view->unit);
        const bool mine = static_cast<int32_t>(tower.Prop->TowerDefine->TowerStyle) == style;
        // Counts the towers that should be marked. The comparison below works in both directions,
        // so a missing mark fails as well as a mark on a tower of another style.
        ofStyle += mine ? 1 : 0;
        EXPECT_EQ(view->Marked(), mine) << tower.Prop->TowerDefine->id;
    }
    // Together the two bounds make sure that the loop met marked and unmarked towers. With one
    // kind alone it could pass without showing that the style decides.
    EXPECT_GE(ofStyle, 2);
    EXPECT_LT(ofStyle, static_cast<int32_t>(views.size()));
    // Releasing on the cancel region ends the drag without playing the card, and the marks must go
    // with it.
    engine::Touches::Up(k.RegionCentre());
    k.kit.panels.Step();
    for (const auto& view : views) EXPECT_FALSE(view->Marked());
}

TEST(DungenDrag, ATowerCardOverATowerOfItsTypeThatCannotUpgradeRecordsNothingWithItsTip) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kTowerCard}, 1, 5}));
    ASSERT_TRUE(k.HandShown(1));
    auto& builder = *dynamic_cast<BuildManager*>(k.Own().BuildManager.get());
    k.Own().Pause(true);
    k.Own().BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kArcher, 33, 7});
    k.Own().ForceUpdate();
    ASSERT_FALSE(builder.towers().empty());
    // The tower built last is at the back of the list; the position check confirms that it is the
    // one just recorded and not one of the map's.
    Tower& built = *builder.towers().back();
    ASSERT_EQ(built.Prop->GridPos, BattleGrid(33, 7));
    // Set by hand, so the refusal does not depend on levels or prices in the tables. The tower is
    // of the card's type, which leaves this flag as the reason for it.
    built.Prop->CanUpgrade = false;
    // The record already holds the building input, so the drop must leave this count unchanged
    // instead of leaving the record empty.
    const size_t before = k.Recorded().size();
    InputHashCheck check(k.kit, kSetup);
    check.Run("drop", [&] { k.DragCardTo(*k.Page().cardIconList[0]->gameObject(), k.ScreenOf(33, 7)); });
    EXPECT_EQ(k.Recorded().size(), before);
    const std::vector<std::string> tips = k.RedTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "Dungeons_Tips1"), tips.end());
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    // The marker may never have been created, so a null pointer is fine; if it exists, it must be
    // hidden after the release.
    if (k.Drag().NoGradeUpEffect) {
        EXPECT_FALSE(k.Drag().NoGradeUpEffect->activeSelf());
    }
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(DungenDrag, ASkillCardRecordsTheLowBitsOfTheRawGroundPoint) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kSkillCard}, 1, 5}));
    ASSERT_TRUE(k.HandShown(1));
    InputHashCheck check(k.kit, kSetup);
    DungenCardIcon* card = k.Page().cardIconList[0];
    const int32_t id = card->HandCard->CardId();
    const engine::Vector2 to = k.ScreenOf(20.3f, 9.7f);
    // The expected point comes from the same ray the input casts, not from 20.3 and 9.7. Going to
    // the screen and back can shift the value slightly, and the raw bits compared below would show
    // the smallest shift.
    const std::optional<engine::Vector3> p = k.input->TryScreenToWorldPoint(to);
    ASSERT_TRUE(p);
    // Cuts the raw fixed-point value to its low 32 bits and reads them as a signed number. A raw
    // value of 4294967301, which is 2 to the power of 32 plus 5, gives 5, and low bits that are
    // all set give -1.
    const auto low = [](float v) { return static_cast<int32_t>(static_cast<uint32_t>(Fix64(v).RawValue())); };
    check.Run("skill", [&] { k.DragCardTo(*card->gameObject(), to); });
    ASSERT_EQ(k.Recorded().size(), 1u);
    EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DungenCard, {id, low(p->x), low(p->z)}}));
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(DungenDrag, ATowerBuildingSkillCardNotBoundToTheRoadDropsAnywhereOutsideTheCancelRegion) {
    DungenKit k;
    // The skill card's skill builds an archer where it is aimed (argument 3 is 0).
    int32_t skillId = 0;
    ASSERT_TRUE(k.Load({{kSkillCard}, 1, 5}, {}, [&](table::Config& config) {
        skillId = config.GetDungeonsCardByid(kSkillCard)->Args1;
        const table::ActiveSkillDefine* skill = config.GetActiveSkillByid(skillId);
        // A failed ASSERT leaves this lambda and not the test, and it needs a function that
        // returns void. It guards the front() call below, which an empty action list would make
        // invalid.
        ASSERT_TRUE(skill && !skill->ActionList.empty());
        auto& action =
            const_cast<table::ActiveSkillActionDefine&>(*config.GetActiveSkillActionByid(skill->ActionList.front()));
        action.SkillAction = table::SkillAction::BuildTower;
        // The first argument is the tower to build; the drag state shows it later as towerID.
        action.ActionArgs1 = {Fix64(kArcher)};
        action.ActionArgs2 = {Fix64(10)};
        action.ActionArgs3 = {Fix64::Zero};
        action.ActionArgs4 = {Fix64::Zero};
    }));
    ASSERT_TRUE(k.HandShown(1));
    InputHashCheck check(k.kit, kSetup);
    DungenCardIcon* card = k.Page().cardIconList[0];
    const int32_t id = card->HandCard->CardId();
    // The cancelled drop comes first. It uses up nothing, so the same card can be dragged again
    // for the real drop.
    check.Run("cancelled", [&] { k.DragCardTo(*card->gameObject(), k.RegionCentre()); });
    EXPECT_TRUE(k.Recorded().empty());
    // These fields were filled by the cancelled drag and keep their values after it, which shows
    // how the state understood the skill before anything was recorded.
    EXPECT_TRUE(k.Drag().IsBuildTower);
    EXPECT_FALSE(k.Drag().BuildOnPath);
    EXPECT_EQ(k.Drag().towerID, kArcher);
    // On the road, where no tower card could go, the drop is taken all the same.
    const BattleGrid road = k.Own().Map->Logical()->Path.at(3);
    const engine::Vector2 to = k.ScreenOf(static_cast<float>(road.x), static_cast<float>(road.y));
    const std::optional<engine::Vector3> p = k.input->TryScreenToWorldPoint(to);
    ASSERT_TRUE(p);
    check.Run("dropped", [&] { k.DragCardTo(*card->gameObject(), to); });
    // The record holds one input after two drags, so it belongs to the second. It carries the raw
    // bits of the ground point like other skill cards, not the road cell's whole numbers.
    ASSERT_EQ(k.Recorded().size(), 1u);
    const auto low = [](float v) { return static_cast<int32_t>(static_cast<uint32_t>(Fix64(v).RawValue())); };
    EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DungenCard, {id, low(p->x), low(p->z)}}));
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

// ---- a scripted run --------------------------------------------------------------------------

TEST(DungenPage, AScriptedRunReplaysHeadlessToTheLiveHashAtEveryFrame) {
    DungenKit k;
    // Every wave end offers techs.
    ASSERT_TRUE(k.Load({{kHeroLevelCard, kSkillCard, 5}, 3, 6}, {}, [](table::Config& config) {
        const_cast<table::DungeonsDefine&>(*config.GetDungeons()).TechWave = 1;
    }));
    ASSERT_TRUE(k.HandShown(3));
    InputHashCheck check(k.kit, kSetup);
    // Holds the state hash by frame. Noting a frame again replaces its hash, so the last state
    // seen in that frame counts. The map keeps the frames in rising order, which the replay below
    // needs because it can only step forward.
    std::map<int32_t, uint64_t> live;
    const auto note = [&] { live[k.Own().Frame()] = k.Own().StateHash(); };
    const auto frames = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            k.kit.panels.Step();
            note();
        }
    };
    BattleDungen& page = k.Page();
    // A play, a delete, a second play, the fight started at once and the tech offered at the
    // wave's end chosen, with frames in between.
    check.Run("first play", [&] { k.DragCardTo(*page.cardIconList[0]->gameObject(), k.ScreenOf(20, 9)); });
    // The frames stepped inside the drag are not noted one by one; this takes the hash of the
    // frame the drag ended on.
    note();
    check.Run("frames", [&] { frames(10); });
    check.Run("delete mode", [&] { k.kit.panels.Click(*page.DeleteButton->gameObject()); });
    check.Run("delete", [&] { k.kit.panels.Click(*page.cardIconList[0]->DeleteButton->gameObject()); });
    note();
    check.Run("cancel delete", [&] { k.kit.panels.Click(*page.CancelDeleteButton->gameObject()); });
    check.Run("second play", [&] { k.DragCardTo(*page.cardIconList[0]->gameObject(), k.ScreenOf(22, 8)); });
    note();
    // The frame an input is filed in counts as played back: the button waits for the next one.
    check.Run("frames after", [&] { frames(3); });
    check.Run("fight now", [&] { EXPECT_TRUE(k.kit.panels.Click(*page.BattlePauseSpeed->StartButton->gameObject())); });
    check.Run("wave", [&] {
        // The cap ends the loop if no offer ever comes. The assertion below then fails with the
        // frame, the end flag and the wave in its message.
        for (int32_t i = 0; i < 20000 && !page.FeatureBar->activeSelf(); ++i) frames(1);
    });
    ASSERT_TRUE(page.FeatureBar->activeSelf())
        << "frame " << k.Own().Frame() << " over " << k.Own().IsOver << " wave " << k.Own().SpawnManager->CurWave();
    // The offer at the wave's end has stopped time, so the battle goes on only after the choice
    // below.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    check.Run("choice", [&] {
        EXPECT_TRUE(k.kit.panels.Click(*page.FeaturePrefab->transform()->parent()->GetChild(0)->gameObject()));
        frames(10);
    });
    EXPECT_EQ(k.Deck().ChosenTechs().size(), 1u);
    // Two plays and a delete make at least 3 inputs; the choice of the tech comes on top.
    EXPECT_GE(k.Recorded().size(), 3u);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();

    // The log alone, replayed headless through the facade: the same hash at every noted frame.
    BattleRun::SideSetup side;
    // A fresh set-up of the same sample receives just the recorded inputs. The run is made with
    // the kit's tables, which still hold the test's edits, so it deals the same cards and offers
    // techs at the same waves.
    side.Info = k.kit.Setup(kSetup);
    side.Info->IsReplay = true;
    side.Info->BattleRecord->Inputs = k.Own().BattleInfo->BattleRecord->Inputs;
    side.Map = k.kit.Scene().OwnMap;
    auto run = BattleRun::Make(*k.kit.config, std::move(side));
    ASSERT_TRUE(run.Ok()) << run.Error();
    for (const auto& [frame, hash] : live) {
        while ((*run)->Frame() < frame && !(*run)->IsOver()) (*run)->Step();
        // The loop above also stops when the replay is over. A battle that ends too early is
        // therefore caught here, as its frame falls short of the noted one.
        ASSERT_EQ((*run)->Frame(), frame);
        Battle& replayed = (*run)->Side(0);
        // The pause flag is matched to the live battle for the comparison, since a live pause is
        // no recorded input. It is put back afterwards, so the replay's next steps run as they
        // would have without the check.
        const bool paused = replayed.Pause();
        replayed.Pause(k.Own().Pause());
        EXPECT_EQ(replayed.StateHash(), hash) << "frame " << frame;
        replayed.Pause(paused);
    }
}

}  // namespace

namespace {

// ---- the widgets and the skill buttons -------------------------------------------------------

TEST(DungenPage, AnOfferedTechShowsItsDescriptionAndTheStarsOfAGodTowerCardTheSetUpHas) {
    DungenKit k;
    // Card 8 stands for a god tower card whose god tower the set-up lacks.
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}, {}, [](table::Config& config) {
        auto& card = const_cast<table::DungeonsCardDefine&>(*config.GetDungeonsCardByid(8));
        card.CardType = table::CardType::GodTower;
        card.Args1 = 9999;
        // Tech 12 is turned into one that adds hand card 8, so it leads to the god tower the
        // set-up does not have. Tech 9 is the counterpart with a god tower that is there.
        auto& tech = const_cast<table::DungeonsTechDefine&>(*config.GetDungeonsTechByid(12));
        tech.Type = table::DungeonTechType::AddHandCard;
        tech.Args1 = 8;
    }));
    ASSERT_TRUE(k.HandShown(1));
    auto& deck = dynamic_cast<DungenCard&>(k.Deck());
    const table::Config& config = *k.kit.config;
    BattleDungen& page = k.Page();
    // No offer is drawn in this test, so the bar is opened by hand and the prefab itself is used
    // as the icon.
    page.FeatureBar->SetActive(true);
    DungenFeatureIcon& icon = *page.FeaturePrefab;
    struct Case {
        int32_t tech;
        std::string desc;
        bool god;
        std::optional<int32_t> stars;
    };
    // Techs 5, 6 and 7 take their text from the hero feature, rune and hero wake they bring. The
    // others are expected to show the text key of a tech row.
    for (const Case& c : {Case{5, config.GetHeroFeatureDesc(100101, 1), false, std::nullopt},
                          Case{6, config.GetRuneDesc(1602030, 1), false, std::nullopt},
                          Case{7, config.GetHeroWakeDesc(100151, 1), false, std::nullopt},
                          Case{3, "dungeontech_3_desc", false, std::nullopt},
                          // Card 7 brings god tower 1002, of one star in the set-up.
                          Case{9, "dungeontech_2_desc", true, 1}, Case{12, "dungeontech_1_desc", true, std::nullopt}}) {
        SCOPED_TRACE(c.tech);
        // Both objects live for one turn of the loop and the icon is initialised with a pointer to
        // the card, so the checks have to stay inside the loop. Adding 100 to the tech id, 105 for
        // tech 5, keeps the card ids clear of small ones.
        PoolTechCard pool{0, config.GetDungeonsTechByid(c.tech)};
        HandTechCard tech(deck, 100 + c.tech, pool);
        EXPECT_EQ(BattleDungen::GetTechCardDesc(tech), c.desc);
        icon.Init(&k.Own(), &tech);
        EXPECT_EQ(icon.InfoText->text(), c.desc);
        EXPECT_EQ(icon.GodIcon->gameObject()->activeSelf(), c.god);
        EXPECT_EQ(icon.Icon->gameObject()->activeSelf(), !c.god);
        engine::Transform* row = icon.StarGo->transform()->parent();
        // A god tower card shows the row of stars only if the set-up has that tower. Tech 12
        // therefore shows the god icon but no stars.
        EXPECT_EQ(row->gameObject()->activeSelf(), c.stars.has_value());
        if (c.stars) {
            int32_t shown = 0;
            for (int32_t i = 0; i < row->childCount(); ++i) shown += row->GetChild(i)->gameObject()->activeSelf();
            EXPECT_EQ(shown, *c.stars);
        }
    }
}

TEST(DungenPage, TheHeroSkillButtonsSelectAndDeselectItsSkillsAndTheUpgradeButtonOnlyTips) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}));
    ASSERT_TRUE(k.HandShown(1));
    BattleDungen& page = k.Page();
    std::vector<ActiveSkillBase*> shown;
    // The same selection the page has to make: normal attacks, locked skills and hidden ones get
    // no button. The order is kept, because button 0 is compared with the first skill of this
    // list.
    for (ActiveSkillBase* skill : k.Own().Hero->ActiveSkills)
        if (!skill->IsNormalAttack() && !skill->Islocked && !skill->ActiveSkillDefine->Hide) shown.push_back(skill);
    engine::Transform* row = page.battleSkillIconPrefab->transform()->parent();
    int32_t buttons = 0;
    for (int32_t i = 0; i < row->childCount(); ++i) buttons += row->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(buttons, static_cast<int32_t>(shown.size()));
    // The clicks need at least one button. For a hero without such skills the count above, 0
    // against 0, is the whole check.
    if (!shown.empty()) {
        engine::GameObject& button = *row->GetChild(0)->gameObject();
        EXPECT_TRUE(k.kit.panels.Click(button));
        EXPECT_EQ(k.input->CurrentState(), InputState::SelectSkillIcon);
        EXPECT_EQ(k.input->CurrentSkill, shown[0]);
        EXPECT_TRUE(k.kit.panels.Click(button));
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    }
    // Towers of the dungeon are raised by cards: the upgrade button says so and does no more.
    page.UpgradeTowerButton->gameObject()->SetActive(true);
    // The button was switched on by hand, as no tower is selected here. The click must lead to the
    // tip and leave the record empty.
    EXPECT_TRUE(k.kit.panels.Click(*page.UpgradeTowerButton->gameObject()));
    const std::vector<std::string> tips = k.RedTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "Dungeons_UpgradeRank"), tips.end());
    EXPECT_TRUE(k.Recorded().empty());
}

// ---- more drags ------------------------------------------------------------------------------

TEST(DungenDrag, AUnitCardOnAFreeCellOrATowerOfItsTypeThatCanUpgradeRecordsItsIdAndTheCell) {
    struct Case {
        const char* what;
        int32_t card;
        bool onTower;
    };
    for (const Case& c :
         {Case{"tower card, free cell", kTowerCard, false}, Case{"tower card, tower of its type", kTowerCard, true},
          Case{"god tower card, free cell", 7, false}}) {
        SCOPED_TRACE(c.what);
        DungenKit k;
        ASSERT_TRUE(k.Load({{c.card}, 1, 5}));
        ASSERT_TRUE(k.HandShown(1));
        k.Own().Pause(true);
        BattleGrid cell(33, 7);
        if (c.onTower) {
            // The tower stands there before the drag starts, so the card is dropped on an occupied
            // cell that holds a tower of its own type.
            k.Own().BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kArcher, cell.x, cell.y});
            k.Own().ForceUpdate();
            auto& builder = *dynamic_cast<BuildManager*>(k.Own().BuildManager.get());
            ASSERT_EQ(builder.towers().back()->Prop->GridPos, cell);
            builder.towers().back()->Prop->CanUpgrade = true;
        }
        // Taken after the optional building input, so the drop must add exactly one in all three
        // cases.
        const size_t before = k.Recorded().size();
        InputHashCheck check(k.kit, kSetup, k.adjust);
        const int32_t id = k.Page().cardIconList[0]->HandCard->CardId();
        bool marked = false;
        check.Run("drop", [&] {
            k.DragCardTo(*k.Page().cardIconList[0]->gameObject(),
                         k.ScreenOf(static_cast<float>(cell.x), static_cast<float>(cell.y)), 4,
                         [&] { marked = k.Drag().GradeUpEffect && k.Drag().GradeUpEffect->activeSelf(); });
        });
        // The upgrade marker belongs to the drop on a tower; over a free cell it must not show.
        EXPECT_EQ(marked, c.onTower);
        ASSERT_EQ(k.Recorded().size(), before + 1);
        // A card that places a unit records the cell in whole numbers, here 33 and 7, where a
        // skill card records the raw bits of the exact point.
        EXPECT_EQ(k.Recorded().back(), (BattleRecord::Input{InputType::DungenCard, {id, cell.x, cell.y}}))
            << k.Recorded().back().args[1] << "," << k.Recorded().back().args[2];
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_FALSE(k.Drag().GradeUpEffect && k.Drag().GradeUpEffect->activeSelf());
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
    }
}

TEST(DungenDrag, ACardChosenThenTheMapTouchedDragsFromTheFinger) {
    DungenKit k;
    ASSERT_TRUE(k.Load({{kHeroLevelCard}, 1, 5}));
    ASSERT_TRUE(k.HandShown(1));
    InputHashCheck check(k.kit, kSetup);
    DungenCardIcon* card = k.Page().cardIconList[0];
    check.Run("tap", [&] { EXPECT_TRUE(k.kit.panels.Click(*card->gameObject())); });
    ASSERT_EQ(k.input->CurrentState(), InputState::SelectDungenCard);
    // A point of the battlefield no HUD widget covers.
    engine::Vector2 at = k.ScreenOf(20, 10);
    // Searches a grid in steps of 4 around 20, 10, beginning at 4, 2, and stops at the first point
    // with no widget on top. If the starting point is already free, neither loop runs.
    for (float dx = -16; dx <= 16 && k.kit.panels.TopAt(at); dx += 4)
        for (float dy = -8; dy <= 8 && k.kit.panels.TopAt(at); dy += 4) at = k.ScreenOf(20 + dx, 10 + dy);
    // A touch on a widget would go to the widget and not to the map, so the test must not go on
    // with a covered point.
    ASSERT_EQ(k.kit.panels.TopAt(at), nullptr);
    check.Run("touch", [&] {
        engine::Touches::Down(at);
        k.kit.panels.Step();
    });
    // The touch did not begin on the card. Since a card was already chosen, pressing the map is
    // enough to start its drag.
    EXPECT_EQ(k.input->CurrentState(), InputState::DragDungenCard);
    check.Run("release", [&] {
        engine::Touches::Up(at);
        k.kit.panels.Step();
    });
    ASSERT_EQ(k.Recorded().size(), 1u);
    // The finger was lifted where it went down. That still plays the card, and as a level card it
    // records its id with zeros.
    EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DungenCard, {card->HandCard->CardId(), 0, 0}}));
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

TEST(DungenDrag, CardsTheRulesLeaveOpenEndTheirDragAsDecided) {
    struct Case {
        const char* what;
        std::function<void(table::DungeonsCardDefine&)> card;
        bool ground;
        bool records;
    };
    for (const Case& c : {
             // A card of no known type ends in Normal and records nothing.
             Case{"no type", [](table::DungeonsCardDefine& row) { row.CardType = table::CardType::None; }, true, false},
             // A skill card whose skill has no row drags with no aim and records the point.
             Case{"no skill", [](table::DungeonsCardDefine& row) { row.Args1 = 999999; }, true, true},
             // A release whose ground ray misses has no point to aim at.
             Case{"off the ground", [](table::DungeonsCardDefine&) {}, false, false},
         }) {
        SCOPED_TRACE(c.what);
        DungenKit k;
        ASSERT_TRUE(k.Load({{kSkillCard}, 1, 5}, {}, [&](table::Config& config) {
            c.card(const_cast<table::DungeonsCardDefine&>(*config.GetDungeonsCardByid(kSkillCard)));
        }));
        ASSERT_TRUE(k.HandShown(1));
        const engine::Vector2 to = k.ScreenOf(20.5f, 9.25f);
        // The point is computed while the ground is still active. The next lines may switch it
        // off, and then the ray would find nothing.
        const std::optional<engine::Vector3> p = k.input->TryScreenToWorldPoint(to);
        ASSERT_TRUE(p);
        // Without the ground object the ray at the release hits nothing, although the finger is at
        // the same place as in the other cases.
        if (!c.ground) k.ground->SetActive(false);
        DungenCardIcon* card = k.Page().cardIconList[0];
        const int32_t id = card->HandCard->CardId();
        k.DragCardTo(*card->gameObject(), to);
        // Whatever the card turned out to be, the drag has to end in Normal with the cancel region
        // hidden, or the screen would stay in the drag.
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_FALSE(k.Page().CancelRegion->gameObject()->activeSelf());
        if (!c.records) {
            EXPECT_TRUE(k.Recorded().empty());
            continue;
        }
        const auto low = [](float v) { return static_cast<int32_t>(static_cast<uint32_t>(Fix64(v).RawValue())); };
        // Reached just for the card whose skill has no row: the missing skill takes away the aim,
        // but the drop is recorded with the same raw point as any skill card's.
        ASSERT_EQ(k.Recorded().size(), 1u);
        EXPECT_EQ(k.Recorded()[0], (BattleRecord::Input{InputType::DungenCard, {id, low(p->x), low(p->z)}}));
    }
}

}  // namespace
