#pragma once
// What a unit needs of its skills and buffs: the bases of the skill system's classes. The skill
// system (battle/skills) derives ActiveSkill, NormalAttack, PassiveSkill, PassiveSkillAction and
// BuffManager from them and hands them out through an ISkillFactory. The bases do nothing on their
// own beyond keeping their row, level and unit.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/core/BattleTimer.h"
#include "config/gen/TableRecords.h"

class ActiveSkill;
class Unit;
class UnitBattle;

enum class SkillTriggerType : int32_t { None = 0, CD = 1, Random = 2, CDRandom = 3, NormalAttackCount = 4, CDMP = 5 };

// The range source a range indicator view reads: the target description and the level of a
// skill or passive action.
class IRange {
public:
    virtual ~IRange() = default;
    virtual const table::TargetArgs& TargetArgsGetter() const = 0;
    virtual int32_t LevelGetter() const = 0;
};

// The normal attack of the skill system is both its active skill and a NormalAttackBase: the base
// is shared (virtual), and the most derived class says whether it is locked.
class ActiveSkillBase : public IRange {
public:
    explicit ActiveSkillBase(bool locked = false) : Islocked(locked) {}
    ~ActiveSkillBase() override = default;

    const table::TargetArgs& TargetArgsGetter() const override { return TargetArgs; }
    int32_t LevelGetter() const override { return Level; }

    // Binds the skill to its unit and row (never none) at a level. The plain skill stores them
    // and raises the battle's active-skill-inited event.
    virtual void Init(UnitBattle& battle, Unit* unit, const table::ActiveSkillDefine* row, int32_t level);
    // One logic frame of the skill's cooldown and trigger logic.
    virtual void Update() {}
    virtual void Destroy() {}
    virtual void LevelUp(int32_t level) { Level = level; }
    virtual bool IsNormalAttack() const { return false; }
    // The skill system's own active skill this is (battle/skills), or none: what a dynamic_cast to
    // it answers, without the walk through the classes that a cast from this shared base takes.
    virtual ActiveSkill* AsActiveSkill() { return nullptr; }

    // The skill's synced fields; a skill class with more of them writes these first (STATE_WRITERS).
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    virtual uint64_t HashSyncState(uint64_t chain) const;
    virtual uint64_t DigestSyncState(uint64_t chain) const;
    template <class W>
    void WriteState(W& w) const;

    // ---- casting, as the unit states and the inputs drive it ------------------------------------
    // Whether the skill can be cast now (cool-down, targets, state); the states pass false. The
    // plain skill never casts.
    virtual bool IsValid(bool forceTrigger) {
        (void)forceTrigger;
        return false;
    }
    // Whether the skill may be cast now at the player's order (the UseSkill input).
    virtual bool IsStateValid(bool forceTrigger) {
        (void)forceTrigger;
        return false;
    }
    // Starts the cast; the states pass their own argument list and an empty list.
    virtual void StartSkill(const std::vector<std::any>& skillArgs, const std::vector<std::any>& args) {
        (void)skillArgs;
        (void)args;
    }
    // Fires the skill's actions once.
    virtual void StartAction() {}
    virtual void EndSkill() {}
    // Chooses the skill's targets around a ground point; answers Targets.
    virtual const std::vector<Unit*>& FindTarget(FixVector2 pos) {
        (void)pos;
        return Targets;
    }

    bool Islocked = false;
    Fix64 CD;
    int32_t SkillRandomRate = 100;
    int32_t BulletId = 0;
    int32_t Level = 0;
    ::SkillTriggerType SkillTriggerType = ::SkillTriggerType::None;
    const table::ActiveSkillDefine* ActiveSkillDefine = nullptr;
    // Before the target description: every frame's cooldown step reads it with the fields above.
    Unit* unit = nullptr;
    // The skill's own copy of its row's target description (the map turns a normal attack on a
    // stage into a circle).
    table::TargetArgs TargetArgs;
    std::vector<Unit*> Targets;
    FixVector2 FirePos;
};

class NormalAttackBase : public virtual ActiveSkillBase {
public:
    NormalAttackBase() : ActiveSkillBase(false) {}
    bool IsNormalAttack() const override { return true; }
};

class PassiveSkillActionBase {
public:
    virtual ~PassiveSkillActionBase() = default;
    // The action's row id.
    int32_t ActionID = 0;
};

class PassiveSkillBase {
public:
    virtual ~PassiveSkillBase() = default;
    // The plain skill stores its row and level and raises the passive-skill-inited event.
    virtual void Init(UnitBattle& battle, Unit* unit, const table::PassiveSkillDefine* row, int32_t level);
    virtual void LevelUp(int32_t level) { Level = level; }
    virtual void Destroy() { IsDead = true; }
    // The skill's synced fields; a skill class with more of them writes these first. Its actions
    // write theirs when they land.
    virtual void WriteSyncState(BattleStateWriter& writer) const;
    virtual uint64_t HashSyncState(uint64_t chain) const;
    virtual uint64_t DigestSyncState(uint64_t chain) const;
    template <class W>
    void WriteState(W& w) const;

    bool Islocked = false;
    bool IsDead = false;
    int32_t Level = 0;
    const table::PassiveSkillDefine* passiveSkillDefine = nullptr;
    std::vector<std::unique_ptr<PassiveSkillActionBase>> PassiveSkillActions;
    Unit* unit = nullptr;
};

// A buff on a unit, as the battle's rules outside the buff system read it (an upgrade carries the
// inheritable ones over).
class BuffBase {
public:
    virtual ~BuffBase() = default;
    bool IsDead = false;
    const table::BuffDefine* buffDefine = nullptr;
    // The timer that ends the buff (on the battle's timer wheel), or none.
    TimerNodePtr DestroyTimer;
    int32_t Level = 0;
    Fix64 rate;
    Unit* Source = nullptr;
};

class BuffManagerBase {
public:
    virtual ~BuffManagerBase() = default;
    virtual void Init(UnitBattle& battle, Unit* unit) {
        (void)battle;
        this->unit = unit;
    }
    // Advances every buff one logic frame.
    virtual void Update() {}
    // From the last buff to the first, removes buffs whose row carries any of tags, at most count.
    virtual void RemoveBuff(const std::vector<int32_t>& tags, int32_t count) {
        (void)tags;
        (void)count;
    }
    // Adds a buff from a source (none: no source); a duration of 0 or less lasts 3600 s. The plain
    // manager keeps no buffs.
    virtual BuffBase* AddBuff(Unit* source, int32_t buffID, Fix64 duration, int32_t level, Fix64 rate) {
        (void)source;
        (void)buffID;
        (void)duration;
        (void)level;
        (void)rate;
        return nullptr;
    }
    // The unit's buffs in order.
    virtual std::vector<BuffBase*> Buffs() const { return {}; }
    // The first buff of a row id, the last buff carrying a tag; ended ones still listed count.
    virtual BuffBase* GetBuff(int32_t buffID) const {
        (void)buffID;
        return nullptr;
    }
    virtual BuffBase* GetBuffByTag(int32_t tag) const {
        (void)tag;
        return nullptr;
    }
    // From the last buff to the first: removes layerCount layers (0: half of them) of each buff
    // carrying tag.
    virtual void ReduceBuffLayer(int32_t tag, int32_t layerCount) {
        (void)tag;
        (void)layerCount;
    }
    // Ends every buff, or every buff of a row id; last to first.
    virtual void RemoveAllBuff() {}
    virtual void RemoveBuffByID(int32_t buffID) { (void)buffID; }
    // The manager's synced state; the plain manager has none (STATE_WRITERS).
    virtual void WriteSyncState(BattleStateWriter& writer) const { (void)writer; }
    virtual uint64_t HashSyncState(uint64_t chain) const { return chain; }
    virtual uint64_t DigestSyncState(uint64_t chain) const { return chain; }

    Unit* unit = nullptr;
};

// Makes the skill objects of units: a rule slot of the battle (the skill system's factory).
class ISkillFactory {
public:
    virtual ~ISkillFactory() = default;
    virtual std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) = 0;
    virtual std::unique_ptr<NormalAttackBase> NewNormalAttack() = 0;
    virtual std::unique_ptr<PassiveSkillBase> NewPassiveSkill() = 0;
    virtual std::unique_ptr<BuffManagerBase> NewBuffManager() = 0;
};

// Makes the bases themselves: skills that keep their row and level and do nothing else. The
// battle's skills until the skill system's factory takes their place.
class BaseSkillFactory final : public ISkillFactory {
public:
    std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) override {
        return std::make_unique<ActiveSkillBase>(locked);
    }
    std::unique_ptr<NormalAttackBase> NewNormalAttack() override { return std::make_unique<NormalAttackBase>(); }
    std::unique_ptr<PassiveSkillBase> NewPassiveSkill() override { return std::make_unique<PassiveSkillBase>(); }
    std::unique_ptr<BuffManagerBase> NewBuffManager() override { return std::make_unique<BuffManagerBase>(); }
};
