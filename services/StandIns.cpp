// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/FBManager.h"

void FBManager::OnPlayerLoad() { SdkTrace::Add("FBManager.OnPlayerLoad()"); }

void FBManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("FBManager.Login()");
    if (done && m_login_answer) done(*m_login_answer);
}
void FBManager::Logout() { SdkTrace::Add("FBManager.Logout()"); }
void FBManager::LinkImage(const std::string& link, const std::string& title, const std::string& content,
                          const std::string& image, std::function<void(bool)> done) {
    SdkTrace::Add("FBManager.LinkImage(" + link + ", " + title + ", " + content + ", " + image + ")");
    if (done && m_link_answer) done(*m_link_answer);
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
