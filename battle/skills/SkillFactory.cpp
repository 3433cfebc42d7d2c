/*
 * Each call makes a fresh object of this library's own class and hands ownership to the caller
 * through the base interface, which lets callers work without the concrete types.
 */
#include "battle/skills/SkillFactory.h"

#include "battle/skills/ActiveSkill.h"
#include "battle/skills/BuffManager.h"
#include "battle/skills/PassiveSkill.h"

std::unique_ptr<ActiveSkillBase> SkillFactory::NewActiveSkill(bool locked) {
    return std::make_unique<ActiveSkill>(locked);
}

std::unique_ptr<NormalAttackBase> SkillFactory::NewNormalAttack() { return std::make_unique<NormalAttack>(); }

std::unique_ptr<PassiveSkillBase> SkillFactory::NewPassiveSkill() { return std::make_unique<PassiveSkill>(); }

std::unique_ptr<BuffManagerBase> SkillFactory::NewBuffManager() { return std::make_unique<BuffManager>(); }
