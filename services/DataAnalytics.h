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

    std::vector<std::string> events;

protected:
    void Awake() override;
    void OnDestroy() override;
};
