// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"

void GPManager::OnPlayerLoad() { SdkTrace::Add("GPManager.OnPlayerLoad()"); }
void GCManager::OnPlayerLoad() { SdkTrace::Add("GCManager.OnPlayerLoad()"); }

void PlatformServiceManager::SetScore(int64_t score) {
    SdkTrace::Add("PlatformServiceManager.SetScore(" + std::to_string(score) + ")");
}

void PlatformServiceManager::SetAchi(const std::string& achiId, int32_t value) {
    SdkTrace::Add("PlatformServiceManager.SetAchi(" + achiId + ", " + std::to_string(value) + ")");
}

void GPManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("GPManager.Login()");
    if (done && m_login_answer) done(*m_login_answer);
}
void GPManager::Logout() { SdkTrace::Add("GPManager.Logout()"); }
void GCManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("GCManager.Login()");
    if (done && m_login_answer) done(*m_login_answer);
}

void AppsFlyerHandle::AddAppsflyEvent(const std::string& name,
                                      const std::vector<std::pair<std::string, std::string>>& values) {
    std::string line = name;
    if (!values.empty()) {
        line += "(";
        for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i].first + "=" + values[i].second;
        line += ")";
    }
    SdkTrace::Add("AppsFlyer.trackEvent(" + line + ")");
    events.push_back(std::move(line));
}
void AppsFlyerHandle::CS_GetDeviceAfDic() { SdkTrace::Add("AppsFlyerHandle.CS_GetDeviceAfDic()"); }
