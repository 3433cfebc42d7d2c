#pragma once
// The worker manager: the player's workers and the running upgrade jobs (both in the loaded
// player model, both empty at every load), the free-worker queries, the start of a tech job, the
// per-frame end of jobs whose time is over, the advert time cut and the crystal payments for an
// early finish. Jobs end only in its per-frame check, at most one a frame, once the start-up has
// finished and while no battle runs.
#include <cstdint>
#include <vector>

#include "core/ManagerComponent.h"
#include "engine/Event.h"
#include "player/WorkingModel.h"

// What an advert cuts the time of.
enum class EnumAdsCdDownType : int32_t { none = 0, prop = 1, tech = 2, aiTime = 3 };

class WorkerSysten : public ManagerComponent<WorkerSysten> {
public:
    // Raised when a worker is hired, a job starts and a job ends.
    engine::Event<> on_worker_change;

    // Hired workers; workers assigned over all jobs (a worker in two jobs counts twice).
    int32_t m_total_worker() const;
    int32_t m_working_worker() const;
    bool HasFreeWorkers(int32_t count) const;
    // Free worker ids in hiring order, at most `count` of them; every free one for a count below
    // 1. Fewer free workers give a shorter list.
    std::vector<int32_t> GetFreeWorkers(int32_t count) const;
    // Hires `count` workers, each the first row of the worker table not yet hired (none once all
    // are), raising on_worker_change for each one hired.
    void AddWorker(int32_t count);

    // A tech job from now with the free workers it can get (fewer than asked, or none, never
    // block it), then the upgrade request (103) with its start.
    void StartWorkByTech(int32_t type, int32_t upgrade_time, int32_t worker_count);
    // Battle-item upgrades run no job: a new empty model that nobody keeps, nothing sent.
    WorkingModel StartWorkByProp(int32_t propid, int32_t upgrade_time, int32_t worker_count);
    // The first job of that type (both compare the same field), nullptr when none runs. The
    // pointer lasts until the job list changes.
    WorkingModel* GetWorkingTech(int32_t type);
    WorkingModel* GetWorkingProp(int32_t id) { return GetWorkingTech(id); }
    const WorkingModel* GetWorkingTech(int32_t type) const;
    // The type of the first job the worker is in, 0 for a free worker.
    int32_t GetWorkForId(int32_t worker_id) const;
    void OnWorkerStartWork(WorkingModel job);
    // Removes the first job equal to `job`.
    void OnWorkerFinishWork(const WorkingModel& job);

    // Results of the early finishes.
    static constexpr int32_t kFinishSpent = 0;
    static constexpr int32_t kFinishRefused = 1;  // no price the script can give, or no such job
    static constexpr int32_t kFinishTooFewCrystals = 2;
    // Spends the crystal price of `gemStone` gem stones; too few crystals spend nothing.
    int32_t FinishNowTech(int32_t gemStone);
    int32_t FinishNowProp(int32_t id);
    // The job icon's finish-now: spends the crystal price of the job's time left
    // (Common::TimeToCrystal(left, 1)), tells the server (UpgradeTechNow, 111) and leaves the job
    // no time, so that it ends at the next frame that may end jobs. Too few crystals spend nothing.
    int32_t FinishTechNowByTime(int32_t type);

    // The advert time cut of the job of `id` (no flow of the client calls it): ADReduceTime
    // seconds off a tech or battle-item job, AdsReduceTime (300) sent and the day's advert count
    // raised. A kind without a job, or without a running job of that id, changes and sends nothing.
    void CS_ReduceWorkerCD(int32_t id, EnumAdsCdDownType type);

    // The per-frame job check: the first job whose time is over ends (list order).
    void UpdateWorker();

protected:
    void Update() override { UpdateWorker(); }
};
