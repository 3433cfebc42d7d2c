#pragma once
// The passive action kinds with classes of their own, made by NewPassiveSkillAction for their
// SkillAction kind. Each replaces one or two hooks of PassiveSkillAction:
//
//   TowerBuffSkill (SupportTowerBuff)   a support tower's aura: a buff on every unit around it
//   DamageSlowSkill, TrainSkill, CoolBloodSkill, MoreKilling, Fervor, Zyryw
//                                       buffs and bonus damage on attacks, kills, skill starts
//   LifeProtect, SoulBalance            watch the hero's life
//   AlertSkill, SoulDoor                watch an area on their own timer
//   DragonHead                          drags a chain of segments along the head's path
//
// Unless a kind says otherwise its hook neither tests the dead flag, nor rolls the chance, nor
// starts the shared cooldown. The kinds that replace Init (MoreKilling, SoulBalance, SoulDoor,
// DragonHead) raise no skill-action-inited event. Handlers these kinds subscribe outside the three
// that Destroy takes back stay subscribed after their skill is destroyed, as the rules have it.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Event.h"
#include "base/Fix64.h"
#include "base/FixVector3.h"
#include "battle/skills/PassiveSkill.h"

class Monster;
class Tower;

// SupportTowerBuff (14): no trigger, chance or cooldown of its own.
class TowerBuffSkill final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;

    // Starts the aura (nothing more on a preview unit): the three tower events, then a scan.
    void Create() override;
    // Takes the buff back (one layer of an Overlay buff) from every unit it gave it to; nothing
    // when the aura was never created.
    void Destroy() override;
    STATE_WRITERS(override);

    // Scans the area and buffs the units not yet listed; a unit that refused is tried again at
    // the next scan. Units that leave keep the buff and stay listed.
    void AddBuff();
    void OnTowerSpawn(Tower* tower);
    void OnTowerDespawn(Tower* tower);
    // The tower being placed shows the aura while inside it, and loses it at once outside.
    void OnTowerPrebuild(Tower* tower);
    bool TestBuff(Unit* unit) const;

    std::vector<Unit*> buffTowers;
    Fix64 duration;
    int32_t buffID = 0;
    bool isCreated = false;

private:
    base::EventToken m_spawn = 0;
    base::EventToken m_despawn = 0;
    base::EventToken m_prebuild = 0;
};

// DamageSlow (2): bonus damage against a slowed monster, by how much it is slowed.
class DamageSlowSkill final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void OnNormalAttackLand(Unit* target, Fix64 damage) override;
};

// Train (12): a buff from the n-th trigger on.
class TrainSkill final : public PassiveSkillAction {
public:
    using PassiveSkillAction::DoAction;
    using PassiveSkillAction::PassiveSkillAction;
    void DoAction() override;
    STATE_WRITERS(override);

    // Never reset.
    int32_t attackCount = 0;
};

// CoolBlood (13): a buff on a killing blow.
class CoolBloodSkill final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void OnNormalAttackLand(Unit* target, Fix64 damage) override;
};

// MoreKilling (45): a buff on every n-th kill.
class MoreKilling final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void Init() override;
    STATE_WRITERS(override);

    int32_t killCnt = 0;
};

// Fervor (59): the base attack action, then a buff while the owner keeps hitting one target.
class Fervor final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void OnNormalAttackLand(Unit* target, Fix64 damage) override;
    STATE_WRITERS(override);

    Unit* oldTarget = nullptr;
};

// Zyryw (62): charges filled by the owner's skills, spent by its normal attacks.
class Zyryw final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void Create() override;
    STATE_WRITERS(override);

    // Every layer the buff may hold.
    void SetMaxOverlay();
    // One layer less per normal attack, with the effect numbered by the count before.
    void SpendCharge();

    int32_t buffId = 0;
};

// LifeProtect (35): tops the hero's life up when it falls to a threshold.
class LifeProtect final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void Create() override;
    void Destroy() override;
    void OnLifeChanged(int32_t& life, int32_t maxLife);

private:
    base::EventToken m_lifeChanged = 0;
};

// SoulBalance (47): one buff layer on the owner per missing life point of the hero.
class SoulBalance final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void Init() override;
    void AddBuff(int32_t life, int32_t maxLife);
};

// Alert (11): buffs the owner when a unit enters its area, runs another passive action of the
// owner while anyone is inside.
class AlertSkill final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void OnUpdateAction() override;
    STATE_WRITERS(override);

    std::vector<Unit*> InRange;
};

// SoulDoor (46): poisons its area every second, gathers the souls of matching monsters that die
// inside it and releases them as one blast when its owner dies.
class SoulDoor final : public PassiveSkillAction {
public:
    using PassiveSkillAction::PassiveSkillAction;
    void Init() override;
    STATE_WRITERS(override);

    void Poison();
    void CollectSoul(Monster* monster);
    void ReleaseSoul();

    int32_t soulCount = 0;

private:
    base::EventToken m_monsterDead = 0;
};

// DragonHead (65): the head of a chain of monsters that follow its recorded path.
class DragonHead final : public PassiveSkillAction {
public:
    DragonHead(Battle& battle, Unit* unit, PassiveSkill* passiveSkill,
               const table::PassiveSkillActionDefine* actionDefine, int32_t level);
    void Init() override;
    STATE_WRITERS(override);

    void SpawnDragon();
    // Every frame, also after the head died.
    void OnUpdate();

    Fix64 spaceDist = Fix64::One;
    int32_t spaceCnt = 0;
    Fix64 spawnSpaceTime;
    int32_t spawnIndex = 0;
    std::vector<int32_t> spawnList;
    std::vector<FixVector3> moveTrace;
    std::vector<Monster*> monsters;
    FixVector3 lastPos;
    // Each segment's index into moveTrace, in spawn order (looked up by segment).
    std::vector<std::pair<Monster*, int32_t>> monsterTraceIndex;
    bool spawnAllMonsters = false;

private:
    int32_t& TraceIndex(Monster* monster);
};
