// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

#include "services/ChannelSdks.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/PlatformServiceManager.h"

// The three player-load steps only leave a trace line here: they read no saved flag and start no
// sign-in.
void FBManager::OnPlayerLoad() { SdkTrace::Add("FBManager.OnPlayerLoad()"); }
void GPManager::OnPlayerLoad() { SdkTrace::Add("GPManager.OnPlayerLoad()"); }
void GCManager::OnPlayerLoad() { SdkTrace::Add("GCManager.OnPlayerLoad()"); }

// The score is written in decimal, so 120 gives "PlatformServiceManager.SetScore(120)".
void PlatformServiceManager::SetScore(int64_t score) {
    SdkTrace::Add("PlatformServiceManager.SetScore(" + std::to_string(score) + ")");
}

void PlatformServiceManager::SetAchi(const std::string& achiId, int32_t value) {
    SdkTrace::Add("PlatformServiceManager.SetAchi(" + achiId + ", " + std::to_string(value) + ")");
}

void FBManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("FBManager.Login()");
    // The callback runs inside the call, and only when an answer has been set. With none set it is
    // never called, which leaves the sign-in unanswered.
    if (done && m_login_answer) done(*m_login_answer);
}
void FBManager::Logout() { SdkTrace::Add("FBManager.Logout()"); }
void FBManager::LinkImage(const std::string& link, const std::string& title, const std::string& content,
                          const std::string& image, std::function<void(bool)> done) {
    SdkTrace::Add("FBManager.LinkImage(" + link + ", " + title + ", " + content + ", " + image + ")");
    // Link sharing has its own answer, separate from the log-in's, so the two can be set to
    // differ.
    if (done && m_link_answer) done(*m_link_answer);
}
void GPManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("GPManager.Login()");
    // The trace line is written first, so lines added by the callback follow the log-in's own.
    if (done && m_login_answer) done(*m_login_answer);
}
void GPManager::Logout() { SdkTrace::Add("GPManager.Logout()"); }
void GCManager::Login(std::function<void(bool)> done) {
    SdkTrace::Add("GCManager.Login()");
    if (done && m_login_answer) done(*m_login_answer);
}
