#pragma once
// The other phone store's game centre: sign-in only (user id and token). On this platform the
// bridge is inert: a sign-in never answers unless a test scripts `m_login_answer`. Its feature
// fills the rest in here.
#include <functional>
#include <optional>
#include <string>

#include "core/ManagerComponent.h"

class GCManager : public ManagerComponent<GCManager> {
public:
    std::string UserId;
    std::string UserToken;
    // What the sign-in answers; nullopt (this platform): it never answers.
    std::optional<bool> m_login_answer;

    // Calls `done` with m_login_answer, when it has one.
    void Login(std::function<void(bool)> done);

    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "GCManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
