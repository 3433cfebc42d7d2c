#pragma once
// What one battle side is made of beyond its record and configuration: the makers of its rule
// systems and of its views.
//
// Rules (the systems that act inside the logic frame) have no empty form: the battle refuses to
// be made with a rule slot left empty, so a driver that forgets one cannot run a different battle
// by accident. The facade (battle/run) fills every slot with the standard rules; a test that plugs
// a fake in says so. Views may be left empty: an empty view slot is silent.
//
// Each maker is called with the battle, in the battle's fixed construction order, so a system may
// read what was made before it.
#include <functional>
#include <memory>

#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/StateRegistry.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/setup/BattleViewSlots.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/setup/UnitSpawnView.h"

class Battle;

template <class T>
using BattleMaker = std::function<std::unique_ptr<T>(Battle&)>;

struct BattleRules {
    BattleMaker<IBattleInputs> Inputs;
    BattleMaker<IBattleMap> Map;
    BattleMaker<IBuildManager> BuildManager;
    BattleMaker<ISpawnManager> SpawnManager;
    BattleMaker<IBulletManager> BulletManager;
    BattleMaker<IActions> Actions;
    BattleMaker<IMapEventManager> MapEventManager;
    BattleMaker<IMapLimit> MapLimit;
    BattleMaker<IHeroFeature> HeroFeature;
    BattleMaker<IQuadTreeManager> QuadTreeManager;
    BattleMaker<IDungenCard> DungenCard;          // asked in card-dungeon battles only
    BattleMaker<IPropController> PropController;  // asked in player-versus-player battles only
    BattleMaker<IDefenseAI> DefenseAI;            // asked outside card-dungeon battles
    BattleMaker<IBattleResult> BattleResult;
    // Makers of the units' skills and buff managers.
    std::shared_ptr<ISkillFactory> Skills;
    // The state classes of the units' state machines.
    std::shared_ptr<const StateRegistry> States;
};

struct BattleViews {
    // Effects, sounds, music and engine switches; shared by both sides of a match. None: silent.
    std::shared_ptr<IBattleFx> Fx;
    // What the action hub asks of the views of units it spawns and removes. None: no views.
    std::shared_ptr<IUnitSpawnView> UnitViews;
    // The battle screen's build icons. None: silent.
    std::shared_ptr<IBattlePresentation> Presentation;
    BattleMaker<IStatBattleEnd> StatBattleEnd;
    BattleMaker<IBattleGuide> BattleGuide;
    // The side's debug log file, asked once while the side is made, before its first line; it may
    // make none (debug logging off, a robot's side). None: no file.
    BattleMaker<BattleLogFile> LogFile;
};

struct BattleSystems {
    BattleRules Rules;
    BattleViews Views;
};
