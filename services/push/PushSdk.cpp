// The recording default of the push SDK.
#include "services/push/PushSdk.h"

#include <atomic>

#include "services/sdk/SdkScript.h"
#include "services/sdk/SdkService.h"

namespace push {

// The switch has no default, so a compiler can warn when a new status lacks a name; a number
// outside the enumeration falls through to the last return and reads as UnavailableOther.
std::string_view StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {

// The handlers passed in are dropped, not stored, so removal has nothing to undo and is merely
// recorded.
class RecordingPush final : public PushSdk {
public:
    HandlerId AddTokenReceived(TokenHandler) override {
        sdk::SdkCall("FirebaseMessaging.AddTokenReceived");
        // One counter serves both kinds of handler: the first registration gets 1, the next 2.
        // Starting above 0 matters because FireBaseController takes 0 as not registered.
        return ++m_next;
    }
    void RemoveTokenReceived(HandlerId) override { sdk::SdkCall("FirebaseMessaging.RemoveTokenReceived"); }
    HandlerId AddMessageReceived(MessageHandler) override {
        sdk::SdkCall("FirebaseMessaging.AddMessageReceived");
        return ++m_next;
    }
    void RemoveMessageReceived(HandlerId) override { sdk::SdkCall("FirebaseMessaging.RemoveMessageReceived"); }
    void Subscribe(const std::string& topic) override { sdk::SdkCall("FirebaseMessaging.Subscribe", {topic}); }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        sdk::SdkCall("FirebaseApp.CheckAndFixDependenciesAsync");
        // The completion is queued rather than called here, so the caller's Start returns first;
        // an empty function is recorded but posts nothing.
        if (done) SdkScript::OnMainThread([done = std::move(done)] { done(DependencyStatus::Available); });
    }

private:
    std::atomic<HandlerId> m_next{0};
};

}  // namespace

PushSdk& PushSdk::Recording() {
    static RecordingPush recording;
    return recording;
}

}  // namespace push
