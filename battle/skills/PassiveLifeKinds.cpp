// The passive kinds that watch the hero's life: LifeProtect and SoulBalance. Both listen to the
// battle's life-changed event, raised after every change of the hero's life with the life by
// reference; neither rolls a chance nor starts the shared cooldown.
#include <string>

#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/Buff.h"
#include "battle/skills/PassiveSkillKinds.h"

namespace {

int32_t IntOf(Fix64 v) { return static_cast<int32_t>(v); }

}  // namespace

// ---- LifeProtect ---------------------------------------------------------------------------------

void LifeProtect::Create() {
    m_lifeChanged = battle->BattleEvent->LifeChangedEvent.Add(
        [this](int32_t& life, int32_t maxLife) { OnLifeChanged(life, maxLife); });
}

void LifeProtect::OnLifeChanged(int32_t& life, int32_t maxLife) {
    if (IsDead) return;
    // The sum wraps past the 32-bit range, as the battle's sums do (table data can carry it there).
    if (IntOf(ActionArgs[0]) >= life) life = base::WrapAdd(life, IntOf(ActionArgs[1]));
    // Clamped also when nothing was added.
    life = BattleFunc::Clamp(life, 0, maxLife);
}

void LifeProtect::Destroy() {
    PassiveSkillAction::Destroy();
    if (m_lifeChanged != 0) battle->BattleEvent->LifeChangedEvent.Remove(std::exchange(m_lifeChanged, 0));
}

// ---- SoulBalance ---------------------------------------------------------------------------------

void SoulBalance::Init() {
    if (Hero* hero = battle->Hero) {
        AddBuff(hero->Prop->Life, hero->Prop->MaxLife);
    } else {
        // A side without a hero has no life to balance; the handler below waits for one.
        BattleLog::LogError("soul balance without a hero: " + std::to_string(ActionID));
    }
    // Never taken back: it listens to the end of the battle.
    battle->BattleEvent->LifeChangedEvent.Add([this](int32_t& life, int32_t maxLife) { AddBuff(life, maxLife); });
}

void SoulBalance::AddBuff(int32_t life, int32_t maxLife) {
    // At full life a buff given earlier keeps its layers.
    if (life >= maxLife) return;
    BuffBase* given = unit->BuffManager->AddBuff(unit, IntOf(ActionArgs[0]), Fix64::Zero, Level, Fix64::Zero);
    if (auto* buff = dynamic_cast<Buff*>(given)) buff->SetOverlay(maxLife - life);
}
