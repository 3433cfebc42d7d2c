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

protected:
    void Awake() override;
    void OnDestroy() override;
};
