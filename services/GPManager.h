#pragma once
// The phone store's game services (sign-in, achievements). Headless there are none: the sign-in
// answers `m_login_answer` at once (false; tests script it), the user id and token stay as set.
// Its feature fills the rest in here.
#include <functional>
#include <optional>
#include <string>

#include "core/ManagerComponent.h"

class GPManager : public ManagerComponent<GPManager> {
public:
    std::string UserId;
    std::string UserToken;
    // What the sign-in answers; nullopt: it never answers.
    std::optional<bool> m_login_answer = false;

    void Login(std::function<void(bool)> done);
    void Logout();

    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "GPManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
