#pragma once
// The event hub of one battle side. Producers call an event's Dispatch operation; consumers add a
// handler to the named event (base::Event: Add answers a token that Remove takes back, Subscribe a
// subscription that ends with its holder). Handlers run in the order they were added, each once
// per raise, on the list present when the raise began. Raising an event nobody listens to costs
// one test. A handler that must outlive the object that added it is held by the battle
// (Battle::Hold).
//
// Four events pass one argument by reference, so that handlers can change the producer's decision
// or value, each handler seeing what the previous ones left: a hero move can be stopped, a skill use
// cancelled, the hero's life and a damage value changed. The hub passes every object through
// without touching it.
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Event.h"
#include "base/Fix64.h"
#include "config/gen/TableEnums.h"

class Tower;
class GodTower;
class Hero;
class Monster;
class Unit;
class ActiveSkillBase;
class PassiveSkillBase;
class BaseSkillAction;
class PropItemData;
class HandCard;
class HandTechCard;

using HandCardList = std::vector<HandCard*>;
using HandTechCardList = std::vector<HandTechCard*>;

// Handler types of the events with a by-reference argument.
using HeroMove = base::Event<BattleGrid, bool&>::Handler;
using HeroUseSkill = base::Event<ActiveSkillBase*, bool&>::Handler;
using LifeChanged = base::Event<int32_t&, int32_t>::Handler;
using DamageAction = base::Event<Unit*, Unit*, Fix64&, table::DamageType>::Handler;

class BattleEvent {
public:
    // Declared but never raised.
    base::Event<> MapInit;
    base::Event<> GameStart;
    base::Event<bool> GameOver;                               // bWin
    base::Event<int32_t> GameResult;                          // result
    base::Event<Fix64> GoldChanged;                           // gold
    base::Event<int32_t, int32_t> MovePointChanged;           // before, after
    base::Event<int32_t> WaveStart;                           // wave
    base::Event<int32_t> WaveEnd;                             // wave
    base::Event<int32_t> WavePreStart;                        // wave
    base::Event<int32_t, int32_t, int32_t> WaveSpawnMonster;  // waveID, groupID, monsterID
    base::Event<int32_t, int32_t> GroupSpawn;                 // waveID, monsterID
    base::Event<Tower*> TowerSpawn;
    base::Event<GodTower*> GodTowerSpawn;
    base::Event<Tower*> TowerBuild;
    base::Event<Tower*> TowerDespawn;
    base::Event<Tower*> TowerPrebuild;
    base::Event<ActiveSkillBase*> ActiveSkillInited;
    base::Event<PassiveSkillBase*> PassiveSkillInited;
    base::Event<Hero*> HeroSpawn;
    base::Event<> HeroSkillUnlocked;
    base::Event<BaseSkillAction*> SkillActionInited;
    base::Event<Monster*> MonsterSpawn;
    base::Event<PropItemData*> UseItem;
    base::Event<> BattleInited;
    base::Event<Monster*, bool> ShapeChanged;  // monster, beSheep
    base::Event<Monster*> MonsterDead;
    base::Event<const HandCardList&> DrawCard;
    base::Event<const HandTechCardList&> DrawTechCard;
    base::Event<> CardChanged;
    base::Event<> ChooseTechCard;
    base::Event<> AddPropTime;
    base::Event<> AddPropSlot;
    base::Event<BattleGrid, bool&> HeroMoveEvent;                      // pos, interruptMove
    base::Event<ActiveSkillBase*, bool&> HeroUseSkillEvent;            // activeSkill, interrupteUse
    base::Event<int32_t&, int32_t> LifeChangedEvent;                   // life, maxLife
    base::Event<Unit*, Unit*, Fix64&, table::DamageType> DamageEvent;  // source, target, damageValue, damageType

    void DispatchMapInit() { MapInit.Raise(); }
    void DispatchGameStart() { GameStart.Raise(); }
    void DispatchGameOver(bool bWin) { GameOver.Raise(bWin); }
    void DispatchGameResult(int32_t result) { GameResult.Raise(result); }
    void DispatchGoldChanged(Fix64 gold) { GoldChanged.Raise(gold); }
    void DispatchMovePointChanged(int32_t before, int32_t after) { MovePointChanged.Raise(before, after); }
    void DispatchWaveStart(int32_t wave) { WaveStart.Raise(wave); }
    void DispatchWaveEnd(int32_t wave) { WaveEnd.Raise(wave); }
    void DispatchWavePreStart(int32_t wave) { WavePreStart.Raise(wave); }
    void DispatchWaveSpawnMonster(int32_t waveID, int32_t groupID, int32_t monsterID) {
        WaveSpawnMonster.Raise(waveID, groupID, monsterID);
    }
    void DispatchGroupSpawn(int32_t waveID, int32_t monsterID) { GroupSpawn.Raise(waveID, monsterID); }
    void DispatchTowerSpawn(Tower* tower) { TowerSpawn.Raise(tower); }
    void DispatchGodTowerSpawn(GodTower* godTower) { GodTowerSpawn.Raise(godTower); }
    void DispatchTowerBuild(Tower* tower) { TowerBuild.Raise(tower); }
    void DispatchTowerDespawn(Tower* tower) { TowerDespawn.Raise(tower); }
    void DispatchTowerPrebuild(Tower* tower) { TowerPrebuild.Raise(tower); }
    void DispatchActiveSkillInit(ActiveSkillBase* skill) { ActiveSkillInited.Raise(skill); }
    void DispatchPassiveSkillInit(PassiveSkillBase* skill) { PassiveSkillInited.Raise(skill); }
    void DispatchHeroSpawn(Hero* hero) { HeroSpawn.Raise(hero); }
    void DispatchHeroSkillUnlocked() { HeroSkillUnlocked.Raise(); }
    void DispatchSkillActonInited(BaseSkillAction* action) { SkillActionInited.Raise(action); }
    void DispatchMonsterSpawn(Monster* monster) { MonsterSpawn.Raise(monster); }
    void DispatchUseItem(PropItemData* item) { UseItem.Raise(item); }
    void DispatchBattleInited() { BattleInited.Raise(); }
    void DispatchShapeChanged(Monster* monster, bool beSheep) { ShapeChanged.Raise(monster, beSheep); }
    void DispatchMonsterDead(Monster* monster) { MonsterDead.Raise(monster); }
    void DispatchDrawCard(const HandCardList& cards) { DrawCard.Raise(cards); }
    void DispatchDrawTechCard(const HandTechCardList& cards) { DrawTechCard.Raise(cards); }
    void DispatchCardChanged() { CardChanged.Raise(); }
    void DispatchChooseTechCard() { ChooseTechCard.Raise(); }
    void DispatchAddPropTime() { AddPropTime.Raise(); }
    void DispatchAddPropSlot() { AddPropSlot.Raise(); }
    void DispatchHeroMove(BattleGrid pos, bool& interruptMove) { HeroMoveEvent.Raise(pos, interruptMove); }
    void DispatchHeroUseSkill(ActiveSkillBase* activeSkill, bool& interrupteUse) {
        HeroUseSkillEvent.Raise(activeSkill, interrupteUse);
    }
    void DispatchLifeChanged(int32_t& life, int32_t maxLife) { LifeChangedEvent.Raise(life, maxLife); }
    void DispatchDamage(Unit* source, Unit* target, Fix64& damageValue, table::DamageType damageType) {
        DamageEvent.Raise(source, target, damageValue, damageType);
    }
};
