#pragma once
// The workers of the player. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"
#include "player/PlayerSystem.h"
#include "player/WorkingModel.h"
#include "services/ChannelSdks.h"

class WorkerSysten : public ManagerComponent<WorkerSysten> {
public:
    // ---- stand-ins the item manager calls; the workers' feature fills them ----
    // Hires workers (the worker book item); one line of the stand-ins' trace,
    // "WorkerSysten.AddWorker(<count>)".
    void AddWorker(int32_t count) { SdkTrace::Add("WorkerSysten.AddWorker(" + std::to_string(count) + ")"); }
    // The first running job of the tech (or battle item) id in the player's jobs, or none.
    WorkingModel* GetWorkingTech(int32_t type) {
        PlayerModel* player = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
        if (!player) return nullptr;
        for (WorkingModel& job : player->m_wokers)
            if (job.m_tech_prop_type == type) return &job;
        return nullptr;
    }
};
