// The blessing preview of BattleInput: for a selected tower or god tower, or the drag ghost, the
// links from every tower whose aura would reach it and the outlines on every tower its own auras
// would reach. It only asks the auras (TowerBuffSkill::TestBuff); no buff changes here.
#include <algorithm>
#include <cmath>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/PassiveSkillKinds.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/UnitViewComponent.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

UnitViewComponent* ViewOf(const Unit* unit) { return unit ? UnitViewComponent::Of(unit->View) : nullptr; }

engine::Vector3 GroundOf(const Unit& unit) {
    const FixVector3 p = unit.Prop->Pos();
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// The tower-aura actions of a unit's passive skills, in skill and action order.
template <class F>
void ForEachAura(const Unit& unit, F&& f) {
    for (PassiveSkillBase* skill : unit.PassiveSkills) {
        if (!skill) continue;
        for (const auto& action : skill->PassiveSkillActions)
            if (const auto* aura = dynamic_cast<const TowerBuffSkill*>(action.get())) f(*aura);
    }
}

// The distinct units of `from` that `other` lacks, in first-seen order.
std::vector<Unit*> DistinctNotIn(const std::vector<Unit*>& from, const std::vector<Unit*>& other) {
    std::vector<Unit*> out;
    for (Unit* unit : from)
        if (std::find(other.begin(), other.end(), unit) == other.end() &&
            std::find(out.begin(), out.end(), unit) == out.end())
            out.push_back(unit);
    return out;
}

}  // namespace

void BattleInput::ShowBlessing(Unit* unit) {
    if (!unit) return;
    HideBlessing();
    // A ghost over a cell it cannot stand on blesses nothing and is blessed by nothing.
    if (unit == CurSampleUnit && !isLegalBuild) return;
    ShowBeBlessed(unit);
    ShowRecieveBlessing(unit);
}

void BattleInput::HideBlessing() {
    // Taken down with the battle: the pool and the units' views may be gone already.
    if (m_releasing) {
        blessingList.clear();
        oldBlessingTargets.clear();
        return;
    }
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    for (engine::Transform* link : blessingList)
        if (effects && link && effects->IsSpawned(link)) effects->Despawn(link);
    blessingList.clear();
    for (Unit* unit : oldBlessingTargets)
        if (UnitViewComponent* view = ViewOf(unit)) view->DetachSelectionEffect();
    oldBlessingTargets.clear();
}

void BattleInput::ShowBeBlessed(Unit* unit) {
    if (!battle || !unit) return;
    for (Unit* tower : battle->Towers) {
        if (!tower || tower == unit) continue;
        ForEachAura(*tower, [&](const TowerBuffSkill& aura) {
            if (aura.TestBuff(unit)) AddBless(tower, unit);
        });
    }
}

void BattleInput::ShowRecieveBlessing(Unit* unit) {
    if (!battle || !unit) return;
    std::vector<Unit*> receivers;
    ForEachAura(*unit, [&](const TowerBuffSkill& aura) {
        for (Unit* tower : battle->Towers)
            if (tower && tower != unit && aura.TestBuff(tower)) receivers.push_back(tower);
    });
    RefreshAttachSelectEffect(&oldBlessingTargets, &receivers);
    oldBlessingTargets = std::move(receivers);
}

void BattleInput::AddBless(Unit* giver, Unit* receiver) {
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    if (!effects || !effects->HasPrefab("blessing") || !giver || !receiver) return;
    engine::Transform* link = effects->Spawn("blessing", transform());
    if (!link) return;
    const engine::Vector3 from = GroundOf(*receiver);
    const engine::Vector3 to = GroundOf(*giver);
    link->SetPosition(from);
    const float dx = to.x - from.x, dz = to.z - from.z;
    if (dx != 0 || dz != 0) link->SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * 57.29578f, 0));
    if (engine::Transform* scale = link->Find("scale")) {
        const engine::Vector3 s = scale->localScale();
        scale->SetLocalScale(engine::Vector3(s.x, 2 * (to - from).magnitude(), s.z));
    }
    blessingList.push_back(link);
}

void BattleInput::RefreshAttachSelectEffect(const std::vector<Unit*>* before, const std::vector<Unit*>* after) {
    static const std::vector<Unit*> none;
    if (!before && !after) return;
    const std::vector<Unit*> lost = DistinctNotIn(before ? *before : none, after ? *after : none);
    const std::vector<Unit*> gained = DistinctNotIn(after ? *after : none, before ? *before : none);
    for (Unit* unit : lost)
        if (UnitViewComponent* view = ViewOf(unit)) view->DetachSelectionEffect();
    for (Unit* unit : gained)
        if (UnitViewComponent* view = ViewOf(unit)) view->AttachSelectionEffect();
}
