#pragma once
// The ad SDK as a test scripts it: both slot sets kept, the starts recorded, readiness set by the
// test, the videos asked for kept, and the events raised to each set's handler.
#include <string>
#include <vector>

#include "services/ads/AdSdk.h"
#include "services/sdk/SdkService.h"

namespace adstest {

class AdSdkDouble final : public ads::AdSdk {
public:
    void SetHandler(ads::SlotSet set, ads::AdEvent event, ads::AdHandler handler) override {
        ++registrations[static_cast<size_t>(set)];
        slots.Set(set, event, std::move(handler));
    }
    void Start(int32_t zone) override { starts.push_back(zone); }
    bool IsRewardVideoReady() override {
        ++polls;
        return ready;
    }
    void ShowRewardVideo(const std::string& customId) override { shown.push_back(customId); }

    void Raise(ads::AdEvent event, const ads::AdReport& report = {false, "p1", "m"}) { slots.Raise(event, report); }

    ads::AdSlots slots;
    int registrations[2] = {0, 0};
    std::vector<int32_t> starts;
    std::vector<std::string> shown;
    bool ready = false;
    int polls = 0;
    SdkService<ads::AdSdk>::Install use{*this};
};

}  // namespace adstest
