#pragma once
// The engine side of a shown battle's stepper: a component on the battle's root object that, each
// engine frame, hands the facade's fixed-step stepper (BattleRun::Stepper, the sides'
// Battle::Stepper) the engine's frame time (limited by the maximum delta, then scaled) and the
// unscaled one. It is the only driver of a shown battle: nothing else steps the sides, and
// nothing here catches (Battle::InnerUpdate does). It stops by itself when the stepper goes with
// its run, and runs no frame while the stepper is switched off (the battle's end).
#include <memory>

#include "engine/Component.h"

class Battle;
class BattleUpdate;

class BattleStepper : public engine::MonoBehaviour {
public:
    BattleStepper() = default;
    BattleStepper(const BattleStepper&) = default;

    // Drives `stepper` over the own side and the opponent's (or none) from the next engine
    // frame; the stepper's debug timing reads the engine's real clock.
    void Init(BattleUpdate& stepper, Battle* own, Battle* opponent);
    // The stepper driven, or none (not initialised, or gone with its run).
    BattleUpdate* Stepper() const;

protected:
    void Update() override;

private:
    BattleUpdate* m_stepper = nullptr;
    std::weak_ptr<const int> m_life;
};
