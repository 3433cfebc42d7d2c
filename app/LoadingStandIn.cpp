/*
 * Keeps the loading stage in one static, which StartLoading moves on to ServerConf and the
 * application root reads and sets through hooks.
 */
#include "app/LoadingStandIn.h"

#include "engine/Debug.h"

void LoadingStandIn::StartLoading() {
    ++s_startCount;
    m_current_stage = LoadingStage::Begin;
    engine::Debug::Log("loading: started");
    m_current_stage = LoadingStage::ServerConf;
}

void LoadingStandIn::InstallHooks() {
    auto& hooks = GameApp::Hooks();
    hooks.stage = [] { return m_current_stage; };
    hooks.setStage = [](LoadingStage stage) { m_current_stage = stage; };
}
