#pragma once
// The event hub of one battle side. Producers call an event's Dispatch operation; consumers add a
// handler to the named event (Add answers a token, Remove takes it back). Handlers run in the
// order they were added, each once per raise, on the list present when the raise began. Raising an
// event nobody listens to costs one test.
//
// Four events pass one argument by reference, so that handlers can change the producer's decision
// or value, each handler seeing what the previous ones left: a hero move can be stopped, a skill use
// cancelled, the hero's life and a damage value changed. The hub passes every object through
// without touching it.
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"
#include "base/Fix64.h"
#include "battle/sim/core/Multicast.h"
#include "config/gen/TableEnums.h"

class Tower;
class GodTower;
class Hero;
class Monster;
class Unit;
class ActiveSkill;
class PassiveSkill;
class BaseSkillAction;
class PropItemData;
class HandCard;
class HandTechCard;

using HandCardList = std::vector<HandCard*>;
using HandTechCardList = std::vector<HandTechCard*>;

// Handler types of the events with a by-reference argument.
using HeroMove = Multicast<BattleGrid, bool&>::Handler;
using HeroUseSkill = Multicast<ActiveSkill*, bool&>::Handler;
using LifeChanged = Multicast<int32_t&, int32_t>::Handler;
using DamageAction = Multicast<Unit*, Unit*, Fix64&, table::DamageType>::Handler;

class BattleEvent {
public:
    // Declared but never raised.
    Multicast<> MapInit;
    Multicast<> GameStart;
    Multicast<bool> GameOver;                  // bWin
    Multicast<int32_t> GameResult;             // result
    Multicast<Fix64> GoldChanged;              // gold
    Multicast<int32_t, int32_t> MovePointChanged;  // before, after
    Multicast<int32_t> WaveStart;              // wave
    Multicast<int32_t> WaveEnd;                // wave
    Multicast<int32_t> WavePreStart;           // wave
    Multicast<int32_t, int32_t, int32_t> WaveSpawnMonster;  // waveID, groupID, monsterID
    Multicast<int32_t, int32_t> GroupSpawn;    // waveID, monsterID
    Multicast<Tower*> TowerSpawn;
    Multicast<GodTower*> GodTowerSpawn;
    Multicast<Tower*> TowerBuild;
    Multicast<Tower*> TowerDespawn;
    Multicast<Tower*> TowerPrebuild;
    Multicast<ActiveSkill*> ActiveSkillInited;
    Multicast<PassiveSkill*> PassiveSkillInited;
    Multicast<Hero*> HeroSpawn;
    Multicast<> HeroSkillUnlocked;
    Multicast<BaseSkillAction*> SkillActionInited;
    Multicast<Monster*> MonsterSpawn;
    Multicast<PropItemData*> UseItem;
    Multicast<> BattleInited;
    Multicast<Monster*, bool> ShapeChanged;    // monster, beSheep
    Multicast<Monster*> MonsterDead;
    Multicast<const HandCardList&> DrawCard;
    Multicast<const HandTechCardList&> DrawTechCard;
    Multicast<> CardChanged;
    Multicast<> ChooseTechCard;
    Multicast<> AddPropTime;
    Multicast<> AddPropSlot;
    Multicast<BattleGrid, bool&> HeroMoveEvent;          // pos, interruptMove
    Multicast<ActiveSkill*, bool&> HeroUseSkillEvent;    // activeSkill, interrupteUse
    Multicast<int32_t&, int32_t> LifeChangedEvent;       // life, maxLife
    Multicast<Unit*, Unit*, Fix64&, table::DamageType> DamageEvent;  // source, target, damageValue, damageType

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
    void DispatchActiveSkillInit(ActiveSkill* skill) { ActiveSkillInited.Raise(skill); }
    void DispatchPassiveSkillInit(PassiveSkill* skill) { PassiveSkillInited.Raise(skill); }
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
    void DispatchHeroUseSkill(ActiveSkill* activeSkill, bool& interrupteUse) {
        HeroUseSkillEvent.Raise(activeSkill, interrupteUse);
    }
    void DispatchLifeChanged(int32_t& life, int32_t maxLife) { LifeChangedEvent.Raise(life, maxLife); }
    void DispatchDamage(Unit* source, Unit* target, Fix64& damageValue, table::DamageType damageType) {
        DamageEvent.Raise(source, target, damageValue, damageType);
    }
};
