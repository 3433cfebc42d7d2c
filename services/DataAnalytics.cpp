#include "services/DataAnalytics.h"

#include "base/Format.h"
#include "core/SaveManager.h"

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
