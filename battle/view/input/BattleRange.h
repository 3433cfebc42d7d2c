#pragma once
// A range indicator on the battle ground, a pooled "range" marker of the pool "Effect": the main
// circle ("Roundrange1"), the inner circle of a ring ("Roundrange2"), a square cell template
// ("Squarerange1") and skill circles ("skillscircle", copied when more are needed). A circle of
// radius r is scaled (r, r, 100); markers lie 0.02 above the ground. A marker made for a unit
// follows it after every frame's updates and shows its range buffs at once.
#include <vector>

#include "base/OrderedMap.h"
#include "config/gen/TableEnums.h"
#include "engine/Component.h"

class IRange;
class Unit;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace table {
struct TargetArgs;
}

class BattleRange : public engine::MonoBehaviour {
public:
    BattleRange() = default;
    BattleRange(const BattleRange&) = default;

    static constexpr float RangeY = 0.02f;

    engine::GameObject* Roundrange1 = nullptr;
    engine::GameObject* Roundrange2 = nullptr;
    engine::GameObject* Squarerange1 = nullptr;
    engine::GameObject* SkillCircle = nullptr;
    std::vector<engine::GameObject*> SkillCircleList;
    // Which range source each used circle shows; empty until a unit range is built.
    base::OrderedMap<engine::GameObject*, const IRange*> SkillCircleDict;
    table::TargetRangeType rangeType = table::TargetRangeType::FullRange;
    float redRange = 0;
    Unit* unit = nullptr;

    // A "range" marker under the parent, its children hidden; none without the template.
    static BattleRange* SpawnBattleRange(engine::Transform* parent);
    // The "skilldirection" marker (its children as they are) under the parent; none without it.
    static BattleRange* SpawnRectBattleRange(engine::Transform* parent);
    // A drag's marker: the rectangle for a Rect range, else a "range" marker with the arguments.
    static BattleRange* CreateRange(engine::Transform* parent, const table::TargetArgs& args);
    // A hidden marker following the hero at its current range.
    static BattleRange* CreateHeroRange(engine::Transform* parent, Unit& hero);
    // A hidden marker following a tower, god tower or ghost, with a circle per shown skill.
    static BattleRange* CreateUnitRange(engine::Transform* parent, Unit& unit);

    void SetNormalAttackRange(const table::TargetArgs& args);
    void SetRange(float r);
    engine::GameObject* GetSkillCircle();
    void HideAllChild();
    void SetGrid(int32_t gridsId);
    // The follow of a unit marker (each frame's late update runs it).
    void Follow();

protected:
    void Awake() override;
    void LateUpdate() override { Follow(); }

private:
    void FindChildren();
};
