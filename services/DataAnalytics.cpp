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

void DataAnalytics::AdsStatistic(int32_t id) {
    SdkTrace::Add("DataAnalytics.AdsStatistic(" + std::to_string(id) + ")");
}
void DataAnalytics::GuideExcute(int32_t guide_id, int32_t step) {
    if (guide_id < 1 || !SaveManager::Instance) return;
    std::vector<int32_t>& steps = SaveManager::Instance->m_setting.GstepSave;
    while (steps.size() <= static_cast<size_t>(guide_id)) steps.push_back(0);
    int32_t& reported = steps[static_cast<size_t>(guide_id) - 1];
    if (reported >= step) return;
    events.push_back(base::Format("GuideStep:{0:00}_{1:000}", guide_id, step));
    reported = step;
    m_has_save = true;
    m_save_time = 2;
}

void DataAnalytics::GuidePass(int32_t guide_id) {
    if (!SaveManager::Instance || SaveManager::Instance->m_setting.GidSave >= guide_id) return;
    events.push_back(base::Format("GuidePass:{0:00}", guide_id));
    SaveManager::Instance->m_setting.GidSave = guide_id;
    m_has_save = true;
    m_save_time = 2;
}

void DataAnalytics::Update() {
    m_save_time -= engine::Time::deltaTime();
    if (m_save_time < 0 && m_has_save) {
        m_has_save = false;
        if (SaveManager::Instance) SaveManager::Instance->Save();
    }
}

void DataAnalytics::OnApplicationQuit() {
    if (!m_has_save) return;
    m_has_save = false;
    if (SaveManager::Instance) SaveManager::Instance->Save();
}
