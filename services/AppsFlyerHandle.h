#pragma once
// The attribution events' component. It is a component of the loaded scene, not one of the root's
// managers: whoever builds that scene adds it by type name ("AppsFlyerHandle"). So far it holds its
// place and its incoming message (1550, the device's recorded events) as the empty default of its
// generated handler set; its feature fills it in here.
#include <string>
#include <utility>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/AppsFlyerHandleHandlers.h"

class AppsFlyerHandle : public BoundManager<AppsFlyerHandle, netdispatch::AppsFlyerHandleHandlers> {
public:
    // The attribution SDK is not on this platform: each event is kept here, in order, as
    // "name" or "name(key=value,...)" (and one SdkTrace line).
    void AddAppsflyEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
    // Asks the server for the device's recorded events; its feature sends the request.
    void CS_GetDeviceAfDic();
    std::vector<std::string> events;
};
