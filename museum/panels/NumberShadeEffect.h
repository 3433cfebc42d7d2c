#pragma once
// The museum's counting number: a component beside a number text that walks the shown value to a
// new one in about `Loops` steps, one step per `Interval` of real time, and hands every value it
// passes to `OnValueChanged` (which writes the text). A jump shows the new value at once, with or
// without telling the handler. Without a handler it never counts.
#include <cstdint>
#include <functional>

#include "engine/Component.h"

class NumberShadeEffect : public engine::MonoBehaviour {
public:
    enum class UpdateMode : int32_t {
        Normal = 0,  // count toward the value
        Direct = 1,  // jump and report
        Silent = 2   // jump without report
    };

    NumberShadeEffect() = default;
    NumberShadeEffect(const NumberShadeEffect&) = default;

    int32_t currValue_ = 0;
    int32_t targetValue_ = 0;
    // The step; a whole difference when it is taken in one step, so kept in 64 bits.
    int64_t unit_ = 0;
    // Real seconds since start-up of the last step, 0 after a new target.
    double lastTime_ = 0;
    // Steps aimed at per target (authored settings may give another; below 1 counts as 1).
    int32_t Loops = 20;
    float Interval = 0.2f;
    std::function<void(int32_t)> OnValueChanged;

    void SetValue(int32_t value, UpdateMode mode = UpdateMode::Normal);
    int32_t Value() const { return targetValue_; }
    void Value(int32_t value) { SetValue(value, UpdateMode::Normal); }

protected:
    void Update() override;
};
