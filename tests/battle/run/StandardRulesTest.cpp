// The standard rules: a driver that names no slot runs them, and they are the real systems; a slot
// named by the driver replaces its standard system.
#include <gtest/gtest.h>

#include "battle/ai/DefenseAI.h"
#include "battle/run/StandardRules.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleInputs.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/battle/TowerQuadTree.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/map/MapLimit.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/Actions.h"
#include "battle/skills/BulletManager.h"
#include "battle/skills/DungenCard.h"
#include "battle/skills/HeroFeature.h"
#include "battle/skills/PropController.h"
#include "battle/skills/SkillFactory.h"
#include "tests/battle/run/RunFixture.h"

namespace {

// Every rule slot plugged by name, as StandardRules.cpp fills them.
BattleSystems EveryRealSystem() {
    // The slots are filled by hand instead of through FillStandardRules, so the comparison with
    // the default run does not rest on the function under test.
    BattleSystems systems;
    BattleRules& r = systems.Rules;
    // A clone, so that the battle does not work on the fixture's own map. The factory below
    // captures the shared pointer, which keeps the clone alive until the factory is called.
    std::shared_ptr<MapInfo> map(FixtureSide::Map()->Clone());
    r.Map = [map](Battle& b) { return std::make_unique<BattleMap>(b, map); };
    r.QuadTreeManager = [](Battle& b) { return std::make_unique<TowerQuadTree>(b); };
    r.Actions = [](Battle& b) { return std::make_unique<Actions>(b); };
    // Skills and States are ready objects, while the other slots are factories called with the
    // battle they serve.
    r.Skills = std::make_shared<SkillFactory>();
    r.States = UnitStates();
    r.SpawnManager = [](Battle& b) { return std::make_unique<SpawnManager>(b.Units()); };
    r.BuildManager = [](Battle& b) { return std::make_unique<BuildManager>(b); };
    r.Inputs = [](Battle& b) { return std::make_unique<BattleInputs>(b); };
    // This factory and the next read b.Map, so the map has to be made before either of them is
    // called.
    r.MapEventManager = [](Battle& b) { return std::make_unique<MapEventManager>(*b.Map->Logical()); };
    r.MapLimit = [](Battle& b) { return std::make_unique<MapLimit>(*b.Map->Logical()); };
    r.BattleResult = [](Battle& b) { return std::make_unique<BattleResult>(b); };
    r.BulletManager = [](Battle& b) { return std::make_unique<BulletManager>(b); };
    r.HeroFeature = [](Battle& b) { return std::make_unique<HeroFeature>(b); };
    r.PropController = [](Battle& b) { return std::make_unique<PropController>(b); };
    r.DungenCard = [](Battle& b) { return std::make_unique<DungenCard>(b); };
    r.DefenseAI = [](Battle& b) { return std::make_unique<DefenseAI>(b); };
    return systems;
}

}  // namespace

TEST(StandardRules, ADriverThatNamesNoSlotRunsTheRealSystems) {
    FixtureOptions o;
    o.Seed = 99;
    auto byDefault = runtest::Fixture(o);
    auto named = runtest::Fixture(o, EveryRealSystem());
    // Both runs have the same seed and options, so their hash lists agree only if the two sets of
    // rules act alike. 700 steps are enough to carry the battle to its end, so the comparison
    // covers all of it.
    const auto a = runtest::Hashes(*byDefault, 700);
    const auto b = runtest::Hashes(*named, 700);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(byDefault->IsOver());  // the whole battle, to its win
    // Equal hashes do not tell which class sits in a slot, so the types of two slots are checked
    // directly.
    EXPECT_EQ(dynamic_cast<BattleMap*>(byDefault->Side().Map.get()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TowerQuadTree*>(byDefault->Side().QuadTreeManager.get()) != nullptr, true);
}

TEST(StandardRules, FillLeavesNamedSlotsAndFillsEveryOther) {
    // Answers false on every frame, which holds the battle back. This makes it easy to tell from
    // the standard input step, under which frames advance.
    class Stalled final : public IBattleInputs {
    public:
        bool CheckInput() override { return false; }
    };
    BattleRules rules;
    rules.Inputs = [](Battle&) { return std::make_unique<Stalled>(); };
    FillStandardRules(rules, std::shared_ptr<MapInfo>(FixtureSide::Map()->Clone()));
    // Inputs is missing from this list because the test named it. Every slot here was empty before
    // the fill.
    for (bool filled :
         {static_cast<bool>(rules.Map), static_cast<bool>(rules.BuildManager), static_cast<bool>(rules.SpawnManager),
          static_cast<bool>(rules.BulletManager), static_cast<bool>(rules.Actions),
          static_cast<bool>(rules.MapEventManager), static_cast<bool>(rules.MapLimit),
          static_cast<bool>(rules.HeroFeature), static_cast<bool>(rules.QuadTreeManager),
          static_cast<bool>(rules.DungenCard), static_cast<bool>(rules.PropController),
          static_cast<bool>(rules.DefenseAI), static_cast<bool>(rules.BattleResult), static_cast<bool>(rules.Skills),
          static_cast<bool>(rules.States)})
        EXPECT_TRUE(filled);
    // The named input step stalls every frame: the frame counter never moves.
    BattleSystems systems;
    // Only the input step is handed over, so the run must fill the other slots itself and still
    // keep this one.
    systems.Rules.Inputs = rules.Inputs;
    auto run = runtest::Fixture(FixtureOptions{}, systems);
    for (int i = 0; i < 5; ++i) run->Step();
    EXPECT_EQ(run->Frame(), 0);
}
