/*
 * Filters attribution events and passes the admitted ones on to the game server, the log and the
 * attribution SDK. AddAppsflyEvent decides with the help of DeviceAFDic, and
 * AddAppsFlyerEventToServer reports without any check, so callers that want the filter must use
 * the former. The server's reply adds names to the same map, which blocks once-only events
 * reported in an earlier run.
 */
#include "services/AppsFlyerHandle.h"

#include <array>
#include <string>

#include "core/Debuger.h"
#include "core/Setting.h"
#include "engine/SystemInfo.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "player/Accessors.h"
#include "protocol/meta/sdk.h"
#include "services/ChannelSdks.h"
#include "services/sdk/SdkService.h"

namespace {

constexpr std::string_view kLevelEvent = "af_level_achieved";

analytics::AppsFlyerSdk& Sdk() { return SdkService<analytics::AppsFlyerSdk>::Get(); }

const std::string& DeviceId() { return engine::SystemInfo::Current().deviceUniqueIdentifier; }

}  // namespace

void AppsFlyerHandle::Start() {
    // Kept through scene loads: a restart's scene finds this object again and starts nothing.
    if (m_started) return;
    m_started = true;
    Init();
}

void AppsFlyerHandle::Init() { channelsdk::InitAttribution(static_cast<int32_t>(Setting::ChannelType), true); }

// Compares whole names, case included; a name not listed here is treated as once-only or as the
// level event.
bool AppsFlyerHandle::Repeatable(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kRepeatable = {
        "af_login",          "af_purchase",        "af_open_charge",     "af_summon_gods_I",
        "af_summon_gods_II", "af_purchase_silver", "af_purchase_energy", "af_clear_stage"};
    for (std::string_view r : kRepeatable)
        if (r == name) return true;
    return false;
}

void AppsFlyerHandle::AddAppsflyEvent(const std::string& name, const analytics::TextMap& values) {
    if (!Repeatable(name)) {
        auto held = DeviceAFDic.find(name);
        if (held != DeviceAFDic.end()) {
            if (name != kLevelEvent) return;
            const int64_t level = accessors::MuseumLevel();
            if (level <= held->second) return;
            // Stored before the report, because CS_SetDeviceAFEvent reads its value from the map.
            // With 5 held, another event at level 5 is dropped, while level 6 is stored and sent
            // as "6".
            held->second = static_cast<int32_t>(level);
        } else {
            DeviceAFDic.emplace(name, 1);
        }
    }
    AddAppsFlyerEventToServer(name, values);
}

void AppsFlyerHandle::AddAppsFlyerEventToServer(const std::string& name, const analytics::TextMap& values) {
    // Without a connection only this step is skipped; the event is still logged, listed and given
    // to the SDK.
    CS_SetDeviceAFEvent(name);
    Debuger::Log("AppsFlyerEvent:" + name);
    std::string line = name;
    if (!values.empty()) line += "(" + analytics::MapText(values) + ")";
    events.push_back(std::move(line));
    Sdk().trackRichEvent(name, values.empty() ? analytics::TextMap{{name, "1"}} : values);
}

void AppsFlyerHandle::CS_SetDeviceAFEvent(const std::string& name) {
    if (!NetManager::Instance) return;
    auto held = DeviceAFDic.find(name);
    SprotoType::SetAppsFlyerEvent::request request(
        {.device = DeviceId(), .key = name, .val = held == DeviceAFDic.end() ? "1" : std::to_string(held->second)});
    NetManager::Instance->Send(request);
}

void AppsFlyerHandle::CS_GetDeviceAfDic() {
    // Traced before the connection check, so the trace shows the attempt even when nothing is
    // sent.
    SdkTrace::Add("AppsFlyerHandle.CS_GetDeviceAfDic()");
    if (!NetManager::Instance) return;
    NetManager::Instance->Send(SprotoType::GetAppsFlyerEvents::request({.device = DeviceId()}));
}

void AppsFlyerHandle::SC_GetDeviceAfDic(const SprotoType::GetAppsFlyerEvents::response& reply) {
    Debuger::Log("服务器返回信息：AFdic");
    if (!reply.HasEvents()) {
        Debuger::Log("没有AF信息");
        return;
    }
    for (const auto& [key, entry] : reply.events()) {
        // A missing entry counts as 0, but its name still enters the map, and being there is
        // enough to stop a once-only event.
        const int64_t val = entry ? entry->val() : 0;
        Debuger::Log(key + ":" + std::to_string(val));
        // The low 32 bits, as the map holds them.
        DeviceAFDic.try_emplace(key, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(val))));
    }
}

void AppsFlyerHandle::OnTokenReceived(std::string_view token) { Sdk().updateServerUninstallToken(token); }
