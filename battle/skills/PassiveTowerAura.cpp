// The support tower's aura (TowerBuffSkill).
#include <algorithm>
#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/Buff.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "battle/skills/TargetSearch.h"
#include "config/Config.h"

namespace {

bool Listed(const std::vector<Unit*>& list, const Unit* unit) {
    return std::find(list.begin(), list.end(), unit) != list.end();
}

bool IsPreview(const Unit& unit) {
    if (unit.Kind() == UnitKind::Tower) return static_cast<const Tower&>(unit).Prop->IsSampleTower;
    if (unit.Kind() == UnitKind::GodTower) return static_cast<const GodTower&>(unit).Prop->IsSampleGodTower;
    return false;
}

}  // namespace

void TowerBuffSkill::Create() {
    isCreated = true;
    if (IsPreview(*unit)) return;
    BattleEvent& events = *battle->BattleEvent;
    m_spawn = events.TowerSpawn.Add([this](Tower* tower) { OnTowerSpawn(tower); });
    m_despawn = events.TowerDespawn.Add([this](Tower* tower) { OnTowerDespawn(tower); });
    m_prebuild = events.TowerPrebuild.Add([this](Tower* tower) { OnTowerPrebuild(tower); });
    duration = ActionArgs[1];
    buffID = static_cast<int32_t>(ActionArgs[0]);
    // Logged, and the aura still scans (the buff manager has no row to give).
    if (buffID == 0) BattleLog::Log("buffID" + std::to_string(ActionDefine->id));
    AddBuff();
}

void TowerBuffSkill::AddBuff() {
    const std::vector<Unit*> list =
        TargetSearch::FindTarget(*battle, unit, *TargetArgs, Level, nullptr, true, FixVector2());
    for (Unit* target : list) {
        if (Listed(buffTowers, target)) continue;
        if (target->BuffManager->AddBuff(unit, buffID, duration, Level, Fix64::Zero)) buffTowers.push_back(target);
    }
}

void TowerBuffSkill::OnTowerSpawn(Tower* tower) {
    if (tower != unit) AddBuff();
}

// A re-scan that only adds: the removed tower stays listed (deliberate, the list only grows).
void TowerBuffSkill::OnTowerDespawn(Tower*) { AddBuff(); }

void TowerBuffSkill::OnTowerPrebuild(Tower* tower) {
    // A drag's ghost shows the aura's buff on itself only: listing it would change the side's
    // synced state between logic frames, which a replay of the same inputs never does.
    const bool preview = IsPreview(*tower);
    if (TestBuff(tower) && tower->BuffManager->AddBuff(unit, buffID, duration, Level, Fix64::Zero)) {
        if (!preview && !Listed(buffTowers, tower)) buffTowers.push_back(tower);
        return;
    }
    buffTowers.erase(std::remove(buffTowers.begin(), buffTowers.end(), tower), buffTowers.end());
    tower->BuffManager->RemoveBuffByID(buffID);
    // At once, so that the placed tower shows its numbers without the aura.
    tower->BuffManager->Update();
}

bool TowerBuffSkill::TestBuff(Unit* target) const {
    if (!target->IsMatchTags(*TargetArgs, unit)) return false;
    const Fix64 radius = Fix64(TargetArgs->GetR1ByLevel(Level)) / 200 * (Fix64::One + unit->Prop->RangeBuff() / 100);
    return BattleFunc::IsInRange(*battle->Map, BattleFunc::ToFixVector2(unit->Prop->Pos()), unit->Prop->GridPos,
                                 *target, *TargetArgs, Level, radius, Fix64::Zero);
}

void TowerBuffSkill::Destroy() {
    if (!isCreated) return;
    BattleEvent& events = *battle->BattleEvent;
    if (m_spawn != 0) events.TowerSpawn.Remove(std::exchange(m_spawn, 0));
    if (m_despawn != 0) events.TowerDespawn.Remove(std::exchange(m_despawn, 0));
    if (m_prebuild != 0) events.TowerPrebuild.Remove(std::exchange(m_prebuild, 0));
    const table::BuffDefine* row = battle->Config().GetBuffByid(buffID);
    const bool overlay = row && row->ReplaceRule == table::ReplaceRule::Overlay;
    for (Unit* target : buffTowers) {
        if (overlay) {
            // One layer: another aura of the same buff keeps its own.
            if (auto* buff = dynamic_cast<Buff*>(target->BuffManager->GetBuff(buffID))) buff->ReduceOverlay(1);
        } else {
            // The whole buff, also where another aura covers the unit (deliberate): that aura keeps
            // the unit on its list and does not give it back.
            target->BuffManager->RemoveBuffByID(buffID);
        }
    }
    buffTowers.clear();
    PassiveSkillAction::Destroy();
}

template <class W>
void TowerBuffSkill::WriteState(W& w) const {
    WriteBaseState<PassiveSkillAction>(w, *this);
    w.BeginList("buffTowers"_kind, buffTowers.size());
    for (size_t i = 0; i < buffTowers.size(); ++i) w.IntAt(i, buffTowers[i]->Prop->ID);
    w.End();
    w.Fix("duration", duration);
    w.Int("buffID", buffID);
    w.Bool("isCreated", isCreated);
}
STATE_WRITERS_OF(TowerBuffSkill);
