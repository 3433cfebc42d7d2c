// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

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
