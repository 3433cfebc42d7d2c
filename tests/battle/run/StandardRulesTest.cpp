// The standard rules: a driver that names no slot runs them, and they are the real systems (or,
// until a system lands, its stand-in); a slot named by the driver replaces its standard system.
#include <gtest/gtest.h>

#include "battle/run/PendingSystems.h"
#include "battle/run/StandardRules.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/TowerQuadTree.h"
#include "battle/sim/map/MapInfo.h"
#include "tests/battle/run/RunFixture.h"

namespace {

// Every rule slot plugged by name. A system that lands replaces its stand-in here as it does in
// StandardRules.cpp.
BattleSystems EveryRealSystem() {
    BattleSystems systems;
    BattleRules& r = systems.Rules;
    std::shared_ptr<MapInfo> map(FixtureSide::Map()->Clone());
    r.Map = [map](Battle& b) { return std::make_unique<BattleMap>(b, map); };
    r.QuadTreeManager = [](Battle& b) { return std::make_unique<TowerQuadTree>(b); };
    r.States = PendingUnitStates();
    r.SpawnManager = [](Battle&) { return std::make_unique<PendingSpawner>(); };
    r.BuildManager = [](Battle&) { return std::make_unique<PendingBuildManager>(); };
    r.Inputs = [](Battle&) { return std::make_unique<PendingInputs>(); };
    r.MapEventManager = [](Battle&) { return std::make_unique<PendingMapEvents>(); };
    r.MapLimit = [](Battle&) { return std::make_unique<PendingMapLimit>(); };
    r.BattleResult = [](Battle&) { return std::make_unique<PendingBattleResult>(); };
    r.Actions = [](Battle& b) { return std::make_unique<PendingActions>(b); };
    r.Skills = std::make_shared<BaseSkillFactory>();
    r.BulletManager = [](Battle&) { return std::make_unique<PendingBullets>(); };
    r.HeroFeature = [](Battle&) { return std::make_unique<PendingHeroFeature>(); };
    r.PropController = [](Battle&) { return std::make_unique<PendingPropController>(); };
    r.DungenCard = [](Battle&) { return std::make_unique<PendingDungenCard>(); };
    r.DefenseAI = [](Battle&) { return std::make_unique<PendingDefenseAI>(); };
    return systems;
}

}  // namespace

TEST(StandardRules, ADriverThatNamesNoSlotRunsTheRealSystems) {
    FixtureOptions o;
    o.Seed = 99;
    auto byDefault = runtest::Fixture(o);
    auto named = runtest::Fixture(o, EveryRealSystem());
    const auto a = runtest::Hashes(*byDefault, 700);
    const auto b = runtest::Hashes(*named, 700);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(byDefault->IsOver());  // the whole battle, to its win
    EXPECT_EQ(dynamic_cast<BattleMap*>(byDefault->Side().Map.get()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TowerQuadTree*>(byDefault->Side().QuadTreeManager.get()) != nullptr, true);
}

TEST(StandardRules, FillLeavesNamedSlotsAndFillsEveryOther) {
    class Stalled final : public IBattleInputs {
    public:
        bool CheckInput() override { return false; }
    };
    BattleRules rules;
    rules.Inputs = [](Battle&) { return std::make_unique<Stalled>(); };
    FillStandardRules(rules, std::shared_ptr<MapInfo>(FixtureSide::Map()->Clone()));
    for (bool filled : {static_cast<bool>(rules.Map), static_cast<bool>(rules.BuildManager),
                        static_cast<bool>(rules.SpawnManager), static_cast<bool>(rules.BulletManager),
                        static_cast<bool>(rules.Actions), static_cast<bool>(rules.MapEventManager),
                        static_cast<bool>(rules.MapLimit), static_cast<bool>(rules.HeroFeature),
                        static_cast<bool>(rules.QuadTreeManager), static_cast<bool>(rules.DungenCard),
                        static_cast<bool>(rules.PropController), static_cast<bool>(rules.DefenseAI),
                        static_cast<bool>(rules.BattleResult), static_cast<bool>(rules.Skills),
                        static_cast<bool>(rules.States)})
        EXPECT_TRUE(filled);
    // The named input step stalls every frame: the frame counter never moves.
    BattleSystems systems;
    systems.Rules.Inputs = rules.Inputs;
    auto run = runtest::Fixture(FixtureOptions{}, systems);
    for (int i = 0; i < 5; ++i) run->Step();
    EXPECT_EQ(run->Frame(), 0);
}
