// The recording operations of the services' stand-ins: each call is one line of the shared trace.
#include <string>

#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"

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
