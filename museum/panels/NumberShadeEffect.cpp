#include "museum/panels/NumberShadeEffect.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Time.h"

void NumberShadeEffect::SetValue(int32_t value, UpdateMode mode) {
    if (mode != UpdateMode::Normal) {
        currValue_ = targetValue_ = value;
        if (mode == UpdateMode::Direct && OnValueChanged) OnValueChanged(value);
        return;
    }
    targetValue_ = value;
    if (value == currValue_) return;
    // Both ends are 32-bit: their difference needs 33 bits.
    const int64_t difference = static_cast<int64_t>(value) - currValue_;
    const int64_t steps = std::min<int64_t>(std::llabs(difference), std::max(Loops, 1));
    unit_ = difference / steps;
    lastTime_ = 0;
}

void NumberShadeEffect::Update() {
    if (currValue_ == targetValue_ || !OnValueChanged) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (now - lastTime_ < Interval) return;
    const int64_t next = static_cast<int64_t>(currValue_) + unit_;
    currValue_ = static_cast<int32_t>(unit_ >= 1 ? std::min<int64_t>(next, targetValue_)
                                                 : std::max<int64_t>(next, targetValue_));
    lastTime_ = now;
    OnValueChanged(currValue_);
}
