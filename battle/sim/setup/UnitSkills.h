#pragma once
// What a unit needs of its skills and buffs: the bases of the skill system's classes. The skill
// system (battle/skills) derives ActiveSkill, NormalAttack, PassiveSkill, PassiveSkillAction and
// BuffManager from them and hands them out through an ISkillFactory. The bases do nothing on their
// own beyond keeping their row, level and unit.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Fix64.h"
#include "base/FixVector2.h"

class BattleStateWriter;
class Unit;
class UnitBattle;
namespace table {
struct ActiveSkillDefine;
struct PassiveSkillDefine;
struct PassiveSkillActionDefine;
}

enum class SkillTriggerType : int32_t { None = 0, CD = 1, Random = 2, CDRandom = 3, NormalAttackCount = 4, CDMP = 5 };

class ActiveSkillBase {
public:
    explicit ActiveSkillBase(bool locked) : Islocked(locked) {}
    virtual ~ActiveSkillBase() = default;

    // Binds the skill to its unit and row (never none) at a level. The plain skill stores them
    // and raises the battle's active-skill-inited event.
    virtual void Init(UnitBattle& battle, Unit* unit, const table::ActiveSkillDefine* row, int32_t level);
    // One logic frame of the skill's cooldown and trigger logic.
    virtual void Update() {}
    virtual void Destroy() {}
    virtual void LevelUp(int32_t level) { Level = level; }
    virtual bool IsNormalAttack() const { return false; }
    // The skill's synced fields; a skill class with more of them writes these first.
    virtual void WriteSyncState(BattleStateWriter& writer) const;

    bool Islocked = false;
    Fix64 CD;
    int32_t SkillRandomRate = 100;
    int32_t BulletId = 0;
    int32_t Level = 0;
    ::SkillTriggerType SkillTriggerType = ::SkillTriggerType::None;
    const table::ActiveSkillDefine* ActiveSkillDefine = nullptr;
    std::vector<Unit*> Targets;
    FixVector2 FirePos;
    Unit* unit = nullptr;
};

class NormalAttackBase : public ActiveSkillBase {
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

    bool Islocked = false;
    bool IsDead = false;
    int32_t Level = 0;
    const table::PassiveSkillDefine* passiveSkillDefine = nullptr;
    std::vector<std::unique_ptr<PassiveSkillActionBase>> PassiveSkillActions;
    Unit* unit = nullptr;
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
