/*
 * Spawns range markers from the effect pool, sizes their circles and keeps a unit's marker up to
 * date. Each creator takes a reset marker, stores the range type through SetNormalAttackRange, and
 * SetRange then reads that type to choose which circles to scale. Unit markers also bind skill
 * circles to their range sources in SkillCircleDict. Once unit is set, Follow recomputes position,
 * main range and skill circles from the live unit; while it is null, Follow does nothing. The
 * marker keeps raw pointers to the unit and the sources, so both must outlive its use.
 */
#include "battle/view/input/BattleRange.h"

#include <algorithm>

#include "base/Fix64.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/PassiveSkill.h"
#include "config/Config.h"
#include "config/ConfigTypes.h"
#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// A null object is skipped, so callers may pass children the prefab lacks. Radius 3 gives the
// scale (3, 3, 100).
void Scale(engine::GameObject* go, float r) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(r, r, 100));
}

float R1(const table::TargetArgs& args, int32_t level) { return static_cast<float>(args.GetR1ByLevel(level)); }

}  // namespace

void BattleRange::Awake() { FindChildren(); }

// A child that is not found leaves its field null, and the code using it checks for that. The
// circle list restarts with the template itself, so GetSkillCircle can hand out the original
// before it makes copies.
void BattleRange::FindChildren() {
    const auto child = [this](const char* name) {
        engine::Transform* t = transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    Roundrange1 = child("Roundrange1");
    Roundrange2 = child("Roundrange2");
    Squarerange1 = child("Squarerange1");
    SkillCircle = child("skillscircle");
    SkillCircleList.clear();
    if (SkillCircle) SkillCircleList.push_back(SkillCircle);
}

namespace {

// Gives null when the pool, the prefab or the spawned instance is missing. A pooled marker may
// still carry the unit and skill circles of its last use; both are cleared here so that Follow
// stays idle until a creator binds a new unit.
BattleRange* SpawnMarker(const char* name, engine::Transform* parent) {
    engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
    if (!effects || !effects->HasPrefab(name)) return nullptr;
    engine::Transform* t = effects->Spawn(name, parent);
    if (!t) return nullptr;
    auto* range = t->gameObject()->GetOrAddComponent<BattleRange>();
    range->unit = nullptr;
    range->SkillCircleDict.clear();
    range->SetEnabled(true);
    // The local position centres the marker on its parent, then the world height is forced. Under
    // a parent at height 1.5 the first step alone would leave it at about 1.52; the second puts it
    // at 0.02.
    t->SetLocalPosition(engine::Vector3(0, BattleRange::RangeY, 0));
    const engine::Vector3 p = t->position();
    t->SetPosition(engine::Vector3(p.x, BattleRange::RangeY, p.z));
    return range;
}

}  // namespace

BattleRange* BattleRange::SpawnBattleRange(engine::Transform* parent) {
    BattleRange* range = SpawnMarker("range", parent);
    if (range) range->HideAllChild();
    return range;
}

BattleRange* BattleRange::SpawnRectBattleRange(engine::Transform* parent) {
    return SpawnMarker("skilldirection", parent);
}

BattleRange* BattleRange::CreateRange(engine::Transform* parent, const table::TargetArgs& args) {
    BattleRange* range =
        args.RangeType == table::TargetRangeType::Rect ? SpawnRectBattleRange(parent) : SpawnBattleRange(parent);
    // For a Rect range this only records the type: no circle is switched or scaled.
    if (range) range->SetNormalAttackRange(args);
    return range;
}

BattleRange* BattleRange::CreateHeroRange(engine::Transform* parent, Unit& hero) {
    BattleRange* range = SpawnBattleRange(parent);
    if (!range) return nullptr;
    if (hero.NormalAttack) {
        // The order matters: the first call sets the type that SetRange depends on and sizes by
        // the level 1 arguments, then the second replaces the outer radius with the hero's current
        // range.
        range->SetNormalAttackRange(hero.NormalAttack->TargetArgs);
        range->SetRange(static_cast<float>(hero.Prop->Range));
    }
    range->unit = &hero;
    range->gameObject()->SetActive(false);
    return range;
}

// Types other than Circle and Ring leave the children's visibility as it was. For a Ring, redRange
// must be stored before SetRange runs, since SetRange reads it: with R1 of 5 and R2 of 2,
// Roundrange1 is scaled to 5 and Roundrange2 to 2.
void BattleRange::SetNormalAttackRange(const table::TargetArgs& args) {
    rangeType = args.RangeType;
    if (rangeType == table::TargetRangeType::Circle) {
        if (Roundrange1) Roundrange1->SetActive(true);
        if (Roundrange2) Roundrange2->SetActive(false);
    } else if (rangeType == table::TargetRangeType::Ring) {
        if (Roundrange1) Roundrange1->SetActive(true);
        if (Roundrange2) Roundrange2->SetActive(true);
        redRange = static_cast<float>(args.GetR2ByLevel(1));
    }
    SetRange(R1(args, 1));
}

// Only the outer circle takes r; a ring's inner circle stays at redRange. For any other type the
// call has no effect.
void BattleRange::SetRange(float r) {
    if (rangeType == table::TargetRangeType::Ring) {
        Scale(Roundrange1, r);
        Scale(Roundrange2, redRange);
    } else if (rangeType == table::TargetRangeType::Circle) {
        Scale(Roundrange1, r);
    }
}

// A hidden circle counts as free and is returned already active, so repeated calls give different
// circles. With one hidden template, three calls return the template and then two copies, and the
// list grows to three. Without a template the result is null once no hidden circle is left.
engine::GameObject* BattleRange::GetSkillCircle() {
    for (engine::GameObject* circle : SkillCircleList)
        if (circle && !circle->activeSelf()) {
            circle->SetActive(true);
            return circle;
        }
    if (!SkillCircle) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(SkillCircle, transform());
    copy->transform()->SetLocalRotation(SkillCircle->transform()->localRotation());
    SkillCircleList.push_back(copy);
    copy->SetActive(true);
    return copy;
}

// This also frees the skill circles, since GetSkillCircle treats a hidden circle as unused. Only
// direct children are touched.
void BattleRange::HideAllChild() {
    for (int32_t i = 0; i < transform()->childCount(); ++i) transform()->GetChild(i)->gameObject()->SetActive(false);
}

void BattleRange::SetGrid(int32_t gridsId) {
    const table::Config* config = ResManager::Config.get();
    const table::GridsDefine* row = config ? config->GetGridsByID(gridsId) : nullptr;
    // Children are collected first and destroyed afterwards, because destroying them during the
    // walk would shift the child indices and skip some.
    std::vector<engine::GameObject*> gone;
    for (int32_t i = 0; i < transform()->childCount(); ++i) {
        engine::GameObject* go = transform()->GetChild(i)->gameObject();
        if (go != Roundrange1 && go != Roundrange2 && go != Squarerange1) gone.push_back(go);
    }
    for (engine::GameObject* go : gone) {
        // The list entry goes before the object does, so GetSkillCircle cannot meet a destroyed
        // circle.
        std::erase(SkillCircleList, go);
        engine::Object::DestroyImmediate(go);
    }
    if (SkillCircle && std::find(gone.begin(), gone.end(), SkillCircle) != gone.end()) SkillCircle = nullptr;
    // The old squares are already gone here, so an unknown id leaves the marker without cells.
    if (!row || row->Grid.size() < 2 || !Squarerange1) return;
    // The grid is a flat list of x and z pairs: 0, 1, 2, -1 gives squares at (0, 1) and (2, -1). A
    // single value left at the end is ignored.
    for (size_t i = 0; i + 1 < row->Grid.size(); i += 2) {
        engine::GameObject* square = engine::Object::Instantiate(Squarerange1, transform());
        square->SetName("square");
        square->transform()->SetLocalPosition(
            engine::Vector3(static_cast<float>(row->Grid[i]), RangeY, static_cast<float>(row->Grid[i + 1])));
        square->SetActive(true);
    }
}

BattleRange* BattleRange::CreateUnitRange(engine::Transform* parent, Unit& unit) {
    BattleRange* range = SpawnBattleRange(parent);
    if (!range) return nullptr;
    // Only the first normal attack sizes the main circle.
    for (ActiveSkillBase* skill : unit.ActiveSkills)
        if (skill && skill->IsNormalAttack()) {
            range->SetNormalAttackRange(skill->TargetArgs);
            break;
        }
    for (engine::GameObject* circle : range->SkillCircleList)
        if (circle) circle->SetActive(false);
    range->SkillCircleDict.clear();
    for (ActiveSkillBase* skill : unit.ActiveSkills) {
        if (!skill || skill->IsNormalAttack() || skill->Islocked) continue;
        if (skill->ActiveSkillDefine && skill->ActiveSkillDefine->Hide) continue;
        engine::GameObject* circle = range->GetSkillCircle();
        if (!circle) break;
        // This is the unbuffed radius at the skill's level; Follow applies the range buff later
        // through the entry stored next.
        Scale(circle, R1(skill->TargetArgs, skill->Level));
        range->SkillCircleDict[circle] = skill;
    }
    for (PassiveSkillBase* passive : unit.PassiveSkills) {
        if (!passive) continue;
        for (const auto& base : passive->PassiveSkillActions) {
            const auto* action = dynamic_cast<const PassiveSkillAction*>(base.get());
            if (!action || !action->ActionDefine || !action->ActionDefine->ShowRange || !action->TargetArgs) continue;
            engine::GameObject* circle = range->GetSkillCircle();
            // Leaves only this skill's actions; the loop goes on with the next passive skill.
            if (!circle) break;
            Scale(circle, R1(*action->TargetArgs, action->Level));
            range->SkillCircleDict[circle] = action;
        }
    }
    range->unit = &unit;
    range->gameObject()->SetActive(false);
    return range;
}

void BattleRange::Follow() {
    if (!unit || !unit->Prop) return;
    transform()->SetLocalPosition(engine::Vector3(0, RangeY, 0));
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition(engine::Vector3(p.x, RangeY, p.z));
    // This resets the main circle to its level 1 size, so the unit's current range must be applied
    // after it.
    if (unit->NormalAttack) SetNormalAttackRange(unit->NormalAttack->TargetArgs);
    SetRange(static_cast<float>(unit->Prop->Range));
    // The buff is a percentage: 25 gives a factor of 1.25, so a skill radius of 4 is drawn as 5.
    // The factor applies to skill circles only; the main circle takes Prop->Range as it is.
    const Fix64 grow = Fix64::One + unit->Prop->RangeBuff() / Fix64(100);
    for (const auto& [circle, source] : SkillCircleDict) {
        if (!circle || !source) continue;
        // Level and radius are read anew on each call, so a skill's level change shows without
        // rebuilding the marker.
        const Fix64 s = Fix64(source->TargetArgsGetter().GetR1ByLevel(source->LevelGetter())) * grow;
        Scale(circle, static_cast<float>(s));
    }
}
