// The two push components over the push SDK: NotificationManager keeps the token for the server,
// FireBaseController the second topic and the device preference.
#include <memory>
#include <mutex>
#include <string>

#include "core/ProtectedText.h"
#include "engine/Debug.h"
#include "engine/MainThreadQueue.h"
#include "engine/Preferences.h"
#include "services/push/FireBaseController.h"
#include "services/push/NotificationManager.h"
#include "services/push/PushSdk.h"
#include "services/sdk/SdkService.h"

namespace {

push::PushSdk& Push() { return SdkService<push::PushSdk>::Get(); }

// The live NotificationManager as the SDK's threads find it: its reach, handed over under a short
// lock (never held while the reach is used).
struct LiveReach {
    std::mutex lock;
    std::shared_ptr<push::Reach<NotificationManager>> reach;
};
// Made once, on first use, so StoreToken may run before any NotificationManager exists: it then
// finds an empty reach and drops the token.
LiveReach& LiveNotifications() {
    static LiveReach live;
    return live;
}

// The device preference holds the sealed token only; the preferences belong to the main thread.
void StoreTokenPreference(const std::string& token) {
    // Sealing runs on the calling thread; if it fails, nothing is posted and the value stored
    // earlier stays as it was.
    base::Result<std::string> sealed = ProtectedText::Protect(token, FireBaseController::TokenPreference);
    if (!sealed) {
        engine::Debug::LogError("firebase_token not stored: " + sealed.Error());
        return;
    }
    engine::MainThreadQueue::Post([stored = *sealed] {
        engine::Preferences& prefs = engine::Preferences::Shared();
        prefs.SetString(FireBaseController::TokenPreference, stored);
        prefs.Save();
    });
}

}  // namespace

// Registers at once, unlike FireBaseController, which waits for the dependency check. The reach is
// made and published before the handlers are added, because a token may arrive on another thread
// as soon as AddTokenReceived is called.
void NotificationManager::Awake() {
    ManagerComponent::Awake();
    m_reach = std::make_shared<push::Reach<NotificationManager>>(this);
    {
        LiveReach& live = LiveNotifications();
        std::lock_guard lock(live.lock);
        live.reach = m_reach;
    }
    // Handlers hold the reach weakly: one that runs late finds either no reach or a closed one
    // with a null owner, and does nothing in both cases.
    std::weak_ptr<push::Reach<NotificationManager>> reach = m_reach;
    m_tokenHandler = Push().AddTokenReceived([reach](const std::string& token) {
        if (auto r = reach.lock()) r->With([&](NotificationManager& self) { self.OnTokenReceived(token); });
    });
    m_messageHandler = Push().AddMessageReceived([reach](const push::Message& message) {
        if (auto r = reach.lock()) r->With([&](NotificationManager& self) { self.OnMessageReceived(message); });
    });
    Push().Subscribe(topic);
}

void NotificationManager::OnDestroy() {
    Push().RemoveTokenReceived(m_tokenHandler);
    Push().RemoveMessageReceived(m_messageHandler);
    {
        LiveReach& live = LiveNotifications();
        std::lock_guard lock(live.lock);
        // Clears the shared reach only if it is still this instance's; a newer instance that has
        // published its own in Awake keeps receiving tokens.
        if (live.reach == m_reach) live.reach.reset();
    }
    // Waits for a handler running on another thread, then detaches this component, ahead of the
    // base's OnDestroy so that no handler meets it half ended.
    if (m_reach) m_reach->Close();
    ManagerComponent::OnDestroy();
}

void NotificationManager::OnTokenReceived(const std::string& token) {
    engine::Debug::Log("Received Registration Token: ");
    m_token = token;
}

void NotificationManager::OnMessageReceived(const push::Message&) { engine::Debug::Log("OnMessageReceived"); }

// Copies the shared pointer under the short lock and releases that before With, which may wait for
// a running handler. The copy keeps the reach alive if OnDestroy drops it meanwhile; once closed,
// With finds no owner and the token is dropped.
void NotificationManager::StoreToken(const std::string& token) {
    std::shared_ptr<push::Reach<NotificationManager>> reach;
    {
        LiveReach& live = LiveNotifications();
        std::lock_guard lock(live.lock);
        reach = live.reach;
    }
    if (reach) reach->With([&](NotificationManager& self) { self.m_token = token; });
}

void FireBaseController::Awake() {
    ManagerComponent::Awake();
    m_reach = std::make_shared<push::Reach<FireBaseController>>(this);
    engine::Debug::Log("firebasecontroller Awake!");
}

// Needs the reach made in Awake. The completion holds it weakly, so a check that outlasts the
// component does nothing; a failed check leaves no handlers and no topic subscription.
void FireBaseController::Start() {
    engine::Debug::Log("firebasecontroller init!");
    std::weak_ptr<push::Reach<FireBaseController>> reach = m_reach;
    // The completion comes on whatever thread finishes the check; it is not moved.
    Push().CheckAndFixDependenciesAsync([reach](push::DependencyStatus status) {
        auto r = reach.lock();
        if (!r) return;
        r->With([&](FireBaseController& self) {
            self.dependencyStatus = status;
            if (status == push::DependencyStatus::Available)
                self.InitializeFirebase();
            else
                engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                        std::string(push::StatusName(status)));
        });
    });
}

// Reached from the check's completion with the reach's lock held. The lock is re-entrant, so a
// token delivered from inside AddTokenReceived gets through on this thread, while handlers on
// other threads wait until both ids are stored.
void FireBaseController::InitializeFirebase() {
    std::weak_ptr<push::Reach<FireBaseController>> reach = m_reach;
    m_messageHandler = Push().AddMessageReceived([reach](const push::Message& message) {
        if (auto r = reach.lock()) r->With([&](FireBaseController& self) { self.OnMessageReceived(message); });
    });
    m_tokenHandler = Push().AddTokenReceived([reach](const std::string& token) {
        if (auto r = reach.lock()) r->With([&](FireBaseController& self) { self.OnTokenReceived(token); });
    });
    Push().Subscribe(topic);
    engine::Debug::Log("Firebase Messaging Initialized");
}

void FireBaseController::OnDestroy() {
    if (m_reach) {
        // Under the reach's lock: a check completing on another thread registers nothing after this.
        m_reach->With([](FireBaseController& self) {
            if (self.m_tokenHandler) Push().RemoveTokenReceived(self.m_tokenHandler);
            if (self.m_messageHandler) Push().RemoveMessageReceived(self.m_messageHandler);
            self.m_tokenHandler = self.m_messageHandler = 0;
        });
        m_reach->Close();
    }
    ManagerComponent::OnDestroy();
}

// Through the handler this runs under this component's reach lock, and StoreToken then takes
// NotificationManager's. Nothing here takes the two in reverse order, which could deadlock. A
// failed seal does not stop the hand-over to NotificationManager.
void FireBaseController::OnTokenReceived(const std::string& token) {
    engine::Debug::Log("Received Registration Token: ");
    StoreTokenPreference(token);
    NotificationManager::StoreToken(token);
    Push().Subscribe(topic);
}

void FireBaseController::OnMessageReceived(const push::Message& message) {
    engine::Debug::Log("Received a new message");
    if (message.notification) {
        engine::Debug::Log("title: " + message.notification->Title);
        engine::Debug::Log("body: " + message.notification->Body);
    }
    if (!message.From.empty()) engine::Debug::Log("from: " + message.From);
    if (message.Link) engine::Debug::Log("link: " + *message.Link);
    // An entry with key k and value 1 gives "data:" and then "  k: 1"; without entries even the
    // heading is left out.
    if (!message.Data.empty()) {
        engine::Debug::Log("data:");
        for (const auto& [key, value] : message.Data) engine::Debug::Log("  " + key + ": " + value);
    }
}
