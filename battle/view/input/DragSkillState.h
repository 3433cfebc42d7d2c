#pragma once
// A hero skill aimed from its skill button (dragged, or chosen and the map touched). While the
// finger moves the drag shows where the skill would act: a range marker with the "signpost1" on
// it following the finger (a rectangle turning towards it from the caster), the whole-map marker
// for a skill over the whole map, the would-be targets outlined; a skill that builds a tower shows
// its ghost, snapped to the road when it must stand there. The release outside the cancel region
// records UseSkill [skill row id, x, z] and forces a step; nothing else reaches the battle.
//
// Recorded points are the low 32 bits of the raw Fix64 ground point (4096 per unit): the road cell
// as whole numbers for a skill built on the road, the caster's position for a skill centred on it.
// A release whose ground ray misses records nothing (the rest of the release runs); the tutorial's
// forced release (OnEndDragSkill) aims at the map's origin on a miss instead, as its steps expect.
#include <cstdint>
#include <vector>

#include "base/FixVector2.h"
#include "battle/view/input/InputStates.h"
#include "engine/Event.h"
#include "engine/Vector2.h"

class ActiveSkillBase;
class BattleDrag;
class BattleRange;
class BattleSkillIcon;
namespace engine {
class Transform;
}

class DragSkillState : public BaseInputState {
public:
    // Skill rows that carry a BuildTower action but aim with a marker all the same.
    static constexpr int32_t MarkerSkills[3] = {100910, 100920, 100930};

    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    // Every 16th rendered frame: the move step again at the last point, so the outlines follow
    // units walking under a finger held still.
    void OnUpdate() override;

    // The readiness tips, in order: the hero walking, a cooldown running, too few move points.
    bool CheckSkillReady(const ActiveSkillBase& skill) const;
    // The tutorial's release of a running drag at a screen point.
    void OnEndDragSkill(float x, float y);

    bool IsFullRange() const;
    bool IsRectRange() const;
    bool IsCenterCircleRange() const;

    ActiveSkillBase* activeSkill = nullptr;
    BattleDrag* battleDrag = nullptr;
    BattleSkillIcon* battleSkillIcon = nullptr;
    bool IsBuildTower = false;
    bool BuildOnPath = false;
    FixVector2 DragPos;
    int32_t towerID = 0;
    std::vector<Unit*> targets;
    BattleRange* Range = nullptr;

private:
    void Move(engine::Vector2 screen);
    void MoveTo(FixVector2 p);
    void Release(engine::Vector2 screen, bool missAtOrigin);
    void PlaceGhost(FixVector2 p);
    void ReturnRange();

    engine::Transform* m_signpost = nullptr;
    std::vector<engine::Subscription> m_handlers;
};
