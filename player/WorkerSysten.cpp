/*
 * Carries upgrade jobs from start to end over two lists in the loaded player model: the hired
 * worker ids and the running jobs. Whether a worker is busy is stored nowhere but worked out from
 * the jobs' worker lists, so erasing a job frees its workers. The early finish and the advert cut
 * leave a job in the list and only shorten its length; UpdateWorker then finds it over and ends
 * it. Listeners are told after a list has changed, so they see the new state.
 */
#include "player/WorkerSysten.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/PropSystem.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "net/NetManager.h"
#include "net/login/LoadingStageMachine.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/meta/energy.h"
#include "services/DataAnalytics.h"

namespace {

constexpr int32_t kCrystal = 1;

using accessors::LoadedPlayer;

const char* KindName(EnumAdsCdDownType type) {
    switch (type) {
        case EnumAdsCdDownType::none: return "none";
        case EnumAdsCdDownType::prop: return "prop";
        case EnumAdsCdDownType::tech: return "tech";
        case EnumAdsCdDownType::aiTime: return "aiTime";
    }
    return "";
}

// Pays `price` crystals when the player holds them.
int32_t PayCrystals(std::optional<int32_t> price) {
    // An empty price means that none could be worked out, which is not the same as a price of 0:
    // that one passes the count check and is reported as spent without using an item.
    if (!price) return WorkerSysten::kFinishRefused;
    if (!ItemSystem::Instance || ItemSystem::Instance->GetItemCount(kCrystal) < *price)
        return WorkerSysten::kFinishTooFewCrystals;
    if (*price > 0) ItemSystem::Instance->UseItem(kCrystal, *price, false);
    return WorkerSysten::kFinishSpent;
}

}  // namespace

int32_t WorkerSysten::m_total_worker() const {
    const PlayerModel* player = LoadedPlayer();
    return player ? static_cast<int32_t>(player->m_worker_list.size()) : 0;
}

int32_t WorkerSysten::m_working_worker() const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    size_t working = 0;
    for (const WorkingModel& job : player->m_wokers) working += job.m_workers.size();
    return static_cast<int32_t>(working);
}

bool WorkerSysten::HasFreeWorkers(int32_t count) const { return m_total_worker() - m_working_worker() >= count; }

std::vector<int32_t> WorkerSysten::GetFreeWorkers(int32_t count) const {
    std::vector<int32_t> free;
    const PlayerModel* player = LoadedPlayer();
    if (!player) return free;
    // Collected over all jobs first, since a worker is free only when no job lists it.
    std::vector<int32_t> busy;
    for (const WorkingModel& job : player->m_wokers)
        for (int32_t id : job.m_workers) {
            if (std::find(busy.begin(), busy.end(), id) != busy.end())
                base::LogInfo("有重复的工人在工作:" + std::to_string(id));
            busy.push_back(id);
        }
    for (int32_t id : player->m_worker_list) {
        if (std::find(busy.begin(), busy.end(), id) != busy.end()) continue;
        free.push_back(id);
        // A count below 1 never matches, so every free worker is taken.
        if (static_cast<int32_t>(free.size()) == count) break;
    }
    return free;
}

void WorkerSysten::AddWorker(int32_t count) {
    PlayerModel* player = LoadedPlayer();
    if (!player || count < 1 || !ResManager::Config) return;
    for (int32_t i = 0; i < count; ++i) {
        // Each pass searches the table from the top again. With rows 1, 2, 3 and worker 1 hired, a
        // count of 2 hires 2 and then 3; once all rows are hired, the remaining passes change
        // nothing.
        for (const table::WorkerDefine& row : ResManager::Config->Worker) {
            auto& hired = player->m_worker_list;
            if (std::find(hired.begin(), hired.end(), row.id) != hired.end()) continue;
            hired.push_back(row.id);
            on_worker_change.Raise();
            break;
        }
    }
}

void WorkerSysten::StartWorkByTech(int32_t type, int32_t upgrade_time, int32_t worker_count) {
    if (!LoadedPlayer()) return;
    WorkingModel job;
    job.m_start_time = GameTime::GameSystemTime();
    job.m_upgrade_time = upgrade_time;
    job.m_tech_prop_type = type;
    // Picked before the job enters the list, while its own workers still count as free. A
    // worker_count below 1 takes every free worker.
    job.m_workers = GetFreeWorkers(worker_count);
    // Copied out because the job is moved away before the request needs its start.
    const int32_t start = job.m_start_time;
    OnWorkerStartWork(std::move(job));
    if (TechSystem::Instance) TechSystem::Instance->CSUpgradeTech(type, start);
}

WorkingModel WorkerSysten::StartWorkByProp(int32_t, int32_t, int32_t) { return {}; }

WorkingModel* WorkerSysten::GetWorkingTech(int32_t type) {
    // Casting const away is allowed here: the job belongs to the player model, which LoadedPlayer
    // also hands out for writing.
    return const_cast<WorkingModel*>(std::as_const(*this).GetWorkingTech(type));
}

const WorkingModel* WorkerSysten::GetWorkingTech(int32_t type) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return nullptr;
    for (const WorkingModel& job : player->m_wokers)
        if (job.m_tech_prop_type == type) return &job;
    return nullptr;
}

int32_t WorkerSysten::GetWorkForId(int32_t worker_id) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    for (const WorkingModel& job : player->m_wokers)
        if (std::find(job.m_workers.begin(), job.m_workers.end(), worker_id) != job.m_workers.end())
            return job.m_tech_prop_type;
    return 0;
}

void WorkerSysten::OnWorkerStartWork(WorkingModel job) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    player->m_wokers.push_back(std::move(job));
    on_worker_change.Raise();
}

void WorkerSysten::OnWorkerFinishWork(const WorkingModel& job) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    auto& jobs = player->m_wokers;
    // Equality covers start, length, type and workers, so a copy taken before the job's length was
    // changed no longer matches; then nothing is removed and no event is raised.
    auto it = std::find(jobs.begin(), jobs.end(), job);
    if (it == jobs.end()) return;
    jobs.erase(it);
    on_worker_change.Raise();
}

// Only pays; the running job is neither looked up nor shortened here.
int32_t WorkerSysten::FinishNowTech(int32_t gemStone) { return PayCrystals(Common::TryGemStoneCostCrystal(gemStone)); }

int32_t WorkerSysten::FinishNowProp(int32_t id) {
    (void)id;
    return kFinishSpent;
}

int32_t WorkerSysten::FinishTechNowByTime(int32_t type) {
    WorkingModel* job = GetWorkingTech(type);
    if (!job || !job->IsTech()) return kFinishRefused;
    // Read once, so that the price and the new length below refer to the same second.
    const int32_t now = GameTime::GameSystemTime();
    const int32_t paid = PayCrystals(Common::TryTimeToCrystal(job->LeftUpgradeTime(now), 1));
    // Leaves before the server is told or the job is touched, so a failed payment changes nothing.
    if (paid != kFinishSpent) return paid;
    if (TechSystem::Instance) TechSystem::Instance->CSUpgradeTechNow(type);
    // The paying above may have run listeners; the job is looked up again.
    if (WorkingModel* still = GetWorkingTech(type)) {
        // A length equal to the elapsed time leaves exactly 0: started at 1000 and finished at
        // 1040, the length becomes 40, and 1000 + 40 - 1040 is 0.
        const int64_t length = int64_t{now} - still->m_start_time;
        still->m_upgrade_time = static_cast<int32_t>(std::clamp<int64_t>(length, INT32_MIN, INT32_MAX));
    }
    return kFinishSpent;
}

void WorkerSysten::CS_ReduceWorkerCD(int32_t id, EnumAdsCdDownType type) {
    const table::CommonDefine* common = ResManager::Config ? ResManager::Config->GetCommon() : nullptr;
    // Without the common row the cut is 0 and no statistic is sent, but the request still goes out
    // and the count still rises.
    const int32_t cut = common ? common->ADReduceTime : 0;
    base::LogInfo("typeid" + std::to_string(id) + "type" + KindName(type) + "配置减少时间为" + std::to_string(cut));
    if (type != EnumAdsCdDownType::tech && type != EnumAdsCdDownType::prop) return;
    PlayerModel* player = LoadedPlayer();
    WorkingModel* job = type == EnumAdsCdDownType::tech ? GetWorkingTech(id) : GetWorkingProp(id);
    if (!player || !job) {
        base::LogWarning("CS_ReduceWorkerCD: no running job of " + std::to_string(id));
        return;
    }
    const bool prop = type == EnumAdsCdDownType::prop;
    if (prop) base::LogInfo("left " + std::to_string(job->LeftUpgradeTime()));
    // The length may drop below 0, as with 20 - 30 = -10. LeftUpgradeTime holds the rest at 0, so
    // UpdateWorker sees such a job as over.
    job->m_upgrade_time =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{job->m_upgrade_time} - cut, INT32_MIN, INT32_MAX));
    if (prop) base::LogInfo("left " + std::to_string(job->LeftUpgradeTime()));
    const bool stillRunning = job->m_upgrade_time > 0;

    SprotoType::AdsReduceTime::request request;
    request.typeid_(static_cast<int64_t>(type));
    request.id(id);
    if (NetManager::Instance) NetManager::Instance->Send(request);
    const int32_t before = player->m_ads_limit;
    player->m_ads_limit = before < INT32_MAX ? before + 1 : before;
    // Compares the count from before this advert: with a limit of 5, the fifth advert (before = 4)
    // is still reported and the sixth is not.
    if (stillRunning && common && before < common->ADTimesLimit && DataAnalytics::Instance)
        DataAnalytics::Instance->AdsStatistic(1);
}

void WorkerSysten::UpdateWorker() {
    if (LoadingStageMachine::CurrentStage() != LoadingStage::Finished) return;
    if (BattleSystem::Instance && BattleSystem::Instance->m_stage != BattleSystem::BattleStage::UnBattle) return;
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    const int32_t now = GameTime::GameSystemTime();
    for (const WorkingModel& candidate : player->m_wokers) {
        // Jobs with a type of 0 or less are passed over however long they have run, so they do not
        // hold up the jobs behind them.
        if (candidate.LeftUpgradeTime(now) >= 1 || candidate.m_tech_prop_type <= 0) continue;
        // A copy: ending the job removes it from the list.
        const WorkingModel job = candidate;
        // Ended before the upgrade is completed, so the completion handler already finds the
        // workers free.
        OnWorkerFinishWork(job);
        if (job.IsTech()) {
            if (TechSystem::Instance) TechSystem::Instance->OnFinishUpgradeTech(job.m_tech_prop_type);
        } else if (PropSystem::Instance) {
            PropSystem::Instance->OnFinishUpgradeProp(job.m_tech_prop_type);
        }
        // Leaving is required: the erase has invalidated the loop's iterators. Other jobs that are
        // over wait for later frames.
        return;
    }
}
