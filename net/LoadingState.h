#pragma once
// The start-up machine's state as managers see it, apart from the loading panel's controller
// (managers never include a panel's header): the current stage, the driver that moves it on,
// and the address of a server jump kept through the one restart that the jump orders.
#include <cstdint>
#include <string>

#include "core/LoadingStage.h"

// The loading panel's controller implements it and installs itself while it lives.
class LoadingStageDriver {
public:
    virtual ~LoadingStageDriver() = default;
    // Leaves the current stage for `next` and starts its work.
    virtual void NextStage(LoadingStage next) = 0;
};

struct LoadingState {
    static inline LoadingStage m_current_stage = LoadingStage::Begin;
    static inline LoadingStageDriver* Driver = nullptr;
    // The version-check address a server jump moves to; the restart that follows the jump clears
    // the check address, so the jump's target is kept here and taken once at the next check.
    static inline std::string KeptJumpUrl;

    static void Next(LoadingStage next) {
        if (Driver) Driver->NextStage(next);
    }
};
