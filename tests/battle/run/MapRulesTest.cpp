// The map's own rules on sides with the standard rules: ground effects of brushes, treasures and
// items picked up, map events and map limits.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::BuffsOf;
using flowtest::FlowWorld;

// Draws made since the side's seed.
int32_t DrawsSinceSeed(FlowWorld& w) {
    // Replays the generator from the same seed and compares states before each step, so the steps
    // needed to reach the battle's current state are the draws made so far. An untouched generator
    // matches at once and gives 0.
    SRandom r(static_cast<uint32_t>(w.info->RandomSeed));
    for (int32_t n = 0; n < 100; ++n) {
        if (r.randSeed == w.battle().Random->random.randSeed) return n;
        r.Next();
    }
    // No match among the first 100 states: the caller's comparison fails on -1 instead of the
    // search running on.
    return -1;
}

// Spawns through the battle's actions rather than a recorded input, so the tower and its ground
// buffs can be checked without a step. The result can be null, which the callers assert against
// before using it.
Tower* BuildTower(FlowWorld& w, int32_t id, int32_t x, int32_t y) {
    return w.battle().Actions->SpawnTower(id, FixVector2(Fix64(x), Fix64(y)), Fix64(), Fix64(), false, false);
}

Map& LogicalMap(FlowWorld& w) { return *w.battle().Map->Logical(); }

// Lays a 2 x 2 tornado (brush 34) on ground (brush 0) with (x, y) as its lower left cell. Only
// that cell carries 1 as the brush's third number, which marks it as the main one; the other three
// carry 0. Call it before Make, like the other map edits.
void Tornado(FlowWorld& w, int32_t x, int32_t y) {
    w.Cell(x, y, {{0, 0, 1}, {1, 34, 1}});
    w.Cell(x + 1, y, {{0, 0, 1}, {1, 34, 0}});
    w.Cell(x, y + 1, {{0, 0, 1}, {1, 34, 0}});
    w.Cell(x + 1, y + 1, {{0, 0, 1}, {1, 34, 0}});
}

// Compares the generator's position after set-up with its seed. The plain side proves that set-up
// alone draws nothing, so the draws on the second side come from its ground effects.
TEST(GroundEffects, SetUpDrawsOncePerPoisonCellThenOncePerTornado) {
    FlowWorld plain;
    plain.Make();
    EXPECT_EQ(DrawsSinceSeed(plain), 0);

    FlowWorld w;
    for (int32_t x : {3, 5, 7}) w.Cell(x, 8, {{0, 10, 1}});
    Tornado(w, 12, 8);
    w.Make();
    // Three poison cells give three draws and the tornado one, although it covers four cells: 3 +
    // 1 = 4.
    EXPECT_EQ(DrawsSinceSeed(w), 4);
    // The three set-up units first, with consecutive ids; the poison and tornado units come
    // 1 to 6 and 1 to 11 s later, with the map-unit tag.
    std::vector<int32_t> ids;
    for (Unit* d : w.battle().Dummys) ids.push_back(d->Prop->ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    // A frame is raw 273 of 4096 to the second, so 170 frames are about 11.3 s, just past the
    // longest delay of 11 s.
    w.Steps(170);
    // Three set-up units, three poison units and one tornado unit. The assertion also keeps the
    // loop below, which skips the set-up units, inside the list.
    ASSERT_EQ(w.battle().Dummys.size(), 7u);
    for (size_t i = 3; i < 7; ++i)
        EXPECT_TRUE(w.battle().Dummys[i]->Tags.HasTag(static_cast<int32_t>(table::Tag::MapUnit)));
}

// Puts the brush under just one of the tower's four cells, so a single touched cell must be enough
// for the buff. Whole id lists are compared, in order, so an extra buff fails as well as a lacking
// one.
TEST(GroundEffects, BuildingBuffsByTheCellsUnderTheFootprint) {
    struct Case {
        const char* name;
        int32_t brush;
        int32_t towerType;
        std::vector<int32_t> buffs;
    } cases[] = {
        {"stage", 7, 2, {4001101}},
        {"stage, type 202", 7, 202, {4001101, 4001102}},
        {"base", 15, 2, {4002101}},
        {"base, type 103", 15, 103, {4002101, 4002102}},
        {"blue holy ground", 12, 2, {4007201}},
        {"purple holy ground", 13, 2, {4008201}},
        {"poison", 10, 2, {}},
        {"poison, type 105", 10, 105, {4005101}},
        {"ground", 0, 202, {}},
    };
    // Several brushes appear with two tower types: on the stage type 2 gets one buff and type 202
    // a second one after it, while poison gives type 2 nothing and type 105 its only buff.
    for (const Case& c : cases) {
        FlowWorld w;
        w.config->Tower[3].TowerType = c.towerType;  // the 2 x 2 tower
        w.Cell(7, 8, {{0, c.brush, 1}});             // its upper right cell
        // The tests here that read BuffsOf make their world with KeepingBuffs.
        w.Make(w.KeepingBuffs());
        Tower* t = BuildTower(w, flowtest::kBigTower, 6, 7);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(BuffsOf(*t).Ids(), c.buffs) << c.name;
    }
}

// Uses one stage cell each for a tower, a god tower and a tower tagged as a summon. The first two
// get the stage buff and a changed attack shape; the third shows that the tag shuts the effect
// out.
TEST(GroundEffects, AStageTurnsTheNormalAttackIntoACircleAndSummonsGetNothing) {
    FlowWorld w;
    table::ActiveSkillDefine attack;
    attack.id = 950;
    // Starts as Rect so that the Circle found after placing must come from the stage.
    attack.TargetArgs.RangeType = table::TargetRangeType::Rect;
    w.config->ActiveSkill.push_back(attack);
    w.config->Tower[0].NormalAttack = 950;
    w.config->Tower[2].Tag = {static_cast<int32_t>(table::Tag::Summon)};
    w.config->GodTower[0].NormalAttack = 950;
    w.info->godTowers.push_back(BattleInfo::Hero(flowtest::kGodTower, 1, 0, 0, false));
    for (int32_t x : {3, 5, 7}) w.Cell(x, 8, {{0, 7, 1}});
    w.Make(w.KeepingBuffs());
    Tower* t = BuildTower(w, flowtest::kTower, 3, 8);
    EXPECT_EQ(BuffsOf(*t).Ids(), std::vector<int32_t>{4001101});
    EXPECT_EQ(t->NormalAttack->TargetArgs.RangeType, table::TargetRangeType::Circle);
    w.hero().Prop->MovePoint(100);
    GodTower* g =
        w.battle().Actions->SpawnGodTower(flowtest::kGodTower, FixVector2(Fix64(5), Fix64(8)), Fix64(), Fix64());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(BuffsOf(*g).Ids(), std::vector<int32_t>{4001101});
    EXPECT_EQ(g->NormalAttack->TargetArgs.RangeType, table::TargetRangeType::Circle);
    w.config->Tower[2].CanSetWalk = false;  // the summoned row off the road
    Tower* summoned = BuildTower(w, flowtest::kRoadTower, 7, 8);
    ASSERT_NE(summoned, nullptr);
    EXPECT_TRUE(BuffsOf(*summoned).Ids().empty());
}

// A cell of brush 9 beside the path is not reported until the hero's route takes it in.
TEST(GroundEffects, EffectCellsCountWhileThePathRunsOverThem) {
    FlowWorld w;
    w.Cell(10, 5, {{0, 9, 1}});
    w.Make();
    EXPECT_TRUE(w.battle().Map->GetFunctionGridsOnPath(9).empty());
    w.Record(InputType::MoveHero, {10, 5});
    // One step is enough: the route joins the path when the input is applied, not when the hero
    // arrives.
    w.Steps(1);
    EXPECT_EQ(w.battle().Map->GetFunctionGridsOnPath(9), std::vector<BattleGrid>{BattleGrid(10, 5)});
    // The main brush of a 2 x 2 object, one cell left and one down: the fourth offset.
    FlowWorld t;
    Tornado(t, 12, 8);
    t.Make();
    BrushInfo* main = nullptr;
    // Asks from the upper right cell (13, 9), whose own tornado brush has 0 as its third number.
    // The search must lead to the main cell (12, 8) and hand back that cell's brush through the
    // last argument.
    MapGridInfo* at = LogicalMap(t).GetMainBrush(*LogicalMap(t).GetGridInfo(13, 9), EnumBrushType::Tornado, &main);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->Grid(), BattleGrid(12, 8));
    EXPECT_EQ(main->PicNum, 1);
}

// Follows one box from set-up to pick-up: while it lies there its cell is listed, its brush is
// known and troops cannot be set on it. Once the hero arrives the items are credited and the box
// is gone from both the list and the brushes.
TEST(Treasures, ABoxCreditsItsItemsOnceWhenTheHeroReachesIt) {
    FlowWorld w;
    // The text is a chain of id#count pairs: 50 of 200002 (gold), 30 of 200001 (move points) and 5
    // of 200003 (life).
    w.map.Events.push_back({11, 10, 5, "200002#50#200001#30#200003#5"});
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    w.Make(systems);
    Map& map = LogicalMap(w);
    EXPECT_EQ(map.treasureList, std::vector<BattleGrid>{BattleGrid(10, 5)});
    EXPECT_TRUE(map.GetAllBrushType().contains(11));
    EXPECT_FALSE(map.CanSetTroops(10, 5, true));
    const Fix64 gold = w.battle().Gold();
    w.hero().Prop->Life = 10;
    w.battle().BattleProperty->CanLifeRecover = false;
    // Drops what set-up recorded, so that only effects of the walk and the pick-up are left.
    fx->Lines.clear();
    w.Record(InputType::MoveHero, {10, 5});
    w.Steps(20);
    EXPECT_EQ(w.battle().Gold() - gold, Fix64(50));
    // The result's figure includes the gold held at the start, so it is the old balance plus 50
    // and not just 50.
    EXPECT_EQ(static_cast<::BattleResult&>(*w.battle().BattleResult).GetGold, gold + Fix64(50));
    // The step to the box costs 1 point and the box gives 30: 10 - 1 + 30 = 39.
    EXPECT_EQ(w.hero().Prop->MovePoint(), 10 - 1 + 30);
    EXPECT_EQ(w.hero().Prop->Life, 10);  // no life recovery in this battle
    EXPECT_TRUE(map.treasureList.empty());
    EXPECT_FALSE(map.GetAllBrushType().contains(11));
    std::vector<std::string> tips;
    // Keeps the id and the count and cuts off the rest of the line. The prefix with its space
    // takes 19 characters and the id 6 more, so the count starts at index 26 and the next space
    // ends it. The tip shows 3 for the 30 move points, and the life item still gets a tip though
    // no life is added.
    for (const auto& l : fx->Lines)
        if (l.rfind("tip BigTipsAddItem", 0) == 0) tips.push_back(l.substr(0, l.find(' ', 26)));
    EXPECT_EQ(tips, (std::vector<std::string>{"tip BigTipsAddItem 200002 50", "tip BigTipsAddItem 200001 3",
                                              "tip BigTipsAddItem 200003 5"}));
}

TEST(MapEvents, BoxTexts) {
    struct Case {
        const char* text;
        size_t items;
        std::optional<TreasureType> type;
    } cases[] = {{"8#100#3", 1, TreasureType::BigBox},
                 {"8#100", 1, TreasureType::SmallBox},
                 {"", 0, TreasureType::SmallBox},
                 {"8#100#x", 1, std::nullopt}};
    // The third part decides the kind: 3 is a big box, no third part a small one, and a part that
    // is no number gives no type at all.
    for (const Case& c : cases) EXPECT_TRUE(TreasureEvent::GetTreasureType(c.text) == c.type) << c.text;
    FlowWorld w;
    w.map.Events.push_back({11, 3, 3, "8#100#3"});
    w.map.Events.push_back({28, 4, 3, "x"});    // a door: no event
    w.map.Events.push_back({34, 5, 3, ""});     // a tornado: no event
    w.map.Events.push_back({11, 6, 3, "8#x"});  // broken: nothing
    w.Make();
    const auto& events = static_cast<MapEventManager&>(*w.battle().MapEventManager).mapEvents;
    // The two events belong to the two boxes. The broken one still has an event object, but only
    // the readable one reaches the treasure list checked below.
    ASSERT_EQ(events.size(), 2u);
    // The trailing 3 is the box kind, so it must not turn into an item.
    EXPECT_EQ(static_cast<TreasureEvent&>(*events[0]).items, (std::vector<table::ItemStack>{{8, 100}}));
    EXPECT_EQ(LogicalMap(w).treasureList, std::vector<BattleGrid>{BattleGrid(3, 3)});
}

// Runs six waves by hand and notes the grave's state twice for each, right after the wave starts
// and after it ends, so entries 2n and 2n + 1 belong to wave index n.
TEST(MapEvents, AGraveOpensForItsWavesAndClosesAfterTheLast) {
    FlowWorld w;
    w.Brush(39, true, false, 5, 1);
    w.map.Events.push_back({39, 2, 8, "2#1"});
    for (int32_t i = 0; i < 6; ++i) {
        MapTextWriter::Wave wave = FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0});
        wave.WaveId = i + 1;
        // Only wave indexes 2 and 4 use the grave's door 2. Index 3 between them uses door 1 and
        // must not close the grave.
        wave.DoorID = std::vector<int32_t>{i == 2 || i == 4 ? 2 : 1};
        w.map.Waves.push_back(wave);
    }
    w.Make();
    auto& grave = static_cast<GraveEvent&>(*static_cast<MapEventManager&>(*w.battle().MapEventManager).mapEvents[0]);
    EXPECT_EQ(LogicalMap(w).GetDoor(2), BattleGrid(2, 8));
    ISpawnManager& spawner = *w.battle().SpawnManager;
    std::vector<int32_t> states;
    for (int32_t wave = 0; wave < 6; ++wave) {
        // The pending timer is cancelled first so that this loop alone decides when a wave starts.
        spawner.CancelSpawnTimer();
        spawner.SpawnWave(wave);
        // For wave index 4 the two readings differ, 3 at its start and 4 at its end, because it is
        // the last wave that needs the door.
        states.push_back(static_cast<int32_t>(grave.state));
        w.Steps(2);  // the wave's one spawn and its end
        states.push_back(static_cast<int32_t>(grave.state));
    }
    // Ready at the start of wave 1, open at wave 2, open after the ends of 2 and 3, closed after 4.
    EXPECT_EQ(states, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4}));
}

TEST(MapEvents, NeutralTowersInMapOrderAndTheMushroomEveryTime) {
    FlowWorld w;
    w.Brush(32, true, false, 5, 1);
    // The higher id comes first on the map, so towers made in id order would fail the check on the
    // first tower.
    w.map.Events.push_back({17, 3, 3, "102"});
    w.map.Events.push_back({17, 5, 3, "101"});
    w.map.Events.push_back({32, 10, 5, ""});
    w.Make(w.KeepingBuffs());
    ASSERT_EQ(w.battle().Towers.size(), 2u);
    EXPECT_EQ(static_cast<Tower*>(w.battle().Towers[0])->Prop->TowerDefine->id, flowtest::kTowerTop);
    EXPECT_TRUE(w.battle().Towers[1]->Tags.HasTag(static_cast<int32_t>(table::Tag::Neutral)));
    // Over the mushroom and back: the buff each time the hero arrives on its cell.
    w.Record(InputType::MoveHero, {10, 5, 11, 5});
    w.Steps(40);
    // The argument true sends the hero one cell back, from (11, 5) to (10, 5), which is his second
    // arrival on the mushroom.
    w.hero().Fsm->ForceChangeState(HeroState::HeroRun, StateArgs{std::any(true)});
    w.Steps(40);
    EXPECT_EQ(BuffsOf(w.hero()).Ids(), (std::vector<int32_t>{7001, 7001}));
}

// The cage draws once to choose among three towers, needs no draw for a single one, and opens
// without a tower when its list is empty.
TEST(MapEvents, ACageOpensWhenTheHeroComesNearAndDrawsOnlyAmongSeveralTowers) {
    struct Case {
        std::string ids;
        int32_t draws;
        size_t towers;
    } cases[] = {{"101#102#104", 1, 1}, {"101", 0, 1}, {"", 0, 0}};
    for (const Case& c : cases) {
        FlowWorld w;
        w.Brush(29, false, false, 10, 1);
        w.map.Events.push_back({29, 11, 6, c.ids});
        w.Make();
        w.Steps(3);
        EXPECT_TRUE(w.battle().Towers.empty());
        // The value is dropped on purpose: the call sets the mark from which the next one counts,
        // so earlier draws do not mix in.
        w.Draws();
        w.hero().Prop->Pos(FixVector3(Fix64(10), Fix64(), Fix64(5)));  // offset (1, 1): too far
        w.Steps(1);
        EXPECT_TRUE(w.battle().Towers.empty()) << c.ids;
        // Raw 1638 is about 0.4, so the hero stands about 1.17 from the cage instead of 1.41. The
        // two positions enclose the distance at which it opens.
        w.hero().Prop->Pos(FixVector3(Fix64(10), Fix64(), Fix64::FromRaw(5 * 4096 + 1638)));  // (1, 0.6)
        w.Steps(1);
        EXPECT_EQ(w.Draws(), c.draws) << c.ids;
        EXPECT_EQ(w.battle().Towers.size(), c.towers) << c.ids;
        // The fence goes in each case, even when no tower comes out.
        EXPECT_FALSE(Map::HasBrush(*LogicalMap(w).GetGridInfo(11, 6), EnumBrushType::Fence));
    }
}

// Kills both guards in one frame and then watches the two delayed results, the freed villager and
// the reward.
TEST(MapEvents, RobbersGuardACampUntilTheLastOneDies) {
    FlowWorld w;
    w.Brush(30, false, false, 10, 1);
    table::RobberDefine robber;
    robber.id = 5;
    // Read as pairs of offsets in hundredths of a cell: (0.5, 0) and (-0.5, 0). The first robber
    // of the camp at x 12 therefore stands at 12.5, raw 12 * 4096 + 2048.
    robber.Position = {50, 0, -50, 0, 99};  // two robbers; the fifth value is ignored
    robber.RescuedEffect = "rescued";
    w.config->Robber.push_back(robber);
    w.map.Events.push_back({30, 12, 8, "5#200002#40"});
    w.map.Events.push_back({30, 14, 8, "5#200002"});  // not three parts: logged, nothing
    w.Make();
    ASSERT_EQ(w.battle().Robbers.size(), 2u);
    EXPECT_EQ(w.battle().Robbers[0]->Prop->Pos().x, Fix64::FromRaw(12 * 4096 + 2048));
    const Fix64 gold = w.battle().Gold();
    // Notes the frame with each shown object. No step is made before the deaths, so the frame
    // number is also the number of ticks since them.
    struct Shown : IMapView {
        std::vector<std::string> lines;
        Battle* battle = nullptr;
        IMapSceneObject* ShowObject(std::string_view pool, std::string_view name, FixVector3) override {
            lines.push_back(base::Format("{0} {1} {2}", battle->Frame(), pool, name));
            return nullptr;
        }
    } view;
    view.battle = &w.battle();
    LogicalMap(w).View = &view;
    for (Unit* r : w.battle().Robbers) {
        // Sets the flag and notifies the listeners directly, so that both deaths fall on the same
        // frame without a fight.
        r->IsDead = true;
        r->DispatchDead();
    }
    // Stops one tick short of the reward, so that the check before and the check after the next
    // step pin its exact frame.
    w.Steps(39);
    // The villager is freed 15 ticks (1 s) after the last death, the reward drops at 40.
    EXPECT_EQ(view.lines, std::vector<std::string>{"15 Effect rescued"});
    EXPECT_EQ(w.battle().Gold(), gold);
    w.Steps(1);  // 40 ticks (raw 11000 seconds) after the last death
    EXPECT_EQ(w.battle().Gold(), gold + Fix64(40));
    // The view is a local that is destroyed before the world, so the map must let go of it first.
    LogicalMap(w).View = nullptr;
}

// Starts two waves on a map with two UFO events and counts the UFOs that are on the field
// afterwards.
TEST(MapEvents, UfosComeAfterTheFirstWaveStartsOnly) {
    FlowWorld w;
    w.Monster(BattleTableID::UFO, 4);
    w.map.Events.push_back({33, 3, 3, "2#900#200002#7"});
    w.map.Events.push_back({33, 4, 3, "3#900#200002#7"});
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.map.Waves[1].WaveId = 2;
    w.Make();
    EXPECT_TRUE(w.battle().MapEventManager->HasUfoEvent());
    w.Record(InputType::SpawnWave, {});
    w.Steps(50);
    w.Record(InputType::SpawnWave, {});
    w.Steps(60);
    int32_t ufos = 0;
    for (Unit* m : w.battle().Monsters)
        if (static_cast<Monster*>(m)->Prop->MonsterDefine->id == BattleTableID::UFO) {
            ++ufos;
            const MonsterProperty& p = *static_cast<Monster*>(m)->Prop;
            // The second value of the event text, 900, becomes the configured health, and the UFO
            // appears with full health.
            EXPECT_EQ(p.configHP, Fix64(900));
            EXPECT_EQ(p.HP, p.MaxHP);
        }
    // Two in all, so the start of the second wave brought no further ones.
    EXPECT_EQ(ufos, 2);
}

TEST(MapLimits, RowsNamedByTheMapApplyInOrder) {
    FlowWorld w;
    // Adds one limit row; its argument is given in hundredths, so 500 stands for a limit of 5
    // towers and 300 for 3.
    const auto limit = [&](int32_t id, table::MapLimitType type, int32_t hundredths) {
        table::MapLimitDefine l;
        l.ID = id;
        l.MapLimitType = type;
        l.ActionArgs1 = BattleFunc::FromConfig(hundredths);
        w.config->MapLimit.push_back(l);
    };
    limit(12, table::MapLimitType::TowerCountLimit, 500);
    limit(7, table::MapLimitType::TowerCountLimit, 300);
    limit(8, table::MapLimitType::CleanWave, 0);
    limit(9, table::MapLimitType::OneBlood, 0);
    // 12.0 and 7.5 name rows 12 and 7; 99 names no row.
    w.map.Limits.push_back({15, {1200, 750, 800, 900, 9900}});
    w.map.Limits.push_back({4, {100}});  // another kind: nothing
    w.Make();
    const BattleProperty& rules = *w.battle().BattleProperty;
    // Row 12 sets 5 and row 7 then overwrites it with 3. Applied in order of id, 5 would remain.
    EXPECT_EQ(rules.TowerCountLimit, 3);  // the later row wins
    EXPECT_TRUE(rules.CleanWave);
    EXPECT_EQ(rules.CleanWaveTime, Fix64());
    // These three come from the OneBlood row: life and its maximum drop to 1 and recovery is
    // turned off, so the hero cannot climb back.
    EXPECT_FALSE(rules.CanLifeRecover);
    EXPECT_EQ(w.hero().Prop->Life, 1);
    EXPECT_EQ(w.hero().Prop->MaxLife, 1);
}

// The buff row names its targets by tag, so it must reach a boss spawned after set-up but neither
// an ordinary monster nor the hero.
TEST(MapLimits, ABuffForBossesAndAGiftTower) {
    FlowWorld w;
    table::MapLimitDefine buff;
    buff.ID = 3;
    buff.MapLimitType = table::MapLimitType::AddBuff;
    buff.ActionArgs1 = Fix64(7100);
    buff.TargetArgs.Tags = "6";
    w.config->MapLimit.push_back(buff);
    table::MapLimitDefine gift;
    gift.ID = 4;
    gift.MapLimitType = table::MapLimitType::GiftCard;
    gift.BattleConfig.Tower = "2";
    w.config->MapLimit.push_back(gift);
    // Row 1 is the flyer's, which makes the flyer below the boss and leaves the walker ordinary.
    w.config->Monster[1].MonsterType = table::MonsterType::boss;
    w.map.Limits.push_back({15, {300, 400}});
    w.Make(w.KeepingBuffs());
    Monster* boss = w.battle().Actions->SpawnMonster(flowtest::kFlyer, FixVector2(Fix64(1), Fix64(1)), Fix64(),
                                                     Fix64::One, Fix64::One, false, nullptr);
    Monster* walker = w.battle().Actions->SpawnMonster(flowtest::kWalker, FixVector2(Fix64(1), Fix64(1)), Fix64(),
                                                       Fix64::One, Fix64::One, false, nullptr);
    EXPECT_EQ(BuffsOf(*boss).Ids(), std::vector<int32_t>{7100});
    EXPECT_TRUE(BuffsOf(*walker).Ids().empty());
    EXPECT_TRUE(BuffsOf(w.hero()).Ids().empty());
    // The gift is written into the battle info itself, so it is looked for there and not among the
    // placed towers.
    ASSERT_EQ(w.info->towerList.size(), 1u);
    EXPECT_EQ(w.info->towerList[0].ID, flowtest::kBigTower);
    EXPECT_EQ(w.info->towerList[0].Level, 1);
}

}  // namespace
