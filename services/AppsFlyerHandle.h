#pragma once
// The attribution events of the publisher channels. It is a component of the loaded scene, not
// one of the root's managers: the game scene's build adds it by type name ("AppsFlyerHandle"),
// once per process. It decides whether an event is reported (repeatable, level and once-only
// names), records it on the game server per device (1551), and hands it to the attribution SDK
// (analytics::AppsFlyerSdk). On channels 10 and 11 the server's record of the device (1550)
// fills the map at each log-in stage, so a once-only event is reported once per device rather
// than once per run.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/AppsFlyerHandleHandlers.h"
#include "services/analytics/AnalyticsServices.h"

class AppsFlyerHandle : public BoundManager<AppsFlyerHandle, netdispatch::AppsFlyerHandleHandlers> {
public:
    // The SDK's set-up of channels 8 to 11, with the conversion-data request; nothing elsewhere.
    void Init();
    // Admits the event by its name's class, then reports it. An empty parameter list is no map:
    // the SDK gets name -> "1".
    void AddAppsflyEvent(const std::string& name, const analytics::TextMap& values = {});
    // Records the event on the server, logs "AppsFlyerEvent:" + name, tracks the rich event.
    void AddAppsFlyerEventToServer(const std::string& name, const analytics::TextMap& values = {});
    // 1551 for this device: the map's value of the name, or "1" when it holds none. Without a
    // connection nothing is sent.
    void CS_SetDeviceAFEvent(const std::string& name);
    // 1550: asks for this device's record.
    void CS_GetDeviceAfDic();
    // The record merged into the map: a name it already holds keeps its value.
    void SC_GetDeviceAfDic(const SprotoType::GetAppsFlyerEvents::response& reply) override;
    // The push token becomes the SDK's uninstall-tracking token.
    void OnTokenReceived(std::string_view token);

    // "af_login" ... "af_clear_stage": reported every time and never kept in the map.
    static bool Repeatable(std::string_view name);

    // Event name -> 1 once reported; for "af_level_achieved" the account level last reported.
    std::map<std::string, int32_t, std::less<>> DeviceAFDic;
    // What was tracked, in order, as "name" or "name(key=value,...)" (the parameters given).
    std::vector<std::string> events;

protected:
    void Start() override;

private:
    bool m_started = false;
};
