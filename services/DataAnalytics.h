#pragma once
// The analytics wrapper. The game analytics service is an inert stand-in: every design event is
// kept in `events`, in order, so tests and the developer console can read what was sent. While it
// lives it is the resource manager's road for the hot update's reports.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ManagerComponent.h"
#include "core/ResManager.h"

class DataAnalytics : public ManagerComponent<DataAnalytics>, public LoadingReports {
public:
    // "Loading:{0:00}_{1}": the stage in two digits, the progress with two decimals.
    void LoadingPass(int32_t step_1, float step_2) override;
    // Only for a new account (no time in the account-time save yet): "newAccount" + the stage's
    // name + ":" + str.
    void NewAccoutStatistic(LoadingStage state, std::string_view str) override;
    // false: remembers the real time since start as the loading's start (no event); true:
    // "LoadingTime:" + the bucket of the seconds since that start.
    void LoadingTime(bool finished) override;
    // "0~5", "5~6" ... "9~10", "10~15", "15~20", ">20" (an upper bound belongs to its bucket;
    // not a number is ">20").
    static std::string LoadingTimeBucket(double seconds);
    // A new account's user id (as text): "OnNewAccount:" + uid.
    void OnNewAccount(std::string_view uid);
    // "GuideStep:{0:00}_{1:000}" once per guide and step, in ascending steps: only a step above the
    // highest one stored for the guide (the settings' GstepSave, entry guide - 1) is sent and stored.
    // A guide id below 1 has no entry and sends nothing.
    void GuideExcute(int32_t guide_id, int32_t step);
    // "GuidePass:{0:00}" only for a guide id above the settings' GidSave, which it becomes.
    void GuidePass(int32_t guide_id);

    // ---- stand-ins until the advert reports land ----
    // The advert reports by id; so far one line of the stand-ins' trace,
    // "DataAnalytics.AdsStatistic(id)".
    void AdsStatistic(int32_t id);

    std::vector<std::string> events;
    // Real time since start at which the loading began.
    float m_start_time = 0;
    // Where in `events` the last start mark fell (the number of events before it), so that its
    // order among the funnel steps can be read; -1 before the first.
    int64_t m_start_mark = -1;

    // The settings hold guide reports not written yet; they are written once m_save_time (set to 2
    // by each report, lowered by every frame's time) is below 0, or at quit.
    bool m_has_save = false;
    float m_save_time = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};
