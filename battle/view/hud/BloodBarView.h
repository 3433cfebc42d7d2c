#pragma once
// A unit's health bar (the battle's `BloodBar`): the green fill shows the life at once, the red
// fill follows it 0.5 s after the last change so a hit shows as a shrinking red strip, and the bar
// hides 3 s after the last change unless always shown; a life of 0 hides it at once. Its timers
// run on scaled time, so they stand still while the game is paused.
#include <cstdint>

#include "battle/sim/setup/UnitView.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"

namespace engine {
class Image;
}

class BloodBarView final : public engine::MonoBehaviour, public BloodBar {
public:
    static constexpr float RedBloodTimeShow = 0.5f;

    BloodBarView() = default;
    BloodBarView(const BloodBarView& other) : engine::MonoBehaviour(other), HiddenTime(other.HiddenTime) {}

    float HiddenTime = 3.0f;

    void Init(bool alwaysShow);
    void UpdateBar(float hp, int32_t maxHp) override;
    void Show() override;
    void Hide() override;
    // One frame of the timers, frame time dt.
    void Advance(float dt);
    bool IsShown() const { return m_isShow; }
    engine::Image* Green() const { return m_green.Get(); }
    engine::Image* Red() const { return m_red.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Image> m_green;
    engine::Ref<engine::Image> m_red;
    float m_beforeBlood = 0;
    float m_beforeBloodMax = 1;
    float m_redBloodTimeLeft = 0;
    bool m_isCountRed = false;
    float m_hiddenTimeLeft = 0;
    bool m_isShow = false;
    bool m_alwaysShow = false;
};
