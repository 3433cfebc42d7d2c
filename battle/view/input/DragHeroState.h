#pragma once
// The hero drag: a finger that went down on the main hero plans its route one cell per move event
// (toward the finger along the axis it is further away on, ties to y) on the battle input's copy
// of the route, so that the battle's road and move points stay as the replay sees them until the
// screen's confirm records the move. Each refused step shows the forbid marker on the cell it
// tried; too few move points give the red tip "Power_Insufficient" at most once per 3 s of the
// game clock. The lift goes to SelectHero with the main hero, where the screen offers confirm and
// cancel; the route survives the drag, so several drags extend one plan. Nothing is recorded.
#include <cstdint>
#include <vector>

#include "battle/view/input/InputStates.h"
#include "engine/Event.h"
#include "engine/Gestures.h"
#include "engine/Vector2.h"

class DragHeroState : public BaseInputState {
public:
    void OnEnter(const StateArgs& args) override;
    void OnExit() override;
    // One step toward the cell under the screen point; a point off the ground does nothing.
    void Move(engine::Vector2 screen);

    // The game clock's second of the last shortage tip.
    int64_t time = 0;

private:
    void Finish(const engine::Gesture& g);
    std::vector<engine::Subscription> m_handlers;
};
