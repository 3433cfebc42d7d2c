// Building from the HUD on a loaded sample battle: the tower, god-tower and skill cards with their
// live display, the drag relay, the ghost that snaps to the grid with its preview buffs, and the
// build drags, whose only way into the battle is the input they record at the release.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/session/BattleSenders.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/BuffManager.h"
#include "battle/skills/PassiveSkill.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/input/BattleBuildingBar.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitSpawnViews.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "support/ConnectionPump.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::BattleScreenKit;

// The road tower 101 stands on road cells only; the archers 201 on free cells; 301 covers 2 x 2.
constexpr int32_t kRoadTower = 10101;
constexpr int32_t kTower = 20101;
constexpr int32_t kLargeTower = 30101;
// Placed in the aura test alone, where it must be standing and working before a ghost is moved
// near it.
constexpr int32_t kShrine = 50101;

// Each instance is one loaded battle with its HUD, camera and ground. Load has to succeed before
// the helpers run, because they reach through input and the loaded battle without checking them.
// Tests that loop over cases make a new kit in each pass, so no recorded input or built tower
// carries over.
struct DragKit {
    BattleScreenKit kit;
    BattleInput* input = nullptr;
    // Null until Load has got as far as making it, which is why the destructor tests it first.
    // Switching it off makes a finger's ray miss the ground.
    engine::GameObject* ground = nullptr;

    // Returns false instead of asserting, so that the caller's ASSERT_TRUE ends the test in its
    // own body. The order matters: the record is adjusted first, then the table indexes are made,
    // then the battle is loaded, and only then can the input, the camera and the ground be set up.
    bool Load(const std::string& setup = "campaign-1021", const std::function<void(BattleInfo&)>& adjust = {}) {
        auto info = kit.Setup(setup);
        // Played by hand: the automatic player of a test battle builds on its own.
        info->IsTest = false;
        // Called after IsTest is cleared, so a test may override that too, and before the load, so
        // that what it adds, a god tower for example, is already in the record the battle is made
        // from.
        if (adjust) adjust(*info);
        // The tables' indexes the drags read, as a start-up makes them: the place counts by type
        // and the parsed target arguments (an aura's radius).
        kit.config->LoadTowerTypeLevel();
        kit.config->PresetTargetArgs();
        if (!kit.Load(info)) return false;
        input = kit.Scene().RootGo->GetComponent<BattleInput>();
        // A drag needs both the state machine and the camera, so their lack fails the load here
        // and not as a null access in the middle of a test.
        if (!input || !input->Fsm() || !input->gameCamera) return false;
        // Straight down over the map, so that every screen point meets the ground's collider.
        testsupport::PinCameraOver(*input, testsupport::MapCentre(*Own().Map->Logical()->mapInfo));
        ground = engine::GameObject::Create("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        auto* box = ground->AddComponent<engine::BoxCollider>();
        // ScreenOf projects points at height 0 and the box is just 0.01 thick, so the point a
        // finger hits differs hardly at all from the point that was projected.
        box->size = engine::Vector3(400, 0.01f, 400);
        // A few frames into the battle, then the pause holds it between the steps of a test: a
        // build runs as a forced step.
        kit.panels.Step(5);
        Own().Pause(true);
        return true;
    }
    // The ground goes at once and not at the end of a frame. In a loop over cases the next kit
    // makes its own ground straight away, and two colliders would then be present together.
    ~DragKit() {
        if (ground) engine::Object::DestroyImmediate(ground);
    }
    Battle& Own() { return kit.Own(); }
    // The tests need the concrete manager, for its lists of towers and god towers, its footprints
    // and its placement check.
    BuildManager& Builder() { return *dynamic_cast<BuildManager*>(Own().BuildManager.get()); }
    const ::Map& Map() { return *Own().Map->Logical(); }
    // The map's y is the world's z, with the height left at 0. The result holds just for the
    // camera's present place, so Look has to come before it.
    engine::Vector2 ScreenOf(float x, float y) const {
        const engine::Vector3 p = input->gameCamera->WorldToScreenPoint(engine::Vector3(x, 0, y));
        return {p.x, p.y};
    }
    // The first cell (in the map's own order) the tower may be built on, on a stage or off one.
    std::optional<BattleGrid> Cell(int32_t towerId = kTower, bool stage = false) {
        const table::TowerDefine& row = *kit.config->GetTowerByid(towerId);
        for (const auto& cell : Map().mapInfo->MapGridSelfList) {
            const int32_t x = cell->GridPosX, y = cell->GridPosY;
            // The flag picks one kind of cell and never both: true passes over cells without a
            // stage, false passes over cells with one. A stage cell and a plain cell asked for one
            // after the other are therefore always different.
            if (stage != Map().HasBrush(x, y, EnumBrushType::Stage)) continue;
            // The check covers the whole footprint and not just this cell, and CanSetWalk comes
            // from the row, so a tower of the road finds road cells through the same loop. A cell
            // that was built on fails it afterwards, so calling again after a build gives the next
            // free one.
            if (Builder().CheckBuildPoint(Builder().TowerFootprint(row.GridID), x, y, row.CanSetWalk))
                return cell->Grid();
        }
        // No cell fits. Callers assert on the result before they read it, which tells a map
        // without room apart from a failing drag.
        return std::nullopt;
    }
    // The camera straight over a point beside the cell, so that the cell lies well inside the
    // screen.
    void Look(BattleGrid cell) {
        RtsCamera& rts = *input->rtsCamera;
        // The cell lies left of the screen's centre, clear of the regions standing there.
        const engine::Vector3 at(static_cast<float>(cell.x) + 10, 0, static_cast<float>(cell.y));
        // With both bounds on the same point the camera has no room to wander from where the test
        // put it.
        rts.MinBounds = rts.MaxBounds = at;
        rts.JumpTo(at, true);
        // A step of no time: the callers project the cell onto the screen right after this, so the
        // camera has to be in its new place already.
        rts.Step(0);
    }
    // A cost rule that makes the row cost `cost` x (1 + rate / 100) through a tag of its own.
    void CostRate(table::TowerDefine& row, Fix64 rate) {
        // The row is the config's own and not a copy, so a caller saves its Cost and Tag
        // beforehand and puts them back. Tag 999 replaces the row's tags and the new rule replaces
        // the whole list, so no other rate mixes in. A negative rate is a discount: 61 at -80
        // gives 12.2 before rounding.
        row.Tag = {999};
        Own().BattleProperty->TowerBuidlCostRate = {{{999}, rate}};
    }
    std::vector<BattleRecord::Input> Recorded() {
        std::vector<BattleRecord::Input> all;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        for (const auto& [frame, inputs] : record.Inputs) all.insert(all.end(), inputs.begin(), inputs.end());
        // Inputs of the running frame sit in CurInput and not yet under a frame number. Leaving
        // them out would make a release look as if it had recorded nothing. The pointer may be
        // null when the frame has none.
        if (record.CurInput) all.insert(all.end(), record.CurInput->begin(), record.CurInput->end());
        return all;
    }
    // A card on the battle screen: its parts, then its components (their slots bind on waking).
    template <class Card>
    Card* MakeCard(const std::string& name, float x, float y) {
        engine::UINode node = engine::UINode(kit.Screen().gameObject()).Image(name).Size(80, 80).Pos(x, y);
        // One set of parts serves the tower, god-tower and skill cards alike. Each card binds the
        // ones it knows by name, so renaming a child here breaks the binding checked below.
        node.Image("Icon");
        node.Text("Gold");
        node.Text("Cost");
        node.Child("Limit").Text("LimitText");
        node.Child("Limited").Text("LimitedText");
        node.Child("Forbid");
        node.Child("Stars").Child("Star");
        node.Image("CD");
        node.Text("CDText");
        node.Child("Mp").Text("MpText");
        node.Image("SkillReady");
        node.Child("Silence");
        // The fading group and the drag relay are added ahead of the card, because the card looks
        // for its parts as soon as it wakes.
        node.Add<engine::CanvasGroup>();
        node.Add<BattleDrag>();
        Card* card = node.Add<Card>();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. A card with missing slots is still returned, and the test is marked as failed.
        EXPECT_TRUE(card->SlotsBound()) << name;
        EXPECT_TRUE(card->gameObject()->activeInHierarchy()) << name;
        return card;
    }
    std::string PathOf(const engine::GameObject& go) const {
        std::string path = go.name();
        for (engine::Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->name() + "/" + path;
        return path;
    }
    // A finger from the card to the cell and up.
    void DragCard(const engine::GameObject& card, float x, float y, int32_t steps = 4) {
        // The finger starts at the card's centre on the screen. The end is projected through the
        // camera, so callers place the camera with Look first.
        testsupport::DragFinger(kit.panels, kit.panels.ScreenCenter(card), ScreenOf(x, y), steps);
    }
};

// ---- cards -----------------------------------------------------------------------------------

TEST(BuildCards, ATowerCardCountsItsPlacesAgainstItsLimitAndFadesWhenItsRoundedUpCostIsNotCovered) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    // The test edits the config's own row, because the card must see the new price and tags
    // through the very row it was set up with.
    table::TowerDefine& row = const_cast<table::TowerDefine&>(*k.kit.config->GetTowerByid(kTower));
    // Without a limit below 100 the badge stays hidden and a build changes nothing on the card.
    auto* free = k.MakeCard<BattleTowerIcon>("free", -200, 0);
    // 100 is the edge value: the lowest number that still counts as having no limit.
    own.BattleProperty->maxPlaceCountDict[row.TowerType] = 100;
    free->Init(&own, row);
    EXPECT_EQ(free->gameObject()->name(), "BattleTowerIcon" + std::to_string(row.TowerType));
    EXPECT_FALSE(free->LimitGo->activeSelf());
    EXPECT_FALSE(free->LimitedGo->activeSelf());
    // The relay finds the input controller through its battle, and one without a battle ignores
    // the drag, so Init has to hand it over.
    EXPECT_EQ(free->battleDrag->battle, &own);

    auto* limited = k.MakeCard<BattleTowerIcon>("limited", 0, 0);
    // Both cards look at the same tower type, so this overwrites the entry the first card was set
    // up with. The checks after the loop still expect no badge on that first card, so a card's
    // limit has to be the one it met in Init.
    own.BattleProperty->maxPlaceCountDict[row.TowerType] = 3;
    limited->Init(&own, row);
    EXPECT_TRUE(limited->LimitGo->activeSelf());
    EXPECT_EQ(limited->LimitText->text(), "0/3");

    // Far more than three towers cost, so that no build in the loop fails for its price.
    own.Gold(Fix64(10000));
    for (int32_t i = 0; i < 3; ++i) {
        // Looked up anew in each pass, as the cell of the pass before is now taken.
        const std::optional<BattleGrid> cell = k.Cell();
        ASSERT_TRUE(cell);
        // The input is written as a HUD release would write it, with the tower's ID followed by x
        // and y. The battle is paused, so nothing happens until the forced update runs the frame.
        own.BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kTower, cell->x, cell->y});
        own.ForceUpdate();
        // Fatal on purpose: if the build was refused, back() below would read an empty list or the
        // tower of the pass before.
        ASSERT_EQ(k.Builder().towers().size(), static_cast<size_t>(i + 1));
        Tower* built = k.Builder().towers().back();
        // Both cards are told of the build by the test itself, so the count on the badge follows
        // from these calls.
        limited->OnTowerBuild(built);
        free->OnTowerBuild(built);
        // After two builds of three the open badge still shows, with 2/3. The third build swaps it
        // for the other badge, which reads 3/3.
        if (i == 1) {
            EXPECT_EQ(limited->LimitText->text(), "2/3");
            EXPECT_TRUE(limited->LimitGo->activeSelf());
            EXPECT_FALSE(limited->LimitedGo->activeSelf());
        }
    }
    EXPECT_FALSE(limited->LimitGo->activeSelf());
    EXPECT_TRUE(limited->LimitedGo->activeSelf());
    EXPECT_EQ(limited->LimitedText->text(), "3/3");
    EXPECT_FALSE(free->LimitGo->activeSelf());
    EXPECT_FALSE(free->LimitedGo->activeSelf());

    // 61 x (1 - 0.8) = 12.2, rounded up 13: 12.999 gold is not enough, 13 is.
    const int32_t cost = row.Cost;
    const std::vector<int32_t> tags = row.Tag;
    row.Cost = 61;
    k.CostRate(row, Fix64(-80));
    // The price is worked out when it is asked for: the card was set up before the row and the
    // rule changed and still gives the new number.
    EXPECT_EQ(limited->Cost(), 13);
    struct Case {
        Fix64 gold;
        float alpha;
        engine::Color cost;
    };
    // The two amounts stand on either side of the rounded price. A card that compared with the
    // unrounded 12.2 would already light up at 12.999, and the first case would catch it.
    for (const Case& c :
         {Case{Fix64(12999) / Fix64(1000), 0.5f, battlecards::kRed}, Case{Fix64(13), 1.0f, engine::Color::white()}}) {
        limited->GoldChanged(c.gold);
        EXPECT_EQ(limited->Fade->alpha, c.alpha);
        EXPECT_EQ(limited->Gold->color, c.cost);
    }
    row.Cost = cost;
    row.Tag = tags;
    // The forbidden mark shows and goes; it does not stop the card.
    limited->TowerForbid(true);
    EXPECT_TRUE(limited->Forbid->activeSelf());
    EXPECT_TRUE(limited->battleDrag->enabled());
}

TEST(BuildCards, AGodTowerCardHidesWhileItsGodTowerStandsAndFadesBelowItsCost) {
    DragKit k;
    ASSERT_TRUE(k.Load("campaign-1021", [](BattleInfo& info) {
        // God towers use the record's hero entry. It has to be there before the load, and its star
        // count of 2 is what the star row is checked against below.
        BattleInfo::Hero god;
        god.ID = 1001;
        god.Level = 1;
        god.Star = 2;
        info.godTowers.push_back(god);
    }));
    Battle& own = k.Own();
    auto* card = k.MakeCard<BattleGodTowerIcon>("god", 0, 0);
    card->Init(&own, own.BattleInfo->godTowers.front());
    ASSERT_NE(card->GodTowerDefine, nullptr);
    EXPECT_EQ(card->Cost->text(), battlecards::Tenths(card->GodTowerDefine->Cost));
    // The star row holds as many shown stars as the record's.
    int32_t stars = 0;
    // The card's Star is one child among its copies, so the count goes over all children of its
    // parent. Hidden ones are left out, since the row may hold more children than it shows.
    engine::Transform* row = card->Star->transform()->parent();
    for (int32_t i = 0; i < row->childCount(); ++i) stars += row->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(stars, 2);
    const int32_t cost = card->GodTowerDefine->Cost;
    // One point short of the price fades the card, exactly the price does not, so the comparison
    // must include equality.
    card->MovePointChanged(cost - 1);
    EXPECT_EQ(card->Fade->alpha, 0.5f);
    EXPECT_EQ(card->Cost->color, battlecards::kRed);
    card->MovePointChanged(cost);
    EXPECT_EQ(card->Fade->alpha, 1.0f);
    EXPECT_EQ(card->Cost->color, engine::Color::white());
    // Standing: hidden at the next change, whatever the move points.
    own.Hero->Prop->movePoint = cost + 100;
    // The archers' footprint is used to find the place, because Cell looks its ID up among the
    // ordinary towers and 1001 is a god tower's.
    const std::optional<BattleGrid> cell = k.Cell();
    ASSERT_TRUE(cell);
    own.BattleInfo->BattleRecord->Record(InputType::BuildingGodTower, {1001, cell->x, cell->y});
    own.ForceUpdate();
    ASSERT_TRUE(k.Builder().HasGodTower(1001));
    card->MovePointChanged(cost + 100);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    // Gone again: back at the next change.
    own.BattleInfo->BattleRecord->Record(InputType::SellGodTower, {k.Builder().godTowers().back()->Prop->GodTowerID});
    own.ForceUpdate();
    ASSERT_FALSE(k.Builder().HasGodTower(1001));
    card->MovePointChanged(cost);
    EXPECT_TRUE(card->gameObject()->activeSelf());
}

TEST(BuildCards, ASkillButtonFollowsTheSharedCooldownWhileItOutlastsTheSkillsOwnAndShowsItsMovePointsInTenths) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    ASSERT_NE(own.Hero, nullptr);
    // front() on an empty table would be undefined, so the test stops here if the config has no
    // active skill.
    ASSERT_FALSE(k.kit.config->ActiveSkill.empty());
    // A fixture skill of the hero: a cooldown of 10 s and a price in move points.
    table::ActiveSkillDefine row = k.kit.config->ActiveSkill.front();
    // row is a copy, so neither this nor the prices set in the loop reach the config's table. The
    // skill keeps a pointer to it, which is why later changes to row show at the next Refresh.
    row.cd = Fix64(10);
    ActiveSkillBase skill;
    skill.ActiveSkillDefine = &row;
    skill.unit = own.Hero;
    skill.SkillTriggerType = ::SkillTriggerType::CDMP;
    auto* button = k.MakeCard<BattleSkillIcon>("skill", 100, 0);
    button->Init(&own, &skill);
    EXPECT_EQ(button->battleDrag->activeSkill, &skill);
    // The fixed amount the prices are held against: 25 is too dear, 10 and 0 are covered.
    own.Hero->Prop->movePoint = 20;
    struct Case {
        const char* name;
        Fix64 shared;
        Fix64 own;
        int32_t needMp;
        float fill;
        std::string text;
        std::string badge;
    };
    // In the first row the shared 1.2 s outlast the skill's own 0.5 s, so text and fill follow the
    // shared one: 0.6 is 1.2 of 2 s. In the second the skill's own 5 s win, and 5 of 10 s fill
    // half. In the third nothing is left to wait for, so the text is empty.
    const std::vector<Case> cases{
        {"the shared cooldown over a short own one", Fix64(12) / 10, Fix64(5) / 10, 25, 0.6f, "1.2", "2.5"},
        {"a long own cooldown", Fix64(12) / 10, Fix64(5), 0, 0.5f, "5.0", ""},
        {"ready", Fix64::Zero, Fix64::Zero, 10, 0.0f, "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own.Hero->Prop->SkillCD = c.shared;
        skill.CD = c.own;
        row.needMp = c.needMp;
        button->Refresh();
        // The fill is a quotient turned from fixed point into a float, so it is compared with a
        // tolerance, while the texts must match exactly.
        EXPECT_NEAR(button->CD->fillAmount(), c.fill, 1e-3);
        EXPECT_EQ(button->CDText->text(), c.text);
        // A skill without a price hides the badge altogether and does not show a 0.
        EXPECT_EQ(button->mpGo->activeSelf(), !c.badge.empty());
        if (!c.badge.empty()) {
            EXPECT_EQ(button->mpText->text(), c.badge);
            EXPECT_EQ(button->mpText->color, c.needMp > 20 ? battlecards::kRed : engine::Color::white());
        }
        // Ready takes both a finished cooldown of its own and a covered price. Only the last row
        // has both, with 0 s left and 10 of the 20 points.
        EXPECT_EQ(button->SkillReadyGo->activeSelf(), c.own <= Fix64::Zero && 20 >= c.needMp);
        // Either reason is enough to dim the icon: the first row has both, the second just its
        // cooldown, the third neither.
        EXPECT_EQ(button->Icon->color.a, c.needMp > 20 || c.fill > 0 ? 0.5f : 1.0f);
    }
    // Another trigger type shows nothing new and says why.
    skill.SkillTriggerType = ::SkillTriggerType::Random;
    // The capture must exist before the Refresh that writes the line.
    base::LogCapture log;
    button->Refresh();
    EXPECT_TRUE(log.Contains("Error skill need cd or cdmp Random"));
}

// Move points are whole numbers of tenths, and a fraction of zero is dropped together with its
// point: 35 reads 3.5, but 40 reads 4 and not 4.0.
TEST(BuildCards, MovePointCostsReadInTenthsInTheirShortestForm) {
    for (const auto& [tenths, text] : std::vector<std::pair<int32_t, std::string>>{{35, "3.5"}, {40, "4"}, {25, "2.5"}})
        EXPECT_EQ(battlecards::Tenths(tenths), text);
}

// ---- the relay -------------------------------------------------------------------------------

TEST(BuildDrag, ADungeonCardWritesItsLogLineBeforeItsRefusedChangeAndAWidgetOfNoKindDoesNothing) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    engine::UINode node = engine::UINode(k.kit.Screen().gameObject()).Image("dungeon").Size(80, 80);
    // No card is attached to this relay, so at first it carries no tower, god tower, skill or
    // dungeon card and has nothing to drag.
    auto* relay = node.Add<BattleDrag>();
    relay->battle = &k.Own();
    base::LogCapture log;
    engine::PointerEventData e;
    relay->OnBeginDrag(e);
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    // The text is matched letter by letter with the spelling the relay writes, so correcting it in
    // one place alone breaks the test.
    EXPECT_FALSE(log.Contains("inputdungen OnBginDrag"));
    // A plain number is enough to get the relay as far as its log line; no real dungeon card is
    // needed for that.
    relay->DungenCard = std::any(7);
    relay->OnBeginDrag(e);
    EXPECT_TRUE(log.Contains("inputdungen OnBginDrag"));
    // Outside a dungeon, and with no card button, the card drag refuses.
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    // A relay of a side without an input controller ignores the drag.
    relay->battle = nullptr;
    // A second capture, because the first one already holds the line and could not show that it
    // was not written again.
    base::LogCapture none;
    relay->OnBeginDrag(e);
    EXPECT_FALSE(none.Contains("inputdungen OnBginDrag"));
}

// ---- the build drags -------------------------------------------------------------------------

TEST(BuildDrag, ACardDraggedOntoAFreeCellIsBuiltThroughTheInputLogAndTheCameraHoldsStillMeanwhile) {
    struct Case {
        int32_t tower;
        bool god;
    };
    // One tower for a free cell, one for the road and one god tower. The god flag chooses the
    // card, the drag state and the input type that are expected below.
    for (const Case& c : {Case{kTower, false}, Case{kRoadTower, false}, Case{1001, true}}) {
        SCOPED_TRACE(c.tower);
        DragKit k;
        // Given both to Load and to the hash check, so that the two work from the same setup. It
        // clears IsTest itself, because the check does not pass through Load, where that is
        // otherwise done.
        const auto withGod = [](BattleInfo& info) {
            info.IsTest = false;
            BattleInfo::Hero god;
            god.ID = 1001;
            god.Level = 1;
            info.godTowers.push_back(god);
        };
        ASSERT_TRUE(k.Load("campaign-1021", withGod));
        Battle& own = k.Own();
        testsupport::InputHashCheck check(k.kit, "campaign-1021", withGod);
        // The side's own gold and move points pay for the builds.
        ASSERT_TRUE(k.Builder().HasEnoughGoldToBuild(c.god ? kTower : c.tower));
        if (c.god) {
            ASSERT_TRUE(k.Builder().HasEnoughMovePointToBuild(c.tower));
        }
        engine::GameObject* card = nullptr;
        if (c.god) {
            auto* icon = k.MakeCard<BattleGodTowerIcon>("card", 0, -250);
            icon->Init(&own, own.BattleInfo->godTowers.front());
            card = icon->gameObject();
        } else {
            auto* icon = k.MakeCard<BattleTowerIcon>("card", 0, -250);
            icon->Init(&own, *k.kit.config->GetTowerByid(c.tower));
            card = icon->gameObject();
        }
        const std::optional<BattleGrid> cell = k.Cell(c.god ? kTower : c.tower);
        ASSERT_TRUE(cell);
        k.Look(*cell);
        // Taken after Look has moved the camera, so the comparison at the end covers the drag
        // alone.
        const engine::Vector3 lookAt = k.input->rtsCamera->LookAt;
        std::vector<int32_t> states;
        // The states are gathered from the machine's own event, so a short detour through another
        // state would show up as well, which a look at the final state would miss.
        auto sub = k.input->Fsm()->OnStateChanged.Subscribe([&](int32_t s) { states.push_back(s); });
        // The whole drag runs inside the check. A ghost, a highlight or a range marker that
        // changed the battle by any way other than the recorded input would appear among its
        // violations.
        check.Run("drag", [&] { k.DragCard(*card, static_cast<float>(cell->x), static_cast<float>(cell->y)); });
        EXPECT_TRUE(check.Violations.empty()) << check.Report();
        const int32_t drag = static_cast<int32_t>(c.god ? InputState::DragGodTower : InputState::DragTower);
        EXPECT_EQ(states, (std::vector<int32_t>{drag, static_cast<int32_t>(InputState::Normal)}));
        const std::vector<BattleRecord::Input> recorded = k.Recorded();
        // Exactly one input, although the finger moved in several steps: the moves must not record
        // anything, just the release.
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].type, c.god ? InputType::BuildingGodTower : InputType::BuildingTower);
        EXPECT_EQ(recorded[0].args, (std::vector<int32_t>{c.tower, cell->x, cell->y}));
        if (c.god) {
            EXPECT_TRUE(k.Builder().HasGodTower(1001));
        } else {
            ASSERT_FALSE(k.Builder().towers().empty());
            EXPECT_EQ(k.Builder().towers().back()->Prop->GridPos, *cell);
        }
        EXPECT_EQ(k.input->rtsCamera->LookAt, lookAt);
        BattleDrag* relay = card->GetComponent<BattleDrag>();
        // Both handlers must be gone once the drag is over, or the next drag of this card would
        // still reach the state that has ended.
        EXPECT_EQ(relay->OnDragEvent, nullptr);
        EXPECT_EQ(relay->OnEndDragEvent, nullptr);
    }
}

// Both cases let go above a cell where the tower could be built and with plenty of gold, so an
// empty record can only come from the region or from the missed ground.
TEST(BuildDrag, ReleasesOverTheCancelRegionOrOffTheGroundRecordNothing) {
    struct Case {
        const char* name;
        bool cancel;
        bool offGround;
    };
    for (const Case& c : {Case{"cancel region", true, false}, Case{"off the ground", false, true}}) {
        SCOPED_TRACE(c.name);
        DragKit k;
        ASSERT_TRUE(k.Load());
        Battle& own = k.Own();
        own.Gold(Fix64(10000));
        auto* card = k.MakeCard<BattleTowerIcon>("card", 0, -250);
        card->Init(&own, *k.kit.config->GetTowerByid(kTower));
        const std::optional<BattleGrid> cell = k.Cell();
        ASSERT_TRUE(cell);
        k.Look(*cell);
        // Taken after the gold was set, because gold belongs to the battle's state and would
        // change the hash.
        const uint64_t hash = own.StateHash();
        BattleCancelRegion& region = *k.kit.Screen().CancelBuildRegion;
        // The region over the whole screen: the buildable cell lies under it.
        if (c.cancel) engine::UINode(region.gameObject()).Stretch();
        // The ground is switched off before the finger goes down, so no ray of this drag meets its
        // collider.
        if (c.offGround) k.ground->SetActive(false);
        k.DragCard(*card->gameObject(), static_cast<float>(cell->x), static_cast<float>(cell->y));
        EXPECT_TRUE(k.Recorded().empty());
        EXPECT_EQ(own.StateHash(), hash);
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_FALSE(region.gameObject()->activeSelf());
    }
}

// The cases also fix the order of the refusals. Automatic play comes first and stays silent, even
// with no gold on a full side. Missing gold comes next: 1 gold on a full side gives the gold tip
// alone. The limit on towers comes last.
TEST(BuildDrag, TheTowerDragsRefusalsShowTheirRedTipsInOrderAndRecordNothing) {
    struct Case {
        const char* name;
        Fix64 gold;
        bool full;
        bool autoPlay;
        std::string tip;
        bool enters;
    };
    // 49 x (1 - 0.75) = 12.25: 13 gold are needed.
    const std::vector<Case> cases{
        {"12.25 against 12.999 gold", Fix64(12999) / Fix64(1000), false, false, "Battle_Need_Gold", false},
        {"13 gold", Fix64(13), false, false, "", true},
        {"a full side", Fix64(13), true, false, "Battle_Tower_Max", false},
        {"too little gold on a full side", Fix64(1), true, false, "Battle_Need_Gold", false},
        {"played automatically", Fix64(0), true, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragKit k;
        ASSERT_TRUE(k.Load("campaign-1021", [&](BattleInfo& info) {
            // A last frame far ahead marks the battle as one that plays itself, and it has to be
            // in the record before the load.
            if (c.autoPlay) info.LastFrameID(100000);
        }));
        Battle& own = k.Own();
        table::TowerDefine& row = const_cast<table::TowerDefine&>(*k.kit.config->GetTowerByid(kTower));
        const int32_t cost = row.Cost;
        const std::vector<int32_t> tags = row.Tag;
        row.Cost = 49;
        k.CostRate(row, Fix64(-75));
        own.Gold(c.gold);
        // With a limit of 0 the side is full before any tower stands, so nothing has to be built
        // first.
        if (c.full) own.BattleProperty->TowerCountLimit = 0;
        // The builder's own refusal speaks through the battle's sights and sounds.
        auto fx = std::make_shared<BattleFxRecorder>();
        own.Fx = fx;
        auto* card = k.MakeCard<BattleTowerIcon>("card", 0, -250);
        card->Init(&own, row);
        base::LogCapture log;
        // The state is entered directly and not with a finger, so the test gets the machine's
        // answer itself. The price is judged during this call, which is why the row can be
        // restored right after it.
        const bool entered = k.input->Fsm()->ChangeState(InputState::DragTower, {card});
        row.Cost = cost;
        row.Tag = tags;
        EXPECT_EQ(entered, c.enters);
        std::vector<std::string> tips = testsupport::RedTipsOf(*k.kit.tips);
        // Tips can come from the screen's own line or from the battle's effects, and both go into
        // one list. A recorded line is the prefix "red tip ", eight characters long, followed by
        // the tip's name.
        for (const std::string& line : fx->Lines)
            if (line.starts_with("red tip ")) tips.push_back(line.substr(8));
        if (c.tip.empty()) {
            EXPECT_TRUE(tips.empty());
        } else {
            // The whole list is compared, so the same refusal told twice, once by each source,
            // would fail.
            EXPECT_EQ(tips, std::vector<std::string>{c.tip});
        }
        EXPECT_EQ(log.Contains("this type tower is too much"), c.tip == "Battle_Tower_Max");
        // This holds for the accepted case too: entering the drag records nothing, since no finger
        // has been released.
        EXPECT_TRUE(k.Recorded().empty());
    }
}

TEST(BuildDrag, ATowerCardChosenThenTheMapTouchedShowsTheGhostUnderTheFingerBeforeAnyMove) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    own.Gold(Fix64(10000));
    auto* card = k.MakeCard<BattleTowerIcon>("card", 0, -250);
    card->Init(&own, *k.kit.config->GetTowerByid(kTower));
    const std::optional<BattleGrid> cell = k.Cell();
    ASSERT_TRUE(cell);
    k.Look(*cell);
    // The card is chosen and not dragged, so the next touch begins on the map and the drag state
    // has to pick up a finger that is already down.
    k.input->SelectTowerIcon(kTower, std::any(card));
    ASSERT_EQ(k.input->CurrentState(), InputState::SelectTowerIcon);
    const engine::Vector2 at = k.ScreenOf(static_cast<float>(cell->x), static_cast<float>(cell->y));
    engine::Touches::Down(at);
    // A single frame with the finger down and not moved. The ghost and its verdict must already be
    // there, because a tap may be released before any move arrives.
    k.kit.panels.Step();
    ASSERT_EQ(k.input->CurrentState(), InputState::DragTower);
    ASSERT_NE(k.input->CurSampleUnit, nullptr);
    EXPECT_TRUE(k.input->isLegalBuild);
    EXPECT_EQ(k.input->legalX, cell->x);
    EXPECT_EQ(k.input->legalY, cell->y);
    // Released at the same point, so the cell that is recorded can only come from that first
    // placement.
    engine::Touches::Up(at);
    k.kit.panels.Step();
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    const std::vector<BattleRecord::Input> recorded = k.Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].args, (std::vector<int32_t>{kTower, cell->x, cell->y}));
}

// ---- placement -------------------------------------------------------------------------------

TEST(DragPlacement, ALargeGhostAnchorsAtTheIntegerPartAndBothGhostsStayInsideTheMap) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    const MapInfo& map = *k.Map().mapInfo;
    // The effect pool's build marker and the unit pool's models, so that the ghosts show.
    engine::GameObject* arrange = engine::GameObject::Create("arrange");
    for (const char* part : {"gow1", "gow2", "gow3", "gow4", "moveprompt1", "moveprompt2"})
        engine::GameObject::Create(part)->transform()->SetParent(arrange->transform(), false);
    // The pattern itself stays inactive; what shows is the copy the pool hands out.
    arrange->SetActive(false);
    k.kit.Scene().EffectPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(arrange));
    for (int32_t id : {kTower, kLargeTower}) {
        const std::string& model = k.kit.config->GetTowerByid(id)->Model;
        // A model that already has a pool keeps it; only a missing one gets an empty object under
        // the model's name.
        if (k.kit.Scene().UnitPool->HasPrefab(model)) continue;
        engine::GameObject* go = engine::GameObject::Create(model);
        go->SetActive(false);
        k.kit.Scene().UnitPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(go));
    }
    // The view source is set before the samples are made, so that each ghost gets a view. The
    // check of the drawn position below depends on it.
    k.Own().UnitViews = std::make_shared<UnitSpawnViews>();
    k.input->InitSampleTower();
    k.input->InitBuildEffect();
    ASSERT_NE(k.input->buildEffect, nullptr);
    struct Case {
        int32_t tower;
        Fix64 x;
        int32_t anchor;
        float view;
    };
    const int32_t left = map.MapLeft;
    // Both 5.3 and 5.7 cells from the left edge anchor at 5, so the fraction is cut off and not
    // rounded. A ghost two cells wide is drawn half a cell further, at 5.5, the middle of cells 5
    // and 6. Beyond the right edge the anchor is held at MapRight - 2 for the wide ghost and
    // MapRight - 1 for the single one, so the last column is MapRight - 1.
    const std::vector<Case> cases{
        {kLargeTower, Fix64(left) + Fix64(53) / 10, left + 5, static_cast<float>(left) + 5.5f},
        {kLargeTower, Fix64(left) + Fix64(57) / 10, left + 5, static_cast<float>(left) + 5.5f},
        {kLargeTower, Fix64(left + 5), left + 5, static_cast<float>(left) + 5.5f},
        {kLargeTower, Fix64(map.MapRight + 5), map.MapRight - 2, static_cast<float>(map.MapRight) - 1.5f},
        {kTower, Fix64(map.MapRight + 5), map.MapRight - 1, static_cast<float>(map.MapRight - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        ASSERT_TRUE(k.input->SetCurSampleTower(c.tower));
        // Just x varies between the cases; y stays three cells inside the map, so the lower edge
        // has no say in the result.
        k.input->SetUnitDraggedPosition(FixVector2(c.x, Fix64(map.MapDown + 3)));
        // The marker stands on the anchor cell whatever the verdict, large for the 2 x 2 ghost.
        EXPECT_EQ(k.input->buildEffect->transform()->localPosition().x, static_cast<float>(c.anchor));
        EXPECT_EQ(k.input->gow3->activeSelf() || k.input->gow4->activeSelf(), c.tower == kLargeTower);
        EXPECT_EQ(k.input->moveprompt2->activeSelf(), c.tower == kLargeTower);
        auto* view = dynamic_cast<UnitViewComponent*>(k.input->CurSampleUnit->View);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->transform()->position().x, c.view);
    }
}

TEST(DragPlacement, AGhostOnAStageTakesTheStageBuffsOnlyWhileItStandsThere) {
    struct Case {
        int32_t tower;
        bool discobolus;
    };
    // Both towers expect the range buff, and the second expects one more that the archers must not
    // get.
    for (const Case& c : {Case{kTower, false}, Case{20201, true}}) {
        SCOPED_TRACE(c.tower);
        DragKit k;
        ASSERT_TRUE(k.Load("campaign-2011", [](BattleInfo& info) {
            // Added whichever tower the case drags, so both cases run on the same setup.
            BattleInfo::Tower discobolus;
            discobolus.ID = 20201;
            discobolus.Type = 202;
            discobolus.Level = 1;
            info.towerList.push_back(discobolus);
        }));
        const std::optional<BattleGrid> stage = k.Cell(c.tower, true);
        const std::optional<BattleGrid> plain = k.Cell(c.tower, false);
        ASSERT_TRUE(stage) << "no free stage cell on the sample map";
        ASSERT_TRUE(plain);
        ASSERT_TRUE(k.input->SetCurSampleTower(c.tower));
        Unit& ghost = *k.input->CurSampleUnit;
        // Taken when the ghost already exists, so the comparison at the end covers its moves and
        // buffs and not its making.
        const uint64_t hash = k.Own().StateHash();
        k.input->SetUnitDraggedPosition(FixVector2(Fix64(stage->x), Fix64(stage->y)));
        EXPECT_TRUE(k.input->isLegalBuild);
        EXPECT_NE(ghost.BuffManager->GetBuff(BattleTableID::MapStageRangeBuffID), nullptr);
        EXPECT_EQ(ghost.BuffManager->GetBuff(BattleTableID::MapStageDiscobolusBuffID) != nullptr, c.discobolus);
        // The same ghost moves on to a plain cell, so the buffs it has just taken must be removed
        // again and not merely left out.
        k.input->SetUnitDraggedPosition(FixVector2(Fix64(plain->x), Fix64(plain->y)));
        EXPECT_EQ(ghost.BuffManager->GetBuff(BattleTableID::MapStageRangeBuffID), nullptr);
        EXPECT_EQ(ghost.BuffManager->GetBuff(BattleTableID::MapStageDiscobolusBuffID), nullptr);
        EXPECT_EQ(k.Own().StateHash(), hash);
    }
}

TEST(DragPlacement, ARingTowersGhostPreviewsAFullCircleOnAStageAndItsRingElsewhere) {
    DragKit k;
    ASSERT_TRUE(k.Load("campaign-2011"));
    const std::optional<BattleGrid> stage = k.Cell(kTower, true);
    const std::optional<BattleGrid> plain = k.Cell(kTower, false);
    ASSERT_TRUE(stage && plain);
    ASSERT_TRUE(k.input->SetCurSampleTower(kTower));
    Unit& ghost = *k.input->CurSampleUnit;
    ASSERT_NE(ghost.NormalAttack, nullptr);
    // A fixture: the archers' attack as a ring, as the samples note it when they are made.
    ghost.NormalAttack->TargetArgs.RangeType = table::TargetRangeType::Ring;
    // The ghost was made before its attack became a ring, so its tower is entered by hand among
    // those that have to get the ring back off a stage.
    k.input->ringSamples.insert(kTower);
    struct Case {
        BattleGrid cell;
        table::TargetRangeType shown;
    };
    // The stage is visited twice with the plain cell between. A change that worked once, or that
    // lost the ring for good, would pass one visit and fail here.
    for (const Case& c : {Case{*stage, table::TargetRangeType::Circle}, Case{*plain, table::TargetRangeType::Ring},
                          Case{*stage, table::TargetRangeType::Circle}}) {
        k.input->SetUnitDraggedPosition(FixVector2(Fix64(c.cell.x), Fix64(c.cell.y)));
        EXPECT_EQ(ghost.NormalAttack->TargetArgs.RangeType, c.shown);
    }
}

TEST(DragPlacement, AGhostDraggedThroughAShrinesAuraLeavesTheSidesStateAsItWas) {
    DragKit k;
    // A fixture row: the archers of the team the shrine's aura looks for.
    table::TowerDefine& archers = const_cast<table::TowerDefine&>(*k.kit.config->GetTowerByid(kTower));
    // Changed before the load, so that whatever is made from this row afterwards already carries
    // the tag.
    archers.Tag = {static_cast<int32_t>(table::Tag::Tower)};
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    // Without the gold the recorded build would be refused and there would be no aura to test.
    ASSERT_TRUE(k.Builder().HasEnoughGoldToBuild(kShrine));
    const std::optional<BattleGrid> cell = k.Cell(kShrine);
    ASSERT_TRUE(cell);
    own.BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kShrine, cell->x, cell->y});
    own.ForceUpdate();
    ASSERT_FALSE(k.Builder().towers().empty());
    // The shrine at work: its aura listens for ghosts.
    own.Pause(false);
    k.kit.panels.StepSeconds(3.0);
    own.Pause(true);
    // Made once the shrine stands and works, so it watches the ghost's moves and not the shrine's
    // own building.
    testsupport::InputHashCheck check(k.kit, "campaign-1021", [](BattleInfo& info) { info.IsTest = false; });
    ASSERT_TRUE(k.input->SetCurSampleTower(kTower));
    // Free cells within the aura's 2.5 cells, then one far from it.
    const table::GridsDefine& one = k.Builder().TowerFootprint(k.kit.config->GetTowerByid(kTower)->GridID);
    std::vector<BattleGrid> near;
    std::optional<BattleGrid> far;
    for (const auto& c : k.Map().mapInfo->MapGridSelfList) {
        if (!k.Builder().CheckBuildPoint(one, c->GridPosX, c->GridPosY, false)) continue;
        // The distance counts steps along x and y. A cell within 2 steps is at most 2 cells away
        // in a straight line, inside the aura's 2.5. A cell at least 8 steps off is over 5.6 cells
        // away even on the diagonal, well outside it.
        const int32_t d = std::abs(c->GridPosX - cell->x) + std::abs(c->GridPosY - cell->y);
        if (d <= 2) near.push_back(c->Grid());
        if (d >= 8 && !far) far = c->Grid();
    }
    ASSERT_FALSE(near.empty());
    ASSERT_TRUE(far);
    bool buffed = false;
    check.Run("into the aura", [&] {
        for (BattleGrid c : near) {
            k.input->SetUnitDraggedPosition(FixVector2(Fix64(c.x), Fix64(c.y)));
            // Looked at after each placement, because the next one may take the buff away again.
            // It keeps the test from passing without the aura ever having touched the ghost.
            buffed = buffed || !k.input->CurSampleUnit->BuffManager->Buffs().empty();
        }
    });
    // Logic frames while the ghost stands in the aura run as its replay runs them.
    check.Run("frames inside", [&] { own.ForceUpdate(); });
    check.Run("out of the aura", [&] { k.input->SetUnitDraggedPosition(FixVector2(Fix64(far->x), Fix64(far->y))); });
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
    EXPECT_TRUE(buffed) << "the ghost never met the aura";
}

TEST(BuildCards, ABuildingBarHoldsWhileTheBattleIsPausedAndGoesBackToItsPoolFull) {
    DragKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    // The pools' bar and the tower's model, and the views that take them.
    engine::GameObject* template_ = engine::GameObject::Create("BuildingBar");
    // The bar finds its image under this name, and its fill is what the test reads.
    engine::UINode(template_).Image("img");
    template_->SetActive(false);
    engine::SpawnPool& ui = *k.kit.Scene().UIPool;
    ui.CreatePrefabPool(std::make_unique<engine::PrefabPool>(template_));
    const table::TowerDefine& row = *k.kit.config->GetTowerByid(kTower);
    if (!k.kit.Scene().UnitPool->HasPrefab(row.Model)) {
        engine::GameObject* model = engine::GameObject::Create(row.Model);
        model->SetActive(false);
        k.kit.Scene().UnitPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(model));
    }
    // Set before the tower is built, because the tower gets its view, and the view its bar, when
    // it is made.
    own.UnitViews = std::make_shared<UnitSpawnViews>();
    // A tower without building time would leave nothing to hold or to fill.
    ASSERT_GE(row.CostTime, 1);
    const std::optional<BattleGrid> cell = k.Cell();
    ASSERT_TRUE(cell);
    own.BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kTower, cell->x, cell->y});
    own.ForceUpdate();
    ASSERT_FALSE(k.Builder().towers().empty());
    auto* view = dynamic_cast<UnitViewComponent*>(k.Builder().towers().back()->View);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->BuildingBar);
    auto* bar = view->BuildingBar->GetComponent<BattleBuildingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->totalTime, static_cast<float>(row.CostTime));
    // Paused: the bar stays empty however long it waits.
    k.kit.panels.StepSeconds(2.0);
    EXPECT_EQ(bar->time, 0.0f);
    EXPECT_EQ(bar->img->fillAmount(), 0.0f);
    own.Pause(false);
    // Half a second longer than the building takes, so that the last step to a full bar and its
    // return to the pool are over whatever the frame length.
    k.kit.panels.StepSeconds(static_cast<double>(row.CostTime) + 0.5);
    EXPECT_FALSE(ui.IsSpawned(bar->transform()));
    // bar can still be read here, because the pool keeps the returned object and does not destroy
    // it. The fill shows that it went back full and not cut short.
    EXPECT_EQ(bar->img->fillAmount(), 1.0f);
    EXPECT_FALSE(view->BuildingBar);
}

// ---- build regions ----------------------------------------------------------------------------

TEST(BuildRegions, AHalfOfAHundredCellsIsFourHundredCornersAndTwoHundredTriangles) {
    std::vector<MapGridInfo> cells(100);
    std::vector<const MapGridInfo*> half;
    // Ten cells to a row: cell 11 gets x = 11 % 10 = 1 and y = 11 / 10 = 1.
    for (int32_t i = 0; i < 100; ++i) {
        cells[i].GridPosX = i % 10;
        cells[i].GridPosY = i / 10;
        half.push_back(&cells[i]);
    }
    const std::shared_ptr<engine::Mesh> mesh = BattleRegion::RegionMesh(half);
    // No corner is shared between neighbours: 100 cells with 4 corners each make 400, and two
    // triangles of 3 indexes each make 600 entries.
    ASSERT_EQ(mesh->vertices.size(), 400u);
    ASSERT_EQ(mesh->triangles.size(), 600u);
    // Cell 11 is (1, 1): its corners and its two triangles.
    EXPECT_EQ(mesh->vertices[44], engine::Vector3(0.5f, 0.02f, 0.5f));
    EXPECT_EQ(mesh->vertices[46], engine::Vector3(1.5f, 0.02f, 1.5f));
    // Each cell takes 4 corners and 6 indexes in the order of the list, so cell 11 starts at
    // corner 44 and index 66. Its quad reaches half a cell to each side of its centre, and the two
    // triangles share the diagonal from 44 to 46.
    EXPECT_EQ(std::vector<int32_t>(mesh->triangles.begin() + 66, mesh->triangles.begin() + 72),
              (std::vector<int32_t>{44, 45, 46, 44, 46, 47}));
}

TEST(BuildRegions, TheHalvesOfAMatchStartHiddenAndShowOneAtATimeOnTheCamerasOutline) {
    BattleScreenKit kit;
    // This test uses the plain screen kit and not DragKit, so it prepares the table indexes
    // itself, again ahead of the load.
    kit.config->LoadTowerTypeLevel();
    kit.config->PresetTargetArgs();
    // A match needs a setup for each of its two sides, and both halves exist only then.
    ASSERT_TRUE(kit.Load(kit.Setup("pvp-robot-pair", 0), kit.Setup("pvp-robot-pair", 1)));
    auto* region = kit.Scene().RootGo->GetComponent<BattleRegion>();
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->SelfRegion, nullptr);
    ASSERT_NE(region->OpponentRegion, nullptr);
    EXPECT_FALSE(region->SelfRegion->activeSelf());
    EXPECT_FALSE(region->OpponentRegion->activeSelf());
    // Each half is one quad per cell of its side's list.
    const MapInfo& other = *kit.Scene().Run->Side(1).Map->Logical()->mapInfo;
    EXPECT_EQ(region->OpponentRegion->GetComponent<engine::MeshFilter>()->mesh->vertices.size(),
              4 * BattleRegion::HalfOf(other, kit.Scene().Run->Side(1).BattleInfo->Side).size());
    // The first flag is for the own half, the second for the opponent's, as the two checks below
    // show.
    region->SetRegionVisible(false, true);
    EXPECT_TRUE(region->OpponentRegion->activeSelf());
    EXPECT_FALSE(region->SelfRegion->activeSelf());
    auto* marker = region->OpponentRegion->GetComponent<Highlighter>();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(region->highlight, nullptr);
    EXPECT_TRUE(region->highlight->Has(marker));
    region->SetRegionVisible(false, false);
    EXPECT_FALSE(region->OpponentRegion->activeSelf());
    EXPECT_FALSE(region->highlight->Has(marker));
    // The build region of the own half: the cells whose brush takes troops.
    engine::GameObject* build = region->ShowBuildRegion(&kit.Own(), 201);
    ASSERT_NE(build, nullptr);
    size_t troops = 0;
    // A cell may have no brush at all, so the pointer is tested before its flag. Such a cell does
    // not count.
    for (const auto& cell : kit.Own().Map->Logical()->mapInfo->MapGridSelfList)
        troops += cell->BrushDefine && cell->BrushDefine->CanSetTroops ? 1 : 0;
    EXPECT_EQ(build->GetComponent<engine::MeshFilter>()->mesh->vertices.size(), 4 * troops);
    EXPECT_EQ(build->GetComponent<engine::MeshRenderer>()->sharedMaterial()->shader, "Shader/greencr");
}

// ---- range indicators ---------------------------------------------------------------------------

// The pool "Effect" with a "range" marker of one skill circle, and a side to hang units on.
struct RangeKit : DragKit {
    // Hides the loader of DragKit and takes no arguments, so the range tests run on the default
    // campaign. The pool is added after the load, because it belongs to the loaded scene.
    bool Load() {
        if (!DragKit::Load()) return false;
        engine::GameObject* range = engine::GameObject::Create("range");
        for (const char* part : {"Roundrange1", "Roundrange2", "Squarerange1", "skillscircle"})
            engine::GameObject::Create(part)->transform()->SetParent(range->transform(), false);
        range->SetActive(false);
        kit.Scene().EffectPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(range));
        return true;
    }
    // Each list gets a single radius. The second stays 0 for shapes that have no inner edge.
    static table::TargetArgs Args(table::TargetRangeType type, int32_t r1, int32_t r2 = 0) {
        table::TargetArgs args;
        args.RangeType = type;
        args.R1List = {r1};
        args.R2List = {r2};
        return args;
    }
};

engine::Vector3 ScaleOf(const engine::GameObject* go) { return go->transform()->localScale(); }

TEST(BuildRanges, ARingShowsBothCirclesAndACircleOnlyTheOuterAtTheirRadii) {
    RangeKit k;
    ASSERT_TRUE(k.Load());
    BattleRange* range = BattleRange::SpawnBattleRange(nullptr);
    ASSERT_NE(range, nullptr);
    // A fresh marker shows no circle until it is told a range, since the pool may hand out a used
    // one.
    EXPECT_FALSE(range->Roundrange1->activeSelf());
    range->SetNormalAttackRange(RangeKit::Args(table::TargetRangeType::Ring, 3, 1));
    EXPECT_TRUE(range->Roundrange1->activeSelf());
    EXPECT_TRUE(range->Roundrange2->activeSelf());
    // The radius goes straight into x and y of the scale, while z stays at 100 whatever the range.
    EXPECT_EQ(ScaleOf(range->Roundrange1), engine::Vector3(3, 3, 100));
    EXPECT_EQ(ScaleOf(range->Roundrange2), engine::Vector3(1, 1, 100));
    // The same marker is used again, so the inner circle left from the ring has to be switched off
    // and the outer one resized.
    range->SetNormalAttackRange(RangeKit::Args(table::TargetRangeType::Circle, 4));
    EXPECT_FALSE(range->Roundrange2->activeSelf());
    EXPECT_EQ(ScaleOf(range->Roundrange1), engine::Vector3(4, 4, 100));
    EXPECT_EQ(range->transform()->position().y, BattleRange::RangeY);
    // A drag's marker of a rectangle is the "skilldirection" one, children kept as they are.
    engine::GameObject* direction = engine::GameObject::Create("skilldirection");
    engine::GameObject::Create("Rect")->transform()->SetParent(direction->transform(), false);
    direction->SetActive(false);
    k.kit.Scene().EffectPool->CreatePrefabPool(std::make_unique<engine::PrefabPool>(direction));
    BattleRange* rect = BattleRange::CreateRange(nullptr, RangeKit::Args(table::TargetRangeType::Rect, 2));
    ASSERT_NE(rect, nullptr);
    // Only the beginning is compared, since a copy from the pool may carry a suffix after the
    // pattern's name.
    EXPECT_EQ(rect->gameObject()->name().rfind("skilldirection", 0), 0u);
    EXPECT_TRUE(rect->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST(BuildRanges, ShownSkillsTakeACircleEachCopiedFromTheFirstAndFollowTheUnitsRangeBuff) {
    RangeKit k;
    ASSERT_TRUE(k.Load());
    ASSERT_TRUE(k.input->SetCurSampleTower(kTower));
    Unit& unit = *k.input->CurSampleUnit;
    // Fixture skills: three shown circles of radius 2, a locked one and a hidden one.
    table::ActiveSkillDefine shown = k.kit.config->ActiveSkill.front();
    shown.Hide = false;
    table::ActiveSkillDefine hidden = shown;
    hidden.Hide = true;
    // This list owns the fixture skills, while the unit holds bare pointers to them.
    std::vector<std::unique_ptr<ActiveSkillBase>> skills;
    const auto add = [&](const table::ActiveSkillDefine& row, bool locked) {
        auto skill = std::make_unique<ActiveSkillBase>(locked);
        skill->ActiveSkillDefine = &row;
        skill->TargetArgs = RangeKit::Args(table::TargetRangeType::Circle, 2);
        skill->Level = 1;
        unit.ActiveSkills.push_back(skill.get());
        skills.push_back(std::move(skill));
    };
    // The unit's own skills are kept so that they can be put back at the end.
    const std::vector<ActiveSkillBase*> before = unit.ActiveSkills;
    for (int32_t i = 0; i < 3; ++i) add(shown, false);
    add(shown, true);
    add(hidden, false);
    BattleRange* range = BattleRange::CreateUnitRange(nullptr, unit);
    ASSERT_NE(range, nullptr);
    EXPECT_FALSE(range->gameObject()->activeSelf());
    // Five skills were added and three get a circle: the locked one and the hidden one are passed
    // over.
    EXPECT_EQ(range->SkillCircleList.size(), 3u);
    EXPECT_EQ(range->SkillCircleDict.size(), 3u);
    EXPECT_EQ(range->SkillCircleList.front(), range->SkillCircle);
    // A range buff of 50 grows every skill circle by half.
    unit.Prop->RangeBuff(Fix64(50));
    // The new size arrives with this call: radius 2 x (1 + 50 / 100) = 3.
    range->Follow();
    for (engine::GameObject* circle : range->SkillCircleList) EXPECT_EQ(ScaleOf(circle), engine::Vector3(3, 3, 100));
    unit.Prop->RangeBuff(Fix64::Zero);
    // The fixture skills are destroyed at the end of this test, before the kit and its ghost are,
    // so the unit must let go of them here.
    unit.ActiveSkills = before;
}

TEST(BuildRanges, AGridPlacesOneSquarePerPairAndDropsTheOtherChildren) {
    RangeKit k;
    ASSERT_TRUE(k.Load());
    BattleRange* range = BattleRange::SpawnBattleRange(nullptr);
    ASSERT_NE(range, nullptr);
    table::GridsDefine& grids = const_cast<table::GridsDefine&>(*k.kit.config->GetGridsByID(2));
    const std::vector<int32_t> cells = grids.Grid;
    // The numbers are read in pairs, so these four make two squares, at x 1, z 2 and at x 3, z 4.
    grids.Grid = {1, 2, 3, 4};
    range->SetGrid(2);
    // The row is shared config, so it is restored as soon as SetGrid has read it, ahead of any
    // check.
    grids.Grid = cells;
    std::vector<engine::Vector3> squares;
    std::vector<std::string> names;
    for (int32_t i = 0; i < range->transform()->childCount(); ++i) {
        engine::Transform* child = range->transform()->GetChild(i);
        names.push_back(child->name());
        if (child->name() == "square") squares.push_back(child->localPosition());
    }
    EXPECT_EQ(squares, (std::vector<engine::Vector3>{{1, 0.02f, 2}, {3, 0.02f, 4}}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "skillscircle"), 0);
}

// ---- the server -------------------------------------------------------------------------------

TEST(BuildDrag, ACardDraggedInACampaignBattleReachesTheServerInItsNextUpdate) {
    DragKit k;
    std::unique_ptr<server::TestGameServer> srv = testsupport::StartFastGameServer();
    // The connection moves on only while frames run, so the same step is handed to each helper
    // that waits for the server.
    const auto step = [&] { k.kit.panels.Step(); };
    ASSERT_TRUE(testsupport::ConnectNetManager(*srv, step));
    // The campaign's manager sends the updates of its check point's battle.
    k.kit.panels.root()->AddComponent<PveSystem>();
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    // The test loads its battle directly, so the check point has to be named by hand. Its number
    // is the pve_id looked for in the message.
    k.kit.battles->m_check_point_battle = k.kit.config->GetCheckPointByid(1021);
    ASSERT_NE(k.kit.battles->m_check_point_battle, nullptr);
    // Done after the load, on the record of the very battle that will be dragged in, and before
    // the drag whose input is to be sent.
    BattleSenders::Install(*own.BattleInfo);
    auto* card = k.MakeCard<BattleTowerIcon>("card", 0, -250);
    card->Init(&own, *k.kit.config->GetTowerByid(kTower));
    const std::optional<BattleGrid> cell = k.Cell();
    ASSERT_TRUE(cell);
    k.Look(*cell);
    k.DragCard(*card->gameObject(), static_cast<float>(cell->x), static_cast<float>(cell->y));
    ASSERT_EQ(k.Recorded().size(), 1u);
    const auto updates = [&] {
        std::vector<server::TestGameServer::Request> out;
        for (const auto& r : srv->Requests())
            if (r.tag == 151) out.push_back(r);
        return out;
    };
    // The message travels over a real connection, so frames are stepped until one arrives, for
    // five seconds at most.
    ASSERT_TRUE(testsupport::StepUntil(
        step, [&] { return !updates().empty(); }, std::chrono::milliseconds(5000)));
    // The frame's one input: BuildingTower (0) with the card's tower and the cell.
    const std::string text = updates().front().text;
    // Type 0 comes first, then the arguments in their recorded order, each closed by a semicolon,
    // so a swapped x and y would not match.
    const std::string build =
        "{type:0;" + std::to_string(kTower) + ";" + std::to_string(cell->x) + ";" + std::to_string(cell->y) + ";}";
    EXPECT_NE(text.find(build), std::string::npos) << text;
    EXPECT_NE(text.find("pve_id:1021"), std::string::npos) << text;
    // Stopped with the step at hand, so that frames can still run while the connection closes.
    testsupport::StopFastGameServer(srv, step);
}

}  // namespace
