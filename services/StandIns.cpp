// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"

void FBManager::OnPlayerLoad() { SdkTrace::Add("FBManager.OnPlayerLoad()"); }
void GPManager::OnPlayerLoad() { SdkTrace::Add("GPManager.OnPlayerLoad()"); }
void GCManager::OnPlayerLoad() { SdkTrace::Add("GCManager.OnPlayerLoad()"); }

void PlatformServiceManager::SetScore(int64_t score) {
    SdkTrace::Add("PlatformServiceManager.SetScore(" + std::to_string(score) + ")");
}

void AppsFlyerHandle::AddAppsflyEvent(const std::string& name,
                                      const std::vector<std::pair<std::string, std::string>>& values) {
    std::string line = name;
    if (!values.empty()) {
        line += "(";
        for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i].first + "=" + values[i].second;
        line += ")";
    }
    events.push_back(line);
    SdkTrace::Add("AppsFlyerHandle.AddAppsflyEvent(" + line + ")");
}
