#include "battle/view/BattleStepper.h"

#include "battle/sim/battle/BattleUpdate.h"
#include "engine/Time.h"

void BattleStepper::Init(BattleUpdate& stepper, Battle* own, Battle* opponent) {
    stepper.Init(own, opponent, [] { return engine::Time::realtimeSinceStartup(); });
    m_stepper = &stepper;
    m_life = stepper.Life();
}

BattleUpdate* BattleStepper::Stepper() const { return m_life.expired() ? nullptr : m_stepper; }

void BattleStepper::Update() {
    // The engine's delta is already limited by its maximum delta and then scaled.
    if (BattleUpdate* stepper = Stepper())
        stepper->Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}
