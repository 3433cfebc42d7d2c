#pragma once
// The second publisher's answer handler (channels 10 and 11): one long-lived scene component,
// added once per process on every channel by the game scene (servicesapp::AddSceneListeners) and
// kept across restarts, since the settings screen's customer-service query reads its account on
// every channel. On 10 and 11 it registers itself with the SDK when it starts; an SDK log-in
// becomes the game log-in (or, for a log-in made to bind, the binding), a bind becomes the
// binding, and each failure is a red tip. The account of the last success is kept in memory only,
// in Tavro_UserInfo; its token never reaches a log line.
#include "services/publisher/TavroListener.h"

class TavroEventHandle : public Tavro::TavroListener {
public:
    // The first handler made; a later one is not the instance (and answers go to the first's
    // object, the one made first of that name).
    static inline TavroEventHandle* mInstance = nullptr;
    static TavroEventHandle* Ins() { return mInstance; }

    // The account of the last successful SDK log-in or binding; the record is never replaced.
    Tavro::TavroUserInfo Tavro_UserInfo;

    using Tavro::TavroListener::onBindFail;
    using Tavro::TavroListener::onBindSuccess;
    using Tavro::TavroListener::onLoginFail;
    using Tavro::TavroListener::onLoginSuccess;
    void onLoginSuccess(Tavro::TavroUserInfo userInfo) override;
    void onLoginFail() override;
    void onBindSuccess(Tavro::TavroUserInfo userInfo) override;
    void onBindFail() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
