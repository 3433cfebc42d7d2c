#pragma once
// The social network log-in and sharing bridge. The network's SDK is not on this platform: the
// sign-in answers `m_login_answer` at once (false: no network here; tests script it), the user id
// and access token stay as set. Its feature fills the rest in here.
#include <functional>
#include <optional>
#include <string>

#include "core/ManagerComponent.h"

class FBManager : public ManagerComponent<FBManager> {
public:
    std::string m_user_id;
    std::string m_access_token;
    // What the sign-in answers; nullopt: it never answers.
    std::optional<bool> m_login_answer = false;

    // Signs in; `done` gets whether it succeeded.
    void Login(std::function<void(bool)> done);
    void Logout();

    // After the player load: signs in again when the saved settings say the service was used. So
    // far one line of the stand-ins' trace (SdkTrace), "FBManager.OnPlayerLoad()".
    void OnPlayerLoad();
};
