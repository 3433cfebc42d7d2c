#pragma once
// The push messaging bridge of the root object (every channel but 4): has the SDK check its
// dependencies, then keeps the device on the second topic, stores each token in the device
// preferences (sealed, never in the clear) and hands it to NotificationManager. Its handlers and
// the check's completion may run on any thread; its end removes its handlers.
#include <atomic>
#include <memory>
#include <string>

#include "core/ManagerComponent.h"
#include "services/push/PushReach.h"
#include "services/push/PushSdk.h"

class FireBaseController : public ManagerComponent<FireBaseController> {
public:
    static constexpr std::string_view TokenPreference = "firebase_token";

    const std::string topic = "Sablewick";
    std::atomic<push::DependencyStatus> dependencyStatus{push::DependencyStatus::UnavailableOther};

    void InitializeFirebase();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const push::Message& message);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<push::Reach<FireBaseController>> m_reach;
    push::HandlerId m_tokenHandler = 0;
    push::HandlerId m_messageHandler = 0;
};
