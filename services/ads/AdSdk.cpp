/*
 * Supplies one process-wide AdSdk that traces Start and ShowRewardVideo, drops handlers unstored
 * and answers false for readiness without a trace line, so no ad event ever comes from it.
 */
#include "services/ads/AdSdk.h"

#include "services/sdk/SdkService.h"

namespace ads {
namespace {

class RecordingAdSdk final : public AdSdk {
public:
    void SetHandler(SlotSet, AdEvent, AdHandler) override {}
    void Start(int32_t zone) override { sdk::SdkCall("AdSdk.Start", {std::to_string(zone)}); }
    bool IsRewardVideoReady() override { return false; }
    void ShowRewardVideo(const std::string& customId) override { sdk::SdkCall("AdSdk.ShowRewardVideo", {customId}); }
};

}  // namespace

AdSdk& AdSdk::Recording() {
    static RecordingAdSdk recording;
    return recording;
}

}  // namespace ads
