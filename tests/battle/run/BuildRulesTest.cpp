// The build, sell and upgrade rules on a side with the standard rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/battle/BuildManager.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;

// The cast is unchecked. It holds as long as the side is made with the standard build manager,
// which is so for the sides in these tests.
BuildManager& Builder(FlowWorld& w) { return static_cast<BuildManager&>(*w.battle().BuildManager); }
// Spawns a tower through the battle's actions at once, without a recorded input or a step. The
// price is the one passed in, not the row's cost, so the default of zero lets the placement tests
// build without gold. A refused build gives null.
Tower* Build(FlowWorld& w, int32_t id, int32_t x, int32_t y, Fix64 gold = Fix64(), bool neutral = false) {
    return w.battle().Actions->SpawnTower(id, FixVector2(Fix64(x), Fix64(y)), Fix64(), gold, neutral, false);
}

TEST(BuildRules, ACostOf90Point0146RoundsUpTo91) {
    FlowWorld w;
    w.config->Tower[0].Cost = 100;
    w.Make();
    // -10 % is raw -409 of 4096, not -409.6: the cost is 90.0146484375.
    w.battle().BattleProperty->TowerBuidlCostRate.push_back({{11}, Fix64(-10)});
    // The raw cost is 100 times (4096 - 409), which is 368700.
    EXPECT_EQ(w.battle().BattleProperty->GetBuildCost(*w.config->GetTowerByid(flowtest::kTower)).RawValue(), 368700);
    // This is 20 raw units short of the cost, so both the query and the recorded build must
    // refuse.
    w.battle().Gold(Fix64::FromRaw(368680));  // 90.01
    EXPECT_FALSE(Builder(w).HasEnoughGoldToBuild(flowtest::kTower));
    w.Record(InputType::BuildingTower, {flowtest::kTower, 3, 3});
    w.Steps(1);
    EXPECT_TRUE(Builder(w).towers().empty());
    w.battle().Gold(Fix64(91));
    EXPECT_TRUE(Builder(w).HasEnoughGoldToBuild(flowtest::kTower));
    w.Record(InputType::BuildingTower, {flowtest::kTower, 3, 3});
    w.Steps(1);
    ASSERT_EQ(Builder(w).towers().size(), 1u);
    // 91 gold is raw 372736, and taking off 368700 leaves 4036. The charge is the exact
    // fixed-point cost, and SpendGold books the same amount.
    EXPECT_EQ(w.battle().Gold().RawValue(), 4036);  // 0.9853515625
    EXPECT_EQ(static_cast<::BattleResult&>(*w.battle().BattleResult).SpendGold.RawValue(), 368700);
}

TEST(BuildRules, TheGuideMapsBuildForFree) {
    FlowWorld w;
    // Only the ID in the set-up record changes; the field is still the fixture's own. The free
    // build therefore hangs on the ID, and the price of 90 passed below must neither be refused at
    // zero gold nor push the gold below zero.
    w.info->MapID = "map1011.Text";
    w.Make();
    w.battle().Gold(Fix64());
    ASSERT_NE(Build(w, flowtest::kTower, 3, 3, Fix64(90)), nullptr);
    EXPECT_EQ(w.battle().Gold(), Fix64());
}

TEST(BuildRules, WhereATowerMayStand) {
    FlowWorld w;
    w.Brush(20, true, true, 1, 1);
    // Brush appends its row, so the last one is brush 20. Giving cell (15, 3) another platform
    // type makes the 2 x 2 footprint at (14, 2) straddle two platforms.
    w.config->Brush.back().PlatformType = 1;
    w.Cell(15, 3, {{0, 20, 1}});
    // A cell the map text leaves out: the loader fills it without a brush row.
    std::erase_if(w.map.Self, [](const MapTextWriter::Cell& c) { return c.X == 17 && c.Y == 8; });
    w.Make();
    // The cases share one field and run in order: the taken cell is taken only because the first
    // case built there. The big tower covers its own cell and the next one in x and y, so from
    // (16, 7) it reaches (17, 8), the cell without a brush row, and from (19, 11) it leaves the 20
    // x 12 field.
    struct Case {
        const char* name;
        int32_t id, x, y;
        bool neutral;
        bool built;
    } cases[] = {
        {"ground", flowtest::kTower, 3, 3, false, true},
        {"a taken cell", flowtest::kTower, 3, 3, false, false},
        {"a taken cell, neutral", flowtest::kTower, 3, 3, true, true},
        {"the road", flowtest::kTower, 4, flowtest::kRoadY, false, false},
        {"a footprint past the map's edge", flowtest::kBigTower, 19, 11, false, false},
        {"a footprint across two platforms", flowtest::kBigTower, 14, 2, false, false},
        {"a footprint of four free cells", flowtest::kBigTower, 6, 7, false, true},
        {"a footprint over a cell without a brush row", flowtest::kBigTower, 16, 7, false, false},
        {"an on-road tower on the road", flowtest::kRoadTower, 4, flowtest::kRoadY, false, true},
        {"an on-road tower on the door", flowtest::kRoadTower, 0, flowtest::kRoadY, false, false},
        {"an on-road tower on the last cell", flowtest::kRoadTower, flowtest::kHeroX, flowtest::kRoadY, false, false},
        {"an on-road tower off the road", flowtest::kRoadTower, 4, 3, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Build(w, c.id, c.x, c.y, Fix64(), c.neutral) != nullptr, c.built) << c.name;
    EXPECT_EQ(Builder(w).HasPlacedUnit(7, 8), Builder(w).HasPlacedUnit(6, 7));  // the 2 x 2 footprint
    const table::GridsDefine& big = Builder(w).TowerFootprint(w.config->GetTowerByid(flowtest::kBigTower)->GridID);
    EXPECT_EQ(w.battle().Map->Logical()->GetGridInfo(17, 8)->BrushDefine, nullptr);
    // One cell of this footprint has a null brush row, so the answer must be false without reading
    // through it. The footprint at (10, 8) lies wholly on plain ground.
    EXPECT_FALSE(Builder(w).IsSamePlatform(big, 16, 7));
    EXPECT_TRUE(Builder(w).IsSamePlatform(big, 10, 8));
}

TEST(BuildRules, ARaisingTowerLiftsItsCellAndSellingItLowersItExactly) {
    FlowWorld w;
    w.Make();
    // The pointer is kept across the build and the sale, so the cell has to be changed in place
    // for the new heights to show here.
    const MapGridInfo* cell = w.battle().Map->Logical()->GetGridInfo(4, flowtest::kRoadY);
    const Fix64 before = cell->PlatHeight;
    Tower* t = Build(w, flowtest::kRoadTower, 4, flowtest::kRoadY);
    ASSERT_NE(t, nullptr);
    // 409 is a tenth of 4096 cut to a whole raw unit.
    EXPECT_EQ((cell->PlatHeight - before).RawValue(), 409);
    w.Record(InputType::SellTower, {t->Prop->TowerID});
    w.Steps(1);
    // The comparison is exact: the sale must take off the same raw amount that the build added, or
    // the cell would drift with each build and sale.
    EXPECT_EQ(cell->PlatHeight, before);
    EXPECT_TRUE(t->IsDead);
}

TEST(BuildRules, AMonsterWalkingInARaisedCellFollowsItsGround) {
    // Walkers keep their cell's height between cells: a platform raised or lowered under one
    // must still reach it in its next step.
    FlowWorld w;
    w.Make();
    Monster* m = w.battle().Actions->SpawnMonster(flowtest::kWalker, FixVector2(Fix64(4), Fix64(flowtest::kRoadY)),
                                                  Fix64(), Fix64::One, Fix64::One, false, nullptr);
    ASSERT_NE(m, nullptr);
    w.Steps(1);
    const BattleGrid cell = m->Prop->GridPos;
    ASSERT_EQ(cell, BattleGrid(4, flowtest::kRoadY));
    const Fix64 ground = m->Prop->Pos().y;
    Tower* t = Build(w, flowtest::kRoadTower, 4, flowtest::kRoadY);
    ASSERT_NE(t, nullptr);
    w.Steps(1);
    // The walker must still be in the same cell at each reading, otherwise its height would be
    // that of another cell and say nothing about this one.
    ASSERT_EQ(m->Prop->GridPos, cell);
    EXPECT_EQ((m->Prop->Pos().y - ground).RawValue(), 409);
    w.Record(InputType::SellTower, {t->Prop->TowerID});
    w.Steps(1);
    ASSERT_EQ(m->Prop->GridPos, cell);
    EXPECT_EQ(m->Prop->Pos().y, ground);
}

TEST(BuildRules, SellingRefundsHalfAndGodTowersRefundMovePoints) {
    FlowWorld w;
    w.info->godTowers.push_back(BattleInfo::Hero(flowtest::kGodTower, 1, 0, 0, false));
    w.Make();
    w.hero().Prop->MovePoint(100);
    w.battle().Gold(Fix64(200));
    Tower* t = Build(w, flowtest::kTower, 3, 3, Fix64(90));
    ASSERT_NE(t, nullptr);
    w.Record(InputType::SellTower, {t->Prop->TowerID});
    w.Record(InputType::SellTower, {999});  // no such tower: nothing
    w.Steps(1);
    // Building takes 90 of the 200 and leaves 110; the sale gives back half of 90, which is 45.
    // The sale of the unknown tower changes nothing.
    EXPECT_EQ(w.battle().Gold(), Fix64(110 + 45));
    struct Case {
        int32_t cost;
        int32_t refund;
    } cases[] = {{30, 15}, {25, 12}};
    // The odd cost shows the rounding: half of 25 is 12.5, and the refund is cut to 12. The cost
    // is changed in the row of a running battle, and the refund must follow it.
    for (const Case& c : cases) {
        w.config->GodTower[0].Cost = c.cost;
        w.Record(InputType::BuildingGodTower, {flowtest::kGodTower, 5, 8});
        w.Steps(1);
        // In the second pass a count of one also shows that the god tower of the first pass is
        // gone.
        ASSERT_EQ(Builder(w).godTowers().size(), 1u) << c.cost;
        // Read after the build has been paid, so that the difference below is the refund alone.
        const int32_t points = w.hero().Prop->MovePoint();
        w.Record(InputType::SellGodTower, {Builder(w).godTowers()[0]->Prop->GodTowerID});
        w.Record(InputType::SellGodTower, {999});
        w.Steps(1);
        EXPECT_EQ(w.hero().Prop->MovePoint() - points, c.refund) << c.cost;
    }
}

TEST(BuildRules, TheCountLimitsCountNeutralTowersOnlyInTheTotal) {
    FlowWorld w;
    w.config->Tower[0].MaxPlaceCount = 1;
    w.Make();
    w.battle().BattleProperty->TowerCountLimit = 3;
    ASSERT_NE(Build(w, flowtest::kTower, 3, 3, Fix64(), true), nullptr);
    // Despite its name, IsTowerCountLimit answers true while another tower may still be built and
    // false once a limit is reached.
    EXPECT_TRUE(Builder(w).IsTowerCountLimit(flowtest::kTower));  // the neutral one is not of the type
    ASSERT_NE(Build(w, flowtest::kTower, 5, 3), nullptr);
    EXPECT_FALSE(Builder(w).IsTowerCountLimit(flowtest::kTower));  // one of the type: its limit of 1
    w.config->Tower[0].MaxPlaceCount = 5;
    // With the type's limit raised to 5, only the total of 3 can stop a build. Two towers stand,
    // the neutral one included, so one more fits.
    EXPECT_TRUE(Builder(w).IsTowerCountLimit(flowtest::kTower));
    // The build itself does not count (deliberately): a third tower stands, and now the total of
    // 3, neutral one included, is reached.
    EXPECT_NE(Build(w, flowtest::kTower, 7, 3), nullptr);
    EXPECT_FALSE(Builder(w).IsTowerCountLimit(flowtest::kTower));
}

TEST(BuildRules, AnUpgradeReplacesTheTowerAndCarriesItsInheritableBuffs) {
    FlowWorld w;
    // The two rows differ only in Inherit, so what reaches the upgraded tower depends on that flag
    // alone.
    for (auto [id, inherit] : std::vector<std::pair<int32_t, bool>>{{801, true}, {802, false}}) {
        table::BuffDefine b;
        b.id = id;
        b.Inherit = inherit;
        w.config->Buff.push_back(b);
    }
    // The factory's buff managers record each added buff with its duration, which is how the test
    // can read what the upgrade carried over. They look rows up through a plain pointer into the
    // world's configuration, which therefore has to outlive them.
    auto factory = std::make_shared<flowtest::KeptBuffFactory>();
    factory->rows = w.config.get();
    BattleSystems systems;
    systems.Rules.Skills = factory;
    w.Make(systems);
    w.battle().Gold(Fix64(500));
    Tower* old = Build(w, flowtest::kTower, 3, 3, Fix64(90));
    auto& oldBuffs = static_cast<flowtest::KeptBuffs&>(*old->BuffManager);
    BuffBase* kept = oldBuffs.AddBuff(nullptr, 801, Fix64(), 2, Fix64(5));
    // These buff managers start no timer, so the test attaches one by hand. The time left on it is
    // what the upgraded tower's buff must receive as its duration.
    kept->DestroyTimer = std::make_shared<TimerNode>();
    kept->DestroyTimer->ExpireTick = w.battle().BattleTimer->Index() + 45;  // inputs apply before the wheel moves
    oldBuffs.AddBuff(nullptr, 802, Fix64(), 1, Fix64());
    w.Record(InputType::UpgradeTower, {old->Prop->TowerID});
    w.Steps(1);
    ASSERT_EQ(Builder(w).towers().size(), 1u);
    Tower* upgraded = Builder(w).towers()[0];
    EXPECT_EQ(upgraded->Prop->TowerDefine->id, flowtest::kTowerTop);
    EXPECT_TRUE(old->IsDead);
    // The new tower's cost holds both prices, 120 for the upgrade and the 90 first paid, while the
    // gold drops only by the 120 in this step.
    EXPECT_EQ(upgraded->Prop->CostGold, Fix64(120 + 90));
    EXPECT_EQ(w.battle().Gold(), Fix64(500 - 90 - 120));
    auto& newBuffs = static_cast<flowtest::KeptBuffs&>(*upgraded->BuffManager);
    // 45 frames as a float times FrameLen: raw 12285 (about 3 s).
    ASSERT_EQ(newBuffs.added.size(), 1u);
    EXPECT_EQ(newBuffs.added[0].first, 801);
    // 12285 is 45 times a raw 273, a fifteenth of a second cut to raw units.
    EXPECT_EQ(newBuffs.added[0].second.RawValue(), 12285);
    EXPECT_EQ(newBuffs.buffs[0]->Level, 2);

    // A top tower (UpgradeTo -1) is not torn down; a refused build leaves the cell empty and
    // refunds nothing (deliberately, as the rules have it).
    w.Record(InputType::UpgradeTower, {upgraded->Prop->TowerID});
    w.Steps(1);
    EXPECT_FALSE(upgraded->IsDead);
    // Row 1 is the top tower's own. It now has an upgrade that costs 90, and the 5 gold set below
    // cannot pay for it, which forces the refusal after the old tower has been torn down.
    w.config->Tower[1].UpgradeTo = flowtest::kTower;
    w.battle().Gold(Fix64(5));
    w.Record(InputType::UpgradeTower, {upgraded->Prop->TowerID});
    w.Steps(1);
    EXPECT_TRUE(upgraded->IsDead);
    EXPECT_TRUE(Builder(w).towers().empty());
    EXPECT_EQ(w.battle().Gold(), Fix64(5));
}

}  // namespace
