#include "battle/run/StandardRules.h"

#include <utility>

#include "battle/run/PendingSystems.h"
#include "battle/sim/battle/BattleMap.h"
#include "battle/sim/battle/TowerQuadTree.h"

namespace {

template <class T>
void Fill(BattleMaker<T>& slot, BattleMaker<T> standard) {
    if (!slot) slot = std::move(standard);
}

template <class T>
void Fill(std::shared_ptr<T>& slot, std::shared_ptr<T> standard) {
    if (!slot) slot = std::move(standard);
}

}  // namespace

// A system joins the standard rules here: its line replaces the stand-in's (see
// battle/run/README.md).
void FillStandardRules(BattleRules& r, std::shared_ptr<MapInfo> map) {
    // ---- the real systems ---------------------------------------------------------------------
    Fill(r.Map, BattleMaker<IBattleMap>([map](Battle& b) { return std::make_unique<BattleMap>(b, map); }));
    Fill(r.QuadTreeManager, BattleMaker<IQuadTreeManager>([](Battle& b) { return std::make_unique<TowerQuadTree>(b); }));

    // ---- stand-ins until their systems land -----------------------------------------------------
    // Battle flow: unit states, spawner, build rules, input step, map events and limits.
    Fill(r.States, PendingUnitStates());
    Fill(r.SpawnManager, BattleMaker<ISpawnManager>([](Battle&) { return std::make_unique<PendingSpawner>(); }));
    Fill(r.BuildManager, BattleMaker<IBuildManager>([](Battle&) { return std::make_unique<PendingBuildManager>(); }));
    Fill(r.Inputs, BattleMaker<IBattleInputs>([](Battle&) { return std::make_unique<PendingInputs>(); }));
    Fill(r.MapEventManager, BattleMaker<IMapEventManager>([](Battle&) { return std::make_unique<PendingMapEvents>(); }));
    Fill(r.MapLimit, BattleMaker<IMapLimit>([](Battle&) { return std::make_unique<PendingMapLimit>(); }));
    Fill(r.BattleResult, BattleMaker<IBattleResult>([](Battle&) { return std::make_unique<PendingBattleResult>(); }));
    // Skills core: the action hub and the skill factory (the bases until then).
    Fill(r.Actions, BattleMaker<IActions>([](Battle& b) { return std::make_unique<PendingActions>(b); }));
    Fill(r.Skills, std::shared_ptr<ISkillFactory>(std::make_shared<BaseSkillFactory>()));
    // Buffs and bullets.
    Fill(r.BulletManager, BattleMaker<IBulletManager>([](Battle&) { return std::make_unique<PendingBullets>(); }));
    // Hero features, battle items and the card dungeon's deck.
    Fill(r.HeroFeature, BattleMaker<IHeroFeature>([](Battle&) { return std::make_unique<PendingHeroFeature>(); }));
    Fill(r.PropController, BattleMaker<IPropController>([](Battle&) { return std::make_unique<PendingPropController>(); }));
    Fill(r.DungenCard, BattleMaker<IDungenCard>([](Battle&) { return std::make_unique<PendingDungenCard>(); }));
    // The automatic player.
    Fill(r.DefenseAI, BattleMaker<IDefenseAI>([](Battle&) { return std::make_unique<PendingDefenseAI>(); }));
}
