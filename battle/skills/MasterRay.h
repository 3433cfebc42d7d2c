#pragma once
// The channelled ray of a tower's skill: while the skill lasts it checks every logic frame that its
// first target lives and stays in reach, hits it about every half second, and grows stronger with
// each consecutive hit on the same target up to maxRate; one hit before the maximum the skill
// raises its max-damage event. CdTime and the ramp carry over between casts.
#include <cstdint>

#include "base/Fix64.h"
#include "battle/skills/SkillAction.h"
#include "config/gen/TableEnums.h"

class MasterRay final : public ActiveSkillAction {
public:
    // The damage follows a hit by raw 2048 (0.5 s); the next may be scheduled after raw 2049, so
    // one hit every 8 logic frames of channelling.
    static constexpr int64_t DamageDelayRaw = 2048;
    static constexpr int64_t CdRaw = 2049;

    void Init(Battle& battle, Unit* unit, ActiveSkill* activeSkill, const table::ActiveSkillActionDefine* actionDefine,
              int32_t level) override;
    void Destroy() override;
    void OnSkillStart();
    void OnSkillEnd();
    // Despawns the skill's chain bullet when it drew links (and its hit effect); clears the
    // skill's bullet in every case.
    void DestroyBullet();
    // Once per logic frame while channelling.
    void Update();
    void Damage();
    STATE_WRITERS(override);

    Fix64 rate;
    int32_t maxRate = 0;
    Fix64 CdTime;
    int32_t currentRateNum = 1;
    table::DamageType damageType = table::DamageType::None;
    Unit* CurrentMonster = nullptr;
    bool inSkill = false;
};
