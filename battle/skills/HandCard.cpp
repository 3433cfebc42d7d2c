/*
 * Holds one dealt card, and for a skill card also a dummy unit of its own that casts the skill.
 * The constructor gives that unit a state machine resting in Stun and adds the skill at the deck's
 * current level. UseSkill forces the Skill state, and SkillCompleteTrigger leads back to Stun.
 */
#include "battle/skills/HandCard.h"

#include <any>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Unit.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "battle/skills/DungenCard.h"
#include "config/Config.h"

HandCard::HandCard(DungenCard& dungenCard, int32_t cardId, const table::DungeonsCardDefine& cardDef, PoolCard* poolCard)
    : m_dungenCard(dungenCard), m_cardId(cardId), m_cardDef(&cardDef), m_poolCard(poolCard) {
    if (!IsSkill()) return;
    Battle& battle = dungenCard.battle();
    if (!battle.Config().GetActiveSkillByid(cardDef.Args1)) {
        // Caught before the caster is made: no unit id is taken and the card casts nothing.
        BattleLog::LogError(
            base::Format("dungeon card {0}: skill {1} has no row, the card has no caster", cardDef.id, cardDef.Args1));
        return;
    }
    m_unit = battle.Actions->SpawnDummyUnit(FixVector2(), Fix64::Zero, "Dungeon");
    if (!m_unit) return;
    m_unit->Fsm = StateMachine::Create<DungeonUnitState>(StateArgs{std::any(m_unit)}, *battle.States);
    m_unit->Fsm->ChangeState(DungeonUnitState::Stun);
    m_unit->Fsm->Configure(std::vector<StateMachine::Trigger>{{std::string(SkillCompleteTrigger),
                                                               static_cast<int32_t>(DungeonUnitState::Skill),
                                                               static_cast<int32_t>(DungeonUnitState::Stun)}});
    m_activeSkill = m_unit->AddActiveSkill(cardDef.Args1, dungenCard.SkillLevel(), false);
}

int32_t HandCard::GetCost() const {
    const int32_t cost = m_cardDef->Cost;
    if (!IsSkill()) return cost;
    // A cost of 5 with a reduction of 7 gives -2 and is raised to 0. A negative reduction cannot
    // lift the price above the row's cost.
    return BattleFunc::Clamp(base::WrapSub(cost, m_dungenCard.ReducedSkillPrice()), 0, cost);
}

void HandCard::LevelUp() {
    // Cards without a skill, or already at the deck's level, keep what they have.
    if (!m_activeSkill || !m_unit || m_activeSkill->Level >= m_dungenCard.SkillLevel()) return;
    // The old skill is destroyed here, so m_activeSkill dangles until the next line replaces it.
    m_unit->DestroyAllSkill();
    m_activeSkill = m_unit->AddActiveSkill(m_cardDef->Args1, m_dungenCard.SkillLevel(), false);
}

void HandCard::UseSkill(int32_t x, int32_t y) {
    if (!m_activeSkill || !m_unit) return;
    // The target is looked for before the state change, so the cast starts with it set.
    m_activeSkill->FindTarget(FixVector2(Fix64::FromRaw(x), Fix64::FromRaw(y)));
    m_unit->Fsm->ForceChangeState(DungeonUnitState::Skill, StateArgs{std::any(m_activeSkill)});
}
