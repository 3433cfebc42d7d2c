#pragma once
// Stands in for the loading panel's controller on "UIRoot/SortedPanel/Loading" until the start-up
// stage machine is built: StartLoading is recorded and moves the machine from Begin to its first
// stage, where it waits (nothing runs the stages' work yet). It also answers the application
// root's stage hooks (read, and set back to Begin by a restart).
#include <cstdint>

#include "core/GameApp.h"
#include "core/LoadingStage.h"
#include "engine/Component.h"

class LoadingStandIn : public engine::MonoBehaviour, public GameAppLoading {
public:
    static inline LoadingStage m_current_stage = LoadingStage::Begin;
    // How often StartLoading ran since the program started.
    static inline int32_t s_startCount = 0;

    void StartLoading() override;
    // Installs the root's stage hooks over m_current_stage.
    static void InstallHooks();
};
