#pragma once
// The skill system's maker of units' skills and buff managers: active skills, normal attacks,
// passive skills and buff managers of this library.
#include <memory>

#include "battle/sim/setup/UnitSkills.h"

class SkillFactory final : public ISkillFactory {
public:
    std::unique_ptr<ActiveSkillBase> NewActiveSkill(bool locked) override;
    std::unique_ptr<NormalAttackBase> NewNormalAttack() override;
    std::unique_ptr<PassiveSkillBase> NewPassiveSkill() override;
    std::unique_ptr<BuffManagerBase> NewBuffManager() override;
};
