/*
 * Puts a maker into each rule slot that is still empty, so that a battle side can be built from
 * the result. Most slots get a lambda that builds its system only when it is called with a Battle.
 * The lambdas capture copies of the map pointer, the AI switches and the presentation, so they
 * outlive this call. The map events and limits reach their map through the battle's Map slot, so
 * that slot must be set before their makers run.
 */
#include "battle/run/StandardRules.h"

#include <stdexcept>
#include <utility>

#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleInputs.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/battle/TowerQuadTree.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/map/MapLimit.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/sim/units/UnitStates.h"
#include "battle/skills/Actions.h"
#include "battle/skills/BulletManager.h"
#include "battle/skills/DungenCard.h"
#include "battle/skills/HeroFeature.h"
#include "battle/skills/PropController.h"
#include "battle/skills/SkillFactory.h"

namespace {

// T is deduced from both arguments, so a lambda must be wrapped in an explicit BattleMaker at the
// call.
template <class T>
void Fill(BattleMaker<T>& slot, BattleMaker<T> standard) {
    if (!slot) slot = std::move(standard);
}

// For slots that hold a finished object: it is made before the test, and dropped unused when the
// slot is already filled.
template <class T>
void Fill(std::shared_ptr<T>& slot, std::shared_ptr<T> standard) {
    if (!slot) slot = std::move(standard);
}

// The logical map the map's own systems live beside; a side whose map slot holds no logical map
// cannot run them.
Map& LogicalMap(Battle& b) {
    // Runs inside a maker, so the exception comes when the side is built, not while the rules are
    // filled.
    if (Map* map = b.Map->Logical()) return *map;
    throw std::invalid_argument("the map events and limits need the side's logical map");
}

}  // namespace

// A system joins the standard rules here (see battle/run/README.md).
void FillStandardRules(BattleRules& r, std::shared_ptr<MapInfo> map, DefenseAISwitches ai, MapPresentation shown) {
    // ---- the real systems ---------------------------------------------------------------------
    Fill(r.Map, BattleMaker<IBattleMap>(
                    [map, shown](Battle& b) { return std::make_unique<BattleMap>(b, map, nullptr, shown); }));
    Fill(r.QuadTreeManager,
         BattleMaker<IQuadTreeManager>([](Battle& b) { return std::make_unique<TowerQuadTree>(b); }));
    Fill(r.Actions, BattleMaker<IActions>([](Battle& b) { return std::make_unique<Actions>(b); }));
    // Made at once, not per Battle: copies of these rules share the one factory.
    Fill(r.Skills, std::shared_ptr<ISkillFactory>(std::make_shared<SkillFactory>()));
    Fill(r.BulletManager, BattleMaker<IBulletManager>([](Battle& b) { return std::make_unique<BulletManager>(b); }));
    Fill(r.BuildManager, BattleMaker<IBuildManager>([](Battle& b) { return std::make_unique<BuildManager>(b); }));
    Fill(r.BattleResult, BattleMaker<IBattleResult>([](Battle& b) { return std::make_unique<BattleResult>(b); }));

    Fill(r.States, UnitStates());
    Fill(r.SpawnManager,
         BattleMaker<ISpawnManager>([](Battle& b) { return std::make_unique<SpawnManager>(b.Units()); }));
    Fill(r.Inputs, BattleMaker<IBattleInputs>([](Battle& b) { return std::make_unique<BattleInputs>(b); }));
    Fill(r.MapEventManager,
         BattleMaker<IMapEventManager>([](Battle& b) { return std::make_unique<MapEventManager>(LogicalMap(b)); }));
    Fill(r.MapLimit, BattleMaker<IMapLimit>([](Battle& b) { return std::make_unique<MapLimit>(LogicalMap(b)); }));
    Fill(r.DefenseAI, BattleMaker<IDefenseAI>([ai](Battle& b) { return std::make_unique<DefenseAI>(b, ai); }));
    Fill(r.HeroFeature, BattleMaker<IHeroFeature>([](Battle& b) { return std::make_unique<HeroFeature>(b); }));
    Fill(r.PropController, BattleMaker<IPropController>([](Battle& b) { return std::make_unique<PropController>(b); }));
    Fill(r.DungenCard, BattleMaker<IDungenCard>([](Battle& b) { return std::make_unique<DungenCard>(b); }));
}
