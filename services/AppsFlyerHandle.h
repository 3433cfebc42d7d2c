#pragma once
// The attribution events' component. It is a component of the loaded scene, not one of the root's
// managers: whoever builds that scene adds it by type name ("AppsFlyerHandle"). So far it holds
// its place and its message of the network manager's tag table (1550, the device's recorded
// events) as an empty operation; its feature fills it in here.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/BoundManager.h"

class AppsFlyerHandle : public BoundManager<AppsFlyerHandle> {
public:
    static constexpr std::string_view kName = "AppsFlyerHandle";
    static std::span<const NetManager::OperationOf<AppsFlyerHandle>> Operations() {
        static const NetManager::OperationOf<AppsFlyerHandle> kOperations[] = {
            {"SC_GetDeviceAfDic", &AppsFlyerHandle::SC_GetDeviceAfDic},
        };
        return kOperations;
    }

    void SC_GetDeviceAfDic(const netconn::Incoming&) {}  // 1550

    // The attribution SDK is not on this platform: each event is kept here, in order, as
    // "name" or "name(key=value,...)" (and one SdkTrace line).
    void AddAppsflyEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
    // Asks the server for the device's recorded events; its feature sends the request.
    void CS_GetDeviceAfDic();
    std::vector<std::string> events;
};
