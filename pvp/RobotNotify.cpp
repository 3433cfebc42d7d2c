/*
 * Gathers unscaled frame time and, every kStepSeconds, moves `index` on, disabling itself past the
 * list's end.
 */
#include "pvp/RobotNotify.h"

#include "engine/Time.h"

void RobotNotify::Update() {
    if (BattleNotifyList.empty()) return;
    time += engine::Time::unscaledDeltaTime();
    if (time < kStepSeconds) return;
    time = 0;
    ++index;
    if (index >= static_cast<int32_t>(BattleNotifyList.size())) SetEnabled(false);
}
