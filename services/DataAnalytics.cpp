#include "services/DataAnalytics.h"

#include <string>

#include "services/ChannelSdks.h"

#include "base/Format.h"
#include "core/SaveManager.h"
#include "engine/Time.h"

void DataAnalytics::Awake() {
    ManagerComponent::Awake();
    if (ResManager::Instance) ResManager::Instance->SetLoadingReports(this);
}

void DataAnalytics::OnDestroy() {
    if (ResManager::Instance) ResManager::Instance->SetLoadingReports(nullptr);
    ManagerComponent::OnDestroy();
}

void DataAnalytics::LoadingPass(int32_t step_1, float step_2) {
    events.push_back(base::Format("Loading:{0:00}_{1:F2}", step_1, step_2));
}

void DataAnalytics::NewAccoutStatistic(LoadingStage state, std::string_view str) {
    if (SaveManager::Instance && SaveManager::Instance->settingData.Time != 0) return;
    events.push_back("newAccount" + std::string(LoadingStageName(state)) + ":" + std::string(str));
}

void DataAnalytics::LoadingTime(bool finished) {
    const double now = engine::Time::realtimeSinceStartup();
    if (!finished) {
        m_start_time = static_cast<float>(now);
        m_start_mark = static_cast<int64_t>(events.size());
        return;
    }
    events.push_back("LoadingTime:" + LoadingTimeBucket(now - m_start_time));
}

std::string DataAnalytics::LoadingTimeBucket(double seconds) {
    // Written so that not a number falls through every comparison to the last bucket.
    if (seconds <= 5) return "0~5";
    for (int upper = 6; upper <= 10; ++upper)
        if (seconds <= upper) return std::to_string(upper - 1) + "~" + std::to_string(upper);
    if (seconds <= 15) return "10~15";
    if (seconds <= 20) return "15~20";
    return ">20";
}

void DataAnalytics::OnNewAccount(std::string_view uid) {
    events.push_back("OnNewAccount:" + std::string(uid));
    SdkTrace::Add("DataAnalytics.OnNewAccount(" + std::string(uid) + ")");
}

void DataAnalytics::AdsStatistic(int32_t id) { SdkTrace::Add("DataAnalytics.AdsStatistic(" + std::to_string(id) + ")"); }
