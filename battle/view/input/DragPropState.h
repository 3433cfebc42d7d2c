#pragma once
// A battle item aimed from its item button (dragged, or chosen and the map touched). While the
// finger moves a range marker follows it with the would-be targets outlined (an item over the
// whole map outlines its targets once); the side's half the item may not be dropped on shows
// meanwhile. The release outside the cancel region counts the use for the statistics and records
// UseItem [item bar id, x, z] (the low 32 bits of the raw ground point), then forces a step.
//
// The preview searches on a copy of the item's slot with a generator of its own: the slot's fire
// position and targets are the battle's, which a use reads, so they change only inside logic
// frames. A release whose ground ray misses records nothing; the rest of the release runs.
#include <vector>

#include "base/FixVector2.h"
#include "battle/view/input/InputStates.h"
#include "engine/Event.h"
#include "engine/Vector2.h"

class BattleDrag;
class BattleRange;
class PropItemData;

class DragPropState : public BaseInputState {
public:
    bool TryEnter(const StateArgs& args) override;
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    // Every 16th rendered frame: the move step again at the last point.
    void OnUpdate() override;

    const PropItemData* PropData = nullptr;
    BattleDrag* battleDrag = nullptr;
    bool IsFullRange = false;
    BattleRange* Range = nullptr;
    std::vector<Unit*> targets;
    FixVector2 DragPos;

private:
    void Move(engine::Vector2 screen);
    void MoveTo(FixVector2 p);
    void OnEndDragProp(engine::Vector2 screen);
    // The units the item would reach at the point, found on a copy of its slot.
    std::vector<Unit*> Preview(FixVector2 p) const;
    void Outline(std::vector<Unit*> next);

    // The half shown at entry: the own one for an item on the enemy, else the opponent's.
    bool m_ownRegion = false;
    bool m_swipeOff = false;
    std::vector<engine::Subscription> m_handlers;
};
