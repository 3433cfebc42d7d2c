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

    // ---- stand-ins until the sharing bridge is built ----
    // What the share-link dialog answers; nullopt: it never answers.
    std::optional<bool> m_link_answer = false;
    // The share-link dialog with a picture; `done` gets whether the link was shared. So far one
    // line of the stand-ins' trace, "FBManager.LinkImage(link, title, content, image)".
    void LinkImage(const std::string& link, const std::string& title, const std::string& content,
                   const std::string& image, std::function<void(bool)> done);
};
